// --context from the command line, on invented books: the verses around
// each verse found, within its book, in groups as grep -C writes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book_folder.h"
#include "cli_run.h"
#include "store/store.h"
#include "words/words.h"

namespace {

// Genesis has ten verses, Exodus three; the word "mark" stands in some.
class Context : public ::testing::Test {
protected:
    void SetUp() override {
        for (int c = 0; c < NBOOKS; ++c) {
            const std::string code = booklist[c];
            std::string text;
            const int n = code == "GEN" ? 10 : code == "EXO" ? 3 : 1;
            for (int v = 1; v <= n; ++v) {
                const bool mark =
                    (code == "GEN" && (v == 1 || v == 4 || v == 6 || v == 10)) || (code == "EXO" && v == 1);
                text += book_record(code + " 1:" + std::to_string(v),
                                    "Verse " + std::to_string(v) + (mark ? " with the mark." : " without."));
            }
            books.put(code + ".TXT", text);
        }
    }
    void TearDown() override { cross = cond = hybrid = 0; }
    BookFolder books;
};

// The lines a run wrote, each verse by its reference, "--" as it stands.
std::vector<std::string> refs(const Outcome& r) {
    std::vector<std::string> v;
    for (const std::string& l : lines(r.out)) v.push_back(l == "--" ? l : l.substr(0, l.find(' ', 4)));
    return v;
}

struct Case {
    const char* n;
    std::vector<std::string> want;
};

TEST_F(Context, GroupsAroundEachVerseWithinItsBook) {
    const Case cases[] = {
        {"0", {"GEN 1:1", "--", "GEN 1:4", "--", "GEN 1:6", "--", "GEN 1:10", "--", "EXO 1:1"}},
        // GEN 1:1 at the book's start; 1:4 and 1:6 meet in 1:5, and follow on from the group of 1:1 (no
        // "--" between 1:2 and 1:3); 1:10 at its end; Exodus a group of its own.
        {"1",
         {"GEN 1:1", "GEN 1:2", "GEN 1:3", "GEN 1:4", "GEN 1:5", "GEN 1:6", "GEN 1:7", "--", "GEN 1:9", "GEN 1:10",
          "--", "EXO 1:1", "EXO 1:2"}},
        {"2",
         {"GEN 1:1", "GEN 1:2", "GEN 1:3", "GEN 1:4", "GEN 1:5", "GEN 1:6", "GEN 1:7", "GEN 1:8", "GEN 1:9", "GEN 1:10",
          "--", "EXO 1:1", "EXO 1:2", "EXO 1:3"}},
        // More than a book holds: the whole book, never the next one's verses.
        {"99999999999999999999",
         {"GEN 1:1", "GEN 1:2", "GEN 1:3", "GEN 1:4", "GEN 1:5", "GEN 1:6", "GEN 1:7", "GEN 1:8", "GEN 1:9", "GEN 1:10",
          "--", "EXO 1:1", "EXO 1:2", "EXO 1:3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const Outcome r = cli({"--search", "mark", "--context", c.n});
        EXPECT_EQ(refs(r), c.want);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(Context, OnlyTheVersesFoundAreColouredAndCountsStay) {
    const std::string G = "\x1b[32m", Y = "\x1b[93m", R = "\x1b[0m";
    EXPECT_EQ(cli({"--search", "mark", "--books", "exodus", "--context", "1", "--color=always"}).out,
              Y + "EXO 1:1" + R + " Verse 1 with the " + G + "mark" + R + ".\nEXO 1:2 Verse 2 without.\n");
    EXPECT_EQ(cli({"--search", "mark", "--context", "3", "--count"}).out, "5\n");
    const Outcome none = cli({"--search", "nothing", "--context", "2"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
}

TEST_F(Context, NumbersItCannotTakeAreErrors) {
    for (const char* bad : {"-1", "", "two", "1.5", "+3"}) {
        SCOPED_TRACE(bad);
        const Outcome r = cli({"--search", "mark", "--context", bad});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("--context takes a number of verses"), std::string::npos) << r.err;
    }
    const Outcome missing = cli({"--search", "mark", "--context"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("option '--context' needs a value"), std::string::npos) << missing.err;
    const Outcome show = cli({"--show", "gen 1:1", "--context", "1"});
    EXPECT_EQ(show.status, 2);
    EXPECT_NE(show.err.find("--context goes with --search"), std::string::npos) << show.err;
}

}  // namespace
