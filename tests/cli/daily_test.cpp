// The verse for the day and a verse at random: the day's verse is a pure
// function of the date; --today and --random print as --show does; every
// reference of the year's list is a verse of the King James Version.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "book_folder.h"
#include "cli/today.h"
#include "cli_run.h"
#include "kjv_fixture.h"
#include "store/store.h"

namespace {

struct Day {
    int month, day;
    const char* want;  // null: no such date
};

TEST(Daily, TheVerseIsAFunctionOfTheDate) {
    const Day days[] = {
        {1, 1, "GEN 1:1"},     {2, 28, "PSA 24:1"}, {2, 29, "PSA 27:1"}, {3, 1, "PSA 27:4"},
        {12, 31, "REV 22:21"}, {0, 1, nullptr},     {13, 1, nullptr},    {1, 0, nullptr},
        {1, 32, nullptr},      {2, 30, nullptr},    {4, 31, nullptr},    {-1, -1, nullptr},
    };
    for (const Day& d : days) {
        SCOPED_TRACE(std::to_string(d.month) + "-" + std::to_string(d.day));
        const char* got = verse_of_day(d.month, d.day);
        if (d.want == nullptr)
            EXPECT_EQ(got, nullptr);
        else
            EXPECT_STREQ(got, d.want);
    }
    // One verse a day, none twice.
    std::set<std::string> all(daily, daily + NDAYS);
    EXPECT_EQ(all.size(), static_cast<std::size_t>(NDAYS));
}

// Every book has the verses 1:1 to 1:3.
class DailyCli : public ::testing::Test {
protected:
    void SetUp() override {
        for (int c = 0; c < NBOOKS; ++c)
            for (int v = 1; v <= 3; ++v)
                text[c] += book_record(std::string(booklist[c]) + " 1:" + std::to_string(v),
                                       "Invented " + std::to_string(v) + ".");
        for (int c = 0; c < NBOOKS; ++c) books.put(std::string(booklist[c]) + ".TXT", text[c]);
    }
    std::string text[NBOOKS];
    BookFolder books;
};

TEST_F(DailyCli, TodayPrintsTheDaysVerseAsShowDoes) {
    EXPECT_EQ(cli({"--today=2027-01-01"}).out, "GEN 1:1 Invented 1.\n");
    EXPECT_EQ(cli({"--today=2027-01-01"}).out, cli({"--show", "gen 1:1"}).out);
    const Outcome leap = cli({"--today=2028-02-29"});  // PSA 27:1: no such verse here
    EXPECT_EQ(leap.status, 2);
    EXPECT_NE(leap.err.find("Psalms has no chapter 27"), std::string::npos) << leap.err;
    const Outcome now = cli({"--today"});  // today's verse, whatever it is: one line, or that it is missing here
    EXPECT_TRUE(now.status == 0 || now.status == 2) << now.err;
    for (const char* bad : {"2027-02-29", "2027-13-01", "2027-1-1", "tomorrow", "2027-01-01x", "0000-01-01"}) {
        SCOPED_TRACE(bad);
        const Outcome r = cli({std::string("--today=") + bad});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("is no date (YYYY-MM-DD)"), std::string::npos) << r.err;
    }
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"--today", "--search", "x"},
                                                                                     {"--today", "--books", "jude"},
                                                                                     {"--today", "--random"},
                                                                                     {"--today", "--count"}}) {
        SCOPED_TRACE(bad[1]);
        const Outcome r = cli(bad);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("goes alone"), std::string::npos) << r.err;
    }
}

TEST_F(DailyCli, RandomDrawsAVerseOfTheBooksAsked) {
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        const Outcome r = cli({"--random", "--books", "jude"});
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(lines(r.out).size(), 1u);
        seen.insert(r.out);
    }
    // Jude's three verses, each drawn at some time.
    EXPECT_EQ(seen, (std::set<std::string>{"JUD 1:1 Invented 1.\n", "JUD 1:2 Invented 2.\n", "JUD 1:3 Invented 3.\n"}));
    const Outcome all = cli({"--random"});
    EXPECT_EQ(all.status, 0);
    EXPECT_EQ(lines(all.out).size(), 1u);
    books.put("OBA.TXT", "");
    const Outcome empty = cli({"--random", "--books", "obadiah"});
    EXPECT_EQ(empty.status, 2);
    EXPECT_NE(empty.err.find("no verse"), std::string::npos) << empty.err;
}

class DailyKjv : public KjvFixture {};

TEST_F(DailyKjv, EveryReferenceOfTheYearIsAVerse) {
    for (int d = 0; d < NDAYS; ++d) {
        const Outcome r = cli({"--show", daily[d]});
        ASSERT_EQ(r.status, 0) << daily[d] << ": " << r.err;
        ASSERT_EQ(lines(r.out).size(), 1u) << daily[d];
        EXPECT_EQ(r.out.substr(0, std::string(daily[d]).size() + 1), std::string(daily[d]) + " ");
    }
}

}  // namespace
