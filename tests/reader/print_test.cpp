// The verse printer on the scripted console: what each row reads, each cell's
// colours, and where the cursor is left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "reader/reader.h"
#include "script_console.h"
#include "search_state.h"

namespace {

// Every case puts the cursor at column 1 of this row before Print, so the expected rows and the
// cursor's dy count from here.
constexpr int TOP = 3;  // the row each record starts on

// Cell colours by letter: the reference, a search word, the page's own text.
struct Colour {
    char code;
    int fg, bg;
};
// W matches what white_page sets. A letter missing from this table would check nothing, because
// the lookup loop below finds no entry for it.
constexpr Colour COLOURS[] = {{'Y', 14, 0}, {'G', 2, 0}, {'W', 15, 0}};

std::string repeat(char c, std::size_t n) { return std::string(n, c); }

struct PrintCase {
    const char* name;
    // The value is stored into the global search before printing. With 0 the record prints as
    // written; with 1 it is reflowed word by word and the typed words are highlighted.
    int search;
    const char* words;  // the search words, typed
    std::string record;
    std::vector<std::string> rows;     // what the rows from TOP on read
    std::vector<std::string> colours;  // their cells' colours; the rest of a row is W
    int x, dy;                         // the cursor afterwards: column, and rows below TOP
    // Lets gtest name a failing case by its name instead of dumping the struct's bytes.
    friend void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.name; }
};

// The screen of the reader's page: white on black, as title leaves it.
void white_page() {
    // 15 on 0 is the W entry of COLOURS, so cases list only the cells that differ from it.
    textcolor(15);
    textbackground(0);
    clrscr();
}

class PrintRecord : public ::testing::TestWithParam<PrintCase> {
protected:
    // The search words live in shared state that type_words fills. Clearing on both sides keeps
    // one case's words out of the next.
    void SetUp() override { clear_search(); }
    void TearDown() override { clear_search(); }
};

TEST_P(PrintRecord, RowsColoursAndCursor) {
    const PrintCase& c = GetParam();
    ScriptConsole sc;
    white_page();
    // The words and the search flag are set before Print, which prints the global line that
    // set_line has just filled, starting at the cursor on TOP.
    type_words(c.words);
    search = c.search;
    set_line(c.record.c_str());
    gotoxy(1, TOP);
    Print(line);

    // The loop runs one row past the expected ones, so that row must be blank and W. Output
    // spilling below the record fails here.
    for (std::size_t i = 0; i <= c.rows.size(); ++i) {
        const int row = TOP + static_cast<int>(i);
        const std::string text = i < c.rows.size() ? c.rows[i] : "";
        const std::string colours = i < c.colours.size() ? c.colours[i] : "";
        // Each row is compared across all 80 columns, with the expected text padded by blanks, so
        // stray characters after the text also fail.
        EXPECT_EQ(sc.text(row), text + repeat(' ', 80 - text.size())) << "row " << row << "\n" << sc.dump();
        for (int col = 1; col <= 80; ++col) {
            // A colour string may be shorter than its row or absent altogether, and every cell it
            // leaves uncovered is checked as W.
            const char code = col <= static_cast<int>(colours.size()) ? colours[col - 1] : 'W';
            for (const Colour& k : COLOURS)
                if (k.code == code) {
                    EXPECT_EQ(sc.fg(col, row), k.fg) << "foreground at (" << col << "," << row << ")";
                    EXPECT_EQ(sc.bg(col, row), k.bg) << "background at (" << col << "," << row << ")";
                }
        }
    }
    // After a record ending in a line break, x is 1. With search 0 and no final break, x is one
    // past the last character.
    EXPECT_EQ(wherex(), c.x);
    EXPECT_EQ(wherey(), TOP + c.dy);
}

// 35 letters with no blank. With the eight-column reference "GEN 1:10" before them, they check
// that a long run is printed whole and only once.
const std::string L35 = "Abcdefghijklmnopqrstuvwxyzabcdefghi";
// Seven Y cells cover "GEN 1:1" to "GEN 1:9", so a two-digit verse such as "GEN 1:10" needs REF +
// "Y". With search 0, line breaks start new rows, parentheses and double blanks stay, and only the
// reference is upper-cased. Without a final break the cursor stays on the row: "GEN 1:3 no end" is
// 14 characters, so x is 15 and dy is 0.
const std::string REF = "YYYYYYY";  // GEN 1:1 and its kind

