// Just enough of a terminal to read what the renderer and the terminal back
// end send: shared by the renderer's tests and the pseudo-terminal tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/termenv.h"

// The colour form's name in messages.
inline const char* form_name(ColourForm f) {
    return f == ColourForm::Direct ? "24-bit" : f == ColourForm::Xterm256 ? "256" : "16";
}

// Just enough of a terminal to read the renderer's output: cursor position,
// colours in one form (any other fails the test), erase display (in the
// current background), cursor
// visibility, the bell and UTF-8 text. Autowrap is off, as the terminal back
// end sets it.
struct Emulator {
    int cols, rows;
    ColourForm form;
    struct Glyph {
        char32_t ch = ' ';
        std::string fg, bg;
    };
    std::vector<Glyph> grid;
    int x = 1, y = 1;
    std::string fg, bg;
    bool cursor_on = true;
    int bells = 0;

    Emulator(int c, int r, ColourForm f = ColourForm::Direct)
        : cols(c), rows(r), form(f), grid(static_cast<std::size_t>(c * r)) {}
    Glyph& at(int c, int r) { return grid[static_cast<std::size_t>((r - 1) * cols + (c - 1))]; }

    void feed(const std::string& s) {
        std::size_t i = 0;
        while (i < s.size()) {
            unsigned char b = static_cast<unsigned char>(s[i]);
            if (b == 0x1b) {
                ASSERT_LT(i + 1, s.size());
                ASSERT_EQ(s[i + 1], '[') << "only CSI sequences are sent";
                std::size_t j = i + 2;
                while (j < s.size() && !(s[j] >= 0x40 && s[j] <= 0x7e)) ++j;
                ASSERT_LT(j, s.size());
                csi(s.substr(i + 2, j - i - 2), s[j]);
                i = j + 1;
            } else if (b == '\a') {
                ++bells;
                ++i;
            } else {
                char32_t cp;
                int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
                cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
                for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
                i += static_cast<std::size_t>(n);
                ASSERT_TRUE(x >= 1 && x <= cols && y >= 1 && y <= rows) << "glyph written off the terminal";
                Glyph& g = at(x, y);
                g.ch = cp;
                g.fg = fg;
                g.bg = bg;
                if (x < cols) ++x;
            }
        }
    }

    // One SGR: only a reset and the colours of the emulator's form.
    void sgr(const std::vector<int>& p) {
        for (std::size_t k = 0; k < p.size(); ++k) {
            int v = p[k];
            if (v == 0) {
                fg.clear();
                bg.clear();
            } else if (v == 38 || v == 48) {
                ASSERT_LT(k + 1, p.size());
                std::string& d = v == 38 ? fg : bg;
                if (p[k + 1] == 2) {
                    ASSERT_EQ(form, ColourForm::Direct)
                        << "a 24-bit colour in the " << form_name(form) << "-colour form";
                    ASSERT_LT(k + 4, p.size());
                    for (int m = 2; m <= 4; ++m) ASSERT_TRUE(p[k + m] >= 0 && p[k + m] <= 255);
                    d = "2;" + std::to_string(p[k + 2]) + ";" + std::to_string(p[k + 3]) + ";" +
                        std::to_string(p[k + 4]);
                    k += 4;
                } else {
                    ASSERT_EQ(p[k + 1], 5) << "colour parameter " << p[k + 1];
                    ASSERT_EQ(form, ColourForm::Xterm256)
                        << "a palette colour in the " << form_name(form) << "-colour form";
                    ASSERT_LT(k + 2, p.size());
                    ASSERT_TRUE(p[k + 2] >= 16 && p[k + 2] <= 255) << "palette entry " << p[k + 2];
                    d = "5;" + std::to_string(p[k + 2]);
                    k += 2;
                }
            } else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) {
                ASSERT_EQ(form, ColourForm::Ansi16) << "SGR " << v << " in the " << form_name(form) << "-colour form";
                fg = std::to_string(v);
            } else if (v >= 40 && v <= 47) {
                ASSERT_EQ(form, ColourForm::Ansi16) << "SGR " << v << " in the " << form_name(form) << "-colour form";
                bg = std::to_string(v);
            } else {
                FAIL() << "SGR " << v << " is never sent (a background above 7 does not exist)";
            }
        }
    }

    void csi(const std::string& params, char final) {
        std::vector<int> p;
        std::string num;
        bool priv = !params.empty() && params[0] == '?';
        for (char c : priv ? params.substr(1) : params) {
            if (c == ';') {
                p.push_back(num.empty() ? 0 : std::stoi(num));
                num.clear();
            } else {
                num += c;
            }
        }
        p.push_back(num.empty() ? 0 : std::stoi(num));
        if (priv) {
            if (p[0] == 25) cursor_on = final == 'h';
            return;
        }
        switch (final) {
            case 'H':
                y = p.size() > 0 && p[0] ? p[0] : 1;
                x = p.size() > 1 && p[1] ? p[1] : 1;
                break;
            case 'J':  // in the current background, as xterm, tmux and the Linux console erase
                for (Glyph& g : grid) g = Glyph{U' ', "", bg};
                break;
            case 'C': x += p[0] ? p[0] : 1; break;
            case 'm': sgr(p); break;
            default: FAIL() << "unexpected sequence final " << final;
        }
    }
};
