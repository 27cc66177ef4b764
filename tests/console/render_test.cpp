// The renderer: the bytes it sends, read back through a small terminal
// emulator, must make the terminal show exactly the screen in each colour
// form, with no colour of another form, and after the first frame only what
// changed is sent.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/render.h"
#include "emulator.h"
#include "platform/colours.h"
#include "platform/cp437.h"
#include "screen/screen.h"
#include "script_console.h"

namespace {

constexpr ColourForm FORMS[] = {ColourForm::Direct, ColourForm::Xterm256, ColourForm::Ansi16};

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
                    << c << "," << r << " " << form_name(em.form);
            }
            ASSERT_EQ(g.bg, expected_colour(s, (cell.attr >> 4) & 7, false, em.form))
                << c << "," << r << " " << form_name(em.form);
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
            << form_name(c.form) << (c.redefined ? ", redefined" : "");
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
