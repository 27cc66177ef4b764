// Everything here touches the terminal: termios, poll, signals and write.
#include "display.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include "pcx.h"
#include "platform/termenv.h"
#include "platform/tty.h"
#include "render.h"

namespace {

struct termios saved;              // the terminal's settings at take-over
int haveraw;                       // 1 once saved is filled in
volatile sig_atomic_t wantraw;     // 1 while the program wants raw keys
volatile sig_atomic_t wantscreen;  // 1 while it wants the picture's screen
volatile sig_atomic_t rawon;       // 1 while the settings are changed
volatile sig_atomic_t screenon;    // 1 while the alternate screen is shown
volatile sig_atomic_t resized;     // set by SIGWINCH
volatile sig_atomic_t redraw;      // set when the screen was taken again after a stop
int cur;                           // current mode: 3 or 0x13
int sixel;                         // 1 when the terminal draws sixels
ColourForm form;                   // how cells' colours are written, from the environment
int shown;                         // 1 once the picture has been painted

// Every signal whose default action ends the process, apart from the
// real-time ones (SIGRTMIN..SIGRTMAX, not constants) and SIGKILL.
// clang-format off
const int quitsigs[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};
// clang-format on

// Writes all n bytes to standard output.
void out(const char* buf, int n) { write_all(1, buf, static_cast<size_t>(n)); }

// Writes a text to standard output.
void outs(const char* s) { out(s, static_cast<int>(std::strlen(s))); }

// Blocks every signal that can be blocked, keeping the old mask in old. The
// terminal changes run under it: no handler cuts into one, and with SIGTTOU
// blocked they go through even when a shell has taken the terminal.
void blockall(sigset_t* old) {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, old);
}

// Gives the terminal back: colours, cursor, normal screen, settings, and
// drops pending input. Safe to call twice and from a signal handler.
void restore() {
    sigset_t old;
    blockall(&old);
    if (screenon) {
        screenon = 0;
        outs("\x1b[0m\x1b[?25h\x1b[?1049l");
    }
    if (rawon) {
        rawon = 0;
        raw_leave(0, saved);
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

// Puts the terminal into what the program wants: raw keys, the alternate
// screen without a cursor. Safe from a signal handler.
void take() {
    sigset_t old;
    blockall(&old);
    if (wantraw && haveraw && raw_enter(0, saved) == 0) rawon = 1;
    if (wantscreen) {
        outs("\x1b[?1049h\x1b[?25l");
        screenon = 1;
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

// Until the program is the terminal's foreground job, stops it as the
// terminal stops a background job that wants it; gives up when stopping
// does not help.
void waitforeground() {
    for (int tries = 0; tries < 100; tries++) {
        pid_t fg = tcgetpgrp(0);
        if (fg < 0 || fg == getpgrp()) return;
        kill(0, SIGTTOU);
    }
}

// Back from a stop: takes the terminal again and has the picture redrawn.
void retake() {
    if (!wantraw && !wantscreen) return;
    waitforeground();
    take();
    if (wantscreen) redraw = 1;
}

// Gives the terminal back, then lets the signal do what it does by default.
void onquit(int sig) {
    int e = errno;
    wantraw = 0;
    wantscreen = 0;
    restore();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    errno = e;
}

// A stop (kill -TSTP): gives the terminal back and stops; once resumed,
// takes it again.
void onstop(int) {
    int e = errno;
    restore();
    struct sigaction dfl, mine;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &mine);
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &s, nullptr);
    std::raise(SIGTSTP);
    // Here again after SIGCONT.
    sigaction(SIGTSTP, &mine, nullptr);
    retake();
    errno = e;
}

// Resumed after a stop that was not ours (SIGSTOP): the shell has put its
// own settings back meanwhile, so take the terminal again.
void oncont(int) {
    if (!rawon && !screenon) return;  // given back by onstop, which takes it again itself
    int e = errno;
    retake();
    errno = e;
}

// Notes that the terminal changed size.
void onresize(int) { resized = 1; }

// Installs the handlers that give the terminal back on every way out and
// take it again after a stop.
void catchsigs() {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = onquit;
    for (int s : quitsigs) sigaction(s, &sa, nullptr);
    for (int s = SIGRTMIN; s <= SIGRTMAX; s++) sigaction(s, &sa, nullptr);
    sa.sa_handler = onresize;
    sigaction(SIGWINCH, &sa, nullptr);
    sa.sa_handler = onstop;
    sigaction(SIGTSTP, &sa, nullptr);
    sa.sa_handler = oncont;
    sigaction(SIGCONT, &sa, nullptr);
}

// Reads the terminal's settings once, to make the raw ones from and to give
// back. Gives 0 when input is not a terminal.
int rawinit() {
    if (haveraw) return 1;
    if (!isatty(0) || tcgetattr(0, &saved) != 0) return 0;
    haveraw = 1;
    return 1;
}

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
    if (!rawon) return 0;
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
    struct winsize ws;
    std::memset(&ws, 0, sizeof ws);
    *cols = 80;
    *rows = 24;
    if (ioctl(1, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        *cols = ws.ws_col;
        *rows = ws.ws_row;
    }
}

}  // namespace

// Takes the terminal over for mode 0x13, or gives it back for any other mode.
void setmode(int mod) {
    if (mod != 0x13) {
        wantraw = 0;
        wantscreen = 0;
        restore();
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
    catchsigs();
    waitforeground();
    wantraw = rawinit();
    wantscreen = 1;
    take();
    sixel = asksixel();
    form = choose_colour_form(term_env());
    render_black(out, form);
    cur = 0x13;
    shown = 0;
}

// Gives 1 when mode mod is the one in use: for 0x13, when standard output is
// a terminal that has been taken over.
int getmode(int mod) {
    if (mod == 0x13) return cur == 0x13 && screenon && isatty(1) ? 1 : 0;
    return cur == mod ? 1 : 0;
}

// Draws the frame buffer in the terminal's best form, on a black screen.
void paint() {
    if (cur != 0x13) return;
    resized = 0;
    redraw = 0;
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
// meanwhile; those signals are let in only while it waits, so that none of
// them is missed between the test and the wait.
void waitkey() {
    int tookover = 0;
    if (!rawon && cur != 0x13 && rawinit()) {
        wantraw = 1;
        take();
        tookover = 1;
    }
    sigset_t late, old;
    sigemptyset(&late);
    sigaddset(&late, SIGWINCH);
    sigaddset(&late, SIGCONT);
    sigaddset(&late, SIGTSTP);
    sigprocmask(SIG_BLOCK, &late, &old);
    char buf[64];
    for (;;) {
        if ((resized || redraw) && shown) paint();
        struct pollfd p = {0, POLLIN, 0};
        int r = ppoll(&p, 1, nullptr, &old);
        if (r < 0) {
            if (errno == EINTR) continue;
            break;
        }
        ssize_t k = ::read(0, buf, sizeof buf);
        if (k < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (k <= 0) break;
        if (isda(buf, static_cast<int>(k))) continue;
        break;
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
    if (rawon) tcflush(0, TCIFLUSH);
    if (tookover) {
        wantraw = 0;
        restore();
    }
}

// Writes a text where the user sees it.
void say(const char* text) { outs(text); }
