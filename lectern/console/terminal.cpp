// The console on a real terminal: raw mode, the alternate screen, keys from
// standard input, frames to standard output, and the terminal given back on
// every way out. This is the only file of lectern that touches the terminal,
// poll and write; the terminal session (settings, raw mode, the signals that
// give the terminal back and take it again) is the platform library's,
// shared with titlepic, and this file passes it only lectern's own bytes.
#include "terminal.h"

#include <poll.h>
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
#include "platform/session.h"
#include "platform/termenv.h"
#include "platform/tty.h"
#include "render.h"

namespace {

// Entering: alternate screen, autowrap off (a glyph in the last column must
// not scroll), cursor hidden until the first frame places it.
constexpr char ENTER_SEQ[] = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[0m\x1b[2J";
// Leaving: the screen cleared white on black and the cursor at the top left,
// as the program's own way out leaves it, so that a terminal without an
// alternate screen (the Linux console, GNU screen with altscreen off, tmux
// with alternate-screen off) is left blank after a signal too, not showing
// the last menu; then colours reset, autowrap and cursor back, main screen
// back. Plain SGR, which every colour form of a terminal takes.
constexpr char LEAVE_SEQ[] = "\x1b[0;97;40m\x1b[2J\x1b[H\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

long now_ns() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1'000'000'000L + ts.tv_nsec;
}

// The terminal's size; 80x25 when it will not say.
void term_size(int& cols, int& rows) {
    if (tty_size(STDOUT_FILENO, cols, rows)) return;
    cols = SCREEN_COLS;
    rows = SCREEN_ROWS;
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
    session_woken();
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
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {session_wake_fd(), POLLIN, 0}};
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
    out_.clear();
    render_frame(con_screen, shown_, cols_, rows_, form_, out_);
    session_give_back(out_.data(), out_.size());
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
    if (session_open(ENTER_SEQ, LEAVE_SEQ) != 0) {
        std::fprintf(stderr, "lectern: cannot read the terminal's settings: %s\n", std::strerror(errno));
        std::exit(2);
    }
    session_take(true, true);  // ISIG stays: Ctrl-C ends the program, Ctrl-Z stops it
    terminal.start();
}
