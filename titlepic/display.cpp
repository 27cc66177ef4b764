// Everything here touches the terminal: termios, poll, signals and write.
#include "display.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include "pcx.h"
#include "render.h"

namespace {

struct termios saved;            // the terminal's settings at take-over
volatile sig_atomic_t rawon;     // 1 while the settings are changed
volatile sig_atomic_t screenon;  // 1 while the alternate screen is shown
volatile sig_atomic_t resized;   // set by SIGWINCH
int cur;                         // current mode: 3 or 0x13
int sixel;                       // 1 when the terminal draws sixels
int shown;                       // 1 once the picture has been painted

const int quitsigs[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                        SIGBUS, SIGFPE,  SIGILL, SIGABRT, SIGPIPE};

// Writes all n bytes to standard output, retrying short writes.
void out(const char *buf, int n)
{
    while (n > 0) {
        ssize_t k = ::write(1, buf, static_cast<size_t>(n));
        if (k < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        buf += k;
        n -= static_cast<int>(k);
    }
}

// Writes a text to standard output.
void outs(const char *s)
{
    out(s, static_cast<int>(std::strlen(s)));
}

// Gives the terminal back: colours, cursor, normal screen, settings, and
// drops pending input. Safe to call twice and from a signal handler.
void restore()
{
    sigset_t all, old;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
    if (screenon) {
        screenon = 0;
        outs("\x1b[0m\x1b[?25h\x1b[?1049l");
    }
    if (rawon) {
        rawon = 0;
        tcsetattr(0, TCSAFLUSH, &saved);
        tcflush(0, TCIFLUSH);
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

// Gives the terminal back, then lets the signal do what it does by default.
void onquit(int sig)
{
    int e = errno;
    restore();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    errno = e;
}

// Notes that the terminal changed size.
void onresize(int)
{
    resized = 1;
}

// Installs the handlers that give the terminal back on every way out.
void catchsigs()
{
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = onquit;
    for (int s : quitsigs)
        sigaction(s, &sa, nullptr);
    sa.sa_handler = onresize;
    sigaction(SIGWINCH, &sa, nullptr);
}

// Switches the keyboard to raw input: no echo, no line editing, no signals.
int rawkeys()
{
    if (!isatty(0) || tcgetattr(0, &saved) != 0)
        return 0;
    struct termios t = saved;
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    rawon = 1;
    if (tcsetattr(0, TCSAFLUSH, &t) != 0) {
        rawon = 0;
        return 0;
    }
    return 1;
}

// Gives the milliseconds of a steady clock.
long nowms()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Tells whether buf holds a whole Primary Device Attributes reply.
int isda(const char *buf, int n)
{
    return n >= 4 && buf[0] == '\x1b' && buf[1] == '[' && buf[2] == '?' && buf[n - 1] == 'c';
}

// Asks the terminal for its attributes and gives 1 when attribute 4 (sixel
// graphics) is in the reply; waits at most 200 ms for it.
int asksixel()
{
    if (!rawon)
        return 0;
    outs("\x1b[c");
    char buf[128];
    int n = 0;
    long end = nowms() + 200;
    while (n < static_cast<int>(sizeof buf)) {
        long left = end - nowms();
        if (left <= 0)
            return 0;
        struct pollfd p = {0, POLLIN, 0};
        int r = poll(&p, 1, static_cast<int>(left));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return 0;
        ssize_t k = ::read(0, buf + n, 1);
        if (k <= 0)
            return 0;
        n++;
        if (buf[n - 1] == 'c' && n >= 3)
            break;
    }
    if (!isda(buf, n))
        return 0;
    // Attributes are numbers between "?" and "c", separated by ";".
    int v = 0;
    for (int i = 3; i < n; i++) {
        if (buf[i] >= '0' && buf[i] <= '9') {
            v = v * 10 + (buf[i] - '0');
            if (v > 9999)
                v = 9999;
        } else {
            if (v == 4)
                return 1;
            v = 0;
        }
    }
    return 0;
}

// Gives the terminal's size in cells, 80 x 24 when it does not say.
void termsize(int *cols, int *rows)
{
    struct winsize ws;
    std::memset(&ws, 0, sizeof ws);
    *cols = 80;
    *rows = 24;
    if (ioctl(1, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        *cols = ws.ws_col;
        *rows = ws.ws_row;
    }
}

} // namespace

// Takes the terminal over for mode 0x13, or gives it back for any other mode.
void setmode(int mod)
{
    if (mod != 0x13) {
        restore();
        cur = mod;
        shown = 0;
        return;
    }
    std::memset(vram, 0, sizeof vram);
    if (!isatty(1))
        return;
    catchsigs();
    rawkeys();
    screenon = 1;
    outs("\x1b[?1049h\x1b[?25l");
    sixel = asksixel();
    render_black(out);
    cur = 0x13;
    shown = 0;
}

// Gives 1 when mode mod is the one in use: for 0x13, when standard output is
// a terminal that has been taken over.
int getmode(int mod)
{
    if (mod == 0x13)
        return cur == 0x13 && screenon && isatty(1) ? 1 : 0;
    return cur == mod ? 1 : 0;
}

// Draws the frame buffer in the terminal's best form.
void paint()
{
    if (cur != 0x13)
        return;
    resized = 0;
    if (sixel) {
        render_sixel(out);
    } else {
        int cols, rows;
        termsize(&cols, &rows);
        render_black(out);
        render_cells(out, cols, rows);
    }
    shown = 1;
}

// Reads one key; a late attributes reply is not a key. Redraws the picture
// when the terminal changes size meanwhile.
void waitkey()
{
    int tookover = 0;
    if (!rawon && cur != 0x13)
        tookover = rawkeys();
    char buf[64];
    for (;;) {
        if (resized && shown)
            paint();
        struct pollfd p = {0, POLLIN, 0};
        int r = poll(&p, 1, -1);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        ssize_t k = ::read(0, buf, sizeof buf);
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0)
            break;
        if (isda(buf, static_cast<int>(k)))
            continue;
        break;
    }
    if (rawon)
        tcflush(0, TCIFLUSH);
    if (tookover)
        restore();
}

// Writes a text where the user sees it.
void say(const char *text)
{
    outs(text);
}
