// Renders the cell screen to ANSI escape sequences, sending only what changed.
#include "render.h"

#include <cstdio>
#include <cstring>

#include "cp437.h"

void colour_rgb(const Screen& s, int c, int rgb[3]) {
    const Rgb6& d = s.dac[text_colour_register(c)];
    rgb[0] = d.r * 255 / 63;
    rgb[1] = d.g * 255 / 63;
    rgb[2] = d.b * 255 / 63;
}

ColourForm choose_colour_form(const char* lectern_colors, const char* colorterm, const char* term, const char* tmux) {
    auto is = [](const char* v, const char* want) { return v != nullptr && std::strcmp(v, want) == 0; };
    if (is(lectern_colors, "24bit")) return ColourForm::Direct;
    if (is(lectern_colors, "256")) return ColourForm::Xterm256;
    if (is(lectern_colors, "16")) return ColourForm::Ansi16;
    if (is(colorterm, "truecolor") || is(colorterm, "24bit")) return ColourForm::Direct;
    std::size_t n = term != nullptr ? std::strlen(term) : 0;
    if (n >= 7 && std::strcmp(term + n - 7, "-direct") == 0) return ColourForm::Direct;
    if (tmux != nullptr && *tmux != '\0') return ColourForm::Direct;  // tmux converts for the terminal it runs in
    if (term != nullptr && std::strstr(term, "256col") != nullptr) return ColourForm::Xterm256;
    return ColourForm::Ansi16;
}

int xterm256_nearest(const int rgb[3]) {
    static const int cube[6] = {0, 95, 135, 175, 215, 255};
    auto dist = [&](int r, int g, int b) {
        return (r - rgb[0]) * (r - rgb[0]) + (g - rgb[1]) * (g - rgb[1]) + (b - rgb[2]) * (b - rgb[2]);
    };
    int best = 16, best_d = -1;
    for (int i = 0; i < 216; ++i) {
        int d = dist(cube[i / 36], cube[i / 6 % 6], cube[i % 6]);
        if (best_d < 0 || d < best_d) {
            best = 16 + i;
            best_d = d;
        }
    }
    for (int i = 0; i < 24; ++i) {
        int v = 8 + 10 * i;
        int d = dist(v, v, v);
        if (d < best_d) {
            best = 232 + i;
            best_d = d;
        }
    }
    return best;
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

// Sends the colours of attribute attr, foreground and background, in the form.
void set_colours(const Screen& s, const Shown& shown, int attr, ColourForm form, std::string& out) {
    int fg = attr & 15, bg = (attr >> 4) & 7;
    switch (form) {
    case ColourForm::Direct: {
        int f[3], b[3];
        colour_rgb(s, fg, f);
        colour_rgb(s, bg, b);
        char buf[64];
        int n = std::snprintf(buf, sizeof buf, "\x1b[38;2;%d;%d;%d;48;2;%d;%d;%dm", f[0], f[1], f[2], b[0], b[1], b[2]);
        out.append(buf, static_cast<std::size_t>(n));
        break;
    }
    case ColourForm::Xterm256:
        append(out, "\x1b[38;5;%d;48;5;%dm", shown.xterm[fg], shown.xterm[bg]);
        break;
    case ColourForm::Ansi16:
        append(out, "\x1b[%d;%dm", (fg < 8 ? 30 : 90) + ansi(fg), 40 + ansi(bg));
        break;
    }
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
            shown.xterm[c] = xterm256_nearest(rgb);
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
            if (!full && want == have) continue;
            if (shown.cur_y != r || shown.cur_x != c) append(out, "\x1b[%d;%dH", r, c);
            if (shown.sgr_attr != want.attr) {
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
