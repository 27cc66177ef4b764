// The pop-up menu: layout, the moving bar, the help line, Enter and Esc.
#include <gtest/gtest.h>

#include "console/console.h"
#include "screen/screen.h"
#include "script_console.h"

namespace {

// Nine entries, each padded to 24 characters, close with nullptr so menu can find the end of the
// list. Drawn from column 27, they fill columns 27 to 50 of a box that spans columns 25 to 52 and
// rows 10 to 20.
const char* const main_items[] = {"    Go To Text          ", "    Search for Word     ",
                                  "    Cross-Search        ", "    Conditional-Search  ",
                                  "    Hybrid-Search       ", "    Read a Book         ",
                                  "    Copy to File        ", "    Show Book Names     ",
                                  "    EXIT                ", nullptr};

// Five names, the longest six wide, give the box that PickList expects: columns 3 to 12 and rows 6
// to 12, which is five item rows plus the two frame rows.
const char* const pick_items[] = {"Joshua", "Job", "Joel", "Jonah", "John", nullptr};

// Runs the main-menu call with these keys and returns its result; a script
// that runs out leaves the menu waiting, which gives -1.
int run_main_menu(ScriptConsole& sc, std::initializer_list<int> keys, int sel = 0) {
    // Colour mode 3 is set first because the colour checks below expect it; in mode 2 menu uses
    // other colours.
    mode = 3;
    sc.keys(keys);
    // The scripted console throws ScriptEnd when menu asks for a key after the script is used up.
    // That turns "still waiting" into -1, which no menu index can be.
    try {
        return menu(25, 10, 15, 15, 5, 3, main_items, 0, sel, 0);
    } catch (const ScriptEnd&) {
        return -1;
    }
}

// The row of the highlighted main-menu item: the one whose bar is cyan.
int bar_row(const ScriptConsole& sc) {
    // Column 26 is the first cell inside the frame on rows 11 to 19. A second cyan row turns the
    // result into -2, so a bar left behind on another row fails the check instead of being missed.
    int found = -1;
    for (int r = 11; r <= 19; ++r)
        if (sc.bg(26, r) == 3) found = found == -1 ? r : -2;
    return found;
}

// Trims the blanks around the help text on row 1. An all-blank line gives "".
std::string help_text(const ScriptConsole& sc) {
    std::string s = sc.text(1, 1, 79);
    auto a = s.find_first_not_of(' ');
    auto b = s.find_last_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

TEST(MainMenu, LayoutOfBoxItemsAndBar) {
    ScriptConsole sc;
    run_main_menu(sc, {});
    EXPECT_EQ(sc.ch(25, 10), 201);
    EXPECT_EQ(sc.ch(52, 10), 187);
    EXPECT_EQ(sc.ch(25, 20), 200);
    EXPECT_EQ(sc.ch(52, 20), 188);
    EXPECT_EQ(sc.fg(25, 10), 15);
    EXPECT_EQ(sc.bg(25, 10), 5);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(sc.text(11 + i, 27, 50), main_items[i]);
    EXPECT_EQ(bar_row(sc), 11);
    for (int c = 26; c <= 51; ++c) EXPECT_EQ(sc.bg(c, 11), 3) << c;
    EXPECT_EQ(sc.bg(25, 11), 5);
    EXPECT_EQ(sc.bg(52, 11), 5);
    EXPECT_EQ(sc.fg(27, 11), 15);
    EXPECT_EQ(sc.bg(26, 12), 5);
    EXPECT_EQ(sc.text(1, 17, 62), "Read a scripture quoting the chapter and verse");
    EXPECT_EQ(sc.fg(17, 1), 15);
    EXPECT_EQ(sc.bg(17, 1), 1);
}

TEST(MainMenu, OpensOnTheItemPassedAsSel) {
    ScriptConsole sc;
    run_main_menu(sc, {}, 5);
    EXPECT_EQ(bar_row(sc), 16);
    EXPECT_EQ(sc.text(1, 26, 53), "Read a book out of the Bible");
}

struct MoveCase {
    std::vector<int> keys;
    int sel;
};

class MainMenuMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MainMenuMoves, BarAndHelpLineFollowTheKeys) {
    static const char* const help[9] = {
        "Read a scripture quoting the chapter and verse",
        "Search the Bible for one specific word",
        "Find scriptures containing every word on a list",
        "Search the Bible for at least one word from a list",
        "Find a verse with a mixture of required and optional words",
        "Read a book out of the Bible",
        "Copy a range of scripture to file",
        "Show the names and order of the books",
        "Exit the program",
    };
    // Each help line is centred at (80 - length) / 2. For example, the 46-character first line
    // starts at (80 - 46) / 2 = 17, and "Exit the program" (16) starts at 32.
    static const int start[9] = {17, 21, 17, 15, 11, 26, 24, 22, 32};
    ScriptConsole sc;
    mode = 3;
    // Each key is queued on its own because the case stores a vector, which cannot be passed as an
    // initializer_list.
    for (int k : GetParam().keys) sc.keys({k});
    run_until_waiting([&] { menu(25, 10, 15, 15, 5, 3, main_items, 0, 0, 0); });
    int s = GetParam().sel;
    EXPECT_EQ(bar_row(sc), 11 + s);
    EXPECT_EQ(help_text(sc), help[s]);
    EXPECT_EQ(sc.ch(start[s], 1), help[s][0]);
    EXPECT_EQ(sc.fg(start[s], 1), 15);
    EXPECT_EQ(sc.bg(start[s], 1), 1);
}

// Up from item 0 wraps to item 8, and nine Downs come back to 0. Keypad 8 (0x4838) moves up and
// keypad 2 (0x5032) moves down. Letters, F1, PgDn and Left leave the bar on item 0.
INSTANTIATE_TEST_SUITE_P(Table, MainMenuMoves,
                         ::testing::Values(MoveCase{{KEY_DOWN}, 1}, MoveCase{{KEY_UP}, 8},
                                           MoveCase{{KEY_UP, KEY_DOWN}, 0}, MoveCase{{KEY_DOWN, KEY_DOWN, KEY_DOWN}, 3},
                                           MoveCase{std::vector<int>(9, KEY_DOWN), 0},
                                           MoveCase{{KEY_DOWN, 0x4838 /* keypad 8 */}, 0},
                                           MoveCase{{0x5032 /* keypad 2 */, 0x5032}, 2},
                                           MoveCase{{0x1E61, KEY_F1, KEY_PGDN, KEY_LEFT}, 0}));

TEST(MainMenu, EnterReturnsTheItemShownWithoutTheBar) {
    ScriptConsole sc;
    EXPECT_EQ(run_main_menu(sc, {KEY_DOWN, KEY_DOWN, KEY_ENTER}), 2);
    // No row is cyan once Enter is taken: the chosen item is redrawn in the box colours before
    // menu returns.
    EXPECT_EQ(bar_row(sc), -1);
    EXPECT_EQ(sc.text(13, 27, 50), main_items[2]);
    EXPECT_EQ(sc.bg(26, 13), 5);
    EXPECT_EQ(sc.fg(27, 13), 15);
}

TEST(MainMenu, CtrlEnterActsAsEnter) {
    ScriptConsole sc;
    EXPECT_EQ(run_main_menu(sc, {KEY_CTRL_ENTER}), 0);
}

TEST(MainMenu, EscReturns999AtOnceWithTheBarStillDrawn) {
    ScriptConsole sc;
    // Esc ends the call at once, so the Enter queued after it is never read, and the bar stays on
    // row 12 where Down left it.
    EXPECT_EQ(run_main_menu(sc, {KEY_DOWN, KEY_ESC, KEY_ENTER}), 999);
    EXPECT_EQ(bar_row(sc), 12);
    EXPECT_EQ(sc.keys_left(), 1);
}

TEST(MainMenu, OtherKeysChangeNothing) {
    Cell before[SCREEN_ROWS][SCREEN_COLS];
    {
        ScriptConsole sc;
        run_main_menu(sc, {KEY_DOWN});
        // The screen after a single Down is copied while this first console still exists. After
        // that, the extra keys must leave every one of the 80×25 cells as they were.
        std::copy(&con_screen.cells[0][0], &con_screen.cells[0][0] + SCREEN_ROWS * SCREEN_COLS, &before[0][0]);
    }
    ScriptConsole sc;
    run_main_menu(sc, {KEY_DOWN, 0x1E61, KEY_PGUP, KEY_F2, KEY_LEFT, KEY_TAB, KEY_BACKSPACE});
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) ASSERT_EQ(sc.cell(c, r), before[r - 1][c - 1]) << c << "," << r;
}

