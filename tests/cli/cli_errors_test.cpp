// The command line's failures that must not pass in silence: a book whose scan
// a record too long for line cuts short, the help and the version that cannot
// be written, and arguments with control bytes echoed in a message.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "book_folder.h"
#include "cli_run.h"
#include "store/store.h"
#include "words/words.h"

namespace {

// Every book has one verse; GEN holds a record over 1,998 characters after
// GEN 1:2, and a matching verse behind it that the scan cannot reach.
class CliErrors : public ::testing::Test {
protected:
    void SetUp() override {
        for (int c = 0; c < NBOOKS; ++c)
            books.put(std::string(booklist[c]) + ".TXT",
                      book_record(std::string(booklist[c]) + " 1:1", "Plain words."));
    }
    void TearDown() override { cross = cond = hybrid = 0; }
    BookFolder books;
};

TEST_F(CliErrors, OverlongRecordEndsTheSearchWithStatus2NamingTheLastVerseRead) {
    books.put("GEN.TXT", book_record("GEN 1:1", "Plain words.") + book_record("GEN 1:2", "The kettle sings.") +
                             book_record("GEN 1:3", std::string(2100, 'x')) +
                             book_record("GEN 1:4", "A kettle behind the long one."));
    Outcome r = cli({"--search", "kettle"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "GEN 1:2 The kettle sings.\n");  // what was read before it still goes out
    EXPECT_EQ(r.err,
              "lectern: the book file GEN.TXT (Genesis) holds a record of more than 1998 characters after GEN 1:2; "
              "the rest of the book was not searched\n");

    books.put("GEN.TXT", book_record("GEN 1:1", std::string(2100, 'y')));
    r = cli({"--search", "kettle", "--count"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "lectern: the book file GEN.TXT (Genesis) holds a record of more than 1998 characters at its start; "
              "the book was not searched\n");
}

TEST_F(CliErrors, HelpAndVersionThatCannotBeWrittenAreStatus2) {
    for (const char* opt : {"--help", "--version"}) {
        FILE* full = std::fopen("/dev/full", "w");
        if (full == nullptr) GTEST_SKIP() << "no /dev/full";
        Outcome r = cli({opt}, full);
        std::fclose(full);
        EXPECT_EQ(r.status, 2) << opt;
        EXPECT_EQ(r.err.rfind("lectern: cannot write the output: ", 0), 0u) << opt;
    }
}

struct EchoCase {
    std::vector<std::string> args;
    const char* message;
};

TEST_F(CliErrors, ControlBytesOfArgumentsAreShownAsGlyphs) {
    const EchoCase cases[] = {
        {{"--x\x1b]0;owned\x07"}, "lectern: unknown option '--x\u2190]0;owned\u2022' (see lectern --help)"},
        {{"word\x1b[2J"},
         "lectern: unexpected argument 'word\u2190[2J': words go behind --search or --any, a reference behind --show"},
        {{"--search", "\x1b(;\x7f"}, "lectern: no word to search for in --search '\u2190(;\u2302'"},
        {{"--search", "a", "--books", "caf\xc3\xa9\x9b"}, "lectern: unknown book 'caf\xc3\xa9\x9b'"},
        {{"--search", "a", "--dir", "/nonexistent/\x1b[H"},
         "lectern: cannot use the folder '/nonexistent/\u2190[H': No such file or directory"},
    };
    for (const EchoCase& c : cases) {
        Outcome r = cli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, std::string(c.message) + "\n");
    }
}

}  // namespace
