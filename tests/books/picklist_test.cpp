// Typed text to a book on screen: the name lookup with its pick list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "books/books.h"
#include "console/console.h"
#include "script_console.h"
#include "store/store.h"

namespace {

// ---- the name lookup ------------------------------------------------------------

TEST(Getbookfile, OneFittingBookGivesItsCode) {
    // One case per typed text: an empty code means no book fits and Getbookfile hands back the
    // input buffer itself, emptied, while a found code must be the booklist entry. The table pins
    // down that a prefix like "Galat" fits but the full "Galatians" does not, and that codes such
    // as "JDG" or "SA1" typed as they are give no book.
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
        // A writable copy, since on a miss Getbookfile empties the text in place and returns this
        // same buffer.
        char input[40];
        std::strcpy(input, c.typed);
        const char* got = Getbookfile(input);
        EXPECT_STREQ(got, c.code) << c.typed;
        if (*c.code == '\0') {
            EXPECT_EQ(got, input) << c.typed;  // the input itself, emptied
        } else {
            // GetBookNo gets a copy of the code; the pointer comparison then checks that got is
            // the table's own entry, not an equal string stored elsewhere.
            char code[4];
            std::strcpy(code, got);
            EXPECT_EQ(got, booklist[GetBookNo(code)]) << c.typed;  // points into the table
        }
    }
    // Row 1 still blank shows that neither a pick list nor an error bar was drawn for any case.
    EXPECT_EQ(sc.text(1), std::string(80, ' '));
}

// Gettext first splits the typed reference and leaves the name in the global book, so "1john 3:16"
// fits John's first letter here although bare "1john" fits nothing in the test above.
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

// The typed text, the names the pick list should show in order, the keys scripted for it, and the
// code it should return.
struct PickCase {
    const char* typed;
    std::vector<const char*> items;
    std::vector<int> keys;
    const char* code;
};

TEST(Getbookfile, SeveralFittingBooksOpenThePickList) {
    // Selection wraps: Up from the first of the J list lands on Jude, the last, and two Downs in
    // the two-item JUD list come back to Judges.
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
        // Keys are queued in order, one call each.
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
        // For "jo" the longest name, Joshua, has 6 letters, so right = 3 + 6 + 3 = 12 and bottom =
        // 6 + 5 + 1 = 12, as the next test checks directly.
        const int right = 3 + width + 3, bottom = 6 + static_cast<int>(c.items.size()) + 1;
        EXPECT_EQ(sc.ch(3, 6), 201);
        EXPECT_EQ(sc.ch(right, 6), 187);
        EXPECT_EQ(sc.ch(3, bottom), 200);
        EXPECT_EQ(sc.ch(right, bottom), 188);
        // Nothing is drawn just right of the box.
        EXPECT_EQ(sc.ch(right + 1, 6), ' ');
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            int row = 7 + static_cast<int>(i);
            // Each name starts at column 5, two right of the left border, one row per item from
            // row 7.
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
    // One key to dismiss the error message; keys_left of 0 afterwards shows it was read.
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
    // The 42 typed characters are cut to the 27 that con_gets keeps in book.
    con_gets(book, BOOKLEN);
    EXPECT_EQ(std::strlen(book), 27u);
    EXPECT_STREQ(Getbookfile(book), "");  // longer than every name
    sc.type("1 john 3:16 and far too much text after it\r");
    // 30 bytes keep 29 characters plus the terminator, enough for "1 john 3:16" at the front.
    char ref[30];  // the reference line of Go To Text: 29 characters
    con_gets(ref, sizeof ref);
    EXPECT_EQ(std::strlen(ref), 29u);
    // Gettext splits the cut line into book, chapter and verse, the last two checked below.
    Gettext(ref);
    EXPECT_STREQ(Getbookfile(book), "JO1");
    EXPECT_EQ(chapter, 3);
    EXPECT_EQ(verse, 16);
}

}  // namespace
