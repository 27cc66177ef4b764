// The console's semantics on the in-memory screen: cursor, colours, the two
// output paths, scrolling, line input and the key queue. The back end decides
// only how the screen is shown and where keys come from.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "backend.h"
#include "console.h"

Screen con_screen;

namespace {

ConsoleBackend* backend = nullptr;

// The keyboard queue: keys the back end has read and the program not yet taken.
constexpr int QUEUE = 256;
int queue[QUEUE];
int q_head = 0, q_count = 0;

// Shows what has been drawn, unless it was shown a moment ago.
void tick() {
    if (backend) backend->present(false);
}

bool cursor_visible() {
    return con_screen.y >= 1 && con_screen.y <= con_screen.rows && con_screen.x >= 1 && con_screen.x <= con_screen.cols;
}

// Scrolls the screen up one row; the new bottom row is blank in attribute a.
void scroll_up(std::uint8_t a) {
    Screen& s = con_screen;
    for (int r = 1; r < s.rows; ++r)
        for (int c = 1; c <= s.cols; ++c) s.at(c, r) = s.at(c, r + 1);
    for (int c = 1; c <= s.cols; ++c) s.at(c, s.rows) = Cell{' ', a};
}

// One row down, scrolling at the bottom. The new bottom row takes the colours
// of the cell under the cursor for plain output, as the BIOS teletype does, and
// those of the old bottom row's first cell for attributed output.
void line_down(bool plain) {
    Screen& s = con_screen;
    if (s.y < s.rows) {
        ++s.y;
    } else if (s.y == s.rows) {
        scroll_up(s.at(plain && s.x <= s.cols ? s.x : 1, s.rows).attr);
    }
}

// Writes one byte at the cursor; plain output keeps the cell's colours.
void put(unsigned char c, bool plain) {
    Screen& s = con_screen;
    switch (c) {
        case '\r': s.x = 1; return;
        case '\n':
            if (plain) s.x = 1;  // plain output sends CR LF
            line_down(plain);
            return;
        case '\b':
            if (s.x > 1) --s.x;
            return;
        case 7: ++s.beeps; return;
        default: break;
    }
    // A cursor parked below the screen writes nowhere.
    if (cursor_visible()) {
        Cell& cell = s.at(s.x, s.y);
        cell.ch = c;
        if (!plain) cell.attr = s.attr;
    }
    if (++s.x > s.cols) {
        s.x = 1;
        line_down(plain);
    }
}

// Formats into a buffer (a larger one for the rare long text) and hands each
// byte to put.
int format_out(bool plain, const char* fmt, va_list ap) {
    char buf[4096];
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    const char* text = buf;
    std::vector<char> big;
    if (n >= static_cast<int>(sizeof buf)) {
        big.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), fmt, copy);
        text = big.data();
    }
    va_end(copy);
    for (int i = 0; i < n; ++i) put(static_cast<unsigned char>(text[i]), plain);
    tick();
    return n;
}

}  // namespace

// ---- the model ---------------------------------------------------------------------

int text_colour_register(int c) {
    c &= 15;
    if (c < 6 || c == 7) return c;
    if (c == 6) return 20;
    return 56 + (c - 8);
}

void dac_defaults(Rgb6 dac[256]) {
    for (int i = 0; i < 256; ++i) dac[i] = Rgb6{};
    // The EGA-compatible first 64 registers: bits 2,1,0 give two thirds of red,
    // green, blue and bits 5,4,3 one third.
    for (int i = 0; i < 64; ++i) {
        dac[i].r = static_cast<std::uint8_t>(42 * ((i >> 2) & 1) + 21 * ((i >> 5) & 1));
        dac[i].g = static_cast<std::uint8_t>(42 * ((i >> 1) & 1) + 21 * ((i >> 4) & 1));
        dac[i].b = static_cast<std::uint8_t>(42 * (i & 1) + 21 * ((i >> 3) & 1));
    }
}

void con_attach(ConsoleBackend* b, int disp_cols, int disp_rows, int mode) {
    backend = b;
    Screen& s = con_screen;
    s.disp_cols = disp_cols;
    s.disp_rows = disp_rows;
    s.cols = disp_cols < SCREEN_COLS ? (disp_cols > 0 ? disp_cols : 1) : SCREEN_COLS;
    s.rows = disp_rows < SCREEN_ROWS ? (disp_rows > 0 ? disp_rows : 1) : SCREEN_ROWS;
    for (auto& row : s.cells)
        for (auto& cell : row) cell = Cell{};
    s.x = s.y = 1;
    s.attr = 0x07;
    s.mode = mode;
    dac_defaults(s.dac);
    s.beeps = 0;
    q_head = q_count = 0;
}

