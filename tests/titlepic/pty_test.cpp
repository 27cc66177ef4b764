// titlepic on a pseudo-terminal made here: the terminal's answer to the
// attributes query picks sixels or half-block cells, the sixel picture is
// the decoded file pixel for pixel, a key ends the program with status 0 and
// the terminal is handed back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "pcx.h"
#include "pcxfile.h"
#include "sixel.h"

using namespace pcxtest;

namespace {

// A 320 x 200 picture in many colours with runs, and its palette.
Bytes picture() {
    Pcx p;
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) lit(p.data, (x / 8 + y / 4 * 3) % 256);
    return p.bytes();
}

// A child running titlepic on the slave side of a pseudo-terminal.
struct Child {
    pid_t pid = -1;
    int fd = -1;
    std::string out;

    // Reads what the program wrote until the text want shows up after
    // position from, for at most ms milliseconds; gives where it starts.
    std::size_t waitfor(const std::string& want, std::size_t from, int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            std::size_t at = out.find(want, from);
            if (at != std::string::npos) return at;
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::string::npos;
            struct pollfd p = {fd, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buf[65536];
            ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) return std::string::npos;
            out.append(buf, static_cast<std::size_t>(n));
        }
    }

    // Waits at most ms milliseconds for the program to end; gives its exit
    // status, or -1 when it did not end (it is then killed).
    int status(int ms) {
        for (int waited = 0; waited < ms; waited += 10) {
            int st;
            if (waitpid(pid, &st, WNOHANG) == pid) {
                waitfor("\x01never\x01", out.size(), 100);  // what is still buffered
                return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            }
            struct pollfd p = {fd, POLLIN, 0};
            if (poll(&p, 1, 0) > 0) {
                char buf[4096];
                ssize_t n = read(fd, buf, sizeof buf);
                if (n > 0) out.append(buf, static_cast<std::size_t>(n));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }

    ~Child() {
        if (fd >= 0) close(fd);
    }
};

// Starts titlepic in folder dir on an 80 x 25 pseudo-terminal.
bool start(Child& c, const std::filesystem::path& dir) {
    struct winsize ws = {25, 80, 0, 0};
    c.pid = forkpty(&c.fd, nullptr, nullptr, &ws);
    if (c.pid < 0) return false;
    if (c.pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        setenv("TERM", "xterm", 1);  // a terminal that places the cursor, whatever runs the tests
        execl(TITLEPIC, TITLEPIC, static_cast<char*>(nullptr));
        _exit(127);
    }
    return true;
}

struct Case {
    const char* name;
    const char* reply;  // answer to the attributes query; "" for none
    bool sixel;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Pty : public ::testing::TestWithParam<Case> {};

TEST_P(Pty, ShowsThePictureAndGivesTheTerminalBack) {
    const Case& c = GetParam();
    TempDir dir;
    Bytes file = picture();
    writefile(dir.path / "TITLE.PCX", file);
    // The same picture through the decoder, for comparison.
    std::memset(vram, 0, sizeof vram);
    FILE* fp = std::fopen((dir.path / "TITLE.PCX").c_str(), "rb");
    ASSERT_NE(fp, nullptr);
    ASSERT_EQ(load_pcx(fp), PCX_OK);
    std::fclose(fp);
    set_256_palette(palette);

    Child ch;
    ASSERT_TRUE(start(ch, dir.path));
    std::size_t q = ch.waitfor("\x1b[c", 0, 5000);
    ASSERT_NE(q, std::string::npos) << "no attributes query";
    // The query comes after the switch to the alternate screen.
    EXPECT_NE(ch.out.rfind("\x1b[?1049h", q), std::string::npos);
    if (*c.reply) {
        ASSERT_EQ(write(ch.fd, c.reply, std::strlen(c.reply)), static_cast<ssize_t>(std::strlen(c.reply)));
    }
    if (c.sixel) {
        std::size_t s = ch.waitfor("\x1bP", q, 5000);
        ASSERT_NE(s, std::string::npos) << "no sixel image";
        std::size_t e = ch.waitfor("\x1b\\", s, 5000);
        ASSERT_NE(e, std::string::npos) << "sixel image not finished";
        int w = 0, h = 0;
        std::vector<int> img = unsixel(ch.out.substr(s, e + 2 - s), &w, &h);
        int bad = 0;
        for (int o = 0; o < 64000; o++) bad += img[o] != vram[o];
        EXPECT_EQ(bad, 0);
    } else {
        // 25 rows of 80 half-block cells.
        std::string last = "\x1b[25;1H";
        std::size_t l = ch.waitfor(last, q, 5000);
        ASSERT_NE(l, std::string::npos) << "no half-block picture";
        ASSERT_NE(ch.waitfor("\x1b[0m", l, 5000), std::string::npos);
        EXPECT_EQ(ch.out.find("\x1bP", q), std::string::npos);
        std::size_t blocks = 0;
        for (std::size_t p = ch.out.find("\xe2\x96\x80", q); p != std::string::npos;
             p = ch.out.find("\xe2\x96\x80", p + 1))
            blocks++;
        EXPECT_EQ(blocks, 2000u);
    }
    std::size_t mark = ch.out.size();
    ASSERT_EQ(write(ch.fd, "q", 1), 1);
    EXPECT_EQ(ch.status(5000), 0);
    std::string tail = ch.out.substr(mark);
    EXPECT_NE(tail.find("\x1b[?25h"), std::string::npos);
    EXPECT_NE(tail.find("\x1b[?1049l"), std::string::npos);
    struct termios t;
    ASSERT_EQ(tcgetattr(ch.fd, &t), 0);
    EXPECT_TRUE(t.c_lflag & ICANON);
    EXPECT_TRUE(t.c_lflag & ECHO);
}

INSTANTIATE_TEST_SUITE_P(Terminal, Pty,
                         ::testing::Values(Case{"sixel_terminal", "\x1b[?62;4;6;22c", true},
                                           Case{"sixel_among_many", "\x1b[?64;1;2;4;6;9;15;22c", true},
                                           Case{"terminal_without_sixel", "\x1b[?62;22c", false},
                                           Case{"attribute_44_is_not_sixel", "\x1b[?1;44c", false},
                                           Case{"no_answer", "", false}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// A signal while the picture shows gives the terminal back before the
// program dies of it.
TEST(Pty, TerminationSignalRestoresTheTerminal) {
    TempDir dir;
    writefile(dir.path / "TITLE.PCX", picture());
    Child ch;
    ASSERT_TRUE(start(ch, dir.path));
    ASSERT_NE(ch.waitfor("\x1b[c", 0, 5000), std::string::npos);
    ASSERT_NE(ch.waitfor("\x1b[25;1H", 0, 5000), std::string::npos);
    std::size_t mark = ch.out.size();
    kill(ch.pid, SIGTERM);
    EXPECT_EQ(ch.status(5000), 128 + SIGTERM);
    std::string tail = ch.out.substr(mark);
    EXPECT_NE(tail.find("\x1b[?1049l"), std::string::npos);
    struct termios t;
    ASSERT_EQ(tcgetattr(ch.fd, &t), 0);
    EXPECT_TRUE(t.c_lflag & ICANON);
    EXPECT_TRUE(t.c_lflag & ECHO);
}

// TERM unset, empty or dumb: titlepic says on standard error that it needs
// a terminal that can place the cursor and ends with a failure status,
// without raw mode and without one escape sequence.
TEST(Pty, WithoutCursorPlacementItSaysSoAndTakesNothing) {
    TempDir dir;
    writefile(dir.path / "TITLE.PCX", picture());
    for (const char* term : {static_cast<const char*>(nullptr), "", "dumb"}) {
        SCOPED_TRACE(term ? "TERM=\"" + std::string(term) + "\"" : std::string("TERM unset"));
        int master = -1, slave = -1;
        struct winsize ws = {25, 80, 0, 0};
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &ws), 0);
        struct termios before;
        ASSERT_EQ(tcgetattr(slave, &before), 0);
        Child ch;
        ch.fd = master;
        ch.pid = fork();
        if (ch.pid == 0) {
            close(master);
            if (chdir(dir.path.c_str()) != 0 || login_tty(slave) != 0) _exit(126);
            if (term) {
                setenv("TERM", term, 1);
            } else {
                unsetenv("TERM");
            }
            execl(TITLEPIC, TITLEPIC, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(slave);
        EXPECT_EQ(ch.status(5000), 1);
        EXPECT_NE(ch.out.find("needs a terminal that can place the cursor"), std::string::npos) << ch.out;
        EXPECT_EQ(ch.out.find('\x1b'), std::string::npos) << "an escape sequence was sent";
        struct termios after;
        ASSERT_EQ(tcgetattr(master, &after), 0);
        EXPECT_EQ(after.c_iflag, before.c_iflag);
        EXPECT_EQ(after.c_oflag, before.c_oflag);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(std::memcmp(after.c_cc, before.c_cc, sizeof before.c_cc), 0);
    }
}

}  // namespace
