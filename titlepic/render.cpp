#include "render.h"

#include <cstring>

#include "pcx.h"

namespace {

// Output is gathered here and handed to the sink whenever it fills.
char obuf[8192];
int olen;
sinkfn osink;

// Hands the gathered output to the sink.
void flush() {
    if (olen > 0) osink(obuf, olen);
    olen = 0;
}

// Appends one byte.
void put(char c) {
    if (olen == static_cast<int>(sizeof obuf)) flush();
    obuf[olen++] = c;
}

// Appends a text.
void puts_(const char* s) {
    while (*s) put(*s++);
}

// Appends a number in decimal.
void putnum(int v) {
    char d[12];
    int n = 0;
    if (v < 0) {
        put('-');
        v = -v;
    }
    do {
        d[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    while (n > 0) put(d[--n]);
}

// Appends the colour of register idx as SGR parameters, foreground when fg
// is set, else background: "38;2;r;g;b", "38;5;n" or an ANSI number.
void putcolour(int idx, bool fg, int form, const int* map) {
    if (form == COLOURS_16) {
        int n = map[idx];
        putnum((fg ? 30 : 40) + (n < 8 ? n : n - 8 + 60));
        return;
    }
    puts_(fg ? "38;" : "48;");
    if (form == COLOURS_256) {
        puts_("5;");
        putnum(map[idx]);
        return;
    }
    puts_("2;");
    putnum(level8(dac[idx * 3]));
    put(';');
    putnum(level8(dac[idx * 3 + 1]));
    put(';');
    putnum(level8(dac[idx * 3 + 2]));
}

// Appends a sixel character repeated n times, with a repeat count when that
// is shorter.
void putsixels(int ch, int n) {
    if (n >= 4) {
        put('!');
        putnum(n);
        put(static_cast<char>(ch));
    } else {
        while (n-- > 0) put(static_cast<char>(ch));
    }
}

}  // namespace

int colourform(const char* forced, const char* colorterm, const char* term, const char* tmux) {
    if (forced && std::strcmp(forced, "24bit") == 0) return COLOURS_24BIT;
    if (forced && std::strcmp(forced, "256") == 0) return COLOURS_256;
    if (forced && std::strcmp(forced, "16") == 0) return COLOURS_16;
    if (colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
        return COLOURS_24BIT;
    std::size_t n = term ? std::strlen(term) : 0;
    if (n >= 7 && std::strcmp(term + n - 7, "-direct") == 0) return COLOURS_24BIT;
    if (tmux && *tmux) return COLOURS_24BIT;  // tmux converts for the terminal it runs in
    if (term && std::strstr(term, "256col")) return COLOURS_256;
    return COLOURS_16;
}

// Gives the square of the distance between two colours.
static int dist2(int r, int g, int b, int r2, int g2, int b2) {
    return (r - r2) * (r - r2) + (g - g2) * (g - g2) + (b - b2) * (b - b2);
}

int nearest256(int r, int g, int b) {
    static const int cube[6] = {0, 95, 135, 175, 215, 255};
    int best = 16, bestd = -1;
    for (int i = 0; i < 216; i++) {
        int d = dist2(r, g, b, cube[i / 36], cube[i / 6 % 6], cube[i % 6]);
        if (bestd < 0 || d < bestd) {
            best = 16 + i;
            bestd = d;
        }
    }
    for (int i = 0; i < 24; i++) {
        int v = 8 + 10 * i;
        int d = dist2(r, g, b, v, v, v);
        if (d < bestd) {
            best = 232 + i;
            bestd = d;
        }
    }
    return best;
}

int nearest16(int r, int g, int b) {
    static const int vga[16][3] = {
        {0, 0, 0},     {170, 0, 0},     {0, 170, 0},    {170, 85, 0},    {0, 0, 170},   {170, 0, 170},
        {0, 170, 170}, {170, 170, 170}, {85, 85, 85},   {255, 85, 85},   {85, 255, 85}, {255, 255, 85},
        {85, 85, 255}, {255, 85, 255},  {85, 255, 255}, {255, 255, 255},
    };
    int best = 0, bestd = -1;
    for (int i = 0; i < 16; i++) {
        int d = dist2(r, g, b, vga[i][0], vga[i][1], vga[i][2]);
        if (bestd < 0 || d < bestd) {
            best = i;
            bestd = d;
        }
    }
    return best;
}

// Scales a 6-bit register level (0-63) to an 8-bit one (0-255).
int level8(int v) {
    v &= 63;
    return v * 255 / 63;
}

// Writes the picture as sixels: the 256 registers as RGB percentages, then
// 34 bands of six rows, each colour of a band as one pass over its columns.
void render_sixel(sinkfn sink) {
    osink = sink;
    olen = 0;
    puts_("\x1b[H\x1bP0;1;0q\"1;1;320;200");
    for (int i = 0; i < 256; i++) {
        put('#');
        putnum(i);
        puts_(";2;");
        putnum(dac[i * 3] % 64 * 100 / 63);
        put(';');
        putnum(dac[i * 3 + 1] % 64 * 100 / 63);
        put(';');
        putnum(dac[i * 3 + 2] % 64 * 100 / 63);
    }
    for (int top = 0; top < 200; top += 6) {
        int rowsin = 200 - top < 6 ? 200 - top : 6;
        bool used[256] = {};
        for (int r = 0; r < rowsin; r++)
            for (int x = 0; x < 320; x++) used[vram[(top + r) * 320 + x]] = true;
        bool first = true;
        for (int col = 0; col < 256; col++) {
            if (!used[col]) continue;
            if (!first) put('$');
            first = false;
            put('#');
            putnum(col);
            int last = -1, n = 0;
            for (int x = 0; x < 320; x++) {
                int bits = 0;
                for (int r = 0; r < rowsin; r++)
                    if (vram[(top + r) * 320 + x] == col) bits |= 1 << r;
                int ch = 63 + bits;
                if (ch == last) {
                    n++;
                } else {
                    putsixels(last, n);
                    last = ch;
                    n = 1;
                }
            }
            // Trailing empty columns need not be sent.
            if (last != 63) putsixels(last, n);
        }
        put('-');
    }
    puts_("\x1b\\");
    flush();
}

// Writes the picture scaled to the largest size of the same shape that fits,
// nearest pixel, each cell two pixels high; colours are sent only on change.
void render_cells(sinkfn sink, int cols, int rows, int form) {
    osink = sink;
    olen = 0;
    // Each register's palette entry or ANSI colour, for the forms that need one.
    int map[256] = {};
    if (form != COLOURS_24BIT) {
        for (int i = 0; i < 256; i++) {
            int r = level8(dac[i * 3]), g = level8(dac[i * 3 + 1]), b = level8(dac[i * 3 + 2]);
            map[i] = form == COLOURS_256 ? nearest256(r, g, b) : nearest16(r, g, b);
        }
    }
    if (cols < 1) cols = 1;
    if (rows < 1) rows = 1;
    int w = cols < 320 ? cols : 320;
    int h = w * 200 / 320;  // in half-cells
    if (h > rows * 2) {
        h = rows * 2;
        w = h * 320 / 200;
    }
    if (w < 1) w = 1;
    if (h < 2) h = 2;
    int cellrows = h / 2;
    int left = (cols - w) / 2;
    int top = (rows - cellrows) / 2;
    for (int cy = 0; cy < cellrows; cy++) {
        puts_("\x1b[");
        putnum(top + cy + 1);
        put(';');
        putnum(left + 1);
        put('H');
        int fg = -1, bg = -1;
        int sy0 = (cy * 2) * 200 / h;
        int sy1 = (cy * 2 + 1) * 200 / h;
        for (int cx = 0; cx < w; cx++) {
            int sx = cx * 320 / w;
            int up = vram[sy0 * 320 + sx];
            int low = vram[sy1 * 320 + sx];
            if (up != fg || low != bg) {
                puts_("\x1b[");
                if (up != fg) {
                    putcolour(up, true, form, map);
                    if (low != bg) put(';');
                }
                if (low != bg) putcolour(low, false, form, map);
                put('m');
                fg = up;
                bg = low;
            }
            puts_("\xe2\x96\x80");
        }
        puts_("\x1b[0m");
    }
    flush();
}

// Clears the screen to black: what a fresh mode shows before any drawing.
void render_black(sinkfn sink, int form) {
    osink = sink;
    olen = 0;
    puts_(form == COLOURS_24BIT ? "\x1b[0;48;2;0;0;0m" : form == COLOURS_256 ? "\x1b[0;48;5;16m" : "\x1b[0;40m");
    puts_("\x1b[2J\x1b[H");
    flush();
}
