// Frame pacing and key looks of the terminal back end: the decisions, as
// tables of events on a made-up clock.
#include <gtest/gtest.h>

#include <vector>

#include "console/pacing.h"

namespace {

constexpr long MS = 1'000'000;

enum Event { FRAME, FORCED_FRAME, WAIT_ENDED, LOOK, WAITED };

struct Step {
    Event event;
    long at_ms;
    bool expect;  // for FRAME, FORCED_FRAME and LOOK: whether it happens
};

// Plays the steps on one Pacing and checks each decision.
void play(const std::vector<Step>& steps) {
    Pacing p;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        long now = 5'000 * MS + s.at_ms * MS;  // a steady clock is far from 0
        switch (s.event) {
            case FRAME:
                EXPECT_EQ(p.frame_due(now, false), s.expect) << "step " << i << " at " << s.at_ms << " ms";
                break;
            case FORCED_FRAME: EXPECT_EQ(p.frame_due(now, true), s.expect) << "step " << i; break;
            case WAIT_ENDED: p.wait_ended(now); break;
            case LOOK: EXPECT_EQ(p.look_due(now), s.expect) << "step " << i << " at " << s.at_ms << " ms"; break;
            case WAITED: p.looked_at(now); break;
        }
    }
}

TEST(Pacing, FramesDuringLongWorkAtMostEvery33Ms) {
    play({
        {FORCED_FRAME, 0, true},  // the wait for a key shows everything
        {FRAME, 1, false},
        {FRAME, 32, false},
        {FRAME, 33, true},
        {FRAME, 40, false},
        {FRAME, 66, true},
        {FORCED_FRAME, 67, true},
        {FRAME, 68, false},
    });
}

// After a key the program clears the screen and draws its answer: the
// blank screen must not go out on its own just because the wait was long.
TEST(Pacing, TheClockStartsWhenAWaitForAKeyEnds) {
    play({
        {FORCED_FRAME, 0, true},     // shown before the wait
        {WAIT_ENDED, 5'000, false},  // the key came five seconds later
        {FRAME, 5'000, false},       // clrscr
        {FRAME, 5'010, false},       // the first lines of the answer
        {FRAME, 5'032, false},
        {FRAME, 5'033, true},         // 33 ms of real work: show what stands
        {FORCED_FRAME, 5'040, true},  // the next wait shows the rest
        {WAIT_ENDED, 9'000, false},
        {FRAME, 9'020, false},
    });
}

TEST(Pacing, LooksWithoutWaitingAskTheTerminalAtMostEvery3Ms) {
    play({
        {LOOK, 0, true},
        {LOOK, 0, false},
        {LOOK, 1, false},
        {LOOK, 2, false},
        {LOOK, 3, true},
        {LOOK, 4, false},
        {LOOK, 6, true},
        {LOOK, 100, true},
        {WAITED, 200, false},
        {LOOK, 201, false},
        {LOOK, 203, true},
    });
}

TEST(Pacing, ThirtyThousandLooksInAShortScanAskOnlyAFewTimes) {
    Pacing p;
    int asked = 0;
    long start = 7'000 * MS;
    for (long i = 0; i < 31'000; ++i) asked += p.look_due(start + i * 3'000);  // a verse every 3 us
    EXPECT_EQ(asked, 31);                                                      // 93 ms of scanning, one look per 3 ms
}

}  // namespace
