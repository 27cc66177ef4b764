// The renderer: the bytes it sends, read back through a small terminal
// emulator, must make the terminal show exactly the screen in each colour
// form, with no colour of another form, and after the first frame only what
// changed is sent.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/render.h"
#include "platform/colours.h"
#include "platform/cp437.h"
#include "screen/screen.h"
#include "script_console.h"

namespace {

constexpr ColourForm FORMS[] = {ColourForm::Direct, ColourForm::Xterm256, ColourForm::Ansi16};

const char* name(ColourForm f) { return f == ColourForm::Direct ? "24-bit" : f == ColourForm::Xterm256 ? "256" : "16"; }

// The 16 colours as ANSI colour numbers: 30-37 and 90-97 give them as text.
constexpr int ANSI_OF_VGA[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// What the emulator keeps of a colour: the SGR parameters that set it,
// "2;r;g;b", "5;n" or the ANSI number; empty for the terminal's own.
std::string expected_colour(const Screen& s, int c, bool fg, ColourForm form) {
    int rgb[3];
    colour_rgb(s, c, rgb);
    switch (form) {
        case ColourForm::Direct:
            return "2;" + std::to_string(rgb[0]) + ";" + std::to_string(rgb[1]) + ";" + std::to_string(rgb[2]);
        case ColourForm::Xterm256: return "5;" + std::to_string(xterm256_nearest(rgb[0], rgb[1], rgb[2]));
        case ColourForm::Ansi16: {
            int a = ANSI_OF_VGA[c];
            return std::to_string((fg ? 30 : 40) + (a < 8 ? a : a - 8 + 60));
        }
    }
    return "";
}

// Just enough of a terminal to read the renderer's output: cursor position,
// colours in one form (any other fails the test), erase display, cursor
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
                    ASSERT_EQ(form, ColourForm::Direct) << "a 24-bit colour in the " << name(form) << "-colour form";
                    ASSERT_LT(k + 4, p.size());
                    for (int m = 2; m <= 4; ++m) ASSERT_TRUE(p[k + m] >= 0 && p[k + m] <= 255);
                    d = "2;" + std::to_string(p[k + 2]) + ";" + std::to_string(p[k + 3]) + ";" +
                        std::to_string(p[k + 4]);
                    k += 4;
                } else {
                    ASSERT_EQ(p[k + 1], 5) << "colour parameter " << p[k + 1];
                    ASSERT_EQ(form, ColourForm::Xterm256) << "a palette colour in the " << name(form) << "-colour form";
                    ASSERT_LT(k + 2, p.size());
                    ASSERT_TRUE(p[k + 2] >= 16 && p[k + 2] <= 255) << "palette entry " << p[k + 2];
                    d = "5;" + std::to_string(p[k + 2]);
                    k += 2;
                }
            } else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) {
                ASSERT_EQ(form, ColourForm::Ansi16) << "SGR " << v << " in the " << name(form) << "-colour form";
                fg = std::to_string(v);
            } else if (v >= 40 && v <= 47) {
                ASSERT_EQ(form, ColourForm::Ansi16) << "SGR " << v << " in the " << name(form) << "-colour form";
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
            case 'J':
                for (Glyph& g : grid) g = Glyph{};
                break;
            case 'C': x += p[0] ? p[0] : 1; break;
            case 'm': sgr(p); break;
            default: FAIL() << "unexpected sequence final " << final;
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
            if (cell.ch != ' ') {  // a blank shows no foreground
                ASSERT_EQ(g.fg, expected_colour(s, cell.attr & 15, true, em.form))
                    << c << "," << r << " " << name(em.form);
            }
            ASSERT_EQ(g.bg, expected_colour(s, (cell.attr >> 4) & 7, false, em.form))
                << c << "," << r << " " << name(em.form);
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
    for (ColourForm form : FORMS) {
        ScriptConsole sc;
        Emulator em(80, 25, form);
        Shown shown;
        std::mt19937 rng(7);
        std::string out;
        for (int frame = 0; frame < 30; ++frame) {
            scribble(rng, frame == 0 ? 3000 : static_cast<int>(rng() % 50));
            if (frame == 12) video_setdac(2, 20, 41, 53);  // a register write repaints all
            out.clear();
            render_frame(con_screen, shown, 80, 25, form, out);
            em.feed(out);
            expect_shows(em);
            if (HasFatalFailure()) return;
        }
    }
}

