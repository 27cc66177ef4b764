// The console on a real terminal: raw mode, the alternate screen, keys from
// standard input, frames to standard output, and the terminal given back on
// every way out. This is the only file of lectern that touches termios, poll,
// signals and write; the raw settings and the write loop are the platform
// library's, shared with titlepic.
#include "terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "backend.h"
#include "keys.h"
#include "pacing.h"
#include "platform/termenv.h"
#include "platform/tty.h"
#include "render.h"

namespace {

// Entering: alternate screen, autowrap off (a glyph in the last column must
// not scroll), cursor hidden until the first frame places it.
constexpr char ENTER_SEQ[] = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[0m\x1b[2J";
// Leaving: colours reset, autowrap and cursor back, main screen back.
constexpr char LEAVE_SEQ[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

termios saved_tio;
volatile sig_atomic_t raw_active = 0;  // 1 while the terminal is ours to give back
volatile sig_atomic_t leaving = 0;     // 1 once the program is ending: a stop no longer takes the terminal again
int wake_pipe[2] = {-1, -1};           // signal handlers write a byte here to wake the key wait

// Every signal whose default action ends the process, apart from the
// real-time ones (SIGRTMIN..SIGRTMAX, not constants) and SIGKILL.
// clang-format off
constexpr int ENDING_SIGNALS[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};
// clang-format on

// Blocks every signal that can be blocked and keeps the old mask in old.
// The terminal-mode changes run under it: no handler can run half-way
// through one, and with SIGTTOU and SIGTTIN blocked tcsetattr and the writes
// go through even when a shell has meanwhile taken the terminal (a wrapper
// script stopped by Ctrl-Z before us), instead of stopping the program in
// the middle.
void block_signals(sigset_t* old) {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, old);
}

// Puts the terminal into raw mode and onto the alternate screen. Signal-safe.
void enter_raw() {
    sigset_t old;
    block_signals(&old);
    raw_enter(STDIN_FILENO, saved_tio);  // ISIG stays: Ctrl-C ends the program, Ctrl-Z stops it
    write_all(STDOUT_FILENO, ENTER_SEQ, sizeof ENTER_SEQ - 1);
    raw_active = 1;
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

// Gives the terminal back: first the len bytes at last (the program's last
// frame) when given, then colours, cursor, main screen, termios; input still
// pending is dropped so that stray bytes never reach the shell. Safe to call twice and from a
// signal handler; a signal that comes meanwhile waits until it is done.
void restore(const char* last = nullptr, std::size_t len = 0) {
    sigset_t old;
    block_signals(&old);
    if (raw_active) {
        raw_active = 0;
        if (len > 0) write_all(STDOUT_FILENO, last, len);
        write_all(STDOUT_FILENO, LEAVE_SEQ, sizeof LEAVE_SEQ - 1);
        raw_leave(STDIN_FILENO, saved_tio);
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

// The program is ending: give the terminal back for good.
void restore_for_good() {
    leaving = 1;
    restore();
}

// Until the program is the terminal's foreground job again, stops it the way
// the terminal stops a background job that wants it, so that `bg` does not
// let it take the terminal from the shell. Gives up when stopping does not
// help (SIGTTOU ignored, or no shell left to bring it back).
void wait_for_foreground() {
    for (int tries = 0; tries < 100 && !leaving; ++tries) {
        pid_t fg = tcgetpgrp(STDIN_FILENO);
        if (fg < 0 || fg == getpgrp()) return;
        kill(0, SIGTTOU);
    }
}

void wake() {
    if (wake_pipe[1] >= 0) {
        int saved = errno;
        char b = 1;
        (void)!write(wake_pipe[1], &b, 1);
        errno = saved;
    }
}

// Takes the terminal again after a stop, unless the program is ending, and
// asks the key wait for a repaint.
void take_again() {
    wait_for_foreground();
    if (leaving) return;
    enter_raw();
    wake();
}

// Ending signals: give the terminal back, then die of the same signal (the
// handler was reset to the default on entry).
void on_fatal(int sig) {
    restore_for_good();
    signal(sig, SIG_DFL);
    raise(sig);
}

// Ctrl-Z: give the terminal back and stop; on resume take it again and
// repaint, unless the program was already ending.
void on_stop(int) {
    int saved = errno;
    restore();
    struct sigaction dfl {
    }, mine{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &mine);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGTSTP);
    // Execution continues here after SIGCONT.
    sigaction(SIGTSTP, &mine, nullptr);
    take_again();
    errno = saved;
}

// Resumed after a stop that was not ours (SIGSTOP): the shell may have reset
// the terminal meanwhile, so take it again and repaint.
void on_cont(int) {
    if (!raw_active || leaving) return;  // a Ctrl-Z of ours: on_stop takes it back itself
    int saved = errno;
    take_again();
    errno = saved;
}

void on_winch(int) { wake(); }

long now_ns() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1'000'000'000L + ts.tv_nsec;
}

// The terminal's size; 80x25 when it will not say.
void term_size(int& cols, int& rows) {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        cols = ws.ws_col;
        rows = ws.ws_row;
    } else {
        cols = SCREEN_COLS;
        rows = SCREEN_ROWS;
    }
}

class TerminalBackend : public ConsoleBackend {
public:
    void poll_keys(bool wait) override;
    void present(bool force) override;
    [[noreturn]] void terminate(int status, const char* note) override;
    void start();

private:
    void on_wake();
    KeyDecoder decoder_;
    Shown shown_;
    std::string out_;
    int cols_ = SCREEN_COLS, rows_ = SCREEN_ROWS;
    ColourForm form_ = ColourForm::Direct;
    Pacing pacing_;
    long last_byte_ns_ = 0;
};

TerminalBackend terminal;

void TerminalBackend::start() {
    decoder_.set_esc_timeout_ms(esc_delay_ms(std::getenv("ESCDELAY")));
    form_ = choose_colour_form(term_env());
    term_size(cols_, rows_);
    con_attach(this, cols_, rows_, 3);
}

// A signal asked for attention: the size may have changed, or the program
// came back from a stop. Either way the whole screen is sent again.
void TerminalBackend::on_wake() {
    char drain[64];
    while (read(wake_pipe[0], drain, sizeof drain) > 0) {
    }
    term_size(cols_, rows_);
    shown_.valid = false;
    present(true);
}

// Without wait, the terminal is asked only every few milliseconds: a book
// scan looks for Esc once per verse and must not pay a system call each time.
void TerminalBackend::poll_keys(bool wait) {
    if (!wait && !pacing_.look_due(now_ns())) return;
    int keys[16];
    for (;;) {
        bool pending = decoder_.pending();
        int timeout_ms = 0;
        if (wait) timeout_ms = pending ? decoder_.esc_timeout_ms() : -1;
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
        int n = poll(fds, 2, timeout_ms);
        if (n < 0) {
            if (errno == EINTR) continue;
            terminate(1, nullptr);
        }
        if (fds[1].revents & POLLIN) on_wake();
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            unsigned char buf[256];
            ssize_t got = read(STDIN_FILENO, buf, sizeof buf);
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (got <= 0) terminate(1, nullptr);  // the terminal has gone away
            for (ssize_t i = 0; i < got; ++i) {
                int k = decoder_.add(buf[i], keys);
                for (int j = 0; j < k; ++j) key_push(keys[j]);
            }
            last_byte_ns_ = now_ns();
        } else if (pending && (wait ? n == 0 : now_ns() - last_byte_ns_ >= decoder_.esc_timeout_ms() * 1'000'000L)) {
            int k = decoder_.timeout(keys);
            for (int j = 0; j < k; ++j) key_push(keys[j]);
        }
        if (!wait) return;
        if (key_count() > 0) {
            long now = now_ns();
            pacing_.looked_at(now);
            pacing_.wait_ended(now);
            return;
        }
    }
}

void TerminalBackend::present(bool force) {
    if (!pacing_.frame_due(now_ns(), force)) return;
    out_.clear();
    render_frame(con_screen, shown_, cols_, rows_, form_, out_);
    if (!out_.empty()) write_all(STDOUT_FILENO, out_.data(), out_.size());
}

// The program's last screen (it clears it to white on black on the way out,
// the cursor at the top left) goes to the terminal before the main screen
// comes back, so that a terminal without an alternate screen shows that and
// not the last menu.
void TerminalBackend::terminate(int status, const char* note) {
    leaving = 1;
    out_.clear();
    render_frame(con_screen, shown_, cols_, rows_, form_, out_);
    restore(out_.data(), out_.size());
    if (note) write_all(STDERR_FILENO, note, std::strlen(note));
    std::exit(status);
}

}  // namespace

void con_start() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("lectern: standard input and standard output must be a terminal\n", stderr);
        std::exit(2);
    }
    // A terminal that cannot place the cursor is left as it is: no raw mode,
    // no escape sequence.
    if (!term_places_cursor(std::getenv("TERM"))) {
        std::fputs(
            "lectern: the full screen needs a terminal that can place the cursor "
            "(TERM is not set, empty or \"dumb\")\n",
            stderr);
        std::exit(2);
    }
    // Started in the background: wait for fg, as the terminal would make the
    // program wait, before reading the settings that the shell gives its jobs.
    wait_for_foreground();
    if (tcgetattr(STDIN_FILENO, &saved_tio) != 0) {
        std::fprintf(stderr, "lectern: cannot read the terminal's settings: %s\n", std::strerror(errno));
        std::exit(2);
    }
    if (pipe(wake_pipe) == 0) {
        for (int fd : wake_pipe) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }

    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = on_fatal;
    sa.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (int sig : ENDING_SIGNALS) sigaction(sig, &sa, nullptr);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaction(sig, &sa, nullptr);
    sa.sa_flags = SA_RESTART;
    sa.sa_handler = on_winch;
    sigaction(SIGWINCH, &sa, nullptr);
    sa.sa_handler = on_stop;
    sigaction(SIGTSTP, &sa, nullptr);
    sa.sa_handler = on_cont;
    sigaction(SIGCONT, &sa, nullptr);
    std::atexit(restore_for_good);

    enter_raw();
    terminal.start();
}
