// The renderer: the bytes it sends, read back through a small terminal
// emulator, must make the terminal show exactly the screen, and after the
// first frame only what changed is sent.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/cp437.h"
#include "console/render.h"
#include "script_console.h"

namespace {

// Just enough of a terminal to read the renderer's output: cursor position,
// 24-bit colours, erase display, cursor visibility, the bell and UTF-8 text.
// Autowrap is off, as the terminal back end sets it.
struct Emulator {
    int cols, rows;
    struct Glyph {
        char32_t ch = ' ';
        int fg[3] = {-1, -1, -1}, bg[3] = {-1, -1, -1};
    };
    std::vector<Glyph> grid;
    int x = 1, y = 1;
    int fg[3] = {-1, -1, -1}, bg[3] = {-1, -1, -1};
    bool cursor_on = true;
    int bells = 0;

    Emulator(int c, int r) : cols(c), rows(r), grid(static_cast<std::size_t>(c * r)) {}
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
                std::copy(fg, fg + 3, g.fg);
                std::copy(bg, bg + 3, g.bg);
                if (x < cols) ++x;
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
        case 'J':
            for (Glyph& g : grid) g = Glyph{};
            break;
        case 'm':
            for (std::size_t k = 0; k < p.size(); ++k) {
                if (p[k] == 0) {
                    fg[0] = fg[1] = fg[2] = bg[0] = bg[1] = bg[2] = -1;
                } else if ((p[k] == 38 || p[k] == 48) && k + 4 < p.size() + 0 && p[k + 1] == 2) {
                    int* d = p[k] == 38 ? fg : bg;
                    d[0] = p[k + 2];
                    d[1] = p[k + 3];
                    d[2] = p[k + 4];
                    k += 4;
                }
            }
            break;
        default:
            FAIL() << "unexpected sequence final " << final;
        }
    }
};

// Checks that the emulator shows the console's screen, clipped to its size.
void expect_shows(Emulator& em) {
    const Screen& s = con_screen;
    for (int r = 1; r <= std::min(em.rows, s.rows); ++r)
        for (int c = 1; c <= std::min(em.cols, s.cols); ++c) {
            const Cell& cell = s.at(c, r);
            Emulator::Glyph& g = em.at(c, r);
            ASSERT_EQ(g.ch, cp437_unicode[cell.ch]) << c << "," << r;
            int f[3], b[3];
            colour_rgb(s, cell.attr & 15, f);
            colour_rgb(s, (cell.attr >> 4) & 7, b);
            ASSERT_TRUE(std::equal(f, f + 3, g.fg)) << c << "," << r;
            ASSERT_TRUE(std::equal(b, b + 3, g.bg)) << c << "," << r;
        }
}

void scribble(std::mt19937& rng, int n) {
    for (int i = 0; i < n; ++i) {
        textcolor(static_cast<int>(rng() % 16));
        textbackground(static_cast<int>(rng() % 8));
        gotoxy(static_cast<int>(rng() % 80) + 1, static_cast<int>(rng() % 25) + 1);
        char s[2] = {static_cast<char>(rng() % 255 + 1), 0};
        if (s[0] == '\r' || s[0] == '\n' || s[0] == '\b' || s[0] == 7) s[0] = 'x';
        cputs(s);
    }
}

TEST(Render, FramesAfterTheFirstBringTheTerminalUpToDate) {
    ScriptConsole sc;
    Emulator em(80, 25);
    Shown shown;
    std::mt19937 rng(7);
    std::string out;
    for (int frame = 0; frame < 30; ++frame) {
        scribble(rng, frame == 0 ? 3000 : static_cast<int>(rng() % 50));
        if (frame == 12) video_setdac(2, 20, 41, 53);  // a register write repaints all
        out.clear();
        render_frame(con_screen, shown, 80, 25, out);
        em.feed(out);
        expect_shows(em);
    }
}

TEST(Render, NothingChangedSendsNothing) {
    ScriptConsole sc;
    Shown shown;
    std::string out;
    render_frame(con_screen, shown, 80, 25, out);
    out.clear();
    render_frame(con_screen, shown, 80, 25, out);
    EXPECT_EQ(out, "");
}

TEST(Render, OneCellCostsAMoveAColourAndAGlyph) {
    ScriptConsole sc;
    Shown shown;
    std::string out;
    render_frame(con_screen, shown, 80, 25, out);
    video_setcursor(26, 1);
    out.clear();
    render_frame(con_screen, shown, 80, 25, out);
    con_screen.at(10, 5) = Cell{176, 0x47};
    out.clear();
    render_frame(con_screen, shown, 80, 25, out);
    EXPECT_EQ(out, "\x1b[5;10H\x1b[38;2;170;170;170;48;2;170;0;0m\xe2\x96\x91");
    // Two neighbours: one move, one colour.
    con_screen.at(1, 2) = Cell{'a', 0x1E};
    con_screen.at(2, 2) = Cell{'b', 0x1E};
    out.clear();
    render_frame(con_screen, shown, 80, 25, out);
    EXPECT_EQ(out, "\x1b[2;1H\x1b[38;2;255;255;85;48;2;0;0;170mab");
}

TEST(Render, CursorFollowsTheConsole) {
    ScriptConsole sc;
    Emulator em(80, 25);
    Shown shown;
    std::string out;
    gotoxy(12, 7);
    render_frame(con_screen, shown, 80, 25, out);
    em.feed(out);
    EXPECT_TRUE(em.cursor_on);
    EXPECT_EQ(em.x, 12);
    EXPECT_EQ(em.y, 7);
    video_setcursor(26, 1);
    out.clear();
    render_frame(con_screen, shown, 80, 25, out);
    em.feed(out);
    EXPECT_FALSE(em.cursor_on);
    cputs("\a");
    out.clear();
    render_frame(con_screen, shown, 80, 25, out);
    em.feed(out);
    EXPECT_EQ(em.bells, 1);
}

TEST(Render, SmallerTerminalShowsWhatFitsAndLargerLeavesTheRestBlank) {
    ScriptConsole sc;
    std::mt19937 rng(3);
    scribble(rng, 4000);
    for (auto [c, r] : {std::pair{40, 10}, {79, 24}, {120, 40}}) {
        Emulator em(c, r);
        Shown shown;
        std::string out;
        render_frame(con_screen, shown, c, r, out);
        em.feed(out);
        expect_shows(em);
        if (c > 80) {
            EXPECT_EQ(em.at(81, 1).ch, U' ');
            EXPECT_EQ(em.at(81, 1).bg[0], -1) << "beyond the screen is the terminal's own blank";
            EXPECT_EQ(em.at(1, 26).bg[0], -1);
        }
    }
}

TEST(Render, ResizeRepaintsEverything) {
    ScriptConsole sc;
    Shown shown;
    std::string out;
    render_frame(con_screen, shown, 40, 10, out);
    out.clear();
    render_frame(con_screen, shown, 80, 25, out);
    Emulator em(80, 25);
    em.feed(out);
    expect_shows(em);
}

}  // namespace