// One cell, light grey on red, in each form: with the standard hues, and with
// the hues lectern gives colours 1-5 and 7 at start-up.
TEST(Render, AKnownColourInEachForm) {
    struct {
        ColourForm form;
        bool redefined;
        const char* sgr;
    } cases[] = {
        {ColourForm::Direct, false, "\x1b[38;2;170;170;170;48;2;170;0;0m"},
        {ColourForm::Xterm256, false, "\x1b[38;5;248;48;5;124m"},
        {ColourForm::Ansi16, false, "\x1b[37;41m"},
        {ColourForm::Direct, true, "\x1b[38;2;121;93;85;48;2;133;20;24m"},
        {ColourForm::Xterm256, true, "\x1b[38;5;95;48;5;88m"},
        {ColourForm::Ansi16, true, "\x1b[37;41m"},
    };
    for (auto& c : cases) {
        ScriptConsole sc;
        if (c.redefined) init();
        video_setcursor(26, 1);
        Shown shown;
        std::string out;
        render_frame(con_screen, shown, 80, 25, c.form, out);
        con_screen.at(10, 5) = Cell{176, 0x47};
        shown.sgr_attr = -1;  // no colours known: both halves are sent
        out.clear();
        render_frame(con_screen, shown, 80, 25, c.form, out);
        EXPECT_EQ(out, std::string("\x1b[5;10H") + c.sgr + "\xe2\x96\x91")
            << name(c.form) << (c.redefined ? ", redefined" : "");
    }
}

// Every text colour in the 16-colour form: red and blue trade places, the
// bright eight are 90-97; backgrounds are the low eight only.
TEST(Render, SixteenColoursFollowTheAnsiOrder) {
    const char* fg[16] = {"30", "34", "32", "36", "31", "35", "33", "37",
                          "90", "94", "92", "96", "91", "95", "93", "97"};
    for (int c = 0; c < 16; ++c) {
        ScriptConsole sc;
        Shown shown;
        std::string out;
        render_frame(con_screen, shown, 80, 25, ColourForm::Ansi16, out);
        con_screen.at(1, 1) = Cell{'x', static_cast<std::uint8_t>((c & 7) << 4 | c)};
        shown.sgr_attr = -1;
        out.clear();
        render_frame(con_screen, shown, 80, 25, ColourForm::Ansi16, out);
        std::string bg = std::to_string(40 + (std::stoi(fg[c & 7]) - 30));
        EXPECT_NE(out.find(std::string("\x1b[") + fg[c] + ";" + bg + "m"), std::string::npos)
            << "colour " << c << ": " << out;
    }
}

TEST(Render, ChangingTheFormRepaintsEverything) {
    ScriptConsole sc;
    std::mt19937 rng(5);
    scribble(rng, 500);
    Shown shown;
    std::string out;
    render_frame(con_screen, shown, 80, 25, ColourForm::Direct, out);
    out.clear();
    render_frame(con_screen, shown, 80, 25, ColourForm::Ansi16, out);
    Emulator em(80, 25, ColourForm::Ansi16);
    em.feed(out);
    expect_shows(em);
}