TEST(PickList, EscIsIgnoredAndEnterPicks) {
    ScriptConsole sc;
    mode = 3;
    sc.keys({KEY_ESC, KEY_DOWN, KEY_ESC, KEY_DOWN, KEY_ENTER});
    // With the last argument 1, Esc is skipped both times. Two Downs then reach index 2, "Joel",
    // and no help line is drawn.
    EXPECT_EQ(menu(3, 6, 15, 15, 3, 15, pick_items, 0, 0, 1), 2);
    // The box spans columns 3-12 and rows 6-12, names in white on cyan.
    EXPECT_EQ(sc.ch(3, 6), 201);
    EXPECT_EQ(sc.ch(12, 6), 187);
    EXPECT_EQ(sc.ch(3, 12), 200);
    EXPECT_EQ(sc.ch(12, 12), 188);
    EXPECT_EQ(sc.text(7, 5, 10), "Joshua");
    EXPECT_EQ(sc.fg(5, 9), 15);
    EXPECT_EQ(sc.bg(5, 9), 3);
    // No help line.
    EXPECT_EQ(sc.bg(1, 1), 0);
}

// While the list waits for a key, the bar on the second name (row 8) is light grey. The first
// name's row is back to cyan.
TEST(PickList, BarIsLightGreyWhileItWaits) {
    ScriptConsole sc;
    mode = 3;
    sc.keys({KEY_DOWN});
    run_until_waiting([&] { menu(3, 6, 15, 15, 3, 15, pick_items, 0, 0, 1); });
    for (int c = 4; c <= 11; ++c) EXPECT_EQ(sc.bg(c, 8), 7) << c;
    EXPECT_EQ(sc.bg(4, 7), 3);
}

