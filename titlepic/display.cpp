// Everything here touches the terminal: poll, read and write. The session
// (settings, raw keys, the screen taken and given back, the signals) is the
// platform library's, shared with lectern; titlepic passes it its own bytes.
#include "display.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include "pcx.h"
#include "platform/session.h"
#include "platform/termenv.h"
#include "platform/tty.h"
#include "render.h"

namespace {

// Taking the screen: the alternate screen, no cursor. Giving it back: the
// screen cleared in the terminal's own colours and the cursor at the top
// left, as setting text mode 3 clears it, so that a terminal without an
// alternate screen does not keep the picture behind the shell's prompt;
// then the cursor and the normal screen.
const char takeseq[] = "\x1b[?1049h\x1b[?25l";
const char leaveseq[] = "\x1b[0m\x1b[2J\x1b[H\x1b[?25h\x1b[?1049l";

int cur;          // current mode: 3 or 0x13
int sixel;        // 1 when the terminal draws sixels
ColourForm form;  // how cells' colours are written, from the environment
int shown;        // 1 once the picture has been painted

// Writes all n bytes to standard output.
void out(const char* buf, int n) { write_all(1, buf, static_cast<size_t>(n)); }

// Writes a text to standard output.
void outs(const char* s) { out(s, static_cast<int>(std::strlen(s))); }

// Gives the milliseconds of a steady clock.
long nowms() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Tells whether buf holds a whole Primary Device Attributes reply.
int isda(const char* buf, int n) {
    return n >= 4 && buf[0] == '\x1b' && buf[1] == '[' && buf[2] == '?' && buf[n - 1] == 'c';
}

// Asks the terminal for its attributes and gives 1 when attribute 4 (sixel
// graphics) is in the reply; waits at most 200 ms for it.
int asksixel() {
    if (!session_keys()) return 0;
    outs("\x1b[c");
    char buf[128];
    int n = 0;
    long end = nowms() + 200;
    while (n < static_cast<int>(sizeof buf)) {
        long left = end - nowms();
        if (left <= 0) return 0;
        struct pollfd p = {0, POLLIN, 0};
        int r = poll(&p, 1, static_cast<int>(left));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return 0;
        ssize_t k = ::read(0, buf + n, 1);
        if (k <= 0) return 0;
        n++;
        if (buf[n - 1] == 'c' && n >= 3) break;
    }
    if (!isda(buf, n)) return 0;
    // Attributes are numbers between "?" and "c", separated by ";".
    int v = 0;
    for (int i = 3; i < n; i++) {
        if (buf[i] >= '0' && buf[i] <= '9') {
            v = v * 10 + (buf[i] - '0');
            if (v > 9999) v = 9999;
        } else {
            if (v == 4) return 1;
            v = 0;
        }
    }
    return 0;
}

// Gives the terminal's size in cells, 80 x 24 when it does not say.
void termsize(int* cols, int* rows) {
    *cols = 80;
    *rows = 24;
    tty_size(1, *cols, *rows);
}

}  // namespace

// Takes the terminal over for mode 0x13, or gives it back for any other mode.
void setmode(int mod) {
    if (mod != 0x13) {
        session_give_back();
        cur = mod;
        shown = 0;
        return;
    }
    std::memset(vram, 0, sizeof vram);
    if (!isatty(1)) return;
    if (!term_places_cursor(std::getenv("TERM"))) {  // the terminal is left as it is
        std::fputs("titlepic: needs a terminal that can place the cursor (TERM is not set, empty or \"dumb\")\n",
                   stderr);
        return;
    }
    session_open(takeseq, leaveseq);
    session_take(true, true);  // raw keys only when standard input is a terminal
    sixel = asksixel();
    form = choose_colour_form(term_env());
    render_black(out, form);
    cur = 0x13;
    shown = 0;
}

// Gives 1 when mode mod is the one in use: for 0x13, when standard output is
// a terminal that has been taken over.
int getmode(int mod) {
    if (mod == 0x13) return cur == 0x13 && session_screen() && isatty(1) ? 1 : 0;
    return cur == mod ? 1 : 0;
}

// Draws the frame buffer in the terminal's best form, on a black screen.
void paint() {
    if (cur != 0x13) return;
    session_woken();
    render_black(out, form);
    if (sixel) {
        render_sixel(out);
    } else {
        int cols, rows;
        termsize(&cols, &rows);
        render_cells(out, cols, rows, form);
    }
    shown = 1;
}

// Reads one key; a late attributes reply is not a key. Redraws the picture
// when the terminal changes size or the program comes back from a stop
// meanwhile (the session's wake descriptor says so).
void waitkey() {
    int tookover = 0;
    if (!session_keys() && cur != 0x13) {
        session_take(true, false);
        tookover = session_keys();
    }
    char buf[64];
    for (;;) {
        struct pollfd p[2] = {{0, POLLIN, 0}, {session_wake_fd(), POLLIN, 0}};
        int r = poll(p, 2, -1);
        if (r < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (p[1].revents & POLLIN) {
            session_woken();
            if (shown) paint();
        }
        if (!(p[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        ssize_t k = ::read(0, buf, sizeof buf);
        if (k < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (k <= 0) break;
        if (isda(buf, static_cast<int>(k))) continue;
        break;
    }
    if (session_keys()) tcflush(0, TCIFLUSH);
    if (tookover) session_give_back();
}

// Writes a text where the user sees it.
void say(const char* text) { outs(text); }