void key_push(int code) {
    if (q_count == QUEUE) return;  // a full keyboard buffer drops the key, as the BIOS does
    queue[(q_head + q_count) % QUEUE] = code;
    ++q_count;
}

int key_count() { return q_count; }

// ---- screen and cursor ---------------------------------------------------------------

void window(int, int, int, int) { con_screen.x = con_screen.y = 1; }

void clrscr() {
    Screen& s = con_screen;
    for (int r = 1; r <= s.rows; ++r)
        for (int c = 1; c <= s.cols; ++c) s.at(c, r) = Cell{' ', s.attr};
    s.x = s.y = 1;
    tick();
}

void textcolor(int colour) { con_screen.attr = static_cast<std::uint8_t>((con_screen.attr & 0x70) | (colour & 0x0F)); }

void textbackground(int colour) {
    con_screen.attr = static_cast<std::uint8_t>((con_screen.attr & 0x0F) | ((colour & 0x07) << 4));
}

void gotoxy(int x, int y) {
    if (x < 1 || y < 1 || x > con_screen.cols || y > con_screen.rows) return;
    con_screen.x = x;
    con_screen.y = y;
}

int wherex() { return con_screen.x; }
int wherey() { return con_screen.y; }

void gettextinfo(text_info* ti) {
    const Screen& s = con_screen;
    auto byte = [](int v) { return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v); };
    ti->winleft = 1;
    ti->wintop = 1;
    ti->winright = byte(s.cols);
    ti->winbottom = byte(s.rows);
    ti->attribute = s.attr;
    ti->normattr = 0x07;
    ti->currmode = byte(s.mode);
    ti->screenheight = byte(s.disp_rows);
    ti->screenwidth = byte(s.disp_cols);
    ti->curx = byte(s.x);
    ti->cury = byte(s.y);
}

// ---- output --------------------------------------------------------------------------

int cputs(const char* str) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(str); *p; ++p) put(*p, false);
    tick();
    return 0;
}

int cprintf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int n = format_out(false, fmt, ap);
    va_end(ap);
    return n;
}

int con_printf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int n = format_out(true, fmt, ap);
    va_end(ap);
    return n;
}

void con_putchar(int c) {
    put(static_cast<unsigned char>(c), true);
    tick();
}

// ---- keyboard --------------------------------------------------------------------------

int bioskey(int cmd) {
    if (!backend) return cmd == 0 ? KEY_ESC : 0;  // no keyboard at all: nothing waits, and a wait gives up
    if (cmd == 1) {
        backend->poll_keys(false);
        backend->present(false);
        return q_count ? queue[q_head] : 0;
    }
    backend->present(true);
    while (q_count == 0) backend->poll_keys(true);
    int k = queue[q_head];
    q_head = (q_head + 1) % QUEUE;
    --q_count;
    return k;
}

// Takes one whole key: an arrow or F-key is one key too, so a "press a key"
// wait is never answered by what is left of the key before it.
int getch() { return bioskey(0) & 0xFF; }

char* con_gets(char* buf, int size) {
    int len = 0;
    for (;;) {
        int k = bioskey(0);
        int c = k & 0xFF;
        if (c == '\r') {  // Enter
            put('\n', true);
            break;
        }
        if (c == '\b') {
            if (len > 0) {
                --len;
                put('\b', true);
                put(' ', true);
                put('\b', true);
            }
        } else if (c >= 32 && c != 127) {
            if (len < size - 1) {
                buf[len++] = static_cast<char>(c);
                put(static_cast<unsigned char>(c), true);
            } else {
                ++con_screen.beeps;  // the line is full
            }
        }
        // Esc, extended keys and other control characters mean nothing here.
    }
    if (size > 0) buf[len] = '\0';
    return buf;
}

void con_fflush() {
    // Keys are read straight from the keyboard queue, so the stream never holds
    // characters of its own; nothing to drop.
}

// ---- BIOS video ------------------------------------------------------------------------

void video_setcursor(int row, int col) {
    con_screen.x = col + 1;
    con_screen.y = row + 1;
}

int video_getmode() { return con_screen.mode; }

void video_setdac(int reg, int red, int green, int blue) {
    Rgb6& d = con_screen.dac[reg & 0xFF];
    d.r = static_cast<std::uint8_t>(red & 63);
    d.g = static_cast<std::uint8_t>(green & 63);
    d.b = static_cast<std::uint8_t>(blue & 63);
}

void con_exit(int status, const char* note) {
    if (backend) backend->terminate(status, note);
    if (note) std::fputs(note, stderr);
    std::exit(status);
}
