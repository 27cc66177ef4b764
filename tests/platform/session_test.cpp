// The terminal session on a pseudo-terminal made here, in a forked child
// with invented enter and leave bytes: what an ending signal, a stop and a
// continue leave the terminal in, and what goes out on the way.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/session.h"

namespace {

constexpr char ENTER[] = "[enter]";
constexpr char LEAVE[] = "[leave]";

// True when the terminal on fd is in cooked mode, with echo.
bool cooked(int fd) {
    termios t{};
    return tcgetattr(fd, &t) == 0 && (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
}

// True when it is in raw mode with the signal keys on.
bool raw(int fd) {
    termios t{};
    return tcgetattr(fd, &t) == 0 && !(t.c_lflag & ICANON) && !(t.c_lflag & ECHO) && (t.c_lflag & ISIG);
}

void say(const char* s) { (void)!write(STDOUT_FILENO, s, std::strlen(s)); }

// True when the wake descriptor becomes readable within ms milliseconds.
bool woken(int ms) {
    pollfd p{session_wake_fd(), POLLIN, 0};
    int n;
    while ((n = poll(&p, 1, ms)) < 0 && errno == EINTR) {
    }
    return n == 1;
}

// A child on the slave side of a pseudo-terminal, running body; its end is
// body's own.
struct Child {
    pid_t pid = -1;
    int fd = -1;
    std::string out;

    template <class F>
    explicit Child(F body) {
        std::fflush(nullptr);
        winsize ws{25, 80, 0, 0};
        pid = forkpty(&fd, nullptr, nullptr, &ws);
        if (pid == 0) {
            rlimit none{0, 0};
            setrlimit(RLIMIT_CORE, &none);
            body();
            _exit(99);
        }
    }
    ~Child() {
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (fd >= 0) close(fd);
    }

    // Reads what the child wrote for up to ms milliseconds, or until nothing
    // comes. False once every process has closed the terminal.
    bool drain(int ms) {
        pollfd p{fd, POLLIN, 0};
        while (poll(&p, 1, ms) > 0) {
            char buf[4096];
            ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) return false;
            out.append(buf, static_cast<std::size_t>(n));
        }
        return true;
    }

    // Reads what the child writes until want shows up, for up to about five
    // seconds. False when it does not.
    bool read_until(const std::string& want) {
        for (int i = 0; i < 500; ++i) {
            if (out.find(want) != std::string::npos) return true;
            if (!drain(10)) break;
        }
        return out.find(want) != std::string::npos;
    }

    // Waits up to about ten seconds for the child to end, reading its output
    // meanwhile. Gives the waitpid status, or -1.
    int wait() {
        for (int i = 0; i < 1000; ++i) {
            int st;
            if (waitpid(pid, &st, WNOHANG) == pid) {
                drain(0);
                return st;
            }
            if (!drain(10)) usleep(10'000);
        }
        return -1;
    }
};

// Makes the calling process a job of its own in the terminal's foreground,
// as a shell starts a command (a stop then stops it, which it would not in
// the orphaned process group a fresh session starts with).
void become_foreground_job() {
    setpgid(0, 0);
    signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(0, getpgrp());
    signal(SIGTTOU, SIG_DFL);
}

// Every signal that ends a program: the leave bytes go out, the settings come
// back, and the program ends by that signal.
TEST(Session, EndingSignalGivesTheTerminalBackThenEndsByIt) {
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGUSR1, SIGPIPE, SIGALRM, SIGSEGV, SIGRTMIN}) {
        SCOPED_TRACE(strsignal(sig));
        Child c([] {
            session_open(ENTER, LEAVE);
            session_take(true, true);
            say(raw(0) ? "[raw]" : "[not raw]");
            for (;;) pause();
        });
        ASSERT_GT(c.pid, 0);
        ASSERT_TRUE(c.read_until("[raw]")) << c.out;
        kill(c.pid, sig);
        int st = c.wait();
        ASSERT_TRUE(WIFSIGNALED(st)) << "status " << st;
        EXPECT_EQ(WTERMSIG(st), sig);
        EXPECT_EQ(c.out, "[enter][raw][leave]");
        EXPECT_TRUE(cooked(c.fd));
    }
}

