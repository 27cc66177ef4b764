// Screen primitives: boxes, title bars, messages, start-up and the end.
#include <gtest/gtest.h>

#include <cstring>

#include "console/console.h"
#include "screen/screen.h"
#include "script_console.h"

namespace {

// Each failure names the cell, so the checks on a box or bar point to the exact position that
// differs.
void expect_cell(const ScriptConsole& sc, int c, int r, int ch, int fg, int bg) {
    EXPECT_EQ(sc.ch(c, r), ch) << "at (" << c << "," << r << ")";
    EXPECT_EQ(sc.fg(c, r), fg) << "at (" << c << "," << r << ")";
    EXPECT_EQ(sc.bg(c, r), bg) << "at (" << c << "," << r << ")";
}

// A fresh console is blank in colour 7 on 0. The checks outside the frame show that wind paints
// only from its corner (10,3) to its corner (70,7).
TEST(Wind, DrawsTheFrameAndClearsTheInside) {
    ScriptConsole sc;
    wind(10, 3, 70, 7, 0, 2);
    expect_cell(sc, 10, 3, 201, 0, 2);
    expect_cell(sc, 70, 3, 187, 0, 2);
    expect_cell(sc, 10, 7, 200, 0, 2);
    expect_cell(sc, 70, 7, 188, 0, 2);
    for (int c = 11; c <= 69; ++c) {
        expect_cell(sc, c, 3, 205, 0, 2);
        expect_cell(sc, c, 7, 205, 0, 2);
        for (int r = 4; r <= 6; ++r) expect_cell(sc, c, r, ' ', 0, 2);
    }
    for (int r = 4; r <= 6; ++r) {
        expect_cell(sc, 10, r, 186, 0, 2);
        expect_cell(sc, 70, r, 186, 0, 2);
    }
    // Nothing outside the box is touched.
    expect_cell(sc, 9, 3, ' ', 7, 0);
    expect_cell(sc, 71, 5, ' ', 7, 0);
    expect_cell(sc, 10, 8, ' ', 7, 0);
}

TEST(Wind, TwoRowBoxHasNoMiddleRow) {
    ScriptConsole sc;
    wind(5, 10, 9, 11, 15, 4);
    // These are the corner and edge codes checked above, written as bytes. With the top and bottom
    // rows adjacent, no side bars or blank middle row are drawn.
    EXPECT_EQ(sc.text(10, 5, 9), "\xC9\xCD\xCD\xCD\xBB");
    EXPECT_EQ(sc.text(11, 5, 9), "\xC8\xCD\xCD\xCD\xBC");
    expect_cell(sc, 5, 12, ' ', 7, 0);
}

TEST(Wind, TextAfterwardsComesOutInForeOnBak) {
    ScriptConsole sc;
    textcolor(14);
    textbackground(1);
    wind(12, 14, 60, 18, 15, 4);
    gotoxy(16, 15);
    cputs("Prompt");
    // wind leaves its own colours, 15 on 4, as the text colour, so the colours set before it do
    // not reach the prompt.
    expect_cell(sc, 16, 15, 'P', 15, 4);
}

struct TitleCase {
    int line;
    const char* name;
    int start;
};

class Title : public ::testing::TestWithParam<TitleCase> {};

// The name starts at (80 - length) / 2. For example, "Show Book Names" (15) starts at 32, and the
// 46-character line on row 25 starts at 17.
TEST_P(Title, ClearsAndCentresTheNameOnABar) {
    const TitleCase& t = GetParam();
    ScriptConsole sc;
    textbackground(3);
    gotoxy(5, 5);
    cputs("old");
    title(t.line, 1, t.name);
    int len = static_cast<int>(std::strlen(t.name));
    EXPECT_EQ(sc.text(t.line, t.start, t.start + len - 1), t.name);
    expect_cell(sc, t.start - 1, t.line, ' ', 15, 1);
    expect_cell(sc, 1, t.line, ' ', 15, 1);
    expect_cell(sc, 79, t.line, ' ', 15, 1);
    expect_cell(sc, 80, t.line, ' ', 15, 0);
    // The "old" text was written on cyan, yet its cell reads blank white on black: title clears
    // the whole screen before drawing the bar.
    expect_cell(sc, 5, 5 == t.line ? 6 : 5, ' ', 15, 0);
    // The bar never scrolls the screen, also on row 25.
    int other = t.line == 1 ? 25 : 1;
    expect_cell(sc, 1, other, ' ', 15, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, Title,
                         ::testing::Values(TitleCase{1, "Show Book Names", 32},
                                           TitleCase{1, "Choose a verse to display", 27},
                                           TitleCase{3, "12345678901234567890123", 28},
                                           TitleCase{25, "Read a scripture quoting the chapter and verse", 17}));

TEST(Error, RedBarWithTheMessageThenOneKey) {
    ScriptConsole sc;
    sc.keys({KEY_F2});
    // The 21-character message starts at (80 - 21) / 2 = 29. The call returns only after one key,
    // here F2, is read.
    error("Cannot open data file");
    for (int c = 1; c <= 79; ++c) EXPECT_EQ(sc.bg(c, 1), 4) << c;
    expect_cell(sc, 80, 1, ' ', 15, 0);
    EXPECT_EQ(sc.text(1, 29, 49), "Cannot open data file");
    expect_cell(sc, 28, 1, ' ', 15, 4);
    expect_cell(sc, 29, 1, 'C', 15, 4);
    expect_cell(sc, 40, 10, ' ', 15, 0);
    EXPECT_GT(wherey(), 25) << "the cursor is hidden";
    EXPECT_EQ(sc.keys_left(), 0);
}

// In mode 3, init changes exactly the six palette entries in regs and nothing else. It also fills
// the 79-character line ln with code 176.
TEST(Init, RedefinesSixColoursInMode3) {
    ScriptConsole sc;
    Rgb6 before[256];
    std::memcpy(before, con_screen.dac, sizeof before);
    init();
    const int regs[6][4] = {{1, 32, 19, 25}, {2, 20, 41, 53}, {3, 5, 23, 27},
                            {4, 33, 5, 6},   {5, 46, 39, 21}, {7, 30, 23, 21}};
    for (const auto& r : regs)
        EXPECT_EQ(con_screen.dac[r[0]],
                  (Rgb6{static_cast<uint8_t>(r[1]), static_cast<uint8_t>(r[2]), static_cast<uint8_t>(r[3])}));
    int changed = 0;
    for (int i = 0; i < 256; ++i) changed += !(con_screen.dac[i] == before[i]);
    EXPECT_EQ(changed, 6);
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(std::strlen(ln), 79u);
    for (int i = 0; i < 79; ++i) EXPECT_EQ(static_cast<unsigned char>(ln[i]), 176);
}

TEST(Init, LeavesTheColoursAloneInOtherModes) {
    ScriptConsole sc(80, 25, 2);
    Rgb6 before[256];
    std::memcpy(before, con_screen.dac, sizeof before);
    init();
    EXPECT_EQ(std::memcmp(before, con_screen.dac, sizeof before), 0);
    EXPECT_EQ(mode, 2);
}

TEST(Init, LargerScreensPass) {
    // Screens at least 80 columns by 25 rows pass without a beep. Larger sizes are accepted too.
    for (auto [c, r] : {std::pair{80, 25}, {80, 43}, {80, 50}, {132, 60}}) {
        ScriptConsole sc(c, r);
        EXPECT_NO_THROW(init()) << c << "x" << r;
        EXPECT_EQ(con_screen.beeps, 0u);
    }
}

// The screen of a PC, then, once the display is given back, the message
// again on the normal screen with what to do, and a failure status.
TEST(Init, SmallerScreensEndTheProgramWithAMessage) {
    struct {
        int cols, rows;
        const char* second;
    } cases[] = {{40, 25, "Now in 40x25 mode"}, {80, 24, "Now in 80x24 mode"}, {79, 30, "Now in 79x30 mode"}};
    // Each screen that is too small gives one beep and waits for one key. init then ends through
    // ProgramExit with status 1, and the note repeats the message plus the current size.
    for (const auto& t : cases) {
        ScriptConsole sc(t.cols, t.rows);
        sc.keys({KEY_ENTER});
        unsigned beeps = 0;
        try {
            init();
            FAIL() << "init returned on a " << t.cols << "x" << t.rows << " screen";
        } catch (const ProgramExit& e) {
            EXPECT_EQ(e.status, 1);
            EXPECT_EQ(e.note, std::string("Error : You must use an 80x25 line video mode\n") + t.second +
                                  ": make the window at least 80x25 (80 columns, 25 rows) and start lectern again.\n");
            beeps = con_screen.beeps;
        }
        EXPECT_EQ(beeps, 1u);
        EXPECT_EQ(sc.keys_left(), 0) << "one key was awaited";
        expect_cell(sc, 1, 1, ' ', 15, 0);  // cleared to white on black, as quit does
    }
}

TEST(Init, TheMessageReadsOnTwoLinesWrappedToTheScreen) {
    ScriptConsole sc(40, 25);
    // No key: the wait for it stops the run with the message on the screen.
    EXPECT_THROW(init(), ScriptEnd);
    EXPECT_EQ(sc.text(1, 1, 40), "Error : You must use an 80x25 line video");
    EXPECT_EQ(sc.text(2, 1, 6), " mode ");
    EXPECT_EQ(sc.text(3, 1, 17), "Now in 40x25 mode");
    EXPECT_EQ(con_screen.beeps, 1u);

    ScriptConsole wide(80, 24);
    // At 80 columns, the first line fits whole and the size note starts on row 2.
    EXPECT_THROW(init(), ScriptEnd);
    EXPECT_EQ(wide.text(1, 1, 46), "Error : You must use an 80x25 line video mode ");
    EXPECT_EQ(wide.text(2, 1, 17), "Now in 80x24 mode");
}

TEST(Quit, ClearsToWhiteOnBlackAndExitsWithZero) {
    ScriptConsole sc;
    textbackground(4);
    textcolor(14);
    cputs("something");
    try {
        // ProgramExit carries status 0 and an empty note. The screen ends up cleared to 15 on 0
        // with the cursor at (1,1).
        quit();
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.status, 0);
        EXPECT_EQ(e.note, "") << "nothing is said after an ordinary end";
    }
    expect_cell(sc, 1, 1, ' ', 15, 0);
    expect_cell(sc, 80, 25, ' ', 15, 0);
    EXPECT_EQ(wherex(), 1);
    EXPECT_EQ(wherey(), 1);
}

}  // namespace
