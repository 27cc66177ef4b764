// Renders the cell screen to ANSI escape sequences, sending only what changed.
#include "render.h"

#include <cstdio>
#include <cstring>

#include "platform/colours.h"
#include "platform/cp437.h"

void colour_rgb(const Screen& s, int c, int rgb[3]) {
    const Rgb6& d = s.dac[text_colour_register(c)];
    rgb[0] = d.r * 255 / 63;
    rgb[1] = d.g * 255 / 63;
    rgb[2] = d.b * 255 / 63;
}

namespace {

// The ANSI colour number (0 black, 1 red, 2 green, 4 blue ...) of the text
// colour c's low three bits: the VGA order has red and blue swapped.
int ansi(int c) { return (c & 2) | (c & 1) << 2 | (c & 4) >> 2; }

// Appends a printf-formatted piece to out.
void append(std::string& out, const char* fmt, int a, int b = 0) {
    char buf[32];
    int n = std::snprintf(buf, sizeof buf, fmt, a, b);
    out.append(buf, static_cast<std::size_t>(n));
}

// Appends the SGR parameter that sets text colour c as the foreground (or,
// with back set, the background) in the given form, without the final 'm'.
void colour_param(const Screen& s, const Shown& shown, int c, bool back, ColourForm form, std::string& out) {
    switch (form) {
        case ColourForm::Direct: {
            int rgb[3];
            colour_rgb(s, c, rgb);
            char buf[32];
            int n = std::snprintf(buf, sizeof buf, "%d;2;%d;%d;%d", back ? 48 : 38, rgb[0], rgb[1], rgb[2]);
            out.append(buf, static_cast<std::size_t>(n));
            break;
        }
        case ColourForm::Xterm256: append(out, "%d;5;%d", back ? 48 : 38, shown.xterm[c]); break;
        case ColourForm::Ansi16: append(out, "%d", back ? 40 + ansi(c) : (c < 8 ? 30 : 90) + ansi(c)); break;
    }
}

// Sends the colours of attribute attr: only the half that differs from the
// attribute sent last, both when none was sent.
void set_colours(const Screen& s, const Shown& shown, int attr, ColourForm form, std::string& out) {
    int fg = attr & 15, bg = (attr >> 4) & 7;
    int last = shown.sgr_attr;
    bool send_fg = last < 0 || (last & 15) != fg;
    bool send_bg = last < 0 || ((last >> 4) & 7) != bg;
    out += "\x1b[";
    if (send_fg) colour_param(s, shown, fg, false, form, out);
    if (send_fg && send_bg) out += ';';
    if (send_bg) colour_param(s, shown, bg, true, form, out);
    out += 'm';
}

// A blank cell shows only its background: its foreground does not matter.
bool blank(const Cell& c) { return c.ch == ' '; }

// True when the cells of row r from column a up to b (not included) can be
// written again as they stand, ASCII glyphs in the colours now set.
bool resendable(const Screen& s, int r, int a, int b, int sgr) {
    if (sgr < 0) return false;
    for (int k = a; k < b; ++k) {
        const Cell& cell = s.at(k, r);
        if (cell.ch < 0x20 || cell.ch > 0x7E) return false;
        if (cell.ch == ' ' ? ((cell.attr ^ sgr) & 0x70) != 0 : cell.attr != sgr) return false;
    }
    return true;
}

// True when the two cells look the same on the terminal.
bool looks_same(const Cell& a, const Cell& b) {
    if (a.ch != b.ch) return false;
    if (blank(a)) return ((a.attr ^ b.attr) & 0x70) == 0;
    return a.attr == b.attr;
}

}  // namespace

void render_frame(const Screen& s, Shown& shown, int term_cols, int term_rows, ColourForm form, std::string& out) {
    bool full = !shown.valid || shown.term_cols != term_cols || shown.term_rows != term_rows ||
                shown.form != static_cast<int>(form);
    for (int c = 0; c < 16; ++c) {
        const Rgb6& hue = s.dac[text_colour_register(c)];
        if (!(shown.colours[c] == hue)) {
            full = true;
            shown.colours[c] = hue;
        }
    }
    if (full) {
        shown.form = static_cast<int>(form);
        for (int c = 0; c < 16; ++c) {
            int rgb[3];
            colour_rgb(s, c, rgb);
            shown.xterm[c] = xterm256_nearest(rgb[0], rgb[1], rgb[2]);
        }
        // Blank the whole terminal in its own colours: on a larger terminal the
        // part beyond the screen stays empty.
        out += "\x1b[0m\x1b[2J";
        shown.sgr_attr = -1;
        shown.cur_x = shown.cur_y = 0;
    }
    int cols = s.cols < term_cols ? s.cols : term_cols;
    int rows = s.rows < term_rows ? s.rows : term_rows;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            const Cell& want = s.at(c, r);
            Cell& have = shown.cells[r - 1][c - 1];
            if (!full && looks_same(want, have)) continue;
            if (shown.cur_y == r && shown.cur_x >= 1 && shown.cur_x < c) {
                if (c - shown.cur_x <= 2 && resendable(s, r, shown.cur_x, c, shown.sgr_attr)) {
                    // one or two plain cells in the current colours: cheaper written again than skipped
                    for (int k = shown.cur_x; k < c; ++k) out += static_cast<char>(s.at(k, r).ch);
                } else if (c - shown.cur_x == 1) {
                    out += "\x1b[C";  // forward over a cell that needs nothing
                } else {
                    append(out, "\x1b[%dC", c - shown.cur_x);
                }
            } else if (shown.cur_y != r || shown.cur_x != c) {
                append(out, "\x1b[%d;%dH", r, c);
            }
            // A blank takes whatever foreground is set, as long as the background is right.
            bool bg_ok = shown.sgr_attr >= 0 && ((shown.sgr_attr ^ want.attr) & 0x70) == 0;
            if (shown.sgr_attr != want.attr && !(blank(want) && bg_ok)) {
                set_colours(s, shown, want.attr, form, out);
                shown.sgr_attr = want.attr;
            }
            char u[4];
            out.append(u, static_cast<std::size_t>(utf8_encode(cp437_unicode[want.ch], u)));
            have = want;
            // With autowrap off the cursor stays on the last column.
            shown.cur_y = r;
            shown.cur_x = c < term_cols ? c + 1 : 0;
        }
    }
    if (s.beeps != shown.beeps) {
        out += '\a';
        shown.beeps = s.beeps;
    }
    bool on = s.x >= 1 && s.y >= 1 && s.x <= cols && s.y <= rows;
    if (on) {
        if (shown.cur_y != s.y || shown.cur_x != s.x) append(out, "\x1b[%d;%dH", s.y, s.x);
        shown.cur_x = s.x;
        shown.cur_y = s.y;
        if (!shown.cursor_on || full) out += "\x1b[?25h";
    } else if (shown.cursor_on || full) {
        out += "\x1b[?25l";
    }
    shown.cursor_on = on;
    shown.valid = true;
    shown.term_cols = term_cols;
    shown.term_rows = term_rows;
}
