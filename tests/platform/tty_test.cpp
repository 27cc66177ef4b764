// Raw mode and the window's size on a pseudo-terminal made here, and whole
// writes through a full non-blocking pipe.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>

#include "platform/tty.h"

namespace {

// A pseudo-terminal pair, closed at the end.
struct Pty {
    int master = -1, slave = -1;
    Pty() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    }
    ~Pty() {
        if (slave >= 0) close(slave);
        if (master >= 0) close(master);
    }
};

TEST(Tty, RawSettingsKeepTheSignalKeys) {
    termios cooked{};
    cooked.c_iflag = ICRNL | IXON | BRKINT | ISTRIP | INPCK | INLCR | IGNCR | PARMRK | IGNBRK | IUTF8;
    cooked.c_oflag = OPOST | ONLCR;
    cooked.c_cflag = CS7 | CREAD;
    cooked.c_lflag = ECHO | ECHOE | ECHONL | ICANON | IEXTEN | ISIG;
    cooked.c_cc[VMIN] = 0;
    cooked.c_cc[VTIME] = 5;
    termios raw = raw_settings(cooked);
    EXPECT_EQ(raw.c_iflag, static_cast<tcflag_t>(IUTF8));
    EXPECT_EQ(raw.c_oflag, static_cast<tcflag_t>(ONLCR)) << "OPOST off: bytes go out as written";
    EXPECT_EQ(raw.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_TRUE(raw.c_cflag & CREAD);
    EXPECT_EQ(raw.c_lflag, static_cast<tcflag_t>(ECHOE | ISIG))
        << "ISIG stays: Ctrl-C, Ctrl-\\ and Ctrl-Z send signals";
    EXPECT_EQ(raw.c_cc[VMIN], 1);
    EXPECT_EQ(raw.c_cc[VTIME], 0);
}

TEST(Tty, EnterAndLeaveGiveTheSettingsBackExactly) {
    Pty p;
    ASSERT_GE(p.slave, 0);
    termios before{};
    ASSERT_EQ(tcgetattr(p.slave, &before), 0);
    ASSERT_EQ(raw_enter(p.slave, before), 0);
    termios raw{};
    ASSERT_EQ(tcgetattr(p.slave, &raw), 0);
    EXPECT_FALSE(raw.c_lflag & ICANON);
    EXPECT_FALSE(raw.c_lflag & ECHO);
    EXPECT_TRUE(raw.c_lflag & ISIG);
    // Typed ahead while raw: dropped on the way out.
    ASSERT_EQ(write(p.master, "x", 1), 1);
    ASSERT_EQ(raw_leave(p.slave, before), 0);
    termios after{};
    ASSERT_EQ(tcgetattr(p.slave, &after), 0);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(std::memcmp(after.c_cc, before.c_cc, sizeof before.c_cc), 0);
    pollfd pf{p.slave, POLLIN, 0};
    EXPECT_EQ(poll(&pf, 1, 50), 0) << "input typed while raw reached the cooked terminal";
}

// The window's size as the terminal says it; nothing from a terminal of no
// size or from a pipe.
TEST(Tty, SizeIsTheWindowsWhenItSaysOne) {
    Pty p;
    ASSERT_GE(p.slave, 0);
    int cols = -1, rows = -1;
    winsize none{};
    ASSERT_EQ(ioctl(p.slave, TIOCSWINSZ, &none), 0);
    EXPECT_FALSE(tty_size(p.slave, cols, rows));
    EXPECT_EQ(cols, -1);
    winsize ws{};
    ws.ws_col = 132;
    ws.ws_row = 43;
    ASSERT_EQ(ioctl(p.slave, TIOCSWINSZ, &ws), 0);
    EXPECT_TRUE(tty_size(p.slave, cols, rows));
    EXPECT_EQ(cols, 132);
    EXPECT_EQ(rows, 43);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    EXPECT_FALSE(tty_size(fds[0], cols, rows));
    close(fds[0]);
    close(fds[1]);
}

// A non-blocking descriptor that fills up (EAGAIN) is waited on, not given up.
TEST(Tty, WriteAllWaitsOnAFullNonBlockingPipe) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    std::string data(1 << 20, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>('a' + i % 26);
    std::string got;
    std::thread reader([&] {
        char buf[4096];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof buf)) > 0) {
            got.append(buf, static_cast<std::size_t>(n));
            if (got.size() < 65536) usleep(1000);  // slow at first: the pipe fills
        }
    });
    bool ok = write_all(fds[1], data.data(), data.size());
    close(fds[1]);
    reader.join();
    close(fds[0]);
    EXPECT_TRUE(ok);
    EXPECT_EQ(got.size(), data.size());
    EXPECT_TRUE(got == data);
}

TEST(Tty, WriteAllReportsAnError) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[1]);
    EXPECT_FALSE(write_all(fds[0], "x", 1));  // the read end: EBADF
    close(fds[0]);
}

}  // namespace
