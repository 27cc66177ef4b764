// The imported King James Version read through the store: every book's first
// and last verse, and stepping back from the end of Psalms. The 66 files come
// from the import tool; the folder is $VERSICULATOR_KJV, else the repository's
// data folder. Without them the tests are skipped.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "kjv_fixture.h"
#include "store/store.h"

namespace {

// The last chapter and verse of every book in the King James versification.
const char* const last_verse[NBOOKS] = {
    "50:26", "40:38", "27:34", "36:13", "34:12", "24:33", "21:25", "4:22",  "31:13", "24:25", "22:53",
    "25:30", "29:30", "36:23", "10:44", "13:31", "10:3",  "42:17", "150:6", "31:31", "12:14", "8:14",
    "66:24", "52:34", "5:22",  "48:35", "12:13", "14:9",  "3:21",  "9:15",  "1:21",  "4:11",  "7:20",
    "3:19",  "3:19",  "3:20",  "2:23",  "14:21", "4:6",   "28:20", "16:20", "24:53", "21:25", "28:31",
    "16:27", "16:24", "13:14", "6:18",  "6:24",  "4:23",  "4:18",  "5:28",  "3:18",  "6:21",  "4:22",
    "3:15",  "1:25",  "13:25", "5:20",  "5:14",  "3:18",  "5:21",  "1:13",  "1:14",  "1:25",  "22:21",
};

class Kjv : public KjvFixture {
protected:
    // The head of the record in line: everything up to the blank behind the verse number.
    static std::string head() {
        const char* p = std::strchr(line, ' ');
        if (p != nullptr) p = std::strchr(p + 1, ' ');
        return p == nullptr ? std::string(line) : std::string(line, static_cast<std::size_t>(p - line));
    }
};

TEST_F(Kjv, EveryBookFromItsFirstVerseToItsLast) {
    long verses = 0;
    for (int c = 0; c < NBOOKS; ++c) {
        SCOPED_TRACE(booknames[c]);
        BookFile* fp = OpenBook(booklist[c]);
        ASSERT_NE(fp, nullptr);
        ASSERT_EQ(ReadVerse(fp), 0);
        EXPECT_EQ(head(), std::string(booklist[c]) + " 1:1");
        std::string last;
        int n = 1;
        do {
            ++n;
            last = head();
            ASSERT_LT(std::strlen(line), 1998u);
        } while (ReadVerse(fp) == 0);
        verses += n - 1;
        EXPECT_TRUE(beof(fp));
        EXPECT_EQ(last, std::string(booklist[c]) + " " + last_verse[c]);
        MoveBack(fp, 1);  // back onto the last verse
        ASSERT_EQ(ReadVerse(fp), 0);
        EXPECT_EQ(head(), std::string(booklist[c]) + " " + last_verse[c]);
        CloseBook(fp);
    }
    EXPECT_EQ(verses, 31102);
}

TEST_F(Kjv, MoveBackFromTheEndOfPsalms) {
    BookFile* fp = OpenBook("PSA");
    ASSERT_NE(fp, nullptr);
    bseekend(fp);
    MoveBack(fp, 6);  // Psalm 150 has six verses: R(n-5) is its first
    ASSERT_EQ(ReadVerse(fp), 0);
    EXPECT_EQ(head(), "PSA 150:1");
    while (ReadVerse(fp) == 0) {
    }
    MoveBack(fp, 6);
    ASSERT_EQ(ReadVerse(fp), 0);
    EXPECT_EQ(head(), "PSA 150:1");
    MoveBack(fp, 3);  // after reading 150:1, three back: 149:8
    ASSERT_EQ(ReadVerse(fp), 0);
    EXPECT_EQ(head(), "PSA 149:8");
    CloseBook(fp);
}

}  // namespace
