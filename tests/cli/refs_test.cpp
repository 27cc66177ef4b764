// References as --show reads them, without the books: every form, and every
// text that is not a reference with what it is told.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cli/refs.h"
#include "store/store.h"

namespace {

// The table index of a book code.
int bk(const char* code) {
    // The code is copied into a zeroed four-byte buffer, so GetBookNo gets a terminated
    // three-letter string; exactly three bytes are copied, so code must have at least three
    // readable characters.
    char c[4] = {};
    std::memcpy(c, code, 3);
    return GetBookNo(c);
}

// E is REF_END, the value parse_reference leaves in ch2 or vs2 when the text gives no end there:
// "ps 23" ends at chapter 23 verse E, "jude" at chapter E verse E.
constexpr int E = REF_END;

// One text that must parse, with the book code and the four numbers expected; a start that is not
// given is 0, as vs1 of "ps 23" and both starts of "jude".
struct Good {
    const char* text;
    const char* book;
    int ch1, vs1, ch2, vs2;
};

TEST(Refs, EveryForm) {
    // A second number after chapter:verse is a verse of that chapter ("john 3:16-18" ends at
    // 3:18), but after a bare chapter it is a chapter ("ps 23-24" ends at 24:E); "ps 23-23" comes
    // out as "ps 23" does. End numbers are not held against any book, so 999 and 32767 pass.
    const Good cases[] = {
        {"john 3:16", "JOH", 3, 16, 3, 16},
        {"John 3:16-18", "JOH", 3, 16, 3, 18},
        {"JOHN 3:16-3:18", "JOH", 3, 16, 3, 18},
        {"gen 1:31-2:3", "GEN", 1, 31, 2, 3},
        {"ps 23", "PSA", 23, 0, 23, E},
        {"Psalm 23", "PSA", 23, 0, 23, E},
        {"ps 23-24", "PSA", 23, 0, 24, E},
        {"ps 23-24:3", "PSA", 23, 0, 24, 3},
        {"ps 23-23", "PSA", 23, 0, 23, E},
        {"jude", "JUD", 0, 0, E, E},
        {"Jude", "JUD", 0, 0, E, E},
        {"1 john", "JO1", 0, 0, E, E},
        {"JO1", "JO1", 0, 0, E, E},
        {"jo1 2", "JO1", 2, 0, 2, E},
        {"3 john 1:14", "JO3", 1, 14, 1, 14},
        {"3 John 1:14-15", "JO3", 1, 14, 1, 15},
        {"1john 5:7", "JO1", 5, 7, 5, 7},
        {"  1   john   5 : 7  ", "JO1", 5, 7, 5, 7},
        {"john 3 : 16 - 18", "JOH", 3, 16, 3, 18},
        {"song of solomon 2:1", "SON", 2, 1, 2, 1},
        {"song 2", "SON", 2, 0, 2, E},
        {"JUD 1:3", "JUD", 1, 3, 1, 3},  // a code that also starts Judges: Jude
        {"phi 4:13", "PHI", 4, 13, 4, 13},
        {"sa1 17", "SA1", 17, 0, 17, E},
        {"rev 22:21", "REV", 22, 21, 22, 21},
        {"john 003:016", "JOH", 3, 16, 3, 16},
        {"john 3:16-3:16", "JOH", 3, 16, 3, 16},
        {"ps 119:176-999", "PSA", 119, 176, 119, 999},  // the end may run past what exists
        {"ps 150-32767", "PSA", 150, 0, 32767, E},
        {"john\t3:16", "JOH", 3, 16, 3, 16},
        {"2 jo 1", "JO2", 1, 0, 1, E},
    };
    for (const Good& c : cases) {
        SCOPED_TRACE(c.text);
        VerseRange r;
        std::string why;
        // ASSERT ends the whole test at the first text that fails, printing why, so the later
        // cases are then not checked.
        ASSERT_TRUE(parse_reference(c.text, r, why)) << why;
        EXPECT_EQ(r.book, bk(c.book));
        EXPECT_EQ(r.ch1, c.ch1);
        EXPECT_EQ(r.vs1, c.vs1);
        EXPECT_EQ(r.ch2, c.ch2);
        EXPECT_EQ(r.vs2, c.vs2);
        EXPECT_EQ(why, "");
    }
}

// A text that must be refused, with the exact message parse_reference writes into why.
struct Bad {
    const char* text;
    const char* why;
};

TEST(Refs, EveryBadTextIsToldWhatIsWrong) {
    // An empty or blank text is refused before anything else. "john 3:16-10" runs backwards
    // because 10 is read as verse 10 of chapter 3, and 32767 is the largest chapter taken, as
    // 32768 is too large. Where the words before the numbers are no known book, the book is told
    // unknown even when the numbers are bad too, as with "xyz 3.16", and a book joined to its
    // numbers, "john3:16", is read as one unknown book.
    const Bad cases[] = {
        {"", "the reference is empty"},
        {"   ", "the reference is empty"},
        {"3", "a reference starts with a book, as in 'john 3:16'"},
        {"0:0", "a reference starts with a book, as in 'john 3:16'"},
        {"3:16-18", "a reference starts with a book, as in 'john 3:16'"},
        {"john 3:0", "there is no verse 0"},
        {"john 0", "there is no chapter 0"},
        {"john 0:1", "there is no chapter 0"},
        {"john 3:16-0", "there is no verse 0"},
        {"john 3-0:4", "there is no chapter 0"},
        {"john 3:16-3:10", "the range runs backwards"},
        {"john 3:16-10", "the range runs backwards"},
        {"ps 24-23", "the range runs backwards"},
        {"ps 24:1-23:6", "the range runs backwards"},
        {"john 99999999999999999999", "the chapter number 99999999999999999999 is too large"},
        {"john 3:99999999999999999999", "the verse number 99999999999999999999 is too large"},
        {"john 32768", "the chapter number 32768 is too large"},
        {"ps 23-40000", "the chapter number 40000 is too large"},
        {"john 3:", "'3:' is not a chapter, chapter:verse or a range of them (as in 'john 3:16-18')"},
        {"john 3:16-", "'3:16-' is not a chapter, chapter:verse or a range of them (as in 'john 3:16-18')"},
        {"john 3 16", "'3 16' is not a chapter, chapter:verse or a range of them (as in 'john 3:16-18')"},
        {"john 3:16:1", "'3:16:1' is not a chapter, chapter:verse or a range of them (as in 'john 3:16-18')"},
        {"john 3-4-5", "'3-4-5' is not a chapter, chapter:verse or a range of them (as in 'john 3:16-18')"},
        {"john :16", "':16' is not a chapter, chapter:verse or a range of them (as in 'john 3:16-18')"},
        {"john -3", "'-3' is not a chapter, chapter:verse or a range of them (as in 'john 3:16-18')"},
        {"john 3::16", "'3::16' is not a chapter, chapter:verse or a range of them (as in 'john 3:16-18')"},
        {"jo 3:16", "the book 'jo' fits 5 books: Joshua, Job, Joel, Jonah, John"},
        {"phil 4", "the book 'phil' fits 2 books: Philippians, Philemon"},
        {"1 3:16", "a reference starts with a book, as in 'john 3:16'"},
        {"xyz 3:16", "unknown book 'xyz'"},
        {"galatians 2", "unknown book 'galatians'"},
        {"john3:16", "unknown book 'john3:16'"},
        // Numbers that cannot be read behind a book: said so, not "unknown book".
        {"john 3.16", "'3.16' is not a chapter, chapter:verse or a range of them (as in 'john 3:16-18')"},
        {"john 3:16a", "'3:16a' is not a chapter, chapter:verse or a range of them (as in 'john 3:16-18')"},
        {"gen 1:+1", "'1:+1' is not a chapter, chapter:verse or a range of them (as in 'john 3:16-18')"},
        {"1 john 3.16", "'3.16' is not a chapter, chapter:verse or a range of them (as in 'john 3:16-18')"},
        {"song of solomon 2,1", "'2,1' is not a chapter, chapter:verse or a range of them (as in 'john 3:16-18')"},
        {"john 3:16 extra", "'3:16 extra' is not a chapter, chapter:verse or a range of them (as in 'john 3:16-18')"},
        {"john (3)", "'(3)' is not a chapter, chapter:verse or a range of them (as in 'john 3:16-18')"},
        {"xyz 3.16", "unknown book 'xyz'"},
        {"john three", "unknown book 'john three'"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.text);
        VerseRange r;
        std::string why;
        // Only the result and the message are checked; r is not looked at after a refusal.
        EXPECT_FALSE(parse_reference(c.text, r, why));
        EXPECT_EQ(why, c.why);
    }
}

// For every book index, both its booklist entry and its booknames entry must be found by
// lookup_book at that index and, with " 1:1" behind them, parse to the same book.
TEST(Refs, BooksAsBooksTakesThem) {
    for (int c = 0; c < NBOOKS; ++c) {
        for (const char* name : {booklist[c], booknames[c]}) {
            // why is shared by both calls, so the message of whichever failed is printed.
            std::string why;
            EXPECT_EQ(lookup_book(name, why), c) << name << ": " << why;
            VerseRange r;
            // The text is only parsed here and no book file is read, so this checks that the name
            // is taken as the book and not that verse 1:1 exists.
            EXPECT_TRUE(parse_reference((std::string(name) + " 1:1").c_str(), r, why)) << name;
            EXPECT_EQ(r.book, c) << name;
        }
    }
}

}  // namespace
