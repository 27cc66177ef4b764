// Raw mode, whole writes and the window's size on the terminal.
#include "platform/tty.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

termios raw_settings(const termios& cooked) {
    termios t = cooked;
    // Input: a break is a NUL byte, no parity marks or checks, all eight bits,
    // no CR/NL translation, no XON/XOFF flow control.
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | INPCK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // output: bytes go out as written
    t.c_cflag |= CS8;                            // eight-bit characters
    // Local: no echo, no line editing, no Ctrl-V; ISIG stays.
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    t.c_cc[VMIN] = 1;  // a read waits for one byte, without a timer
    t.c_cc[VTIME] = 0;
    return t;
}

int raw_enter(int fd, const termios& cooked) {
    termios raw = raw_settings(cooked);
    return tcsetattr(fd, TCSAFLUSH, &raw);
}

int raw_leave(int fd, const termios& cooked) { return tcsetattr(fd, TCSAFLUSH, &cooked); }

bool write_all(int fd, const char* buf, std::size_t len) {
    while (len > 0) {
        ssize_t n = write(fd, buf, len);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                pollfd p{fd, POLLOUT, 0};
                poll(&p, 1, -1);
                continue;
            }
            return false;
        }
        buf += n;
        len -= static_cast<std::size_t>(n);
    }
    return true;
}

bool tty_size(int fd, int& cols, int& rows) {
    winsize ws{};
    if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
    cols = ws.ws_col;
    rows = ws.ws_row;
    return true;
}
