// A book that cannot be read whole: the reader says so when a page reaches
// the place where the file could not be read, and never shows the book as
// ending there.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "book_folder.h"
#include "console/backend.h"
#include "long_book.h"
#include "reader/reader.h"
#include "script_console.h"
#include "store/store.h"

namespace {

constexpr std::size_t LIMIT = LONGBOOK_LIMIT;

std::string head_of(std::size_t i) { return long_head(i); }

// GEN.TXT past the read limit: records "GEN c:v" of a hundred verses a
// chapter, and some more behind the limit. last is the last record read
// whole (from 0): the one after it is cut by the limit.
class LongBook : public ::testing::Test {
protected:
    static void SetUpTestSuite() { bytes_ = new std::string(long_book(last_)); }
    static void TearDownTestSuite() { delete bytes_; }
    void SetUp() override { dir_.put("GEN.TXT", *bytes_); }

    // Opens the reader at record i with these keys (a key for a message among them).
    static bool read_at(ScriptConsole& sc, std::size_t i, std::initializer_list<int> keys) {
        std::strcpy(book, "GEN");
        chapter = static_cast<std::int16_t>(i / 100 + 1);
        verse = static_cast<std::int16_t>(i % 100 + 1);
        sc.keys(keys);
        return run_until_waiting(ReadScrip);
    }

    static std::string* bytes_;
    static std::size_t last_;
    BookFolder dir_;
};

std::string* LongBook::bytes_ = nullptr;
std::size_t LongBook::last_ = 0;

TEST_F(LongBook, PagesBeforeTheLimitReadAsEver) {
    ScriptConsole sc;
    EXPECT_TRUE(read_at(sc, 0, {}));
    EXPECT_EQ(sc.text(3, 1, 8), "GEN 1:1 ");
    EXPECT_EQ(sc.message(), "");
    EXPECT_TRUE(read_at(sc, last_ - 30, {}));  // a page that ends before the limit
    EXPECT_EQ(sc.text(3, 1, static_cast<int>(head_of(last_ - 30).size())), head_of(last_ - 30));
    EXPECT_EQ(sc.message(), "");
}

TEST_F(LongBook, APageThatReachesTheLimitIsReported) {
    struct Case {
        const char* what;
        std::size_t back;  // records before the last whole one
        std::initializer_list<int> keys;
    };
    const Case cases[] = {
        {"the first page", 5, {' '}},
        {"PgDn", 15, {KEY_PGDN, ' '}},
        {"Down", 9, {KEY_DOWN, ' '}},
        {"End", 5000, {KEY_END, ' '}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptConsole sc;
        EXPECT_FALSE(read_at(sc, last_ - c.back, c.keys)) << "the reader went on\n" << sc.dump();
        EXPECT_EQ(sc.message(), "Cannot open data file");
        EXPECT_EQ(sc.keys_left(), 0);
    }
}

TEST_F(LongBook, AVerseBehindTheLimitIsNotTakenForMissing) {
    ScriptConsole sc;
    EXPECT_FALSE(read_at(sc, last_ + 3, {' '}));
    EXPECT_EQ(sc.message(), "Cannot open data file");
    EXPECT_EQ(sc.keys_left(), 0);
}

TEST(UnreadableBook, AReadErrorIsReportedAtOnce) {
    BookFolder dir;
    // A regular file whose every read fails: the memory of this process at offset 0.
    ASSERT_EQ(symlink("/proc/self/mem", "GEN.TXT"), 0);
    for (int vs : {1, 5}) {
        SCOPED_TRACE(vs);
        ScriptConsole sc;
        std::strcpy(book, "GEN");
        chapter = 1;
        verse = static_cast<std::int16_t>(vs);
        sc.keys({' '});
        EXPECT_FALSE(run_until_waiting(ReadScrip)) << "the reader showed an empty book\n" << sc.dump();
        EXPECT_EQ(sc.message(), "Cannot open data file");
        EXPECT_EQ(sc.keys_left(), 0);
    }
}

}  // namespace
