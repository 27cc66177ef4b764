// The result browser over match lists of every size that turns its pages
// differently, its rows and key bar by cell, and Enter into the reader and back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "book_folder.h"
#include "console/backend.h"
#include "fixture_books.h"
#include "script_console.h"
#include "search/search.h"
#include "search_state.h"

namespace {

// A match list of n invented matches: match i is GEN c:v with the excerpt
// "excerpt of match i".
void fill(int n) {
    clear_search();
    nomatches = n;
    for (int i = 0; i < n; ++i) {
        versetag& m = matar[i];
        std::snprintf(m.bk, sizeof m.bk, "GEN");
        m.chp = static_cast<std::int16_t>(i / 10 + 1);
        m.vs = static_cast<std::int16_t>(i % 10 + 1);
        std::snprintf(m.tx, sizeof m.tx, "excerpt of match %d", i);
    }
}

// The match whose row is on this screen row, or -1.
int match_on(const ScriptConsole& sc, int row) {
    int i = -1;
    if (std::sscanf(sc.text(row, 11, 79).c_str(), "excerpt of match %d", &i) != 1) return -1;
    return i;
}

// The match under the bar (-1 when there is none, -2 when there are two).
int bar(const ScriptConsole& sc) {
    int found = -1;
    for (int row = 2; row <= 24; ++row)
        if (sc.bg(1, row) == 4) found = found == -1 ? match_on(sc, row) : -2;
    return found;
}

std::string key_bar(int page, int of) {
    char s[100];
    std::snprintf(s, sizeof s,
                  "  PgUp DgDn \x18\x19 To Move    Enter To View          Esc To Quit    Page %2d of %-2d  ", page, of);
    return s;
}

// Runs the browser on the current list with these keys, the last of them
// pressed after a mark has been put in the top right corner, which only a
// redraw of the page wipes. Leaves it waiting for the next key; returns
// whether that last key redrew the page.
bool browse_with(ScriptConsole& sc, const std::vector<int>& keys) {
    for (std::size_t k = 0; k + 1 < keys.size(); ++k) sc.keys({keys[k]});
    bool marked = false;
    const int last = keys.empty() ? -1 : keys.back();
    sc.then([&](bool waiting) -> int {
        if (!waiting || marked || last < 0) return -1;
        marked = true;
        con_screen.at(80, 1).ch = '#';
        return last;
    });
    EXPECT_TRUE(run_until_waiting(browse));
    sc.then(nullptr);
    return sc.ch(80, 1) != '#';
}

std::vector<int> times(int n, int key) { return std::vector<int>(static_cast<std::size_t>(n), key); }

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Browser, KeysOnListsOfEverySize) {
    struct Case {
        const char* name;
        int n;
        std::vector<int> keys;
        int bar;     // the match under the bar afterwards
        int top;     // the first match on the page
        int redraw;  // whether the last key redrew the page: 1, 0, or -1 for either
    };
    const int U = KEY_UP, D = KEY_DOWN, PU = KEY_PGUP, PD = KEY_PGDN;
    const Case cases[] = {
        {"1: Up", 1, {U}, 0, 0, 0},
        {"1: Down", 1, {D}, 0, 0, 0},
        {"1: PgUp", 1, {PU}, 0, 0, 0},
        {"1: PgDn", 1, {PD}, 0, 0, 0},
        {"22: Down row by row", 22, times(3, D), 3, 0, 0},
        {"22: Down on the last row goes to the first", 22, times(22, D), 0, 0, 0},
        {"22: Up on the first row goes to the last", 22, {U}, 21, 0, 0},
        {"22: PgDn to the last row", 22, {PD}, 21, 0, 0},
        {"22: PgUp to the first row", 22, {D, D, PU}, 0, 0, 0},
        {"23: PgDn redraws on the twelfth row", 23, {PD}, 11, 0, 1},
        {"23: PgUp redraws on the last row", 23, times(5, D) + std::vector<int>{PU}, 22, 0, 1},
        {"23: Up on the first row redraws on the last", 23, {U}, 22, 0, 1},
        {"23: Down to the last row, no redraw", 23, times(22, D), 22, 0, 0},
        {"23: Down on the last row redraws on the first", 23, times(23, D), 0, 0, 1},
        {"24: Down on match 22 shows page 2", 24, times(23, D), 23, 23, 1},
        {"24: Down on match 23 returns to match 0", 24, times(24, D), 0, 0, 1},
        {"24: Up on match 0 shows the last", 24, {U}, 23, 23, 1},
        {"24: Up on the first row of page 2", 24, {U, U}, 22, 0, 1},
        {"24: PgDn to the short page", 24, {PD}, 23, 23, 1},
        {"24: PgDn from the last page", 24, {PD, PD}, 11, 0, 1},
        {"47: PgUp on the first page shows the last match", 47, {PU}, 46, 46, 1},
        {"47: PgDn to the second page", 47, {PD}, 34, 23, 1},
        {"47: PgDn from the second page to match 46", 47, {PD, PD}, 46, 46, 1},
        {"47: PgDn from the third page to match 11", 47, {PD, PD, PD}, 11, 0, 1},
        {"47: PgUp from the second page", 47, {PD, PU}, 11, 0, 1},
        {"47: PgUp from the third page", 47, {PU, PU}, 34, 23, 1},
        {"47: Down across a page", 47, times(23, D), 23, 23, 1},
        {"47: Up across a page", 47, times(23, D) + std::vector<int>{U}, 22, 0, 1},
        {"47: Down within a page", 47, times(24, D), 24, 23, 0},
        {"47: Up within a page", 47, times(25, D) + std::vector<int>{U}, 24, 23, 0},
        {"500: Up on the first shows the last page", 500, {U}, 499, 483, 1},
        {"500: PgUp on the first page", 500, {PU}, 499, 483, 1},
        {"500: Down from the last to the first", 500, {U, D}, 0, 0, 1},
        {"keys not in the table do nothing", 47, {PD, KEY_LEFT, KEY_HOME, KEY_END, 'a', KEY_F1, 0x4838}, 34, 23, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill(c.n);
        ScriptConsole sc;
        const bool redrawn = browse_with(sc, c.keys);
        EXPECT_EQ(bar(sc), c.bar) << sc.dump();
        EXPECT_EQ(match_on(sc, 2), c.top);
        if (c.redraw >= 0) {
            EXPECT_EQ(redrawn, c.redraw == 1);
        }
        EXPECT_EQ(sc.text(25, 1, 79), key_bar(c.top / 23 + 1, (c.n + 22) / 23));
        EXPECT_EQ(search, 1);
        EXPECT_EQ(sc.keys_left(), 0);
    }
}

TEST(Browser, TheFirstPage) {
    fill(30);
    ScriptConsole sc;
    browse_with(sc, {});
    EXPECT_EQ(sc.text(1, 35, 44), "View Texts");
    EXPECT_EQ(sc.fg(35, 1), 15);
    for (int col = 1; col <= 79; ++col) ASSERT_EQ(sc.bg(col, 1), 1) << col;
    // the bar on the first match, white on red from column 1 to 79
    EXPECT_EQ(sc.text(2, 1, 80), "GEN  1:1  excerpt of match 0" + std::string(52, ' '));
    for (int col = 1; col <= 79; ++col) {
        ASSERT_EQ(sc.fg(col, 2), 15) << col;
        ASSERT_EQ(sc.bg(col, 2), 4) << col;
    }
    EXPECT_EQ(sc.bg(80, 2), 0);
    // the other rows: reference dark grey, excerpt white, on black
    EXPECT_EQ(sc.text(3, 1, 10), "GEN  1:2  ");
    EXPECT_EQ(sc.text(12, 1, 10), "GEN  2:1  ");
    EXPECT_EQ(sc.text(24, 1, 30), "GEN  3:3  excerpt of match 22 ");
    for (int row = 3; row <= 24; ++row) {
        for (int col = 1; col <= 10; ++col) ASSERT_EQ(sc.fg(col, row), 8) << col << "," << row;
        for (int col = 11; col <= 79; ++col) ASSERT_EQ(sc.fg(col, row), 15) << col << "," << row;
        for (int col = 1; col <= 80; ++col) ASSERT_EQ(sc.bg(col, row), 0) << col << "," << row;
    }
    // the key bar, white on green
    EXPECT_EQ(sc.text(25, 1, 79), key_bar(1, 2));
    for (int col = 1; col <= 79; ++col) {
        ASSERT_EQ(sc.fg(col, 25), 15) << col;
        ASSERT_EQ(sc.bg(col, 25), 2) << col;
    }
    EXPECT_EQ(sc.bg(80, 25), 0);
    EXPECT_GT(con_screen.y, 25);  // the cursor is hidden
}

TEST(Browser, RowsBelowAShortPageStayBlack) {
    fill(500);
    ScriptConsole sc;
    browse_with(sc, {KEY_PGUP});
    EXPECT_EQ(match_on(sc, 2), 483);
    EXPECT_EQ(match_on(sc, 18), 499);
    EXPECT_EQ(sc.text(25, 1, 79), key_bar(22, 22));
    for (int row = 19; row <= 24; ++row)
        for (int col = 1; col <= 80; ++col) {
            ASSERT_EQ(sc.ch(col, row), ' ') << col << "," << row;
            ASSERT_EQ(sc.bg(col, row), 0) << col << "," << row;
        }
}

TEST(Browser, AThreeDigitVerseReachesColumn80) {
    fill(24);
    const std::string tx(69, 'x');
    for (int i : {0, 22}) {  // on the first row and on the last row of the page
        matar[i].chp = 119;
        matar[i].vs = 176;
        std::snprintf(matar[i].tx, sizeof matar[i].tx, "%s", tx.c_str());
    }
    struct Case {
        const char* what;
        std::vector<int> keys;
        int bar;
    };
    for (const Case& c :
         {Case{"both plain", {KEY_DOWN}, 1}, Case{"barred, then plain again", {KEY_DOWN, KEY_UP, KEY_DOWN}, 1},
          Case{"barred on row 24", times(22, KEY_DOWN), 22}}) {
        SCOPED_TRACE(c.what);
        ScriptConsole sc;
        browse_with(sc, c.keys);
        for (int row : {2, 24}) {
            EXPECT_EQ(sc.text(row, 1, 80), "GEN119:176 " + tx) << sc.dump();
            EXPECT_EQ(sc.fg(80, row), 15);
            EXPECT_EQ(sc.bg(80, row), row - 2 == c.bar ? 4 : 0);
        }
        EXPECT_EQ(sc.text(3, 1, 10), "GEN  1:2  ");  // the next row starts in column 1
        EXPECT_EQ(sc.fg(1, 3), c.bar == 1 ? 15 : 8);
        EXPECT_EQ(sc.text(1, 35, 44), "View Texts");  // nothing scrolled
        EXPECT_EQ(sc.text(25, 1, 79), key_bar(1, 2));
        EXPECT_EQ(sc.bg(1, 25), 2);
    }
}

TEST(Browser, RowsOfDamagedRecordsStayOnTheirRows) {
    fill(23);
    matar[22].chp = -32768;  // a head no book file should have
    matar[22].vs = -32768;
    std::snprintf(matar[22].bk, sizeof matar[22].bk, "ABCDEFG");
    std::snprintf(matar[22].tx, sizeof matar[22].tx, "%s", std::string(74, 'y').c_str());
    ScriptConsole sc;
    browse_with(sc, times(22, KEY_DOWN));
    EXPECT_EQ(bar(sc), -1);  // the row shows no excerpt to read
    EXPECT_EQ(sc.bg(1, 24), 4);
    EXPECT_EQ(sc.text(24, 1, 21), "ABCDEFG-32768:-32768 ");
    EXPECT_EQ(sc.text(1, 35, 44), "View Texts");  // nothing scrolled
    EXPECT_EQ(sc.text(25, 1, 79), key_bar(1, 1));
}

TEST(Browser, EscEndsItWithSearchBackToZero) {
    fill(5);
    ScriptConsole sc;
    sc.keys({KEY_DOWN, KEY_ESC});
    EXPECT_FALSE(run_until_waiting(browse));
    EXPECT_EQ(search, 0);
    EXPECT_EQ(sc.keys_left(), 0);
}

// ---- Enter: the reader at the match and back --------------------------------------------

TEST(Browser, EnterOpensTheReaderAtTheMatchAndComesBack) {
    BookFolder dir;
    put_all_books(dir, 40);
    ScriptConsole sc;
    clear_search();
    // 40 verses a book, LAMP in verses 2, 5, ... 38: 13 a book. Match 24 is
    // the twelfth of Exodus, EXO 4:5, on the second page.
    sc.type("\r\rlamp\r").keys({'k'});
    for (int i = 0; i < 24; ++i) sc.keys({KEY_DOWN});
    sc.keys({KEY_ENTER});
    std::vector<std::string> seen;
    int in_reader = -1;
    sc.then([&](bool waiting) -> int {
        if (!waiting) return 0;
        seen.push_back(sc.text(1) + "|" + sc.text(3, 1, 10));
        if (seen.size() == 1) {  // in the reader
            in_reader = search;
            EXPECT_EQ(sc.text(1, 28, 51), "Read Scriptures : Exodus");
            EXPECT_EQ(sc.text(3, 1, 8), "EXO 4:5 ") << sc.dump();
            // the search word in green, the rest of the text white
            EXPECT_EQ(sc.text(3, 11, 14), "lamp");
            EXPECT_EQ(sc.fg(11, 3), 2);
            EXPECT_EQ(sc.fg(9, 3), 15);
            return KEY_ESC;
        }
        if (seen.size() == 2) {  // back in the browser: the same page, the bar on the same match
            EXPECT_EQ(sc.text(1, 35, 44), "View Texts");
            EXPECT_EQ(sc.text(2, 1, 10), "EXO  4:2  ");  // match 23
            EXPECT_EQ(sc.bg(1, 2), 0);
            EXPECT_EQ(sc.text(3, 1, 10), "EXO  4:5  ");  // match 24, under the bar
            EXPECT_EQ(sc.bg(1, 3), 4) << sc.dump();
            EXPECT_EQ(sc.bg(1, 4), 0);
            EXPECT_EQ(sc.text(25, 1, 79), key_bar(2, 22));
            return KEY_ESC;
        }
        return -1;
    });
    set_mode(WORD);
    EXPECT_FALSE(run_until_waiting(SearchWord));
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(nomatches, 500);  // of 66 * 13
    EXPECT_EQ(in_reader, 1);
    EXPECT_EQ(search, 0);
    EXPECT_EQ(sc.keys_left(), 0);
}

TEST(Browser, EnterOnABookThatIsMissing) {
    BookFolder dir;
    put_all_books(dir);
    fill(3);
    std::snprintf(matar[1].bk, sizeof matar[1].bk, "EXO");
    ASSERT_EQ(std::remove("EXO.TXT"), 0);
    ScriptConsole sc;
    sc.keys({KEY_DOWN, KEY_ENTER});
    ASSERT_TRUE(run_until_waiting(browse));
    EXPECT_EQ(sc.text(1, 29, 49), "Cannot open data file");
    sc.keys({KEY_DOWN, KEY_ENTER, 'k'});
    ASSERT_TRUE(run_until_waiting(browse));
    EXPECT_EQ(bar(sc), 1);  // back on the same match
    EXPECT_EQ(sc.text(1, 35, 44), "View Texts");
}

}  // namespace
