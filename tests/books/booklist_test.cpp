// The book list: its layout from the main menu and drawn over another screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "books/books.h"
#include "cli/cli.h"
#include "console/backend.h"
#include "script_console.h"
#include "shell/shell.h"
#include "store/store.h"

namespace {

// Where the list puts book c: four columns of 17 rows from (9, 4), 17 apart.
int name_col(int c) { return 9 + 17 * (c / 17); }
int name_row(int c) { return 4 + c % 17; }

// The box, the names and the key prompt, as both calls draw them.
void check_list(const ScriptConsole& sc) {
    EXPECT_EQ(sc.ch(5, 3), 201);
    EXPECT_EQ(sc.ch(77, 3), 187);
    EXPECT_EQ(sc.ch(5, 23), 200);
    EXPECT_EQ(sc.ch(77, 23), 188);
    for (int col = 6; col <= 76; ++col) {
        ASSERT_EQ(sc.ch(col, 3), 205) << col;
        ASSERT_EQ(sc.ch(col, 23), 205) << col;
    }
    for (int row = 3; row <= 23; ++row) {
        for (int col = 5; col <= 77; ++col) {
            ASSERT_EQ(sc.bg(col, row), 7) << col << "," << row;  // background 15 shows as light grey
            if (row != 22 || col < 28 || col > 50) {
                ASSERT_EQ(sc.fg(col, row), 0) << col << "," << row;
            }
        }
        if (row > 3 && row < 23) {
            EXPECT_EQ(sc.ch(5, row), 186);
            EXPECT_EQ(sc.ch(77, row), 186);
        }
    }
    std::string inside[26];  // what the box should hold, row by row, columns 6-76
    for (int row = 4; row <= 22; ++row) inside[row] = std::string(71, ' ');
    for (int c = 0; c < NBOOKS; ++c)
        inside[name_row(c)].replace(name_col(c) - 6, std::strlen(booknames[c]), booknames[c]);
    inside[22].replace(28 - 6, 23, "Press a Key to Continue");
    for (int row = 4; row <= 22; ++row) EXPECT_EQ(sc.text(row, 6, 76), inside[row]) << sc.dump();
    for (int col = 28; col <= 50; ++col) EXPECT_EQ(sc.fg(col, 22), 4) << col;

    // the columns' first and last names, and the two longest ones
    EXPECT_EQ(sc.text(4, 9, 15), "Genesis");
    EXPECT_EQ(sc.text(20, 9, 14), "Esther");
    EXPECT_EQ(sc.text(4, 26, 28), "Job");
    EXPECT_EQ(sc.text(20, 26, 30), "Nahum");
    EXPECT_EQ(sc.text(4, 43, 50), "Habakkuk");
    EXPECT_EQ(sc.text(20, 43, 52), "Colossians");
    EXPECT_EQ(sc.text(4, 60, 74), "1 Thessalonians");
    EXPECT_EQ(sc.text(18, 60, 69), "Revelation");
    EXPECT_EQ(sc.text(8, 26, 40), "Song Of Solomon");
}

TEST(ShowBooks, FromTheMainMenu) {
    ScriptConsole sc;
    sc.type("q");
    ShowBooks(1);
    EXPECT_EQ(sc.keys_left(), 0);
    check_list(sc);
    // the title bar: blue across columns 1-79, the title in white from column 32
    for (int col = 1; col <= 79; ++col) ASSERT_EQ(sc.bg(col, 1), 1) << col;
    EXPECT_EQ(sc.bg(80, 1), 0);
    EXPECT_EQ(sc.text(1, 32, 46), "Show Book Names");
    EXPECT_EQ(sc.fg(32, 1), 15);
    // everything else cleared to black
    for (int row : {2, 24, 25}) EXPECT_EQ(sc.text(row), std::string(80, ' '));
    for (int row : {2, 10, 24, 25}) {
        EXPECT_EQ(sc.bg(1, row), 0);
        EXPECT_EQ(sc.bg(80, row), 0);
    }
}

TEST(ShowBooks, AnArrowKeyDismissesItWholeSoTheNextListWaits) {
    ScriptConsole sc;
    sc.keys({KEY_DOWN});
    ShowBooks(1);
    EXPECT_EQ(sc.keys_left(), 0);
    EXPECT_TRUE(run_until_waiting([] { ShowBooks(1); }));  // waits for its own key
    check_list(sc);
}

TEST(ShowBooks, OverAnotherScreen) {
    ScriptConsole sc;
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col)
            con_screen.at(col, row) = Cell{static_cast<std::uint8_t>('A' + (col + row) % 26),
                                           static_cast<std::uint8_t>((col * 7 + row) % 128)};
    const Screen before = con_screen;
    sc.type(" ");
    ShowBooks(0);
    EXPECT_EQ(sc.keys_left(), 0);
    check_list(sc);
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col)
            if (row < 3 || row > 23 || col < 5 || col > 77) {
                ASSERT_EQ(con_screen.at(col, row), before.at(col, row)) << col << "," << row;
            }
}

}  // namespace