// Each case: name, search, search words, record; the rows; their colours; the cursor.
INSTANTIATE_TEST_SUITE_P(
    Plain, PrintRecord,
    ::testing::Values(
        PrintCase{"one row", 0, "", "GEN 1:1 In the beginning\n", {"GEN 1:1 In the beginning"}, {REF}, 1, 1},
        PrintCase{"two inner line breaks",
                  0,
                  "",
                  "GEN 1:2 first\nsecond\nthird\n",
                  {"GEN 1:2 first", "second", "third"},
                  {REF},
                  1,
                  3},
        PrintCase{"no final line break", 0, "", "GEN 1:3 no end", {"GEN 1:3 no end"}, {REF}, 15, 0},
        PrintCase{"text as it stands", 0, "", "GEN 1:4 (and  he said\n", {"GEN 1:4 (and  he said"}, {REF}, 1, 1},
        PrintCase{"reference upper case", 0, "", "gen 1:5 text\n", {"GEN 1:5 text"}, {REF}, 1, 1},
        PrintCase{"search words not looked at", 0, "text", "GEN 1:6 text\n", {"GEN 1:6 text"}, {REF}, 1, 1}),
    case_name<PrintCase>);

// With search 1, a highlight covers the blank before the word plus the whole token. In the first
// case " The" is 4 W, " LORD" 5 G, " said," 6 W, " Lord," and " lord," 6 G each, and " LORDS" 6 W,
// because only whole words match, in any case. " Beth-el," turns green when either half matches.
// "(" and 8-bit bytes that are no letter are dropped, blanks shrink to one, a continued row starts
// with a blank, and the cursor ends at column 1 of the next row.
INSTANTIATE_TEST_SUITE_P(
    Highlighted, PrintRecord,
    ::testing::Values(
        PrintCase{"search word in any case",
                  1,
                  "lord",
                  "GEN 1:1 The LORD said, Lord, lord, LORDS\n",
                  {"GEN 1:1 The LORD said, Lord, lord, LORDS"},
                  {REF + "WWWW" + "GGGGG" + "WWWWWW" + "GGGGGG" + "GGGGGG" + "WWWWWW"},
                  1,
                  1},
        PrintCase{"opening parenthesis lost", 1, "", "GEN 1:2 (and he said\n", {"GEN 1:2 and he said"}, {REF}, 1, 1},
        PrintCase{"blanks shrink to one", 1, "", "GEN 1:3 a   b\tc\n", {"GEN 1:3 a b c"}, {REF}, 1, 1},
        PrintCase{"inner line break",
                  1,
                  "lamp",
                  "GEN 1:4 my lamp\nshines on\n",
                  {"GEN 1:4 my lamp", " shines on"},
                  {REF + "WWW" + "GGGGG", "WWWWWWWWWW"},
                  1,
                  2},
        PrintCase{"token of two words, second a search word",
                  1,
                  "el",
                  "GEN 1:5 went to Beth-el, then\n",
                  {"GEN 1:5 went to Beth-el, then"},
                  {REF + "WWWWWWWW" + "GGGGGGGGG" + "WWWWW"},
                  1,
                  1},
        PrintCase{"token of two words, first a search word",
                  1,
                  "beth",
                  "GEN 1:5 went to Beth-el, then\n",
                  {"GEN 1:5 went to Beth-el, then"},
                  {REF + "WWWWWWWW" + "GGGGGGGGG" + "WWWWW"},
                  1,
                  1},
        PrintCase{"token of two words shown once",
                  1,
                  "then",
                  "GEN 1:5 went to Beth-el, then\n",
                  {"GEN 1:5 went to Beth-el, then"},
                  {REF + "WWWWWWWW" + "WWWWWWWWW" + "GGGGG"},
                  1,
                  1},
        PrintCase{"token of two words before a line break",
                  1,
                  "el",
                  "GEN 1:6 to Beth-el,\nthen\n",
                  {"GEN 1:6 to Beth-el,", " then"},
                  {REF + "WWW" + "GGGGGGGGG"},
                  1,
                  2},
        PrintCase{"three characters after the last word",
                  1,
                  "said",
                  "GEN 1:7 he said):\n",
                  {"GEN 1:7 he said):"},
                  {REF + "WWW" + "GGGGGGG"},
                  1,
                  1},
        PrintCase{"word and stop at the end", 1, "", "GEN 1:8 the end.\n", {"GEN 1:8 the end."}, {REF}, 1, 1},
        PrintCase{"no final line break", 1, "", "GEN 1:9 no end", {"GEN 1:9 no end"}, {REF}, 1, 1},
        PrintCase{"long run shown whole once",
                  1,
                  "",
                  "GEN 1:10 " + L35 + " x\n",
                  {"GEN 1:10 " + L35 + " x"},
                  {REF + "Y"},
                  1,
                  1},
        PrintCase{"8-bit byte that is no letter ends a token",
                  1,
                  "au",
                  "GEN 1:11 caf\xb0 au lait\n",
                  {"GEN 1:11 caf au lait"},
                  {REF + "Y" + "WWWW" + "GGG"},
                  1,
                  1},
        PrintCase{"an accented letter is part of its word, found without its accent",
                  1,
                  "cafe",
                  "GEN 1:11 caf\x82 au lait\n",
                  {"GEN 1:11 caf\x82 au lait"},
                  {REF + "Y" + "GGGGG" + "WWW"},
                  1,
                  1},
        PrintCase{"an accented search word finds the word in other case and accents",
                  1,
                  "caf\x82",
                  "GEN 1:11 CAF\x90, au lait\n",
                  {"GEN 1:11 CAF\x90, au lait"},
                  {REF + "Y" + "GGGGGG" + "WWW"},
                  1,
                  1},
        PrintCase{"one letter at the very end left as the matcher leaves it",
                  1,
                  "i",
                  "GEN 1:12 and I",
                  {"GEN 1:12 and"},
                  {REF + "Y"},
                  1,
                  1}),
    case_name<PrintCase>);

