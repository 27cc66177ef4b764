// The terminal session: settings, raw keys, the program's screen and the
// signals, once for both programs.
#include "platform/session.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/tty.h"

namespace {

termios saved;                 // the terminal's settings when the session opened
bool opened = false;           // session_open has run
bool have_saved = false;       // saved holds the settings: standard input is a terminal
const char* enter_bytes = "";  // the program's bytes that take its screen
const char* leave_bytes = "";  // and those that give it back
std::size_t enter_len = 0;     // their lengths
std::size_t leave_len = 0;
volatile sig_atomic_t want_keys = 0;    // 1 while the program wants raw keys, also after a stop
volatile sig_atomic_t want_screen = 0;  // 1 while it wants its screen, also after a stop
volatile sig_atomic_t keys_on = 0;      // 1 while the raw settings are in force
volatile sig_atomic_t screen_on = 0;    // 1 while the program's screen is shown
int wake_pipe[2] = {-1, -1};            // the handlers write a byte here to wake the program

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

// Puts the terminal into what the program wants, again after a stop from
// outside too (the shell may have put its own settings back). Signal-safe.
void take_wanted() {
    sigset_t old;
    block_signals(&old);
    if (want_keys && have_saved && raw_enter(STDIN_FILENO, saved) == 0) keys_on = 1;
    if (want_screen) {
        write_all(STDOUT_FILENO, enter_bytes, enter_len);
        screen_on = 1;
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

// Gives back what is taken, the len bytes at last first, and leaves the
// wants alone: a stop takes it all again on resume. Signal-safe.
void give_back_taken(const char* last, std::size_t len) {
    sigset_t old;
    block_signals(&old);
    if (screen_on) {
        screen_on = 0;
        if (len > 0) write_all(STDOUT_FILENO, last, len);
        write_all(STDOUT_FILENO, leave_bytes, leave_len);
    }
    if (keys_on) {
        keys_on = 0;
        raw_leave(STDIN_FILENO, saved);
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

void give_back_for_good() { session_give_back(); }

bool wanted() { return want_keys || want_screen; }

// Until the program is the terminal's foreground job again, stops it the way
// the terminal stops a background job that wants it, so that `bg` does not
// let it take the terminal from the shell. Gives up when stopping does not
// help (SIGTTOU ignored, or no shell left to bring it back).
void wait_for_foreground() {
    for (int tries = 0; tries < 100; ++tries) {
        pid_t fg = tcgetpgrp(STDIN_FILENO);
        if (fg < 0 || fg == getpgrp()) return;
        kill(0, SIGTTOU);
    }
}

void wake() {
    if (wake_pipe[1] >= 0) {
        int saved_errno = errno;
        char b = 1;
        (void)!write(wake_pipe[1], &b, 1);
        errno = saved_errno;
    }
}

// Takes the terminal again after a stop, unless the program has given it
// back for good meanwhile, and wakes the program to redraw.
void take_again() {
    if (!wanted()) return;
    wait_for_foreground();
    if (!wanted()) return;
    take_wanted();
    wake();
}

// Ending signals: give the terminal back, then die of the same signal (the
// handler was reset to the default on entry).
void on_fatal(int sig) {
    session_give_back();
    signal(sig, SIG_DFL);
    raise(sig);
}

// Ctrl-Z: give the terminal back and stop; on resume take it again and
// wake the program, unless it was already giving the terminal back for good.
void on_stop(int) {
    int saved_errno = errno;
    give_back_taken(nullptr, 0);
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
    errno = saved_errno;
}

// Resumed after a stop that was not ours (SIGSTOP): the shell may have reset
// the terminal meanwhile, so take it again and wake the program.
void on_cont(int) {
    if ((!keys_on && !screen_on) || !wanted()) return;  // a Ctrl-Z of ours: on_stop takes it back itself
    int saved_errno = errno;
    take_again();
    errno = saved_errno;
}

void on_winch(int) { wake(); }

}  // namespace

int session_open(const char* enter, const char* leave) {
    if (opened) return 0;
    opened = true;
    enter_bytes = enter;
    enter_len = std::strlen(enter);
    leave_bytes = leave;
    leave_len = std::strlen(leave);
    // Started in the background: wait for fg, as the terminal would make the
    // program wait, before reading the settings that the shell gives its jobs.
    wait_for_foreground();
    int result = 0;
    if (isatty(STDIN_FILENO)) {
        if (tcgetattr(STDIN_FILENO, &saved) == 0) {
            have_saved = true;
        } else {
            result = -1;
        }
    }
    int saved_errno = errno;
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
    std::atexit(give_back_for_good);
    errno = saved_errno;
    return result;
}

void session_take(bool keys, bool screen) {
    if (!opened) return;
    want_keys = keys;
    want_screen = screen;
    take_wanted();
}

void session_give_back(const char* last, std::size_t len) {
    want_keys = 0;
    want_screen = 0;
    give_back_taken(last, len);
}

bool session_keys() { return keys_on; }
bool session_screen() { return screen_on; }

int session_wake_fd() { return wake_pipe[0]; }

void session_woken() {
    if (wake_pipe[0] < 0) return;
    char drain[64];
    while (read(wake_pipe[0], drain, sizeof drain) > 0) {
    }
}
