// Copy to File from a book that cannot be read whole: never a copy reported
// as made when the book stopped short of the range, and what was appended
// before the place of the error is told by the message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

#include "book_folder.h"
#include "console/console.h"
#include "export/export.h"
#include "long_book.h"
#include "script_console.h"
#include "store/store.h"

namespace {

constexpr std::size_t LIMIT = LONGBOOK_LIMIT;

std::string head_of(std::size_t i) { return long_head(i); }
// What the export file holds for record i.
std::string exported(std::size_t i) {
    return head_of(i) + " Verse " + std::to_string(i) + " of the long book,\r\nits second line.\r\n";
}

// Runs Copy to File with these three typed lines and a key for a message.
std::string copy(ScriptConsole& sc, const std::string& from, const std::string& to, const std::string& file) {
    textbackground(0);
    clrscr();
    sc.type((from + "\r" + to + "\r" + file + "\r ").c_str());
    chapter = verse = 1;
    SaveData();
    std::string m = sc.message();
    if (!m.empty()) {
        EXPECT_EQ(sc.keys_left(), 0) << "the message waits for a key";
    }
    while (sc.keys_left() > 0) getch();  // what the command did not ask for
    return m;
}

// GEN.TXT past the read limit (as in the reader's test): last is the last
// record read whole; the one after it runs past the limit.
class LongBookCopy : public ::testing::Test {
protected:
    static void SetUpTestSuite() { bytes_ = new std::string(long_book(last_)); }
    static void TearDownTestSuite() { delete bytes_; }
    void SetUp() override { dir_.put("GEN.TXT", *bytes_); }

    static std::string* bytes_;
    static std::size_t last_;
    BookFolder dir_;
};

std::string* LongBookCopy::bytes_ = nullptr;
std::size_t LongBookCopy::last_ = 0;

TEST_F(LongBookCopy, ARangeBeforeTheLimitIsCopied) {
    ScriptConsole sc;
    EXPECT_EQ(copy(sc, head_of(0), head_of(2), "out.txt"), "");
    EXPECT_EQ(dir_.get("out.txt"), exported(0) + exported(1) + exported(2));
    EXPECT_EQ(copy(sc, head_of(last_ - 1), head_of(last_), "end.txt"), "");  // the last record read whole
    EXPECT_EQ(dir_.get("end.txt"), exported(last_ - 1) + exported(last_));
}

TEST_F(LongBookCopy, ARangeThatRunsPastTheLimitIsNeverSaidToBeMade) {
    ScriptConsole sc;
    EXPECT_EQ(copy(sc, head_of(last_ - 2), head_of(last_ + 3), "out.txt"), "Error Making File");
    // The records before the limit were appended; the one cut by it was not.
    EXPECT_EQ(dir_.get("out.txt"), exported(last_ - 2) + exported(last_ - 1) + exported(last_));
}

TEST_F(LongBookCopy, TheWholeBookStopsAtTheLimitAndSaysSo) {
    ScriptConsole sc;
    EXPECT_EQ(copy(sc, head_of(0), head_of(last_ + 3), "all.txt"), "Error Making File");
    std::string want;
    want.reserve(LIMIT + LIMIT / 16);
    for (std::size_t i = 0; i <= last_; ++i) want += exported(i);
    EXPECT_TRUE(dir_.get("all.txt") == want);
}

TEST_F(LongBookCopy, AStartBehindTheLimitIsNotTakenForMissing) {
    ScriptConsole sc;
    EXPECT_EQ(copy(sc, head_of(last_ + 2), head_of(last_ + 3), "out.txt"), "Cannot open data file");
    EXPECT_TRUE(dir_.exists("out.txt"));
    EXPECT_EQ(dir_.get("out.txt"), "");
}

TEST(CopyUnreadableBook, AReadErrorIsReportedAndNothingIsAppended) {
    BookFolder dir;
    // A regular file whose every read fails: the memory of this process at offset 0.
    ASSERT_EQ(symlink("/proc/self/mem", "GEN.TXT"), 0);
    for (const char* from : {"gen 1:1", "gen 1:5"}) {
        SCOPED_TRACE(from);
        ScriptConsole sc;
        EXPECT_EQ(copy(sc, from, "gen 1:6", "out.txt"), "Cannot open data file");
        EXPECT_EQ(dir.get("out.txt"), "");
    }
}

}  // namespace