TEST(Render, BlanksShowOnlyTheirBackgroundAndShortHopsGoForward) {
    ScriptConsole sc;
    video_setcursor(26, 1);
    Shown shown;
    std::string out;
    render_frame(con_screen, shown, 80, 25, ColourForm::Direct, out);
    // A blank whose foreground alone changed looks the same: nothing is sent.
    con_screen.at(3, 3) = Cell{' ', 0x0E};
    out.clear();
    render_frame(con_screen, shown, 80, 25, ColourForm::Direct, out);
    EXPECT_EQ(out, "");
    // Yellow text, a blank and more text: the blank is written again with the
    // yellow rather than stepped over; longer runs of unchanged cells are skipped.
    con_screen.at(1, 4) = Cell{'a', 0x0E};
    con_screen.at(2, 4) = Cell{' ', 0x0F};
    con_screen.at(3, 4) = Cell{'b', 0x0E};
    con_screen.at(7, 4) = Cell{'c', 0x0E};
    con_screen.at(9, 4) = Cell{'d', 0x0E};
    out.clear();
    render_frame(con_screen, shown, 80, 25, ColourForm::Direct, out);
    EXPECT_EQ(out, "\x1b[4;1H\x1b[38;2;255;255;85ma b\x1b[3Cc d");
}

TEST(Render, NothingChangedSendsNothing) {
    ScriptConsole sc;
    Shown shown;
    std::string out;
    render_frame(con_screen, shown, 80, 25, ColourForm::Direct, out);
    out.clear();
    render_frame(con_screen, shown, 80, 25, ColourForm::Direct, out);
    EXPECT_EQ(out, "");
}

TEST(Render, OneCellCostsAMoveTheColourThatChangedAndAGlyph) {
    ScriptConsole sc;
    Shown shown;
    std::string out;
    render_frame(con_screen, shown, 80, 25, ColourForm::Direct, out);
    video_setcursor(26, 1);
    out.clear();
    render_frame(con_screen, shown, 80, 25, ColourForm::Direct, out);
    con_screen.at(10, 5) = Cell{176, 0x47};
    out.clear();
    render_frame(con_screen, shown, 80, 25, ColourForm::Direct, out);
    EXPECT_EQ(out, "\x1b[5;10H\x1b[48;2;170;0;0m\xe2\x96\x91");  // the foreground stays light grey
    // Two neighbours: one move, one colour.
    con_screen.at(1, 2) = Cell{'a', 0x1E};
    con_screen.at(2, 2) = Cell{'b', 0x1E};
    out.clear();
    render_frame(con_screen, shown, 80, 25, ColourForm::Direct, out);
    EXPECT_EQ(out, "\x1b[2;1H\x1b[38;2;255;255;85;48;2;0;0;170mab");
}

TEST(Render, CursorFollowsTheConsole) {
    ScriptConsole sc;
    Emulator em(80, 25);
    Shown shown;
    std::string out;
    gotoxy(12, 7);
    render_frame(con_screen, shown, 80, 25, ColourForm::Direct, out);
    em.feed(out);
    EXPECT_TRUE(em.cursor_on);
    EXPECT_EQ(em.x, 12);
    EXPECT_EQ(em.y, 7);
    video_setcursor(26, 1);
    out.clear();
    render_frame(con_screen, shown, 80, 25, ColourForm::Direct, out);
    em.feed(out);
    EXPECT_FALSE(em.cursor_on);
    cputs("\a");
    out.clear();
    render_frame(con_screen, shown, 80, 25, ColourForm::Direct, out);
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
        render_frame(con_screen, shown, c, r, ColourForm::Direct, out);
        em.feed(out);
        expect_shows(em);
        if (c > 80) {
            EXPECT_EQ(em.at(81, 1).ch, U' ');
            EXPECT_EQ(em.at(81, 1).bg, "") << "beyond the screen is the terminal's own blank";
            EXPECT_EQ(em.at(1, 26).bg, "");
        }
    }
}

TEST(Render, ResizeRepaintsEverything) {
    ScriptConsole sc;
    Shown shown;
    std::string out;
    render_frame(con_screen, shown, 40, 10, ColourForm::Direct, out);
    out.clear();
    render_frame(con_screen, shown, 80, 25, ColourForm::Direct, out);
    Emulator em(80, 25);
    em.feed(out);
    expect_shows(em);
}

}  // namespace
