// The terminal back end on a pseudo-terminal made here, in a forked child:
// what it leaves the terminal in when signals come at awkward moments, and
// what it sends on the way out; and the built program on a terminal that
// cannot place the cursor.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "book_folder.h"
#include "console/console.h"
#include "console/terminal.h"
#include "emulator.h"
#include "screen/screen.h"

namespace {

// True when the terminal is in cooked mode, with echo.
bool cooked(int fd) {
    termios t{};
    return tcgetattr(fd, &t) == 0 && (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
}

// A child on the slave side of an 80x25 pseudo-terminal, running body.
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
            setenv("TERM", "xterm", 1);  // a terminal that places the cursor, whatever runs the tests
            body();
            _exit(99);  // body ends the program itself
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
            char buf[65536];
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
            if (!drain(10)) return out.find(want) != std::string::npos;
        }
        return false;
    }

    // Waits for the child to stop or end, reading its output meanwhile; up to
    // about ten seconds. Gives the waitpid status, or -1.
    int wait(int options = 0) {
        for (int i = 0; i < 1000; ++i) {
            int st;
            if (waitpid(pid, &st, WNOHANG | options) == pid) {
                drain(0);
                return st;
            }
            if (!drain(10)) usleep(10'000);
        }
        return -1;
    }

    // True when the terminal is back in the cooked mode it started in.
    bool cooked() const { return ::cooked(fd); }

    int entered() const {
        int n = 0;
        for (std::size_t p = out.find("\x1b[?1049h"); p != std::string::npos; p = out.find("\x1b[?1049h", p + 1)) ++n;
        return n;
    }
};

// The system call a process is blocked in, as /proc shows it ("1 0x1 ..." is
// a write to descriptor 1).
std::string syscall_of(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/syscall");
    std::string s;
    std::getline(f, s);
    return s;
}

void unblock_stop() {
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &s, nullptr);
}

// Makes the calling process a job of its own in the terminal's foreground,
// as a shell starts a command (a stop then stops it, which it would not in
// the orphaned process group a fresh session starts with).
void become_foreground_job() {
    setpgid(0, 0);
    signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(0, getpgrp());
    signal(SIGTTOU, SIG_DFL);
}

// The shell's part: the job's stop or end, as waitpid reports it.
int wait_job(pid_t job) {
    int st = 0;
    return waitpid(job, &st, WUNTRACED) == job ? st : -1;
}

// The shell's fg: the job gets the terminal and goes on; its end is the
// child's status (12: it ended badly, 13: it left the terminal raw).
[[noreturn]] void fg_and_finish(pid_t job) {
    signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(0, job);
    kill(job, SIGCONT);
    int st = wait_job(job);
    if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) _exit(12);
    _exit(cooked(0) ? 0 : 13);
}

// A Ctrl-Z that lands after the terminal has been given back for the end
// must not take it again when the program is resumed.
TEST(Terminal, StopWhileLeavingDoesNotTakeTheTerminalAgain) {
    Child c([] {
        pid_t job = fork();
        if (job == 0) {
            become_foreground_job();
            std::atexit(unblock_stop);  // runs after the back end's own exit handler
            con_start();
            sigset_t s;
            sigemptyset(&s);
            sigaddset(&s, SIGTSTP);
            sigprocmask(SIG_BLOCK, &s, nullptr);
            raise(SIGTSTP);  // held until the program is leaving
            con_exit(0);
        }
        // The shell: the job stops, then fg.
        int st = wait_job(job);
        if (!WIFSTOPPED(st) || WSTOPSIG(st) != SIGTSTP) _exit(10);
        if (!cooked(0)) _exit(11);
        fg_and_finish(job);
    });
    ASSERT_GT(c.pid, 0);
    int st = c.wait();
    ASSERT_TRUE(WIFEXITED(st)) << "status " << st;
    EXPECT_EQ(WEXITSTATUS(st), 0) << "10: no stop, 11: stopped with the terminal raw, 12: bad end, "
                                     "13: resumed, it took the terminal again";
    EXPECT_EQ(c.entered(), 1) << "the alternate screen was entered again";
    EXPECT_TRUE(c.cooked());
}

