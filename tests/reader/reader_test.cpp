// The paged reader and its two entry commands, on fixture books of invented
// verses, read back cell by cell from the scripted console.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "book_folder.h"
#include "console/backend.h"
#include "reader/reader.h"
#include "script_console.h"
#include "search/search.h"
#include "store/store.h"
#include "words/words.h"

namespace {

// A book of n records "GEN c:v" (ten verses a chapter), each one row high
// unless rows gives it more: record i (from 1) takes rows[i] rows.
std::string book_text(int n, const std::vector<std::pair<int, int>>& tall = {}) {
    std::string all;
    for (int i = 1; i <= n; ++i) {
        std::string text = "An invented verse, number " + std::to_string(i) + ".";
        for (auto [which, rows] : tall)
            if (which == i)
                for (int r = 1; r < rows; ++r) text += "\nand its row " + std::to_string(r + 1) + ".";
        all += book_record("GEN " + std::to_string((i - 1) / 10 + 1) + ":" + std::to_string((i - 1) % 10 + 1), text);
    }
    return all;
}

// The record number (from 1) whose head stands at the start of this row, or 0.
int record_on(const ScriptConsole& sc, int row) {
    std::string t = sc.text(row, 1, 12);
    int c = 0, v = 0;
    if (std::sscanf(t.c_str(), "GEN %d:%d", &c, &v) != 2) return 0;
    return (c - 1) * 10 + v;
}

// The records shown on the page, top to bottom.
std::vector<int> page(const ScriptConsole& sc) {
    std::vector<int> shown;
    for (int row = 1; row <= 24; ++row)
        if (int r = record_on(sc, row)) shown.push_back(r);
    return shown;
}

std::vector<int> span(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

// Opens the reader on GEN at chapter:verse, presses the keys, and leaves it
// waiting for the next key.
void read_with(ScriptConsole& sc, std::initializer_list<int> keys, int ch = 1, int vs = 1) {
    std::strcpy(book, "GEN");
    chapter = static_cast<std::int16_t>(ch);
    verse = static_cast<std::int16_t>(vs);
    sc.keys(keys);
    ASSERT_TRUE(run_until_waiting(ReadScrip)) << "the reader returned";
    EXPECT_EQ(sc.keys_left(), 0);
}

const std::string KEY_BAR = "  PgUp  PgDn  Home  End  \x18\x19               F1 Show-Books  F2 Save  Esc To Quit  ";

TEST(Reader, FirstPageTitleAndKeyBar) {
    BookFolder dir;
    dir.put("GEN.TXT", book_text(50));
    ScriptConsole sc;
    read_with(sc, {});
    EXPECT_EQ(page(sc), span(1, 20));  // rows 3 to 22, one record each
    EXPECT_EQ(record_on(sc, 3), 1);
    // title: "Read Scriptures : Genesis" (25 characters) from column 27, white on blue
    EXPECT_EQ(sc.text(1, 27, 51), "Read Scriptures : Genesis");
    for (int col = 1; col <= 79; ++col) ASSERT_EQ(sc.bg(col, 1), 1) << col;
    EXPECT_EQ(sc.bg(80, 1), 0);
    EXPECT_EQ(sc.fg(27, 1), 15);
    EXPECT_EQ(sc.text(2), std::string(80, ' '));
    // the verse: reference yellow, text white, on black
    EXPECT_EQ(sc.fg(1, 3), 14);
    EXPECT_EQ(sc.bg(1, 3), 0);
    EXPECT_EQ(sc.fg(12, 3), 15);  // plain output keeps the colour of the cleared screen
    EXPECT_EQ(sc.text(3, 1, 40), "GEN 1:1 An invented verse, number 1.    ");
    // the key bar: 79 columns white on red, column 80 black
    EXPECT_EQ(sc.text(25, 1, 79), KEY_BAR);
    for (int col = 1; col <= 79; ++col) {
        ASSERT_EQ(sc.bg(col, 25), 4) << col;
        ASSERT_EQ(sc.fg(col, 25), 15) << col;
    }
    EXPECT_EQ(sc.bg(80, 25), 0);
    EXPECT_EQ(sc.text(25, 3, 6), "PgUp");
    EXPECT_EQ(sc.text(25, 43, 55), "F1 Show-Books");
    EXPECT_EQ(sc.text(25, 67, 77), "Esc To Quit");
    EXPECT_GT(con_screen.y, 25);  // the cursor is hidden
}

TEST(Reader, EveryKeyOfTheKeyBar) {
    struct Case {
        const char* what;
        int books;  // records in the book
        std::initializer_list<int> keys;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {"PgDn from a full page", 50, {KEY_PGDN}, span(21, 40)},
        {"PgDn to the page ended by the book's end", 50, {KEY_PGDN, KEY_PGDN}, span(41, 50)},
        {"PgDn from a page ended by the end shows the last record alone", 50, {KEY_PGDN, KEY_PGDN, KEY_PGDN}, {50}},
        {"PgDn from a full page ending with the last record: an empty page", 40, {KEY_PGDN, KEY_PGDN}, {}},
        {"PgUp goes six records before the page", 50, {KEY_PGDN, KEY_PGUP}, span(15, 34)},
        {"PgUp from a page ended by the end goes back seven", 50, {KEY_PGDN, KEY_PGDN, KEY_PGUP}, span(34, 50)},
        {"PgUp near the start stops at the first record", 50, {KEY_DOWN, KEY_PGUP}, span(1, 20)},
        {"Up from a full page", 50, {KEY_PGDN, KEY_UP}, span(20, 39)},
        {"Up from a page ended by the end goes back two", 50, {KEY_PGDN, KEY_PGDN, KEY_UP}, span(39, 50)},
        {"Down from a full page", 50, {KEY_DOWN}, span(2, 21)},
        {"Down from a page ended by the end shows it again", 50, {KEY_PGDN, KEY_PGDN, KEY_DOWN}, span(41, 50)},
        {"Home after movement", 50, {KEY_PGDN, KEY_DOWN, KEY_HOME}, span(1, 20)},
        {"End on a long book: the last six", 50, {KEY_END}, span(45, 50)},
        {"End on a book of three records", 3, {KEY_END}, span(1, 3)},
        {"End then Up", 50, {KEY_END, KEY_UP}, span(43, 50)},
        {"F1 and a key: the same page", 50, {KEY_PGDN, KEY_F1, 'x'}, span(21, 40)},
        {"F1 from a page ended by the end: one record earlier", 50, {KEY_PGDN, KEY_PGDN, KEY_F1, 'x'}, span(40, 50)},
        {"F2 cancelled: the same page", 50, {KEY_PGDN, KEY_F2, KEY_ENTER}, span(21, 40)},
        {"keys not on the bar do nothing", 50, {KEY_PGDN, 0x4838, KEY_ENTER, KEY_LEFT, 'q'}, span(21, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BookFolder dir;
        dir.put("GEN.TXT", book_text(c.books));
        ScriptConsole sc;
        read_with(sc, c.keys);
        EXPECT_EQ(page(sc), c.shown) << sc.dump();
        EXPECT_EQ(sc.text(25, 1, 79), KEY_BAR);
    }
}

TEST(Reader, DownIsRefusedExactlyAtTheEnd) {
    BookFolder dir;
    dir.put("GEN.TXT", book_text(40));
    ScriptConsole sc;
    read_with(sc, {KEY_PGDN, KEY_DOWN});  // 21-40 fills the page and ends with the book's last record
    EXPECT_EQ(page(sc), span(21, 40));
    read_with(sc, {KEY_PGDN, KEY_DOWN, KEY_UP});  // the key after a refused Down still works
    EXPECT_EQ(page(sc), span(20, 39));
    read_with(sc, {KEY_PGDN, KEY_UP, KEY_DOWN});  // one record short of the end, Down is taken
    EXPECT_EQ(page(sc), span(21, 40));
}

TEST(Reader, SearchWordsAreGreenOnEveryPage) {
    BookFolder dir;
    dir.put("GEN.TXT", book_text(50));
    ScriptConsole sc;
    search = 1;
    std::strcpy(Words[0], "NUMBER");
    words = 1;
    for (auto keys : {std::initializer_list<int>{}, {KEY_PGDN}, {KEY_PGDN, KEY_DOWN}, {KEY_END}}) {
        read_with(sc, keys);
        int first = page(sc).front();
        // "GEN 1:1 An invented verse, number 1.": the word after the blank behind "verse,"
        int col = first % 10 == 0 ? 29 : 28;  // GEN c:10 is one column longer
        EXPECT_EQ(sc.text(3, col, col + 5), "number") << sc.dump();
        for (int c = col; c < col + 6; ++c) EXPECT_EQ(sc.fg(c, 3), 2) << c;
        EXPECT_EQ(sc.fg(col - 2, 3), 15);  // "verse," stays white
    }
    search = 0;
}

TEST(Reader, EscClosesTheBookAndReturns) {
    BookFolder dir;
    dir.put("GEN.TXT", book_text(5));
    ScriptConsole sc;
    std::strcpy(book, "gen");
    chapter = verse = 1;
    for (int i = 0; i < 20; ++i) {  // a book left open would use up the open slots
        sc.keys({KEY_PGDN, KEY_ESC});
        std::strcpy(book, "GEN");
        ReadScrip();
        EXPECT_STREQ(book, "GEN.txt");
    }
    EXPECT_EQ(sc.keys_left(), 0);
}

TEST(Reader, StartsAtTheVerseAsked) {
    BookFolder dir;
    dir.put("GEN.TXT", book_text(50));
    ScriptConsole sc;
    read_with(sc, {}, 3, 4);  // GEN 3:4 is record 24
    EXPECT_EQ(page(sc), span(24, 43));
    EXPECT_EQ(sc.text(3, 1, 8), "GEN 3:4 ");
}

TEST(Reader, TallVersesNearTheBottom) {
    struct Case {
        const char* what;
        int rows;  // rows of record 20, which begins on row 22
        bool title_stays;
    };
    for (const Case& c : {Case{"three rows end on row 24", 3, true}, Case{"four rows scroll the title away", 4, false},
                          Case{"six rows scroll three rows", 6, false}}) {
        SCOPED_TRACE(c.what);
        BookFolder dir;
        dir.put("GEN.TXT", book_text(30, {{20, c.rows}}));
        ScriptConsole sc;
        read_with(sc, {});
        int scrolled = c.rows > 3 ? c.rows - 3 : 0;
        EXPECT_EQ(record_on(sc, 22 - scrolled), 20) << sc.dump();
        EXPECT_EQ(page(sc).back(), 20);
        EXPECT_EQ(sc.text(25, 1, 79), KEY_BAR);
        if (c.title_stays) {
            EXPECT_EQ(sc.bg(1, 1), 1);
            EXPECT_EQ(sc.text(24, 1, 14), "and its row 3.");
        } else {
            EXPECT_EQ(sc.bg(1, 1), 0);
            EXPECT_EQ(sc.text(24, 1, 14), "and its row " + std::to_string(c.rows) + ".");
        }
        // the next page begins with the record after it
        read_with(sc, {KEY_PGDN});
        EXPECT_EQ(record_on(sc, 3), 21);
    }
}

// ---- Go To Text and Read a Book ------------------------------------------------------------

// Puts a small book for each of these codes into the folder.
void small_books(const BookFolder& dir, std::initializer_list<const char*> codes) {
    for (const char* code : codes) {
        std::string all;
        for (int ch = 1; ch <= 4; ++ch)
            for (int v = 1; v <= 20; ++v)
                all += book_record(std::string(code) + " " + std::to_string(ch) + ":" + std::to_string(v),
                                   "Invented words of " + std::string(code) + ".");
        dir.put(std::string(code) + ".TXT", all);
    }
}

TEST(GoToText, OpensTheReaderAtTheReference) {
    struct Case {
        const char* typed;
        const char* row3;
        const char* title;
        int title_col;
    };
    const Case cases[] = {
        {"John 3:16\r", "JOH 3:16 ", "Read Scriptures : John", 29},
        {"1 john 3:16\r", "JO1 3:16 ", "Read Scriptures : 1 John", 28},
        {"ps 2\r", "PSA 2:1 ", "Read Scriptures : Psalms", 28},
        {"gen\r", "GEN 1:1 ", "Read Scriptures : Genesis", 27},
        {"song of solomon 2:1\r", "SON 1:1 ", "Read Scriptures : Song Of Solomon", 23},
        {"jo 2:3\r", "JOE 2:3 ", "Read Scriptures : Joel", 29},  // Joel from the pick list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        BookFolder dir;
        small_books(dir, {"JOH", "JO1", "PSA", "GEN", "SON", "JOS", "JOB", "JOE", "JON"});
        ScriptConsole sc;
        sc.type(c.typed);
        if (std::string(c.typed).starts_with("jo ")) sc.keys({KEY_DOWN, KEY_DOWN, KEY_ENTER});
        chapter = verse = 1;
        ASSERT_TRUE(run_until_waiting(SearchText));
        EXPECT_EQ(sc.keys_left(), 0);
        EXPECT_EQ(sc.text(3, 1, static_cast<int>(std::strlen(c.row3))), c.row3) << sc.dump();
        int len = static_cast<int>(std::strlen(c.title));
        EXPECT_EQ(sc.text(1, c.title_col, c.title_col + len - 1), c.title);
    }
}

TEST(GoToText, TheBoxAndThePrompt) {
    BookFolder dir;
    ScriptConsole sc;
    sc.type("Jo");
    ASSERT_TRUE(run_until_waiting(SearchText));
    EXPECT_EQ(sc.ch(13, 18), 201);
    EXPECT_EQ(sc.ch(60, 20), 188);
    EXPECT_EQ(sc.text(19, 15, 36), "Type in the Verse : Jo");
    EXPECT_EQ(sc.fg(15, 19), 15);
    EXPECT_EQ(sc.bg(15, 19), 4);
    EXPECT_EQ(sc.bg(35, 19), 4);  // the echo takes the box's colours
}

TEST(GoToText, Failures) {
    struct Case {
        const char* typed;
        const char* message;  // "" for none: straight back
    };
    const Case cases[] = {
        {"\r", ""},
        {"Gen 51:1\r", "Cannot find Verse"},
        {"Gen 4:21\r", "Cannot find Verse"},
        {"Galatians 1:1\r", "Cannot understand Book name"},
        {"Exodus 1:1\r", "Cannot open data file"},  // known book, no file
        {"xyzzy\r", "Cannot understand Book name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        BookFolder dir;
        small_books(dir, {"GEN"});
        ScriptConsole sc;
        sc.type(c.typed);
        if (*c.message) sc.type(" ");  // the key that the message waits for
        chapter = verse = 1;
        SearchText();
        EXPECT_EQ(sc.keys_left(), 0);
        EXPECT_EQ(sc.message(), c.message) << sc.dump();
    }
}

TEST(GoToText, OverlongReferenceIsCut) {
    BookFolder dir;
    small_books(dir, {"GEN"});
    ScriptConsole sc;
    sc.type("gen 2:3                                        xyz\r");
    chapter = verse = 1;
    ASSERT_TRUE(run_until_waiting(SearchText));
    EXPECT_EQ(sc.text(3, 1, 8), "GEN 2:3 ");
    EXPECT_GT(con_screen.beeps, 0u);
}

TEST(ReadBook, OpensTheBookAtItsFirstRecord) {
    BookFolder dir;
    small_books(dir, {"GEN", "JOS", "JOB", "JOE", "JON", "JOH"});
    ScriptConsole sc;
    sc.type("jo\r");
    sc.keys({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER});  // John, the fifth
    chapter = verse = 1;
    ASSERT_TRUE(run_until_waiting(ReadBook));
    EXPECT_EQ(sc.text(3, 1, 8), "JOH 1:1 ");
    EXPECT_EQ(sc.text(1, 29, 50), "Read Scriptures : John");
}

TEST(ReadBook, Failures) {
    BookFolder dir;
    small_books(dir, {"GEN"});
    ScriptConsole sc;
    sc.type("\r");
    ReadBook();
    EXPECT_EQ(sc.message(), "");
    sc.type("Galatians\r ");
    ReadBook();
    EXPECT_EQ(sc.message(), "Cannot understand Book name");
    sc.type("Leviticus\r ");
    ReadBook();
    EXPECT_EQ(sc.message(), "Cannot open data file");
    EXPECT_EQ(sc.keys_left(), 0);
}

TEST(Reader, DamagedBooksNeverTrapTheReader) {
    std::string junk;
    std::uint32_t s = 99;
    for (int i = 0; i < 30000; ++i) {
        s = s * 1103515245u + 12345u;
        junk += static_cast<char>(s >> 24);
    }
    const std::string cases[] = {
        junk,
        "",
        std::string(5000, 'x'),                                           // no separators
        book_text(5) + "\x1fGEN 9:9 " + std::string(2500, 'y') + "\r\n",  // a record too long
        book_text(12).substr(0, 300),                                     // ends in the middle of a record
    };
    for (int highlighted : {0, 1})
        for (const std::string& bytes : cases) {
            BookFolder dir;
            dir.put("GEN.TXT", bytes);
            ScriptConsole sc;
            sc.keys(
                {KEY_PGDN, KEY_END, KEY_UP, KEY_DOWN, KEY_PGUP, KEY_PGDN, KEY_PGDN, KEY_HOME, KEY_F1, 'x', KEY_ESC});
            std::strcpy(book, "GEN");
            chapter = verse = 1;
            search = highlighted;  // the printer word by word, as from the search results
            std::strcpy(Words[0], "Y");
            words = 1;
            ReadScrip();
            search = 0;
            EXPECT_EQ(sc.keys_left(), 0);
        }
}

}  // namespace
