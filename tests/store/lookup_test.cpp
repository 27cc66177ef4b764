// Typed text to a book: the name lookup with its pick list, and the typed reference.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "script_console.h"
#include "store/store.h"

namespace {

// Gettext writes book, chapter and verse; each case starts from these values,
// so that "unchanged" can be seen.
constexpr std::int16_t OLD_CHAPTER = 7, OLD_VERSE = 9;
const char* const OLD_BOOK = "old";

struct RefCase {
    const char* typed;
    const char* book;
    int chapter;
    int verse;
};

void check_reference(const RefCase& c) {
    std::strcpy(book, OLD_BOOK);
    chapter = OLD_CHAPTER;
    verse = OLD_VERSE;
    EXPECT_EQ(Gettext(c.typed), 0) << c.typed;
    EXPECT_STREQ(book, c.book) << c.typed;
    EXPECT_EQ(chapter, c.chapter) << c.typed;
    EXPECT_EQ(verse, c.verse) << c.typed;
}

TEST(Gettext, TypedReferences) {
    const RefCase cases[] = {
        {"John 3:16", "John", 3, 16},
        {"1 John 3:16", "1 John", 3, 16},
        {"1john 3:16", "1 john", 3, 16},
        {"02 Kings 2:11", "2 Kings", 2, 11},
        {"Gen 5", "Gen", 5, OLD_VERSE},
        {"Gen", "Gen", OLD_CHAPTER, OLD_VERSE},
        {"Ps 23 1", "Ps", 23, OLD_VERSE},
        {"Song of Solomon 2:1", "Song", OLD_CHAPTER, OLD_VERSE},
        {"1 John3:16", "1 John3:16", OLD_CHAPTER, OLD_VERSE},
        {"   ", OLD_BOOK, OLD_CHAPTER, OLD_VERSE},
        {"", OLD_BOOK, OLD_CHAPTER, OLD_VERSE},
        {"  Gen\t5:\t 1  ", "Gen", 5, 1},
        {"Gen5:1", "Gen5:1", OLD_CHAPTER, OLD_VERSE},
        {"Gen 5 :1", "Gen", 5, OLD_VERSE},
        {"Gen 5:x", "Gen", 5, OLD_VERSE},
        {"Gen -3:+4", "Gen", -3, 4},
        {"Gen +:1", "Gen", OLD_CHAPTER, OLD_VERSE},
        {"Gen 007:010", "Gen", 7, 10},
        {"-1 John 2:3", "-1", OLD_CHAPTER, OLD_VERSE},
        {"1", "1 ", OLD_CHAPTER, OLD_VERSE},  // a number with no word: the number and a blank
        {"2   ", "2 ", OLD_CHAPTER, OLD_VERSE},
        {"3 Jo 1", "3 Jo", 1, OLD_VERSE},
        // a word of more than 20 characters: its first 20, and what follows is no number
        {"Abcdefghijklmnopqrstuvwxyz 3:16", "Abcdefghijklmnopqrst", OLD_CHAPTER, OLD_VERSE},
        {"1 Abcdefghijklmnopqrstuvwxyz 3:16", "1 Abcdefghijklmnopqrst", OLD_CHAPTER, OLD_VERSE},
    };
    for (const RefCase& c : cases) check_reference(c);
}

TEST(Gettext, NumbersBeyond16BitsWrapAsA16BitIntWould) {
    const RefCase cases[] = {
        {"Gen 32767:1", "Gen", 32767, 1},
        {"Gen 32768:65535", "Gen", -32768, -1},
        {"Gen 65536:65537", "Gen", 0, 1},
        {"Gen 70000:1", "Gen", 4464, 1},
        {"Gen -32769:-65535", "Gen", 32767, 1},
        {"Gen 99999999999999999999:1", "Gen", -1, 1},  // 10^20 - 1 = 65535 modulo 2^16
        {"Gen 1:123456789012345678901234567890", "Gen", 1, 2770},
        {"65537 John 1:1", "1 John", 1, 1},
        {"99999 John", "-31073 John", OLD_CHAPTER, OLD_VERSE},
        {"32768 Abcdefghijklmnopqrstuvwxyz", "-32768 Abcdefghijklmnopqrst", OLD_CHAPTER, OLD_VERSE},
    };
    for (const RefCase& c : cases) check_reference(c);
}

TEST(Gettext, LongestBookTextFitsTheBuffer) {
    book[BOOKLEN - 1] = 'x';
    Gettext("32768 Abcdefghijklmnopqrstuvwxyz0123456789 1:2");
    EXPECT_EQ(std::strlen(book), 27u);
    EXPECT_EQ(book[BOOKLEN - 1], '\0');
}

// ---- the name lookup ------------------------------------------------------------

TEST(Getbookfile, OneFittingBookGivesItsCode) {
    struct Case {
        const char* typed;
        const char* code;  // "" when no book fits
    };
    const Case cases[] = {
        {"john", "JOH"},
        {"JOHN", "JOH"},
        {"1 john", "JO1"},
        {"1 JOHN", "JO1"},
        {"Galat", "GAL"},
        {"Galatians", ""},
        {"song of solomon", "SON"},
        {"Song Of Solomon", "SON"},
        {"song of solomonx", ""},
        {"GEN", "GEN"},
        {"EXO", "EXO"},
        {"JDG", ""},
        {"SA1", ""},
        {"phile", "PHM"},
        {"rev", "REV"},
        {"Revelation", "REV"},
        {"1john", ""},
        {"xyz", ""},
        {" john", ""},
        {"Abcdefghijklmnopqrstuvwxyz", ""},
    };
    ScriptConsole sc;  // no screen is touched: a pick list would fail on the empty script
    for (const Case& c : cases) {
        char input[40];
        std::strcpy(input, c.typed);
        const char* got = Getbookfile(input);
        EXPECT_STREQ(got, c.code) << c.typed;
        if (*c.code == '\0') {
            EXPECT_EQ(got, input) << c.typed;  // the input itself, emptied
        } else {
            char code[4];
            std::strcpy(code, got);
            EXPECT_EQ(got, booklist[GetBookNo(code)]) << c.typed;  // points into the table
        }
    }
    EXPECT_EQ(sc.text(1), std::string(80, ' '));
}

TEST(Getbookfile, TypedReferenceThenName) {
    struct Case {
        const char* typed;
        const char* code;
    };
    const Case cases[] = {
        {"john 3:16", "JOH"},   {"1 john 3:16", "JO1"}, {"1john 3:16", "JO1"}, {"1 JOHN 3:16", "JO1"},
        {"2kings 2:11", "KI2"}, {"Galatians 1:1", ""},  {"Galat 1:1", "GAL"},  {"3 Jo", "JO3"},
    };
    ScriptConsole sc;
    for (const Case& c : cases) {
        Gettext(c.typed);
        EXPECT_STREQ(Getbookfile(book), c.code) << c.typed;
    }
}

struct PickCase {
    const char* typed;
    std::vector<const char*> items;
    std::vector<int> keys;
    const char* code;
};

TEST(Getbookfile, SeveralFittingBooksOpenThePickList) {
    const PickCase cases[] = {
        {"jo", {"Joshua", "Job", "Joel", "Jonah", "John"}, {KEY_DOWN, KEY_DOWN, KEY_ENTER}, "JOE"},
        {"J",
         {"Joshua", "Judges", "Job", "Jeremiah", "Joel", "Jonah", "John", "James", "Jude"},
         {KEY_UP, KEY_ENTER},
         "JUD"},
        {"1 ",
         {"1 Samuel", "1 Kings", "1 Chronicles", "1 Corinthians", "1 Thessalonians", "1 Timothy", "1 Peter", "1 John"},
         {KEY_ENTER},
         "SA1"},
        {"Phil", {"Philippians", "Philemon"}, {KEY_ESC, KEY_DOWN, KEY_ENTER}, "PHM"},  // Esc does nothing here
        {"JUD", {"Judges", "Jude"}, {KEY_DOWN, KEY_DOWN, KEY_ENTER}, "JDG"},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptConsole sc;
        for (int k : c.keys) sc.keys({k});
        char input[40];
        std::strcpy(input, c.typed);
        EXPECT_STREQ(Getbookfile(input), c.code);
        EXPECT_EQ(sc.keys_left(), 0);

        // The red bar across row 1, column 80 left alone
        for (int col = 1; col <= 79; ++col) ASSERT_EQ(sc.bg(col, 1), 4) << col;
        EXPECT_EQ(sc.bg(80, 1), 0);
        EXPECT_EQ(sc.text(1, 22, 58), "Choose the correct book from the list");
        EXPECT_EQ(sc.fg(22, 1), 15);

        // The box at column 3, row 6, as wide as the longest name and four more
        int width = 0;
        for (const char* item : c.items) width = std::max(width, static_cast<int>(std::strlen(item)));
        const int right = 3 + width + 3, bottom = 6 + static_cast<int>(c.items.size()) + 1;
        EXPECT_EQ(sc.ch(3, 6), 201);
        EXPECT_EQ(sc.ch(right, 6), 187);
        EXPECT_EQ(sc.ch(3, bottom), 200);
        EXPECT_EQ(sc.ch(right, bottom), 188);
        EXPECT_EQ(sc.ch(right + 1, 6), ' ');
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            int row = 7 + static_cast<int>(i);
            EXPECT_EQ(sc.text(row, 5, 4 + static_cast<int>(std::strlen(c.items[i]))), c.items[i]) << sc.dump();
            EXPECT_EQ(sc.bg(5, row), 3);  // after Enter no item is highlighted
            EXPECT_EQ(sc.fg(5, row), 15);
        }
    }
}

