// Typed text to a book: the name lookup and the typed reference.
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
// Gettext writes into the globals, so a book still reading "old" afterwards shows it was left
// unwritten.
const char* const OLD_BOOK = "old";

struct RefCase {
    const char* typed;
    const char* book;
    int chapter;
    int verse;
};

// Gettext leaves unchanged any part it cannot parse, so the globals are reset before each call.
// Every case, even the empty text, must return 0.
void check_reference(const RefCase& c) {
    std::strcpy(book, OLD_BOOK);
    chapter = OLD_CHAPTER;
    verse = OLD_VERSE;
    EXPECT_EQ(Gettext(c.typed), 0) << c.typed;
    EXPECT_STREQ(book, c.book) << c.typed;
    EXPECT_EQ(chapter, c.chapter) << c.typed;
    EXPECT_EQ(verse, c.verse) << c.typed;
}

// A leading number is joined to the next word with one blank, with leading zeros dropped: "1john"
// gives "1 john" and "02 Kings" gives "2 Kings". The book is one word, so "Song of Solomon" keeps
// only "Song". A verse needs a colon right after the chapter ("Gen 5 :1" sets no verse), though
// blanks may follow the colon. Text with no blank after the word, as in "Gen5:1", is all book.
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

// Numbers wrap modulo 65536 into int16_t. 70000 - 65536 = 4464, and 32768 becomes -32768. A
// leading book number wraps the same way: 65537 gives "1 John", and 99999 - 131072 gives -31073.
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

// 32768 wraps to "-32768" (six characters). Adding a blank and the word cut to 20 characters gives
// 27. The last byte, preset to 'x', must read as a terminator afterwards.
TEST(Gettext, LongestBookTextFitsTheBuffer) {
    book[BOOKLEN - 1] = 'x';
    Gettext("32768 Abcdefghijklmnopqrstuvwxyz0123456789 1:2");
    EXPECT_EQ(std::strlen(book), 27u);
    EXPECT_EQ(book[BOOKLEN - 1], '\0');
}

// The typed text is matched, ignoring case, against the start of each full name, not against the
// codes. So "GEN" finds Genesis through its name, while "SA1" finds nothing. The text must be a
// prefix of the stored name exactly: "Galat" finds 47, "Galatians" finds none.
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
        // Sized NBOOKS, so every possible match fits when max is NBOOKS.
        int found[NBOOKS];
        const int n = FindBooks(c.typed, found, NBOOKS);
        EXPECT_EQ(std::vector<int>(found, found + n), c.books) << c.typed;
    }
}

// The return counts every match, while at most max indices are written. A caller can therefore
// pass null with max 0 just to count, as with "j" giving 9.
TEST(FindBooks, CountsEveryFitButKeepsAtMostMax) {
    int found[3] = {-1, -1, -1};
    // The empty prefix fits all NBOOKS books, yet only the first two indices, 0 and 1, are stored.
    EXPECT_EQ(FindBooks("", found, 2), NBOOKS);  // the empty text fits every book
    EXPECT_EQ(found[0], 0);
    EXPECT_EQ(found[1], 1);
    EXPECT_EQ(found[2], -1);  // nothing written beyond max
    EXPECT_EQ(FindBooks("j", nullptr, 0), 9);
}

}  // namespace