// Given back: the last bytes, then the leave bytes, once however often it is
// called; a program that takes only the keys sends neither.
TEST(Session, GivingBackSendsTheLastBytesThenTheLeaveBytesOnce) {
    struct Case {
        bool screen;
        const char* want;
    };
    for (Case k : {Case{true, "[enter][raw][last][leave][cooked]"}, Case{false, "[raw][cooked]"}}) {
        SCOPED_TRACE(k.screen ? "keys and screen" : "keys only");
        Child c([screen = k.screen] {
            session_open(ENTER, LEAVE);
            session_take(true, screen);
            say(raw(0) && session_keys() && session_screen() == screen ? "[raw]" : "[not raw]");
            session_give_back("[last]", 6);
            session_give_back("[again]", 7);
            say(cooked(0) && !session_keys() && !session_screen() ? "[cooked]" : "[not cooked]");
            std::exit(0);  // the exit handler gives back nothing more
        });
        ASSERT_GT(c.pid, 0);
        int st = c.wait();
        ASSERT_TRUE(WIFEXITED(st)) << "status " << st;
        EXPECT_EQ(WEXITSTATUS(st), 0);
        EXPECT_EQ(c.out, k.want);
    }
}

// An exit without giving back (std::exit from anywhere) gives the terminal
// back on the way.
TEST(Session, ExitGivesTheTerminalBack) {
    Child c([] {
        session_open(ENTER, LEAVE);
        session_take(true, true);
        std::exit(3);
    });
    ASSERT_GT(c.pid, 0);
    int st = c.wait();
    ASSERT_TRUE(WIFEXITED(st)) << "status " << st;
    EXPECT_EQ(WEXITSTATUS(st), 3);
    EXPECT_EQ(c.out, "[enter][leave]");
    EXPECT_TRUE(cooked(c.fd));
}

// Stopped by Ctrl-Z (TSTP) or from outside (STOP), then continued as the
// shell's fg does: stopped, the terminal is the shell's; continued, the
// session takes it again and wakes the program to redraw.
TEST(Session, StopAndContinueGiveTheTerminalBackAndTakeItAgain) {
    for (int stop : {SIGTSTP, SIGSTOP}) {
        SCOPED_TRACE(strsignal(stop));
        Child c([stop] {
            int ready[2];
            if (pipe(ready) != 0) _exit(14);
            pid_t job = fork();
            if (job == 0) {
                become_foreground_job();
                session_open(ENTER, LEAVE);
                session_take(true, true);
                say("[ready]");
                (void)!write(ready[1], "r", 1);
                if (!woken(5000)) _exit(20);
                session_woken();
                say(raw(0) ? "[raw again]" : "[not raw]");
                session_give_back();
                _exit(0);
            }
            // The shell: once the job is ready, stops it, takes the terminal
            // back with its own settings, then fg.
            setpgid(job, job);
            signal(SIGTTOU, SIG_IGN);
            termios shell{};
            tcgetattr(0, &shell);
            char r;
            if (read(ready[0], &r, 1) != 1) _exit(15);
            kill(job, stop);
            int st = 0;
            if (waitpid(job, &st, WUNTRACED) != job || !WIFSTOPPED(st)) _exit(10);
            tcsetpgrp(0, getpgrp());
            if (stop == SIGTSTP && !cooked(0)) _exit(11);
            tcsetattr(0, TCSANOW, &shell);
            tcsetpgrp(0, job);
            kill(job, SIGCONT);
            if (waitpid(job, &st, 0) != job || !WIFEXITED(st)) _exit(12);
            if (WEXITSTATUS(st) != 0) _exit(WEXITSTATUS(st));
            _exit(cooked(0) ? 0 : 13);
        });
        ASSERT_GT(c.pid, 0);
        int st = c.wait();
        ASSERT_TRUE(WIFEXITED(st)) << "status " << st;
        EXPECT_EQ(WEXITSTATUS(st), 0) << "10: no stop, 11: stopped with the terminal raw, 12: bad end, "
                                         "13: left raw, 20: not woken after the stop";
        std::string want = stop == SIGTSTP ? "[enter][ready][leave][enter][raw again][leave]"
                                           : "[enter][ready][enter][raw again][leave]";
        EXPECT_EQ(c.out, want);
    }
}

}  // namespace
