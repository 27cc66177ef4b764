// When the terminal back end sends a frame and when a look for keys without
// waiting really asks the terminal. Pure: the caller passes the clock, in
// nanoseconds of a steady clock.
#pragma once

// During long work at most about 30 frames a second go out.
constexpr long kFrameNs = 33'000'000;
// A look for keys without waiting (bioskey(1), once per verse in a book scan)
// asks the terminal at most this often; the rest answer from the key queue.
constexpr long kKeyLookNs = 3'000'000;

struct Pacing {
    long frame_ns = 0;    // when the last frame went out, or the last wait for a key ended
    long look_ns = 0;     // when the terminal was last asked for keys
    bool looked = false;  // false until it has been asked once

    // A wait for a key ended at now: the program starts on its answer, and
    // what it draws goes out at its next wait, or after kFrameNs of work.
    void wait_ended(long now) { frame_ns = now; }

    // True when a frame goes out now (force, or kFrameNs since the last
    // frame or wait); the frame is then counted as sent.
    bool frame_due(long now, bool force) {
        if (!force && now - frame_ns < kFrameNs) return false;
        frame_ns = now;
        return true;
    }

    // True when a look for keys without waiting asks the terminal now; the
    // look is then counted as made.
    bool look_due(long now) {
        if (looked && now - look_ns < kKeyLookNs) return false;
        looked_at(now);
        return true;
    }

    // The terminal was asked for keys at now (also by a wait).
    void looked_at(long now) {
        look_ns = now;
        looked = true;
    }
};
