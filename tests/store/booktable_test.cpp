// The book table and the lookup of a book by its code.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "store/store.h"
#include "versetext.h"

namespace {

// Walks every entry up to NBOOKS. Each code must be exactly three characters, each a capital
// letter or a digit (as in "SA1"), and no code may repeat. Each name must be 3 to 15 characters
// long.
TEST(BookTable, CodesAreThreeUpperCaseCharactersAndUnique) {
    std::set<std::string> seen;
    for (int c = 0; c < NBOOKS; ++c) {
        SCOPED_TRACE(booklist[c]);
        // ASSERT ends the test on a wrong length, so the character loop below never reads past the
        // end of a shorter code.
        ASSERT_EQ(std::strlen(booklist[c]), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE((booklist[c][i] >= 'A' && booklist[c][i] <= 'Z') ||
                        (booklist[c][i] >= '0' && booklist[c][i] <= '9'));
        // set::insert returns false in .second when the code is already in the set, which marks a
        // duplicate.
        EXPECT_TRUE(seen.insert(booklist[c]).second);
        EXPECT_GE(std::strlen(booknames[c]), 3u);
        EXPECT_LE(std::strlen(booknames[c]), 15u);
    }
}

// Pins sample indices to their code and name. Names are compared byte for byte, so reordering the
// table or respelling any of these names fails here.
TEST(BookTable, FixedPlacesAndSpellings) {
    struct Row {
        int index;
        const char* code;
        const char* name;
    };
    const Row rows[] = {
        {0, "GEN", "Genesis"},   {8, "SA1", "1 Samuel"}, {18, "PSA", "Psalms"},    {21, "SON", "Song Of Solomon"},
        {38, "MAL", "Malachi"},  {39, "MAT", "Matthew"}, {47, "GAL", "Galations"}, {51, "TH1", "1 Thessalonians"},
        {56, "PHM", "Philemon"}, {61, "JO1", "1 John"},  {64, "JUD", "Jude"},      {65, "REV", "Revelation"},
    };
    for (const Row& r : rows) {
        EXPECT_STREQ(booklist[r.index], r.code) << r.index;
        EXPECT_STREQ(booknames[r.index], r.name) << r.index;
    }
}

// A typed text finds a book only when the whole text equals a code. 999 means none was found. The
// first three characters are upper-cased in place even when the lookup fails, so "genesis" becomes
// "GENesis" and finds nothing, and "ge" becomes "GE". The byte 0xE9 in "g\xe9n" stays as it is.
TEST(BookTable, GetBookNoUpperCasesThreeCharactersAndComparesWholeTexts) {
    struct Case {
        const char* typed;
        int index;
        const char* after;  // the argument afterwards
    };
    const Case cases[] = {
        {"gen", 0, "GEN"},           {"Gen", 0, "GEN"},
        {"gEN", 0, "GEN"},           {"REV", 65, "REV"},
        {"SA1", 8, "SA1"},           {"sa1", 8, "SA1"},
        {"phm", 56, "PHM"},          {"jo3", 63, "JO3"},
        {"XYZ", 999, "XYZ"},         {"", 999, ""},
        {"ge", 999, "GE"},           {"GENESIS", 999, "GENESIS"},
        {"genesis", 999, "GENesis"}, {"GEN.txt", 999, "GEN.txt"},
        {"gen ", 999, "GEN "},       {"g\xe9n", 999, "G\xe9N"},
    };
    for (const Case& c : cases) {
        // GetBookNo writes into its argument, so each case is copied into a writable buffer.
        // Sixteen bytes hold the longest case, "GENESIS", and its terminator.
        char bk[16];
        std::strcpy(bk, c.typed);
        EXPECT_EQ(GetBookNo(bk), c.index) << c.typed;
        EXPECT_STREQ(bk, c.after) << c.typed;
    }
}

// The buffer holds only one letter and its terminator, so the upper-casing must stop at the end of
// the text. The result is 999 and "J".
TEST(BookTable, GetBookNoStopsAtTheEndOfAShortText) {
    char bk[2] = {'j', '\0'};  // nothing past the terminator is touched
    EXPECT_EQ(GetBookNo(bk), 999);
    EXPECT_STREQ(bk, "J");
}

// Copies each code into a four-byte buffer (three characters and a terminator) and checks it maps
// back to its own index. This fails if any earlier entry matches first.
TEST(BookTable, EveryCodeFindsItsOwnIndex) {
    for (int c = 0; c < NBOOKS; ++c) {
        char bk[4];
        std::strcpy(bk, booklist[c]);
        EXPECT_EQ(GetBookNo(bk), c);
    }
}

}  // namespace

// The import tool keeps its own table of codes, to name the files it writes;
// it must name them exactly as lectern looks them up.
TEST(BookTable, ImportToolWritesTheSameCodes) {
    // static_assert stops the build, not just the test, when the two tables differ in length. The
    // loop then compares the code at each index.
    static_assert(swordimport::kBookCount == NBOOKS);
    for (int i = 0; i < NBOOKS; ++i) EXPECT_STREQ(swordimport::kBooks[i].code, booklist[i]) << i;
}
