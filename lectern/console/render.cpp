// Renders the cell screen to ANSI escape sequences, sending only what changed.
#include "render.h"

#include <cstdio>

#include "cp437.h"

void colour_rgb(const Screen& s, int c, int rgb[3]) {
    const Rgb6& d = s.dac[text_colour_register(c)];
    rgb[0] = d.r * 255 / 63;
    rgb[1] = d.g * 255 / 63;
    rgb[2] = d.b * 255 / 63;
}

namespace {

// Appends a printf-formatted piece to out.
void append(std::string& out, const char* fmt, int a, int b = 0) {
    char buf[32];
    int n = std::snprintf(buf, sizeof buf, fmt, a, b);
    out.append(buf, static_cast<std::size_t>(n));
}

// Sends the colours of attribute attr, as 24-bit foreground and background.
void set_colours(const Screen& s, int attr, std::string& out) {
    int f[3], b[3];
    colour_rgb(s, attr & 15, f);
    colour_rgb(s, (attr >> 4) & 7, b);
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "\x1b[38;2;%d;%d;%d;48;2;%d;%d;%dm", f[0], f[1], f[2], b[0], b[1], b[2]);
    out.append(buf, static_cast<std::size_t>(n));
}

}  // namespace

void render_frame(const Screen& s, Shown& shown, int term_cols, int term_rows, std::string& out) {
    bool full = !shown.valid || shown.term_cols != term_cols || shown.term_rows != term_rows;
    for (int c = 0; c < 16; ++c) {
        const Rgb6& hue = s.dac[text_colour_register(c)];
        if (!(shown.colours[c] == hue)) {
            full = true;
            shown.colours[c] = hue;
        }
    }
    if (full) {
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
            if (!full && want == have) continue;
            if (shown.cur_y != r || shown.cur_x != c) append(out, "\x1b[%d;%dH", r, c);
            if (shown.sgr_attr != want.attr) {
                set_colours(s, want.attr, out);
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