// ---- colours and rows beyond the table -------------------------------------------------------

class PrintPage : public ::testing::Test {
protected:
    void SetUp() override { clear_search(); }
    void TearDown() override { clear_search(); }
};

TEST_F(PrintPage, PlainTextTakesTheColoursOfItsCells) {
    ScriptConsole sc;
    textcolor(3);
    textbackground(1);
    clrscr();
    // The page here is 3 on 1, not white_page's colours. In both modes, ordinary text must keep
    // those colours while the reference switches to 14 on 0. Column 9 is the "a" of "all", just
    // after the eight characters "GEN 1:1 ".
    for (int s = 0; s <= 1; ++s) {
        type_words("kept");
        search = s;
        set_line("GEN 1:1 all kept here\n");
        gotoxy(1, 5 + s);
        Print(line);
        const int row = 5 + s;
        EXPECT_EQ(sc.fg(1, row), 14);
        EXPECT_EQ(sc.bg(1, row), 0);
        EXPECT_EQ(sc.ch(9, row), 'a');
        EXPECT_EQ(sc.fg(9, row), 3) << "search " << s;
        EXPECT_EQ(sc.bg(9, row), 1) << "search " << s;
    }
    // The search word is green on black only where it is highlighted.
    EXPECT_EQ(sc.ch(13, 5), 'k');
    // Row 5 was printed with search 0 and row 6 with search 1. Column 13 is the k of "kept", after
    // "GEN 1:1 all ".
    EXPECT_EQ(sc.fg(13, 5), 3);
    EXPECT_EQ(sc.bg(13, 5), 1);
    EXPECT_EQ(sc.ch(13, 6), 'k');
    EXPECT_EQ(sc.fg(13, 6), 2);
    EXPECT_EQ(sc.bg(13, 6), 0);
}

TEST_F(PrintPage, TheNextRecordStartsAtColumnOneBelow) {
    for (int s = 0; s <= 1; ++s) {
        // Each pass gets a fresh ScriptConsole, so the two modes never share a screen. The first
        // record's inner break takes two rows, so the second record must start at column 1 of TOP
        // + 2 and leave the cursor on TOP + 3.
        ScriptConsole sc;
        white_page();
        search = s;
        gotoxy(1, TOP);
        set_line("GEN 1:1 first verse,\nwrapped\n");
        Print(line);
        set_line("GEN 1:2 second verse\n");
        Print(line);
        // Columns 1 to 20 hold exactly the 20 characters of the second record.
        EXPECT_EQ(sc.text(TOP + 2, 1, 20), "GEN 1:2 second verse") << "search " << s;
        EXPECT_EQ(sc.fg(1, TOP + 2), 14);
        EXPECT_EQ(wherex(), 1);
        EXPECT_EQ(wherey(), TOP + 3);
    }
}

TEST_F(PrintPage, LeavesTheColoursSet) {
    ScriptConsole sc;
    white_page();
    type_words("end");
    search = 1;
    set_line("GEN 1:1 the end\n");
    // Print runs without a gotoxy, and only the attribute afterwards is checked. It stays 2, so
    // the page's 15 on 0 is not put back after a highlighted last word, and anything printed next
    // must set its own colours.
    Print(line);
    EXPECT_EQ(con_screen.attr, 2) << "green on black after a green last word";
}

}  // namespace