TEST(Menu, OneItemListStaysOnItsItemAndRepaintsTheHelp) {
    const char* const one[] = {"    Go To Text          ", nullptr};
    ScriptConsole sc;
    mode = 3;
    sc.keys({KEY_UP});
    // With one item, Up has nowhere to go, yet the blue help bar is still repainted across columns
    // 1 to 79.
    run_until_waiting([&] { menu(25, 10, 15, 15, 5, 3, one, 0, 0, 0); });
    EXPECT_EQ(sc.bg(26, 11), 3);
    // The help line was written afresh on a new blue bar.
    for (int c = 1; c <= 79; ++c) EXPECT_EQ(sc.bg(c, 1), 1);
    EXPECT_EQ(help_text(sc), "Read a scripture quoting the chapter and verse");
}

TEST(Menu, CentredBoxOfNineItems) {
    ScriptConsole sc;
    mode = 3;
    // With the eighth argument 1, the given position is ignored. The 28 by 11 box is centred: left
    // = (80 - 28) / 2 + 1 = 27 and top = (25 - 11) / 2 + 1 = 8.
    run_until_waiting([&] { menu(1, 1, 15, 15, 5, 3, main_items, 1, 0, 1); });
    EXPECT_EQ(sc.ch(27, 8), 201);
    EXPECT_EQ(sc.ch(54, 18), 188);
    EXPECT_EQ(sc.text(9, 29, 52), main_items[0]);
}

TEST(Menu, Mode2OverridesTheColours) {
    // The console is built in mode 2 and the global mode is set to match; it is put back to 3
    // afterwards so later tests keep their colours.
    ScriptConsole sc(80, 25, 2);
    mode = 2;
    run_until_waiting([&] { menu(25, 10, 15, 15, 5, 3, main_items, 0, 0, 0); });
    mode = 3;
    EXPECT_EQ(sc.fg(25, 10), 0) << "black frame";
    EXPECT_EQ(sc.bg(25, 10), 7);
    EXPECT_EQ(sc.fg(27, 12), 15);
    EXPECT_EQ(sc.bg(27, 12), 7) << "white on light grey";
    EXPECT_EQ(sc.bg(26, 11), 0) << "the bar is black";
    EXPECT_EQ(sc.fg(27, 11), 15);
}

}  // namespace
