// --show on invented books, run in this process: every form of reference,
// the order given, a range that runs past the end of its chapter or book,
// and every reference that is refused, with nothing printed before it.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "book_folder.h"
#include "cli_run.h"
#include "store/store.h"

namespace {

using Lines = std::vector<std::string>;

// A book of these verses, "CODE C:V" each with the text "text of CODE C:V".
std::string book_of(const std::string& code, const Lines& refs) {
    // Each verse is one record from book_record, in the order of refs, so the file holds exactly
    // these verses in that order.
    std::string text;
    for (const std::string& r : refs) text += book_record(code + " " + r, "text of " + code + " " + r);
    return text;
}

// The lines --show prints for these verses.
Lines shown_as(const std::string& code, const Lines& refs) {
    // The head, a blank and the text, as book_of wrote them, since --show prints a record as its
    // head followed by its text.
    Lines out;
    for (const std::string& r : refs) out.push_back(code + " " + r + " text of " + code + " " + r);
    return out;
}

// Joins expected outputs in turn; a is taken by value, so neither operand changes.
Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class Show : public ::testing::Test {
protected:
    // The books hold only some verses, with neighbours around the ranges tested (PSA 22:31 before
    // psalm 23, GEN 1:30 before 1:31, JOH 11:35 after chapter 3), so a range that took one verse
    // too many would show it.
    void SetUp() override {
        books.put("GEN.TXT", book_of("GEN", {"1:1", "1:2", "1:30", "1:31", "2:1", "2:2", "2:3", "2:4"}));
        books.put("PSA.TXT", book_of("PSA", {"22:31", "23:1", "23:2", "23:3", "23:4", "23:5", "23:6", "24:1", "24:2",
                                             "24:3", "150:6"}));
        // Only the John file is named in lower case; the John cases below must still find it.
        books.put("joh.txt", book_of("JOH", {"3:15", "3:16", "3:17", "3:18", "3:19", "11:35"}));
        books.put("JUD.TXT", book_of("JUD", {"1:1", "1:2", "1:3"}));
        books.put("JO1.TXT", book_of("JO1", {"1:1", "5:7"}));
        books.put("JO3.TXT", book_of("JO3", {"1:13", "1:14"}));
        books.put("REV.TXT", book_of("REV", {"22:20", "22:21"}));
        // An empty Esther gets two refusals: "esther" is told the file holds no verse, "esther
        // 1:1" that there is no chapter 1.
        books.put("EST.TXT", "");
        // Records without a head between the verses of Haggai.
        books.put("HAG.TXT", "\x1f\r\n" + book_record("HAG 1:1", "Darius.") + "\x1fjunk with no head\r\n" +
                                 book_record("HAG 1:2", "The LORD's house.") + "\x1f\x1f");
        // Lamentations 1:2 is longer than a record may be.
        books.put("LAM.TXT", book_record("LAM 1:1", "How doth the city sit solitary.") +
                                 book_record("LAM 1:2", std::string(2100, 'x')) +
                                 book_record("LAM 1:3", "Judah is gone into captivity."));
    }
    BookFolder books;
};

// A reference and the lines --show must print for it, each line without its line end.
struct Case {
    const char* ref;
    Lines want;
};

TEST_F(Show, EveryForm) {
    // Ranges follow the records present: "john 3" prints 3:15 to 3:19, and "john 3:19-10:1" stops
    // at 3:19 because the next record, 11:35, lies past 10:1. Haggai's empty and headless records
    // are left out, and "lam 1:1" is printed although LAM 1:2 is too long, since reading ends
    // before it.
    const Case cases[] = {
        {"john 3:16", shown_as("JOH", {"3:16"})},
        {"John 3:16-18", shown_as("JOH", {"3:16", "3:17", "3:18"})},
        {"JOH 3:16-3:17", shown_as("JOH", {"3:16", "3:17"})},
        {"gen 1:31-2:3", shown_as("GEN", {"1:31", "2:1", "2:2", "2:3"})},
        {"ps 23", shown_as("PSA", {"23:1", "23:2", "23:3", "23:4", "23:5", "23:6"})},
        {"Psalms 23-24", shown_as("PSA", {"23:1", "23:2", "23:3", "23:4", "23:5", "23:6", "24:1", "24:2", "24:3"})},
        {"ps 23:5-24:1", shown_as("PSA", {"23:5", "23:6", "24:1"})},
        {"ps 23-24:2", shown_as("PSA", {"23:1", "23:2", "23:3", "23:4", "23:5", "23:6", "24:1", "24:2"})},
        {"jude", shown_as("JUD", {"1:1", "1:2", "1:3"})},
        {"JUD 1:2", shown_as("JUD", {"1:2"})},
        {"1 john", shown_as("JO1", {"1:1", "5:7"})},
        {"JO1 5", shown_as("JO1", {"5:7"})},
        {"1john 5:7", shown_as("JO1", {"5:7"})},
        {"3 john 1:14", shown_as("JO3", {"1:14"})},
        {"john 3", shown_as("JOH", {"3:15", "3:16", "3:17", "3:18", "3:19"})},
        {"john 11:35", shown_as("JOH", {"11:35"})},
        {"gen 1:1", shown_as("GEN", {"1:1"})},
        {"rev 22:21", shown_as("REV", {"22:21"})},
        // A range that runs past its chapter's end, or the book's, stops there.
        {"john 3:18-40", shown_as("JOH", {"3:18", "3:19"})},
        {"john 3:19-10:1", shown_as("JOH", {"3:19"})},
        {"ps 150-999", shown_as("PSA", {"150:6"})},
        {"rev 22:20-23:5", shown_as("REV", {"22:20", "22:21"})},
        {"haggai", {"HAG 1:1 Darius.", "HAG 1:2 The LORD's house."}},
        {"hag 1:2", {"HAG 1:2 The LORD's house."}},
        // A long record behind the range is none of its business.
        {"lam 1:1", {"LAM 1:1 How doth the city sit solitary."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        Outcome r = cli({"--show", c.ref});
        EXPECT_EQ(lines(r.out), c.want);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(Show, InTheOrderGiven) {
    // Output follows the order of the arguments, not of the books; a verse asked twice is printed
    // twice, and "--show=ref" works beside "--show ref".
    Outcome r = cli({"--show", "ps 23:1", "--show=gen 1:1", "--show", "john 3:16-17", "--show", "ps 23:1"});
    EXPECT_EQ(lines(r.out), shown_as("PSA", {"23:1"}) + shown_as("GEN", {"1:1"}) + shown_as("JOH", {"3:16", "3:17"}) +
                                shown_as("PSA", {"23:1"}));
    EXPECT_EQ(r.status, 0);
    // From another folder with --dir.
    BookFolder elsewhere;
    r = cli({"--dir", books.path(), "--show", "jude 1:3"});
    EXPECT_EQ(lines(r.out), shown_as("JUD", {"1:3"}));
    EXPECT_EQ(r.status, 0);
}

TEST_F(Show, EveryBadReferenceIsOneLineAndNothingIsPrinted) {
    // LAM 1:1 is fine, but the range reaches LAM 1:2, whose 2100 characters pass the limit the
    // message names; "lam 1:3" gets the same message because reading up to it passes LAM 1:2.
    const std::string in_range =
        "lectern: --show 'lam 1:1-3': the book file LAM.TXT (Lamentations) holds a record of "
        "more than 1998 characters at LAM 1:2";
    // Each message is the exact error line without its newline. The escape byte of "\x1b[2J 1"
    // appears as U+2190 in both the quoted reference and the book name, never as a raw control
    // byte.
    const std::pair<const char*, std::string> cases[] = {
        {"", "lectern: --show '': the reference is empty"},
        {"3", "lectern: --show '3': a reference starts with a book, as in 'john 3:16'"},
        {"0:0", "lectern: --show '0:0': a reference starts with a book, as in 'john 3:16'"},
        {"john 3:0", "lectern: --show 'john 3:0': there is no verse 0"},
        {"john 0", "lectern: --show 'john 0': there is no chapter 0"},
        {"john 3:16-3:10", "lectern: --show 'john 3:16-3:10': the range runs backwards"},
        {"ps 24-23", "lectern: --show 'ps 24-23': the range runs backwards"},
        {"john 3:20", "lectern: --show 'john 3:20': John 3 has no verse 20"},
        {"john 3:14-16", "lectern: --show 'john 3:14-16': John 3 has no verse 14"},
        {"john 4", "lectern: --show 'john 4': John has no chapter 4"},
        {"john 4:1-11:35", "lectern: --show 'john 4:1-11:35': John has no chapter 4"},
        {"john 99999999999999999999:1",
         "lectern: --show 'john 99999999999999999999:1': the chapter number 99999999999999999999 is too large"},
        {"jo 3:16", "lectern: --show 'jo 3:16': the book 'jo' fits 5 books: Joshua, Job, Joel, Jonah, John"},
        {"xyz", "lectern: --show 'xyz': unknown book 'xyz'"},
        {"\x1b[2J 1", "lectern: --show '\u2190[2J 1': unknown book '\u2190[2J'"},
        {"john 3:",
         "lectern: --show 'john 3:': '3:' is not a chapter, chapter:verse or a range of them (as in "
         "'john 3:16-18')"},
        {"john 3.16",
         "lectern: --show 'john 3.16': '3.16' is not a chapter, chapter:verse or a range of them (as in "
         "'john 3:16-18')"},
        {"obadiah", "lectern: --show 'obadiah': cannot open the book file OBA.TXT (Obadiah) in the current folder"},
        {"esther", "lectern: --show 'esther': the book file EST.TXT (Esther) holds no verse"},
        {"esther 1:1", "lectern: --show 'esther 1:1': Esther has no chapter 1"},
        {"lam 1:1-3", in_range},
        {"lam 1:3",
         "lectern: --show 'lam 1:3': the book file LAM.TXT (Lamentations) holds a record of more than "
         "1998 characters at LAM 1:2"},
    };
    for (const auto& [ref, message] : cases) {
        SCOPED_TRACE(ref);
        // Good references on both sides: none of them is printed.
        Outcome r = cli({"--show", "john 3:16", "--show", ref, "--show", "gen 1:1"});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, message + "\n");
    }
}

TEST_F(Show, ClosedPipeEndsQuietlyAndAFullDiskIsAnError) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    // SIGPIPE is ignored, so a write to the closed pipe returns an error instead of killing the
    // test process; the old handler is restored after the run.
    void (*old)(int) = std::signal(SIGPIPE, SIG_IGN);
    FILE* out = fdopen(fds[1], "w");
    FILE* err = std::tmpfile();
    const char* argv[] = {"lectern", "--show", "ps 23", nullptr};
    // A reader that has gone counts as a normal end: status 0 with nothing written to err.
    EXPECT_EQ(lectern_cli(3, argv, out, err), 0);
    std::fclose(out);
    std::signal(SIGPIPE, old);
    EXPECT_EQ(slurp(err), "");
    // Writes to /dev/full fail as if the disk were full; unlike a closed pipe, this is an error
    // with status 2.
    FILE* full = std::fopen("/dev/full", "w");
    // Without /dev/full only this half is skipped; the closed-pipe half has already run.
    if (full == nullptr) GTEST_SKIP() << "no /dev/full";
    err = std::tmpfile();
    EXPECT_EQ(lectern_cli(3, argv, full, err), 2);
    std::fclose(full);
    EXPECT_EQ(slurp(err).rfind("lectern: cannot write the output: ", 0), 0u);
}

}  // namespace
