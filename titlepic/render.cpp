#include "render.h"

#include <cstring>

#include "pcx.h"
#include "platform/colours.h"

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
void putcolour(int idx, bool fg, ColourForm form, const int* map) {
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
void render_cells(sinkfn sink, int cols, int rows, ColourForm form) {
    osink = sink;
    olen = 0;
    // Each register's palette entry or ANSI colour, for the forms that need one.
    int map[256] = {};
    if (form != COLOURS_24BIT) {
        for (int i = 0; i < 256; i++) {
            int r = level8(dac[i * 3]), g = level8(dac[i * 3 + 1]), b = level8(dac[i * 3 + 2]);
            map[i] = form == COLOURS_256 ? xterm256_nearest(r, g, b) : ansi16_nearest(r, g, b);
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
void render_black(sinkfn sink, ColourForm form) {
    osink = sink;
    olen = 0;
    puts_(form == COLOURS_24BIT ? "\x1b[0;48;2;0;0;0m" : form == COLOURS_256 ? "\x1b[0;48;5;16m" : "\x1b[0;40m");
    puts_("\x1b[2J\x1b[H");
    flush();
}