TEST(Getbookfile, JoBoxSpansColumns3To12AndRows6To12) {
    ScriptConsole sc;
    sc.keys({KEY_DOWN, KEY_DOWN, KEY_ENTER});
    char input[] = "jo";
    EXPECT_STREQ(Getbookfile(input), "JOE");
    EXPECT_EQ(sc.ch(3, 6), 201);
    EXPECT_EQ(sc.ch(12, 6), 187);
    EXPECT_EQ(sc.ch(3, 12), 200);
    EXPECT_EQ(sc.ch(12, 12), 188);
    EXPECT_EQ(sc.fg(3, 6), 15);
    EXPECT_EQ(sc.bg(3, 6), 3);
}

TEST(Getbookfile, EmptyTextCannotIdentifyBook) {
    ScriptConsole sc;
    sc.type("x");
    char input[4] = "";
    const char* got = Getbookfile(input);
    EXPECT_EQ(got, input);
    EXPECT_STREQ(got, "");
    EXPECT_EQ(sc.text(1, 30, 49), "Cannot identify book") << sc.dump();
    EXPECT_EQ(sc.bg(1, 1), 4);
    EXPECT_EQ(sc.keys_left(), 0);
}

TEST(Getbookfile, TypedNameLongerThanTheBufferIsCut) {
    ScriptConsole sc;
    sc.type("song of solomon and a great deal more text\r");
    con_gets(book, BOOKLEN);
    EXPECT_EQ(std::strlen(book), 27u);
    EXPECT_STREQ(Getbookfile(book), "");  // longer than every name
    sc.type("1 john 3:16 and far too much text after it\r");
    char ref[30];  // the reference line of Go To Text: 29 characters
    con_gets(ref, sizeof ref);
    EXPECT_EQ(std::strlen(ref), 29u);
    Gettext(ref);
    EXPECT_STREQ(Getbookfile(book), "JO1");
    EXPECT_EQ(chapter, 3);
    EXPECT_EQ(verse, 16);
}