// A signal that arrives while restore is writing its bytes (here: held up
// by a terminal whose output is suspended) waits until the terminal has
// been given back whole.
TEST(Terminal, SignalDuringRestoreWaitsUntilItIsDone) {
    Child c([] {
        con_start();
        tcflow(1, TCOOFF);  // as if the terminal had sent XOFF
        con_exit(0);        // restore's write waits for the output to resume
    });
    ASSERT_GT(c.pid, 0);
    std::string writing = std::to_string(SYS_write) + " 0x1 ";
    bool blocked = false;
    for (int i = 0; i < 1000 && !blocked; ++i) {
        blocked = syscall_of(c.pid).rfind(writing, 0) == 0;
        if (!blocked) usleep(10'000);
    }
    ASSERT_TRUE(blocked) << "the child never blocked in its write: " << syscall_of(c.pid);
    kill(c.pid, SIGTERM);
    usleep(20'000);
    int slave = open(ptsname(c.fd), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    tcflow(slave, TCOON);
    close(slave);
    int st = c.wait();
    ASSERT_TRUE(WIFSIGNALED(st)) << "status " << st;
    EXPECT_EQ(WTERMSIG(st), SIGTERM);
    EXPECT_TRUE(c.cooked()) << "the terminal is left raw";
    EXPECT_NE(c.out.find("\x1b[?1049l"), std::string::npos) << "the main screen never came back";
}

// Started as a background job, the program waits (stopped, as the terminal
// stops a background job that wants it) and leaves the shell's settings
// alone until it is brought to the foreground.
TEST(Terminal, BackgroundStartWaitsForTheForeground) {
    Child c([] {
        pid_t job = fork();
        if (job == 0) {
            setpgid(0, 0);  // a job of its own, left in the background
            con_start();
            con_exit(0);
        }
        setpgid(job, job);
        int st = wait_job(job);
        if (!WIFSTOPPED(st)) _exit(10);
        if (!cooked(0)) _exit(11);  // settings taken from the shell
        fg_and_finish(job);
    });
    ASSERT_GT(c.pid, 0);
    int st = c.wait();
    ASSERT_TRUE(WIFEXITED(st)) << "status " << st;
    EXPECT_EQ(WEXITSTATUS(st), 0) << "10: did not stop, 11: took the settings in the background, 12-13: bad end";
    EXPECT_EQ(c.entered(), 1);
    EXPECT_TRUE(c.cooked());
}

// The program clears its screen to white on black on the way out; that
// screen reaches the terminal before the main screen comes back, so that a
// terminal without an alternate screen is left blank, not showing the last
// menu with the shell's prompt after it.
TEST(Terminal, LeavingSendsTheClearedScreenBeforeTheMainScreen) {
    Child c([] {
        setenv("LECTERN_COLORS", "16", 1);
        con_start();
        textbackground(1);
        textcolor(14);
        clrscr();
        gotoxy(30, 12);
        cputs("THE LAST MENU");
        gotoxy(1, 25);
        getch();  // shows the screen and waits for a key
        quit();   // the program's own way out
    });
    ASSERT_GT(c.pid, 0);
    ASSERT_TRUE(c.read_until("THE LAST MENU")) << "the screen never came";
    ASSERT_EQ(write(c.fd, "x", 1), 1);
    int st = c.wait();
    ASSERT_TRUE(WIFEXITED(st)) << "status " << st;
    EXPECT_EQ(WEXITSTATUS(st), 0);
    std::size_t leave = c.out.rfind("\x1b[?1049l");
    ASSERT_NE(leave, std::string::npos) << "the main screen never came back";
    Emulator em(80, 25, ColourForm::Ansi16);
    em.feed(c.out.substr(0, leave));
    int stale = 0;
    for (int r = 1; r <= 25; ++r)
        for (int col = 1; col <= 80; ++col) {
            const Emulator::Glyph& g = em.at(col, r);
            if (g.ch != U' ' || g.bg != "40") ++stale;
        }
    EXPECT_EQ(stale, 0) << "cells not blank on black when the main screen comes back";
    EXPECT_EQ(em.x, 1);
    EXPECT_EQ(em.y, 1);
    EXPECT_TRUE(em.cursor_on);
    EXPECT_TRUE(c.cooked());
}

// A signal that ends the program (kill -TERM, Ctrl-C) leaves the terminal as
// the program's own way out does: its screen cleared white on black and the
// cursor at the top left before the main screen comes back, so that a
// terminal without an alternate screen is left blank, not showing the last
// menu; the program then ends by the signal.
TEST(Terminal, EndingSignalLeavesTheScreenClearedBeforeTheMainScreen) {
    struct Case {
        const char* name;
        int sig;
        const char* key;  // typed instead of a kill, when set
    };
    for (Case k :
         {Case{"kill -TERM", SIGTERM, nullptr}, Case{"Ctrl-C", SIGINT, "\x03"}, Case{"kill -HUP", SIGHUP, nullptr}}) {
        SCOPED_TRACE(k.name);
        Child c([] {
            setenv("LECTERN_COLORS", "16", 1);
            con_start();
            textbackground(1);
            textcolor(14);
            clrscr();
            gotoxy(30, 12);
            cputs("THE LAST MENU");
            gotoxy(40, 20);
            for (;;) getch();  // shows the screen and waits for keys until the signal
        });
        ASSERT_GT(c.pid, 0);
        ASSERT_TRUE(c.read_until("THE LAST MENU")) << "the screen never came";
        if (k.key) {
            ASSERT_EQ(write(c.fd, k.key, 1), 1);
        } else {
            kill(c.pid, k.sig);
        }
        int st = c.wait();
        ASSERT_TRUE(WIFSIGNALED(st)) << "status " << st;
        EXPECT_EQ(WTERMSIG(st), k.sig);
        std::size_t leave = c.out.rfind("\x1b[?1049l");
        ASSERT_NE(leave, std::string::npos) << "the main screen never came back";
        Emulator em(80, 25, ColourForm::Ansi16);
        em.feed(c.out.substr(0, leave));
        int stale = 0;
        for (int r = 1; r <= 25; ++r)
            for (int col = 1; col <= 80; ++col) {
                const Emulator::Glyph& g = em.at(col, r);
                if (g.ch != U' ' || g.bg != "40") ++stale;
            }
        EXPECT_EQ(stale, 0) << "cells not blank on black when the main screen comes back";
        EXPECT_EQ(em.x, 1);
        EXPECT_EQ(em.y, 1);
        EXPECT_TRUE(em.cursor_on);
        EXPECT_TRUE(c.cooked());
    }
}

// The built program run with TERM set to term (unset when null) and the
// given argument (none when null) on an 80x25 pseudo-terminal of its own:
// its exit status (-1 when it did not end by itself), all it wrote, and
// whether the terminal's settings are the same after it as before.
struct Outcome {
    int status = -1;
    std::string out;
    bool same_settings = false;
};
Outcome run_lectern(const char* term, const char* arg) {
    Outcome r;
    int master = -1, slave = -1;
    winsize ws{25, 80, 0, 0};
    if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) return r;
    termios before{};
    tcgetattr(slave, &before);
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(master);
        if (login_tty(slave) != 0) _exit(126);
        if (term) {
            setenv("TERM", term, 1);
        } else {
            unsetenv("TERM");
        }
        execl(LECTERN_BIN, LECTERN_BIN, arg, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(slave);
    int st = 0;
    for (int i = 0; i < 1000; ++i) {  // about five seconds at most
        pollfd p{master, POLLIN, 0};
        ssize_t n = 0;
        if (poll(&p, 1, 5) > 0) {
            char buf[4096];
            n = read(master, buf, sizeof buf);
            if (n > 0) r.out.append(buf, static_cast<std::size_t>(n));
        }
        if (n < 0) usleep(5'000);  // hung up: the program is ending
        if (waitpid(pid, &st, WNOHANG) == pid) {
            r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            break;
        }
    }
    if (r.status < 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    for (pollfd p{master, POLLIN, 0}; poll(&p, 1, 50) > 0;) {  // what is still on its way
        char buf[4096];
        ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break;
        r.out.append(buf, static_cast<std::size_t>(n));
    }
    termios after{};
    tcgetattr(master, &after);
    r.same_settings = after.c_iflag == before.c_iflag && after.c_oflag == before.c_oflag &&
                      after.c_cflag == before.c_cflag && after.c_lflag == before.c_lflag &&
                      std::memcmp(after.c_cc, before.c_cc, sizeof before.c_cc) == 0;
    close(master);
    return r;
}

// TERM unset, empty or dumb: the full screen says on standard error that it
// needs a terminal that can place the cursor and ends with status 2, without
// raw mode and without one escape sequence.
TEST(Terminal, WithoutCursorPlacementTheFullScreenSaysSoAndTakesNothing) {
    BookFolder books;  // the current folder, with a book in it
    books.put("GEN.TXT", book_record("GEN 1:1", "A verse."));
    for (const char* term : {static_cast<const char*>(nullptr), "", "dumb"}) {
        SCOPED_TRACE(term ? "TERM=\"" + std::string(term) + "\"" : std::string("TERM unset"));
        Outcome r = run_lectern(term, nullptr);
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_NE(r.out.find("needs a terminal that can place the cursor"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << "an escape sequence was sent";
        EXPECT_TRUE(r.same_settings) << "the terminal's settings were changed";
    }
}

// With arguments lectern is the command line, whatever TERM says.
TEST(Terminal, TheCommandLineWorksWhateverTerm) {
    for (const char* term : {static_cast<const char*>(nullptr), "dumb"}) {
        Outcome r = run_lectern(term, "--version");
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("lectern"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("place the cursor"), std::string::npos) << r.out;
    }
}

}  // namespace
