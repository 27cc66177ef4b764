// The console contract on the in-memory screen: the two output paths and their
// colours, control characters, wrapping, scrolling, cursor, line input, keys.
#include <gtest/gtest.h>

#include <cstring>

#include "console/console.h"
#include "script_console.h"

namespace {

// Paints the whole screen in attribute a with a letter per row ('A' on row 1, ...).
void paint_rows(int fg, int bg) {
    // Stops at column 79 because writing column 80 of row 25 scrolls the screen (see
    // WrappingPastTheLastCellScrolls). Row 25 gets (25-1)%26 = 24, so 'Y'.
    textcolor(fg);
    textbackground(bg);
    for (int r = 1; r <= 25; ++r) {
        gotoxy(1, r);
        for (int c = 1; c <= 79; ++c) cprintf("%c", 'A' + (r - 1) % 26);
    }
}

// "ab" lands in columns 5 and 6 and "42" in 7 and 8, so the cursor ends at column 9. Both cputs
// and cprintf stamp colour 14 on background 1.
TEST(ConsoleOutput, AttributedOutputWritesTheCurrentColours) {
    ScriptConsole sc;
    textcolor(14);
    textbackground(1);
    gotoxy(5, 3);
    cputs("ab");
    cprintf("%d", 42);
    EXPECT_EQ(sc.text(3, 5, 8), "ab42");
    for (int c = 5; c <= 8; ++c) {
        EXPECT_EQ(sc.fg(c, 3), 14);
        EXPECT_EQ(sc.bg(c, 3), 1);
    }
    EXPECT_EQ(wherex(), 9);
    EXPECT_EQ(wherey(), 3);
}

// Before the plain write, columns 1-2 hold background 2 and columns 3-4 hold background 5, all
// with foreground 4. con_printf replaces only the characters, so colour 15 on 0 appears nowhere
// until the attributed "Z".
TEST(ConsoleOutput, PlainOutputKeepsTheColoursOfEachCell) {
    ScriptConsole sc;
    gotoxy(1, 2);
    textbackground(2);
    textcolor(4);
    cputs("xx");
    textbackground(5);
    cputs("yy");
    textcolor(15);
    textbackground(0);
    gotoxy(1, 2);
    con_printf("PLAI");
    EXPECT_EQ(sc.text(2, 1, 4), "PLAI");
    EXPECT_EQ(sc.bg(1, 2), 2);
    EXPECT_EQ(sc.bg(2, 2), 2);
    EXPECT_EQ(sc.bg(3, 2), 5);
    EXPECT_EQ(sc.fg(4, 2), 4);
    // And the two paths share one cursor.
    cputs("Z");
    EXPECT_EQ(sc.ch(5, 2), 'Z');
    EXPECT_EQ(sc.fg(5, 2), 15);
}

struct ControlCase {
    const char* name;
    bool plain;
    const char* text;
    // Worked example for "ab\r": "ab" moves the cursor from column 10 to 12, then CR returns it to
    // column 1 on the same row 5.
    int x, y;  // cursor afterwards, starting from (10, 5)
};

class ConsoleControl : public ::testing::TestWithParam<ControlCase> {};

TEST_P(ConsoleControl, MovesTheCursor) {
    const ControlCase& t = GetParam();
    ScriptConsole sc;
    gotoxy(10, 5);
    if (t.plain)
        con_printf("%s", t.text);
    else
        cputs(t.text);
    EXPECT_EQ(wherex(), t.x) << t.name;
    EXPECT_EQ(wherey(), t.y) << t.name;
}

// Plain BS case: "ab" reaches column 12, and three backspaces step back to 9. In the attributed LF
// case the column stays 12 while the row goes to 6; the plain LF also returns to column 1.
INSTANTIATE_TEST_SUITE_P(Table, ConsoleControl,
                         ::testing::Values(ControlCase{"attributed CR", false, "ab\r", 1, 5},
                                           ControlCase{"attributed LF keeps the column", false, "ab\n", 12, 6},
                                           ControlCase{"attributed BS", false, "ab\b", 11, 5},
                                           ControlCase{"plain LF is CR LF", true, "ab\n", 1, 6},
                                           ControlCase{"plain BS", true, "ab\b\b\b", 9, 5},
                                           ControlCase{"bell does not move", true, "\a", 10, 5},
                                           ControlCase{"BS stops at column 1", false, "\r\b\b", 1, 5}),
                         [](const auto& param_info) { return "case" + std::to_string(param_info.index); });

TEST(ConsoleOutput, BackspaceDoesNotEraseAndBellRings) {
    ScriptConsole sc;
    gotoxy(1, 1);
    // The backspace moves the cursor onto 'b' without blanking it, so the row still reads "ab".
    // The bell only increments con_screen.beeps.
    con_printf("ab\b");
    cputs("\a");
    EXPECT_EQ(sc.text(1, 1, 2), "ab");
    EXPECT_EQ(con_screen.beeps, 1u);
}

TEST(ConsoleOutput, WrapsAfterColumn80) {
    ScriptConsole sc;
    gotoxy(79, 3);
    cputs("xyz");
    EXPECT_EQ(sc.ch(79, 3), 'x');
    EXPECT_EQ(sc.ch(80, 3), 'y');
    EXPECT_EQ(sc.ch(1, 4), 'z');
    EXPECT_EQ(wherex(), 2);
    EXPECT_EQ(wherey(), 4);
}

// The new bottom row is blanked in background 4, the first cell of the old row 25. It does not use
// the current background 6. The 'R' at (1,25) moves up to row 24.
TEST(ConsoleScroll, AttributedNewRowTakesTheOldBottomRowsFirstCell) {
    ScriptConsole sc;
    paint_rows(7, 0);
    gotoxy(1, 25);
    textbackground(4);  // the bottom row's first cell becomes red
    cputs("R");
    textbackground(6);
    gotoxy(30, 25);
    cputs("\n");  // down from row 25 in the same column
    EXPECT_EQ(wherex(), 30);
    EXPECT_EQ(wherey(), 25);
    EXPECT_EQ(sc.ch(1, 1), 'B') << "row 2 moved up to row 1";
    EXPECT_EQ(sc.ch(1, 24), 'R');
    for (int c : {1, 40, 80}) {
        EXPECT_EQ(sc.ch(c, 25), ' ');
        EXPECT_EQ(sc.bg(c, 25), 4) << "column " << c;
    }
}

// The plain newline does its carriage return before the scroll. The new row therefore takes
// background 3 from (1,25), and the cursor ends at (1,25).
TEST(ConsoleScroll, PlainNewRowTakesTheCellUnderTheCursor) {
    ScriptConsole sc;
    paint_rows(7, 0);
    textbackground(3);
    gotoxy(1, 25);
    cputs("C");  // the cell the plain newline's carriage return lands on
    gotoxy(20, 25);
    con_printf("\n");
    EXPECT_EQ(wherex(), 1);
    EXPECT_EQ(wherey(), 25);
    EXPECT_EQ(sc.ch(1, 24), 'C');
    EXPECT_EQ(sc.bg(50, 25), 3);
    EXPECT_EQ(sc.ch(50, 25), ' ');
}

TEST(ConsoleScroll, WrappingPastTheLastCellScrolls) {
    ScriptConsole sc;
    paint_rows(7, 0);
    gotoxy(80, 25);
    // 'x' goes into (80,25) and forces the scroll, which moves it to row 24. 'y' then starts the
    // fresh row 25.
    cputs("xy");
    EXPECT_EQ(sc.ch(80, 24), 'x');
    EXPECT_EQ(sc.ch(1, 25), 'y');
    EXPECT_EQ(sc.ch(1, 1), 'B');
}

// Columns must be 1..80 and rows 1..25; any other pair leaves the cursor where it was.
TEST(ConsoleCursor, OffScreenGotoxyIsIgnored) {
    ScriptConsole sc;
    gotoxy(7, 8);
    for (auto [x, y] : {std::pair{0, 1}, {81, 1}, {1, 0}, {1, 26}, {-3, 4}}) {
        gotoxy(x, y);
        EXPECT_EQ(wherex(), 7);
        EXPECT_EQ(wherey(), 8);
    }
}

TEST(ConsoleCursor, ClrscrBlanksInTheCurrentAttributeAndHomes) {
    ScriptConsole sc;
    paint_rows(7, 0);
    textcolor(14);
    textbackground(5);
    gotoxy(40, 12);
    // window() also homes the cursor, so the position is set again before clrscr.
    window(1, 1, 80, 25);
    EXPECT_EQ(wherex(), 1);
    gotoxy(40, 12);
    clrscr();
    EXPECT_EQ(wherex(), 1);
    EXPECT_EQ(wherey(), 1);
    for (auto [c, r] : {std::pair{1, 1}, {80, 25}, {40, 12}}) {
        EXPECT_EQ(sc.ch(c, r), ' ');
        EXPECT_EQ(sc.fg(c, r), 14);
        EXPECT_EQ(sc.bg(c, r), 5);
    }
}

// Only the low three bits are kept: 15 & 7 = 7.
TEST(ConsoleCursor, BackgroundKeepsTheLowThreeBits) {
    ScriptConsole sc;
    textbackground(15);
    cputs("x");
    EXPECT_EQ(sc.bg(1, 1), 7);
}

TEST(ConsoleCursor, BiosCursorRow26HidesAndGotoxyBringsItBack) {
    ScriptConsole sc;
    // The row given here is one lower than wherey reports: 26 becomes 27, below the 25-row screen.
    video_setcursor(26, 1);
    EXPECT_EQ(wherey(), 27);
    cputs("q");  // nowhere on the screen
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(sc.text(r).find('q'), std::string::npos);
    gotoxy(3, 4);
    EXPECT_EQ(wherey(), 4);
}

TEST(ConsoleVideo, ModeAndInfoAndColourRegister) {
    // The arguments are width, height and mode, as the gettextinfo checks below confirm.
    ScriptConsole sc(80, 50, 2);
    EXPECT_EQ(video_getmode(), 2);
    text_info ti;
    gettextinfo(&ti);
    EXPECT_EQ(ti.currmode, 2);
    EXPECT_EQ(ti.screenwidth, 80);
    EXPECT_EQ(ti.screenheight, 50);
    video_setdac(7, 30, 23, 21);
    EXPECT_EQ(con_screen.dac[7], (Rgb6{30, 23, 21}));
}

// Colour 6 lives in register 20 while 7 stays in 7, so the palette is indexed through
// text_colour_register, not by colour number.
TEST(ConsoleVideo, DefaultRegistersAreTheStandardHues) {
    ScriptConsole sc;
    EXPECT_EQ(con_screen.dac[text_colour_register(6)], (Rgb6{42, 21, 0})) << "brown";
    EXPECT_EQ(con_screen.dac[text_colour_register(8)], (Rgb6{21, 21, 21}));
    EXPECT_EQ(con_screen.dac[text_colour_register(14)], (Rgb6{63, 63, 21}));
    EXPECT_EQ(con_screen.dac[text_colour_register(1)], (Rgb6{0, 0, 42}));
    EXPECT_EQ(text_colour_register(6), 20);
    EXPECT_EQ(text_colour_register(7), 7);
}

// bioskey(1) peeks without removing and returns 0 on an empty queue; bioskey(0) takes the key.
TEST(ConsoleKeys, PeekLeavesTheKeyQueued) {
    ScriptConsole sc;
    sc.keys({KEY_F1, KEY_ESC});
    EXPECT_EQ(bioskey(1), KEY_F1);
    EXPECT_EQ(bioskey(1), KEY_F1);
    EXPECT_EQ(bioskey(0), KEY_F1);
    EXPECT_EQ(bioskey(0), KEY_ESC);
    EXPECT_EQ(bioskey(1), 0);
}

// getch gives the low byte of a key: 0x1E61 gives 'a' (0x61). Extended keys give 0 and are
// consumed whole, leaving keys_left at 0.
TEST(ConsoleKeys, GetchTakesAWholeKeyEvenAnExtendedOne) {
    ScriptConsole sc;
    sc.keys({KEY_PGDN, 0x1E61, KEY_F1});
    EXPECT_EQ(getch(), 0);  // PgDn: no character, and nothing of it left behind
    EXPECT_EQ(getch(), 'a');
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(sc.keys_left(), 0);
}

// The script is exhausted after Enter, so the second blocking read throws ScriptEnd rather than
// waiting forever.
TEST(ConsoleKeys, WaitingPastTheScriptFailsInsteadOfHanging) {
    ScriptConsole sc;
    sc.keys({KEY_ENTER});
    bioskey(0);
    EXPECT_THROW(bioskey(0), ScriptEnd);
}

TEST(ConsoleGets, EchoesPlainAndEditsWithBackspace) {
    ScriptConsole sc;
    textbackground(4);
    textcolor(15);
    gotoxy(10, 7);
    cputs("Book :            ");
    gotoxy(17, 7);
    textbackground(0);  // the echo is plain: it keeps the red of the cells
    // Two backspaces remove "pb" from "Jpb", leaving "J"; then "ob" completes "Job".
    sc.type("Jpb").keys({KEY_BACKSPACE, KEY_BACKSPACE}).type("ob\r");
    char buf[28];
    con_gets(buf, sizeof buf);
    EXPECT_STREQ(buf, "Job");
    EXPECT_EQ(sc.text(7, 17, 20), "Job ");
    EXPECT_EQ(sc.bg(17, 7), 4);
    EXPECT_EQ(wherex(), 1) << "Enter echoes a new line";
    EXPECT_EQ(wherey(), 8);
}

TEST(ConsoleGets, EnterAloneGivesTheEmptyLine) {
    ScriptConsole sc;
    sc.keys({KEY_ENTER});
    // Prefilling with "junk" shows that con_gets writes the terminator even when nothing was
    // typed.
    char buf[10] = "junk";
    con_gets(buf, sizeof buf);
    EXPECT_STREQ(buf, "");
}

TEST(ConsoleGets, NeverRunsPastItsBuffer) {
    ScriptConsole sc;
    sc.type("abcdefghij").keys({KEY_ESC, KEY_UP}).type("\r");
    char buf[8];
    std::memset(buf, 'X', sizeof buf);
    char guard[4] = {'G', 'G', 'G', 'G'};
    // A size of 5 holds four characters plus the terminator. The six letters e-j are refused with
    // a beep each, while Esc and Up add none, so the count is exactly 6. buf[5] and guard stay
    // untouched.
    con_gets(buf, 5);
    EXPECT_STREQ(buf, "abcd");
    EXPECT_EQ(buf[5], 'X');
    EXPECT_EQ(guard[0], 'G');
    EXPECT_EQ(con_screen.beeps, 6u) << "each refused character beeps";
    // Refused characters are not echoed, so the cell after "abcd" stays blank.
    EXPECT_EQ(sc.text(1, 1, 5), "abcd ");
}

}  // namespace