TEST(FindBooks, BooksWhoseNameStartsWithTheText) {
    struct Case {
        const char* typed;
        std::vector<int> books;  // every book that fits, in table order
    };
    const Case cases[] = {
        {"john", {42}},
        {"1 JOHN", {61}},
        {"jo", {5, 17, 28, 31, 42}},
        {"J", {5, 6, 17, 23, 28, 31, 42, 58, 64}},
        {"Phil", {49, 56}},
        {"JUD", {6, 64}},
        {"Galatians", {}},
        {"Galat", {47}},
        {"song of solomon", {21}},
        {"song of solomon!", {}},
        {"GEN", {0}},
        {"SA1", {}},
        {"zz", {}},
    };
    for (const Case& c : cases) {
        int found[NBOOKS];
        const int n = FindBooks(c.typed, found, NBOOKS);
        EXPECT_EQ(std::vector<int>(found, found + n), c.books) << c.typed;
    }
}

TEST(FindBooks, CountsEveryFitButKeepsAtMostMax) {
    int found[3] = {-1, -1, -1};
    EXPECT_EQ(FindBooks("", found, 2), NBOOKS);  // the empty text fits every book
    EXPECT_EQ(found[0], 0);
    EXPECT_EQ(found[1], 1);
    EXPECT_EQ(found[2], -1);  // nothing written beyond max
    EXPECT_EQ(FindBooks("j", nullptr, 0), 9);
}

}  // namespace
