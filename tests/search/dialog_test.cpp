// The search command on fixture books: the dialog of each search, the book
// ranges it takes, the progress screen, the scan with Esc and other keys
// pressed during it, its failures and the cap of 500 matches, read back cell
// by cell from the scripted console.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "book_folder.h"
#include "console/backend.h"
#include "fixture_books.h"
#include "screen/screen.h"
#include "script_console.h"
#include "search/search.h"
#include "search_state.h"

namespace {

// Runs the search command in this mode on the keys of the script; true when
// it was left waiting for a key past the script's end.
bool run_search(Mode m) {
    init();  // the shaded row
    clear_search();
    nomatches = 0;
    set_mode(m);
    const bool waiting = run_until_waiting(SearchWord);
    CloseBooks();  // a book a test left the scan reading
    return waiting;
}

// True when no book file is open: every open slot the program has is free.
bool no_book_open() {
    BookFile* open[4] = {};
    bool all = true;
    for (auto*& fp : open) {
        fp = OpenBook("GEN");
        all = all && fp != nullptr;
    }
    for (BookFile* fp : open)
        if (fp != nullptr) CloseBook(fp);
    return all;
}

// The book codes of the first and the last match, as "GEN-REV".
std::string match_span() {
    if (nomatches == 0) return "";
    return std::string(matar[0].bk) + "-" + matar[nomatches - 1].bk;
}

const std::string START_PROMPT = "Type in the start book [Enter for GEN] or [NEW/OLD] : ";
const std::string END_PROMPT = "Type in the end book   [Enter for REV] or [NEW/OLD] : ";

// ---- the dialog ----------------------------------------------------------------------------

TEST(SearchDialog, EachSearchItsBoxAndPrompts) {
    struct Case {
        const char* name;
        Mode mode;
        const char* keys;  // typed before the prompt looked at
        int bottom;        // the box's last row
        const char* row20;
        const char* row21;
        int x, y;  // where typing goes on
    };
    const Case cases[] = {
        {"word", WORD, "\r\r", 22, "Type in the word to search        : ", "", 44, 20},
        {"cross", CROSS, "\r\r", 23, "Type in a list of REQUIRED words below ", "    : ", 14, 21},
        {"conditional", COND, "\r\r", 23, "Type in a list of OPTIONAL words below", "    : ", 14, 21},
        {"hybrid required", HYBRID, "\r\r", 23, "Type in the REQUIRED words : ", "", 37, 20},
        {"hybrid optional", HYBRID, "\r\rgrace\r", 23, "Type in the REQUIRED words : grace",
         "Type in the OPTIONAL words : ", 37, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BookFolder dir;
        put_all_books(dir);
        ScriptConsole sc;
        sc.type(c.keys);
        ASSERT_TRUE(run_search(c.mode));
        // the box: columns 5-75, rows 16 to bottom, black frame on cyan
        EXPECT_EQ(sc.ch(5, 16), 201);
        EXPECT_EQ(sc.ch(75, 16), 187);
        EXPECT_EQ(sc.ch(5, c.bottom), 200) << sc.dump();
        EXPECT_EQ(sc.ch(75, c.bottom), 188);
        EXPECT_EQ(sc.ch(5, c.bottom - 1), 186);
        for (int col = 5; col <= 75; ++col) {
            ASSERT_EQ(sc.fg(col, c.bottom), 0) << col;
            ASSERT_EQ(sc.bg(col, c.bottom), 3) << col;
        }
        EXPECT_EQ(sc.bg(5, c.bottom + 1), 0);  // nothing below the box
        EXPECT_EQ(sc.bg(4, 18), 0);
        EXPECT_EQ(sc.bg(76, 18), 0);
        // the prompts in black on cyan, the default books in white
        EXPECT_EQ(sc.text(18, 8, 61), START_PROMPT);
        EXPECT_EQ(sc.text(18, 62, 74), "GEN          ");
        EXPECT_EQ(sc.text(19, 8, 61), END_PROMPT);
        EXPECT_EQ(sc.text(19, 62, 74), "REV          ");
        for (int col : {8, 30, 61}) {
            EXPECT_EQ(sc.fg(col, 18), 0) << col;
            EXPECT_EQ(sc.bg(col, 18), 3) << col;
            EXPECT_EQ(sc.fg(col, 19), 0) << col;
        }
        for (int col = 62; col <= 74; ++col) {
            EXPECT_EQ(sc.fg(col, 18), 15) << col;
            EXPECT_EQ(sc.fg(col, 19), 15) << col;
        }
        std::string r20 = c.row20, r21 = c.row21;
        EXPECT_EQ(sc.text(20, 8, 7 + static_cast<int>(r20.size())), r20);
        EXPECT_EQ(sc.fg(8, 20), 0);
        if (!r21.empty()) {
            EXPECT_EQ(sc.text(21, 8, 7 + static_cast<int>(r21.size())), r21);
        }
        EXPECT_EQ(con_screen.x, c.x);
        EXPECT_EQ(con_screen.y, c.y);
    }
}

TEST(SearchDialog, TypedBooksShownAsTheirCodes) {
    struct Case {
        const char* keys;
        const char* row18;  // columns 62-74 once the start book is looked up
        const char* row19;  // columns 62-74 once the end book is looked up
    };
    const Case cases[] = {
        {"genesis\rrevelation\r", "GEN          ", "REV          "},
        {"Exodus\rmal\r", "EXO          ", "MAL          "},
        {"1 john\rjude\r", "JO1          ", "JUD          "},
        {"deuteronomy\rgalat\r", "DEU          ", "GAL          "},  // cut at 9 characters: "deuterono"
        {"SONG OF S\rrev\r", "SON          ", "REV          "},
        {"\rexo\r", "GEN          ", "EXO          "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        BookFolder dir;
        ScriptConsole sc;
        sc.type(c.keys);
        ASSERT_TRUE(run_search(WORD));
        EXPECT_EQ(sc.text(18, 62, 74), c.row18) << sc.dump();
        EXPECT_EQ(sc.text(19, 62, 74), c.row19);
        EXPECT_EQ(sc.fg(62, 18), 15);
        EXPECT_EQ(sc.bg(74, 19), 3);
    }
}

TEST(SearchDialog, ALongBookNameIsCutAtNineCharacters) {
    BookFolder dir;
    ScriptConsole sc;
    sc.type("deuteronomy\r\r");
    ASSERT_TRUE(run_search(WORD));
    EXPECT_EQ(con_screen.beeps, 2u);  // the two letters refused
    EXPECT_EQ(sc.text(18, 62, 74), "DEU          ");
}

TEST(SearchDialog, ABookFromThePickList) {
    BookFolder dir;
    ScriptConsole sc;
    sc.type("jo\r").keys({KEY_DOWN, KEY_DOWN, KEY_ENTER});  // Joshua, Job, Joel
    ASSERT_TRUE(run_search(WORD));
    EXPECT_EQ(sc.text(18, 62, 74), "JOE          ");
    EXPECT_EQ(sc.text(19, 8, 61), END_PROMPT);
}

TEST(SearchDialog, OldAndNewAtTheStartSkipTheEndPrompt) {
    struct Case {
        const char* keys;
        const char* row19;
    };
    for (const Case& c : {Case{"old\r", "Searching Old Testament"}, Case{"OLD\r", "Searching Old Testament"},
                          Case{"Old\r", "Searching Old Testament"}, Case{"new\r", "Searching New Testament"},
                          Case{"nEW\r", "Searching New Testament"}}) {
        SCOPED_TRACE(c.keys);
        BookFolder dir;
        ScriptConsole sc;
        sc.type(c.keys);
        ASSERT_TRUE(run_search(WORD));
        EXPECT_EQ(sc.text(19, 8, 30), c.row19);
        EXPECT_EQ(sc.fg(8, 19), 15);
        EXPECT_EQ(sc.bg(8, 19), 3);
        EXPECT_EQ(sc.text(19, 31, 74), std::string(44, ' '));  // no end prompt
        EXPECT_EQ(sc.text(20, 8, 33), "Type in the word to search");
        EXPECT_EQ(sc.fg(8, 20), 0);
        EXPECT_EQ(con_screen.y, 20);
    }
}

TEST(SearchDialog, ExodusThenNewKeepsExodusOnRow18) {
    BookFolder dir;
    ScriptConsole sc;
    sc.type("Exodus\rNEW\r");
    ASSERT_TRUE(run_search(WORD));
    EXPECT_EQ(sc.text(18, 62, 74), "EXO          ");
    EXPECT_EQ(sc.text(19, 62, 64), "NEW");  // as typed, not rewritten
    EXPECT_EQ(sc.fg(62, 19), 0);
    EXPECT_EQ(con_screen.y, 20);
}

TEST(SearchDialog, BooksItCannotUnderstand) {
    struct Case {
        const char* keys;
        const char* message;
    };
    const Case cases[] = {
        {"xyz\r", "Book name not understood"},   {"galatians\r", "Book name not understood"},
        {"olden\r", "Book name not understood"},  // not OLD: looked up as a name
        {"\rxyz\r", "Book name not understood"}, {"gen\rnewt\r", "Book name not understood"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        BookFolder dir;
        put_all_books(dir);
        ScriptConsole sc;
        sc.type(c.keys);
        ASSERT_TRUE(run_search(WORD));
        EXPECT_EQ(sc.message(), c.message);
        // a key, and the command is over
        sc.type(c.keys).keys({'k'});
        EXPECT_FALSE(run_search(WORD));
        EXPECT_EQ(sc.keys_left(), 0);
        EXPECT_EQ(nomatches, 0);
    }
}

TEST(SearchDialog, AnEmptyWordLineEndsTheCommand) {
    struct Case {
        Mode mode;
        const char* keys;
    };
    for (const Case& c : {Case{WORD, "\r\r\r"}, Case{CROSS, "\r\r\r"}, Case{COND, "old\r\r"}, Case{HYBRID, "\r\r\r"},
                          Case{HYBRID, "\r\rgrace\r\r"}}) {
        SCOPED_TRACE(c.keys);
        BookFolder dir;
        put_all_books(dir);
        ScriptConsole sc;
        sc.type(c.keys);
        clear_search();
        nomatches = 7;  // the matches of an earlier search
        set_mode(c.mode);
        EXPECT_FALSE(run_until_waiting(SearchWord));
        EXPECT_EQ(sc.keys_left(), 0);
        EXPECT_EQ(nomatches, 7);
        EXPECT_EQ(sc.bg(1, 1), 0);     // no progress screen
        EXPECT_EQ(sc.ch(5, 16), 201);  // the dialog stays until the menu repaints
        EXPECT_TRUE(no_book_open());
    }
}

TEST(SearchDialog, TheWordLineIsCutAt59Characters) {
    BookFolder dir;
    put_all_books(dir);
    ScriptConsole sc;
    const std::string typed = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu";  // 66
    sc.type(("\r\r" + typed + "\r").c_str());
    ASSERT_TRUE(run_search(WORD));
    EXPECT_EQ(std::string(lne), typed.substr(0, 59));
    EXPECT_EQ(words, 11);  // ..., kappa, "la"
    EXPECT_STREQ(Words[10], "LA");
}

// ---- the progress screen -----------------------------------------------------------------

TEST(SearchProgress, TheScreenAfterTheScan) {
    struct Case {
        Mode mode;
        const char* keys;
        const char* title;
        int title_col;
        const char* row6;
        const char* count;  // columns 38-41 of row 10
        int matches;
    };
    const Case cases[] = {
        {WORD, "\r\rlamp\r", "Searching for Word", 31, "Searching for LAMP ", " 66 ", 66},
        {CROSS, "\r\rlamp grace\r", "Cross Search", 34, "Searching for LAMP GRACE ", " 66 ", 66},
        {COND, "\r\rlamp, stone!\r", "Conditional Search", 31, "Searching for LAMP STONE ", " 132", 132},
        {HYBRID, "\r\rgrace\rlamp stone\r", "Hybrid Search", 33, "Searching for GRACE LAMP STONE ", " 66 ", 66},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        BookFolder dir;
        put_all_books(dir);
        ScriptConsole sc;
        sc.type(c.keys);
        ASSERT_TRUE(run_search(c.mode));  // waiting at "Press a Key to Continue"
        EXPECT_EQ(nomatches, c.matches);
        // the title bar: cyan, the title in white
        EXPECT_EQ(sc.text(1, c.title_col, c.title_col + static_cast<int>(std::string(c.title).size()) - 1), c.title);
        EXPECT_EQ(sc.fg(c.title_col, 1), 15);
        for (int col = 1; col <= 79; ++col) ASSERT_EQ(sc.bg(col, 1), 3) << col;
        // the shade around the box
        for (int row = 2; row <= 24; ++row) {
            EXPECT_EQ(sc.ch(1, row), 176) << row;
            EXPECT_EQ(sc.fg(1, row), 7) << row;
            EXPECT_EQ(sc.ch(79, row), 176) << row;
            EXPECT_EQ(sc.ch(80, row), ' ') << row;
            EXPECT_EQ(sc.bg(80, row), 0) << row;
        }
        EXPECT_EQ(sc.ch(14, 5), 176);
        EXPECT_EQ(sc.ch(66, 18), 176);
        // the box, white frame on magenta, and its texts in white on magenta
        EXPECT_EQ(sc.ch(15, 5), 201);
        EXPECT_EQ(sc.ch(65, 18), 188);
        EXPECT_EQ(sc.fg(15, 5), 15);
        EXPECT_EQ(sc.bg(15, 5), 5);
        std::string row6 = c.row6;
        EXPECT_EQ(sc.text(6, 25, 24 + static_cast<int>(row6.size())), row6);
        EXPECT_EQ(sc.text(8, 25, 50), "Searching Books GEN to REV");
        EXPECT_EQ(sc.text(10, 25, 37), "Matches found");
        EXPECT_EQ(sc.text(10, 38, 41), c.count);
        EXPECT_EQ(sc.text(12, 25, 51), "Searching Revelation       ");
        EXPECT_EQ(sc.text(14, 25, 39), "Search complete");
        EXPECT_EQ(sc.text(17, 25, 47), "Press a Key to Continue");
        for (int col = 25; col <= 47; ++col) {
            EXPECT_EQ(sc.fg(col, 17), 14) << col;
            EXPECT_EQ(sc.bg(col, 17), 5) << col;
        }
        for (int col : {25, 39, 64}) {
            EXPECT_EQ(sc.fg(col, 10), 15) << col;
            EXPECT_EQ(sc.bg(col, 10), 5) << col;
        }
        // the stop bar
        EXPECT_EQ(sc.text(25, 1, 79), "  Esc To Stop" + std::string(66, ' '));
        for (int col = 1; col <= 79; ++col) {
            ASSERT_EQ(sc.fg(col, 25), 15) << col;
            ASSERT_EQ(sc.bg(col, 25), 4) << col;
        }
        EXPECT_EQ(sc.bg(80, 25), 0);
        EXPECT_GT(con_screen.y, 25);  // the cursor is hidden
        EXPECT_TRUE(no_book_open());
    }
}

TEST(SearchProgress, TheWordsAsRow6ShowsThem) {
    struct Case {
        const char* typed;
        const char* row6;  // columns 25-65
    };
    const Case cases[] = {
        {"love god", "Searching for LOVE GOD "},
        {"abcdefghij klmnopqrst", "Searching for ABCDEFGHIJ KLMNOPQRST "},  // 22 with the blank: no "..."
        {"abcdefghij klmnopqrstu", "Searching for ABCDEFGHIJ KLMNOPQRSTU..."},
        {"alpha beta gamma delta epsilon", "Searching for ALPHA BETA GAMMA DELTA..."},
        {"!!! ??", "Searching for "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        BookFolder dir;
        put_all_books(dir);
        ScriptConsole sc;
        sc.type((std::string("\r\r") + c.typed + "\r").c_str());
        ASSERT_TRUE(run_search(CROSS));
        std::string row6 = c.row6;
        EXPECT_EQ(sc.text(6, 25, 64), row6 + std::string(40 - row6.size(), ' '));
    }
}

TEST(SearchProgress, AWordListOfOnlyPunctuationMatchesEveryVerse) {
    BookFolder dir;
    put_all_books(dir);
    ScriptConsole sc;
    sc.type("\r\r--!\r");
    ASSERT_TRUE(run_search(WORD));
    EXPECT_EQ(words, 0);
    EXPECT_EQ(nomatches, 198);
}

// ---- the ranges scanned ----------------------------------------------------------------------

TEST(SearchScan, TheRangesTheDialogTakes) {
    struct Case {
        const char* keys;
        const char* row8;
        int matches;
        const char* span;
    };
    const Case cases[] = {
        {"\r\rlamp\r", "Searching Books GEN to REV", 66, "GEN-REV"},
        {"rev\rgen\rlamp\r", "Searching Books GEN to REV", 66, "GEN-REV"},
        {"Exodus\rNEW\rlamp\r", "Searching Books MAT to REV", 27, "MAT-REV"},
        {"Revelation\rOld\rlamp\r", "Searching Books GEN to MAL", 39, "GEN-MAL"},
        {"old\rlamp\r", "Searching Books GEN to MAL", 39, "GEN-MAL"},
        {"new\rlamp\r", "Searching Books MAT to REV", 27, "MAT-REV"},
        {"john\racts\rlamp\r", "Searching Books JOH to ACT", 2, "JOH-ACT"},
        {"acts\rjohn\rlamp\r", "Searching Books JOH to ACT", 2, "JOH-ACT"},
        {"ruth\rruth\rlamp\r", "Searching Books RTH to RTH", 1, "RTH-RTH"},
        {"\rgen\rlamp\r", "Searching Books GEN to GEN", 1, "GEN-GEN"},
        {"philemon\r\rlamp\r", "Searching Books PHM to REV", 10, "PHM-REV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        BookFolder dir;
        put_all_books(dir);
        ScriptConsole sc;
        sc.type(c.keys);
        ASSERT_TRUE(run_search(WORD));
        EXPECT_EQ(sc.text(8, 25, 50), c.row8) << sc.dump();
        EXPECT_EQ(nomatches, c.matches);
        EXPECT_EQ(match_span(), c.span);
        EXPECT_EQ(sc.text(14, 25, 39), "Search complete");
    }
}

TEST(SearchScan, EveryMatchInScanOrder) {
    BookFolder dir;
    put_all_books(dir, 9);
    ScriptConsole sc;
    sc.type("\r\rgrace\r");
    ASSERT_TRUE(run_search(WORD));
    ASSERT_EQ(nomatches, 66 * 6);
    int k = 0;
    for (int b = 0; b < NBOOKS; ++b)
        for (int i = 1; i <= 9; ++i) {
            if (i % 3 == 0) continue;
            const std::string head = fixture_head(b, i);
            char got[32];
            std::snprintf(got, sizeof got, "%s %d:%d", matar[k].bk, matar[k].chp, matar[k].vs);
            ASSERT_EQ(got, head) << k;
            ++k;
        }
}

TEST(SearchScan, AMissingBookInTheMiddleEndsTheCommand) {
    BookFolder dir;
    put_all_books(dir);
    ASSERT_EQ(std::remove("LEV.TXT"), 0);
    ScriptConsole sc;
    sc.type("\r\rlamp\r");
    ASSERT_TRUE(run_search(WORD));
    EXPECT_EQ(sc.message(), "cannot open file");
    EXPECT_EQ(nomatches, 2);  // Genesis and Exodus were scanned
    EXPECT_EQ(match_span(), "GEN-EXO");
    // one key, and straight back: no "Search complete", no browser
    sc.type("\r\rlamp\r").keys({'k'});
    EXPECT_FALSE(run_search(WORD));
    EXPECT_EQ(sc.keys_left(), 0);
    EXPECT_EQ(search, 0);
    EXPECT_TRUE(no_book_open());
}

TEST(SearchScan, ABookThatCannotBeReadWholeEndsTheCommandLikeAMissingOne) {
    BookFolder dir;
    put_all_books(dir);
    // Leviticus as it is, then text past the 16 MB a book is read to.
    std::string big = dir.get("LEV.TXT");
    const std::string filler = book_record("LEV 9:9", std::string(1000, 'f'));
    while (big.size() <= (16u << 20)) big += filler;
    dir.put("LEV.TXT", big);
    ScriptConsole sc;
    sc.type("\r\rlamp\r");
    ASSERT_TRUE(run_search(WORD));
    EXPECT_EQ(sc.message(), "cannot open file");
    EXPECT_EQ(match_span(), "GEN-LEV");  // what was read of Leviticus was searched
    EXPECT_TRUE(no_book_open());
}

TEST(SearchScan, NoMatchReturnsAfterTheKey) {
    BookFolder dir;
    put_all_books(dir);
    ScriptConsole sc;
    sc.type("\r\rzebra\r").keys({KEY_F1});
    EXPECT_FALSE(run_search(WORD));
    EXPECT_EQ(sc.keys_left(), 0);
    EXPECT_EQ(nomatches, 0);
    EXPECT_EQ(sc.text(14, 25, 39), "Search complete");
    EXPECT_EQ(sc.text(10, 25, 41), "Matches found 0  ");
    EXPECT_EQ(search, 0);
    EXPECT_TRUE(no_book_open());
}

// Every verse of Genesis and Exodus holds LAMP: a books of n verses each, and
// Leviticus missing, so a scan that went on to it would say so.
void lamp_books(const BookFolder& dir, int n) {
    put_all_books(dir);
    put_book(dir, 0, n, [](int, int i) { return "The lamp of verse " + std::to_string(i) + "."; });
    put_book(dir, 1, n, [](int, int i) { return "Another lamp, verse " + std::to_string(i) + "."; });
    ASSERT_EQ(std::remove("LEV.TXT"), 0);
}

TEST(SearchScan, MoreThan500MatchesKeepTheFirst500) {
    struct Case {
        const char* what;
        int verses;        // of Genesis and of Exodus
        const char* last;  // the 500th match
    };
    for (const Case& c :
         {Case{"the 501st in Exodus", 400, "EXO 10:10"}, Case{"500 exactly at a book's end", 250, "EXO 25:10"}}) {
        SCOPED_TRACE(c.what);
        BookFolder dir;
        lamp_books(dir, c.verses);
        ScriptConsole sc;
        sc.type("\r\rlamp\r");
        ASSERT_TRUE(run_search(WORD));
        EXPECT_EQ(nomatches, 500);
        EXPECT_EQ(sc.message(), "");  // Leviticus was never opened
        EXPECT_EQ(sc.text(14, 25, 39), "Search complete");
        EXPECT_EQ(sc.text(10, 25, 41), "Matches found 500");
        char got[32];
        std::snprintf(got, sizeof got, "%s %d:%d", matar[499].bk, matar[499].chp, matar[499].vs);
        EXPECT_STREQ(got, c.last);
        EXPECT_STREQ(matar[0].bk, "GEN");
        EXPECT_TRUE(no_book_open());
    }
}

// ---- keys pressed during the scan ----------------------------------------------------------

TEST(SearchScan, EscDuringTheScanStopsItBeforeTheNextVerse) {
    // Three verses a book, LAMP in the second: the scan looks at the keyboard
    // before each verse and once more at each book's end, four looks a book.
    struct Case {
        int looks;    // looks that pass before the Esc is there
        int matches;  // found until then
    };
    for (const Case& c : {Case{2, 1}, Case{5, 1}, Case{6, 2}, Case{4 * 20 + 1, 20}}) {
        SCOPED_TRACE(c.looks);
        BookFolder dir;
        put_all_books(dir);
        ScriptConsole sc;
        sc.type("\r\rlamp\r").after_polls(c.looks).keys({KEY_ESC});
        ASSERT_TRUE(run_search(WORD));  // the prompt took the Esc: the browser waits
        EXPECT_EQ(sc.keys_left(), 0);
        EXPECT_EQ(nomatches, c.matches);
        EXPECT_EQ(sc.text(1, 35, 44), "View Texts") << sc.dump();
        EXPECT_EQ(search, 1);
        EXPECT_TRUE(no_book_open());
    }
}

TEST(SearchScan, EscBeforeAnyMatchEndsTheCommand) {
    for (int looks : {0, 1}) {
        SCOPED_TRACE(looks);
        BookFolder dir;
        put_all_books(dir);
        ScriptConsole sc;
        sc.type("\r\rlamp\r").after_polls(looks).keys({KEY_ESC});
        EXPECT_FALSE(run_search(WORD));
        EXPECT_EQ(sc.keys_left(), 0);
        EXPECT_EQ(nomatches, 0);
        EXPECT_EQ(sc.text(14, 25, 39), "Search complete");
        EXPECT_TRUE(no_book_open());
    }
}

TEST(SearchScan, AKeyBeforeTheEscHidesIt) {
    BookFolder dir;
    put_all_books(dir);
    ScriptConsole sc;
    // 'x' during Genesis, Esc during Exodus; the scan goes on to Revelation,
    // 'x' answers the prompt and the Esc leaves the browser.
    sc.type("\r\rlamp\r").after_polls(2).keys({'x'}).after_polls(4).keys({KEY_ESC});
    EXPECT_FALSE(run_search(WORD));
    EXPECT_EQ(sc.keys_left(), 0);
    EXPECT_EQ(nomatches, 66);
    EXPECT_EQ(search, 0);
    EXPECT_EQ(sc.text(1, 35, 44), "View Texts");
    EXPECT_TRUE(no_book_open());
}

}  // namespace
