// Search from the command line, run in this process on invented books: the
// output lines, the book ranges, the four searches, --count, the exit
// statuses and every error message.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "book_folder.h"
#include "books/books.h"
#include "cli/cli.h"
#include "cli/folders.h"
#include "cli_run.h"
#include "search/search.h"
#include "shell/shell.h"
#include "store/bookdir.h"
#include "store/store.h"
#include "words/words.h"

namespace {

// Books for the tests: every one of the 66 has a first verse naming its own
// code with the word "scroll"; a few have more.
class Cli : public ::testing::Test {
protected:
    // Each book gets a 1:1 verse with "scroll", so a search for it matches all 66. "lamp" is in
    // exactly five added verses (GEN 1:2, EXO 2:3, MAL 4:6, MAT 5:15, REV 22:5), the 5 that
    // --count must print. JOH 3:16 holds "loved" and "world" but no lamp.
    void SetUp() override {
        for (int c = 0; c < NBOOKS; ++c) {
            const std::string code = booklist[c];
            std::string text = book_record(code + " 1:1", "The scroll of " + code + " is read.");
            // The line break and the tab inside this verse must come out as blanks, as GEN2 shows.
            if (code == "GEN") text += book_record("GEN 1:2", "A lamp unto my\npath,\tand a light.");
            // Page bytes and control bytes (escape, 0x01, 0x7F) that the output must show as the
            // glyphs written in EXO3, never as the raw bytes.
            if (code == "EXO") text += book_record("EXO 2:3", "A lamp, caf\x82 \x1b[2J na\x8bve \x01 \x7f \xb0 end");
            if (code == "MAL") text += book_record("MAL 4:6", "The lamp by the river.");
            if (code == "MAT") text += book_record("MAT 5:15", "Neither do men light a lamp.");
            if (code == "JOH") text += book_record("JOH 3:16", "For God so loved the world.");
            if (code == "REV") text += book_record("REV 22:5", "They need no lamp; a river of light.");
            books.put(code + ".TXT", text);
        }
    }
    // The globals cross, cond and hybrid go back to zero after every test, so no test starts with
    // what an earlier run left in them.
    void TearDown() override { cross = cond = hybrid = 0; }
    // No run below passes --dir, yet they all find these books. The LEV.TXT error below says "in
    // the current folder", so this folder is read as the current one.
    BookFolder books;
};

// The expected lines are the reference, one blank, then the text. Where a search finds several,
// they come in book order: GEN, EXO, MAL, MAT, REV.
const std::string GEN2 = "GEN 1:2 A lamp unto my path, and a light.";
const std::string EXO3 = "EXO 2:3 A lamp, caf\u00e9 \u2190[2J na\u00efve \u263a \u2302 \u2591 end";
const std::string MAL6 = "MAL 4:6 The lamp by the river.";
const std::string MAT15 = "MAT 5:15 Neither do men light a lamp.";
const std::string REV5 = "REV 22:5 They need no lamp; a river of light.";

// One --books value and the lines it must give. A null range runs the search with no --books at
// all, over every book.
struct RangeCase {
    const char* range;
    std::vector<std::string> want;
};

// Names and codes match in any case. Either end of a range may be left out, meaning from the first
// book or to the last. Blanks around the names and the dash are dropped, and a range given
// backwards is read in book order. An empty result is no error: JUD and the ranges without a lamp
// give status 1 with nothing on standard error.
TEST_F(Cli, BookRangesInEveryForm) {
    const RangeCase cases[] = {
        {nullptr, {GEN2, EXO3, MAL6, MAT15, REV5}},
        {"old", {GEN2, EXO3, MAL6}},
        {"NEW", {MAT15, REV5}},
        {"genesis", {GEN2}},
        {"gen", {GEN2}},
        {"Exo", {EXO3}},
        {"mal-mat", {MAL6, MAT15}},
        {"matthew-malachi", {MAL6, MAT15}},  // backwards, scanned forwards
        {"rev-gen", {GEN2, EXO3, MAL6, MAT15, REV5}},
        {"-exodus", {GEN2, EXO3}},
        {"mat-", {MAT15, REV5}},
        {" mal - mat ", {MAL6, MAT15}},
        {"REV", {REV5}},
        {"JUD", {}},  // a code that also starts two names: the code's book, Jude
        {"1 john-3 john", {}},
        {"song of solomon", {}},
    };
    for (const RangeCase& c : cases) {
        std::vector<std::string> args = {"--search", "lamp"};
        if (c.range != nullptr) args.insert(args.end(), {"--books", c.range});
        Outcome r = cli(args);
        SCOPED_TRACE(c.range != nullptr ? c.range : "(all)");
        EXPECT_EQ(lines(r.out), c.want);
        // 0 when a line was printed, 1 when nothing matched.
        EXPECT_EQ(r.status, c.want.empty() ? 1 : 0);
        EXPECT_EQ(r.err, "");
    }
}

// Each of the 132 names (a code and a full name per book) must pick out only its own book.
// "scroll" is only in each book's 1:1, so the whole output must be that one line.
TEST_F(Cli, EveryCodeAndEveryFullNameIsItsBook) {
    for (int c = 0; c < NBOOKS; ++c) {
        for (const char* name : {booklist[c], booknames[c]}) {
            Outcome r = cli({"--search", "scroll", "--books", name});
            ASSERT_EQ(r.status, 0) << name << ": " << r.err;
            EXPECT_EQ(r.out, std::string(booklist[c]) + " 1:1 The scroll of " + booklist[c] + " is read.\n") << name;
        }
    }
}

// --search needs every word, --any at least one, and together both must hold. For "lamp" with
// --any "river light": GEN 1:2 and MAT 5:15 have light, MAL 4:6 has river and REV 22:5 has both.
// EXO 2:3 has lamp but neither of the others, so it drops out.
TEST_F(Cli, TheFourSearches) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {{"--search", "LAMP"}, {GEN2, EXO3, MAL6, MAT15, REV5}},
        {{"--search", "lamp river"}, {MAL6, REV5}},
        {{"--search", "river lamp light"}, {REV5}},
        {{"--any", "path world"}, {GEN2, "JOH 3:16 For God so loved the world."}},
        {{"--any", "lamp"}, {GEN2, EXO3, MAL6, MAT15, REV5}},
        {{"--search", "lamp", "--any", "river light"}, {GEN2, MAL6, MAT15, REV5}},
        {{"--search", "lamp light", "--any", "river"}, {REV5}},
        {{"--search=lamp", "--any=path", "--books=old"}, {GEN2}},
        {{"--search", "ligh"}, {}},  // whole words only
        {{"--search", "loved"}, {"JOH 3:16 For God so loved the world."}},
    };
    for (const Case& c : cases) {
        Outcome r = cli(c.args);
        SCOPED_TRACE(c.args[1]);
        EXPECT_EQ(lines(r.out), c.want);
        EXPECT_EQ(r.status, c.want.empty() ? 1 : 0);
        EXPECT_EQ(r.err, "");
    }
}

// Five lamp verses give 5. No match prints 0 with status 1, so --count keeps the exit status of a
// search. -c is the short form, and scroll in every book gives 66.
TEST_F(Cli, CountPrintsOnlyTheNumber) {
    Outcome r = cli({"--search", "lamp", "--count"});
    EXPECT_EQ(r.out, "5\n");
    EXPECT_EQ(r.status, 0);
    r = cli({"--count", "--any", "nothing here", "--books", "new"});
    EXPECT_EQ(r.out, "0\n");
    EXPECT_EQ(r.status, 1);
    r = cli({"-c", "--search", "scroll"});
    EXPECT_EQ(r.out, "66\n");
}

// The search word arrives as UTF-8 é and still finds the verse whose file holds byte 0x82. The
// loop then checks every output byte: nothing below 0x20 but the line end, and no 0x7F. The bytes
// of UTF-8 glyphs are all 0x80 or more, so they pass.
TEST_F(Cli, ControlBytesGoOutAsGlyphsInUtf8) {
    Outcome r = cli({"--search", "caf\xc3\xa9"});  // café, typed in UTF-8
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out, EXO3 + "\n");
    for (char ch : r.out) {
        const unsigned char b = static_cast<unsigned char>(ch);
        EXPECT_TRUE(b >= 0x20 || b == '\n') << "raw control byte " << int(b);
        EXPECT_NE(b, 0x7F);
    }
}

// Words typed in UTF-8 with and without accents, in either case, find the
// same verse: letters of the page as their byte, letters it lacks (Î) as
// their letter, a decomposed accent dropped; a byte that is no UTF-8 is a
// code page 437 byte.
TEST_F(Cli, AccentedWordsTypedInUtf8) {
    // Plain, precomposed, upper-case, decomposed (e and a combining acute), the raw page byte, and
    // two words at once. Each must give only EXO 2:3.
    for (const char* typed : {"cafe", "caf\xc3\xa9", "CAF\xc3\x89", "Cafe\xcc\x81", "caf\x82", "na\xc3\xafve",
                              "NA\xc3\x8eVE", "naive lamp"}) {
        Outcome r = cli({"--search", typed});
        EXPECT_EQ(r.status, 0) << typed;
        EXPECT_EQ(r.out, EXO3 + "\n") << typed;
    }
    // Not the pieces an accent used to cut the word into.
    EXPECT_EQ(cli({"--search", "caf"}).status, 1);
    EXPECT_EQ(cli({"--search", "na ve"}).status, 1);
    // A character that is no letter parts the words.
    EXPECT_EQ(cli({"--search", "na\xe2\x82\xacve"}).status, 1);
}

// In the file "path" follows a line break ("my\npath"). The verse is found by it and printed with
// a blank in the break's place.
TEST_F(Cli, LineBreaksAndTabsAreBlanksAndTheRecordsEndIsDropped) {
    Outcome r = cli({"--search", "path"});
    EXPECT_EQ(r.out, GEN2 + "\n");
}

TEST_F(Cli, LongWordListsGoThroughInPiecesAndStopAt20) {
    // A line far longer than the dialog's 59 characters: its last word counts.
    std::string many;
    // Each piece is "nonexistentword", its number and a blank: ten of 17 characters and two of 18,
    // 206 in all. So "river" starts past character 200 and must still be searched for.
    for (int i = 0; i < 12; ++i) many += "nonexistentword" + std::to_string(i) + " ";
    Outcome r = cli({"--any", many + "river"});
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{MAL6, REV5}));
    EXPECT_EQ(r.err, "");
    // 25 words: the first 20 are searched for, with a warning.
    std::string words25;
    for (int i = 0; i < 24; ++i) words25 += "w" + std::to_string(i) + " ";
    // w0 to w23 and river make 25 words. River is the 25th, past the 20 kept, so nothing matches
    // and the status is 1 beside the warning.
    r = cli({"--any", words25 + "river"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "lectern: only the first 20 words are searched for\n");
    // A word of 30 letters is two words, as in the dialog.
    r = cli({"--any", "abcdefghijklmnopqrstuvwxyzabcd"});
    EXPECT_EQ(r.status, 1);
    // After this run the global words holds 2. The colour tests show a long word cut after its
    // 28th letter, so these 30 letters become 28 and 2.
    EXPECT_EQ(words, 2);
}

struct ErrorCase {
    std::vector<std::string> args;
    const char* message;  // the one line on standard error
};

// Every case must exit 2, put its message and a line end on standard error, and print nothing.
// --color takes its value after "=", or as the next argument only when that is auto, always or
// never, as the colour tests pass "--color never". Any other next argument, like "sometimes", is a
// stray argument. A name that starts several books is refused with their list: "1" after "gen-"
// fits eight.
TEST_F(Cli, EveryErrorIsOneLineAndStatus2) {
    const ErrorCase cases[] = {
        {{"--frobnicate"}, "lectern: unknown option '--frobnicate' (see lectern --help)"},
        {{"-x", "--search", "a"}, "lectern: unknown option '-x' (see lectern --help)"},
        {{"--search"}, "lectern: option '--search' needs a value"},
        {{"--search", "a", "--books"}, "lectern: option '--books' needs a value"},
        {{"lamp"}, "lectern: unexpected argument 'lamp': words go behind --search or --any, a reference behind --show"},
        {{"--search", "a", "--search", "b"}, "lectern: option '--search' is given twice"},
        {{"--count"},
         "lectern: nothing to do: give --search WORDS, --any WORDS, --phrase TEXT or --show REFERENCE (see lectern "
         "--help)"},
        {{"--color"},
         "lectern: nothing to do: give --search WORDS, --any WORDS, --phrase TEXT or --show REFERENCE (see lectern "
         "--help)"},
        {{"--search", "a", "--color=sometimes"}, "lectern: --color takes auto, always or never, not 'sometimes'"},
        {{"--search", "a", "--color="}, "lectern: --color takes auto, always or never, not ''"},
        {{"--search", "a", "--color", "sometimes"},
         "lectern: unexpected argument 'sometimes': words go behind --search or --any, a reference behind --show"},
        {{"--show", "john 3:16", "--search", "a"}, "lectern: use --show or --search/--any/--phrase, not both"},
        {{"--any", "a", "--show", "john 3:16"}, "lectern: use --show or --search/--any/--phrase, not both"},
        {{"--show", "john 3:16", "--books", "new"},
         "lectern: --books goes with --search, --any or --phrase, not with --show"},
        {{"--show", "john 3:16", "--count"}, "lectern: --count goes with --search, --any or --phrase, not with --show"},
        {{"--show"}, "lectern: option '--show' needs a value"},
        {{"--search", ", ; !"}, "lectern: no word to search for in --search ', ; !'"},
        {{"--search", ""}, "lectern: no word to search for in --search ''"},
        {{"--search", "a", "--any", "--"}, "lectern: no word to search for in --any '--'"},
        // Only accents and symbols: a spacing acute, a lone combining acute, ¿¡, ° ±.
        {{"--search", "\xc2\xb4"}, "lectern: no word to search for in --search '\xc2\xb4'"},
        {{"--search", "\xcc\x81"}, "lectern: no word to search for in --search '\xcc\x81'"},
        {{"--any", "\xc2\xbf\xc2\xa1"}, "lectern: no word to search for in --any '\xc2\xbf\xc2\xa1'"},
        {{"--search", "a", "--any", "\xc2\xb0 \xc2\xb1"},
         "lectern: no word to search for in --any '\xc2\xb0 \xc2\xb1'"},
        {{"--search", "a", "--books", "jo"}, "lectern: the book 'jo' fits 5 books: Joshua, Job, Joel, Jonah, John"},
        {{"--search", "a", "--books", "phil"}, "lectern: the book 'phil' fits 2 books: Philippians, Philemon"},
        {{"--search", "a", "--books", "gen-1"},
         "lectern: the book '1' fits 8 books: 1 Samuel, 1 Kings, 1 Chronicles, 1 Corinthians, 1 Thessalonians, "
         "1 Timothy, 1 Peter, 1 John"},
        {{"--search", "a", "--books", "galatians"}, "lectern: unknown book 'galatians'"},
        {{"--search", "a", "--books", "gen-xyz"}, "lectern: unknown book 'xyz'"},
        {{"--search", "a", "--books", ""}, "lectern: a book is missing in the range ''"},
        {{"--search", "a", "--books", "gen-exo-lev"}, "lectern: unknown book range 'gen-exo-lev'"},
        {{"--search", "a", "--dir", "/nonexistent/books"},
         "lectern: cannot use the folder '/nonexistent/books': No such file or directory"},
        {{"--search", "a", "--dir", "/dev/null"}, "lectern: cannot use the folder '/dev/null': Not a directory"},
        {{"--search", "a", "--dir", ""}, "lectern: --dir names no folder"},
        {{"--search", "a", "--dir=\x1b[2J"}, "lectern: cannot use the folder '\u2190[2J': No such file or directory"},
    };
    for (const ErrorCase& c : cases) {
        Outcome r = cli(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.err, std::string(c.message) + "\n");
        EXPECT_EQ(r.out, "");
    }
}

// The scan reads books in order and stops at the first file it cannot open. GEN 1:2 and EXO 2:3
// are already printed when LEV.TXT fails, and the status is 2 even though lines were found.
TEST_F(Cli, MissingBookFileEndsTheScanWithStatus2) {
    ASSERT_EQ(std::remove((books.path() + "/LEV.TXT").c_str()), 0);
    Outcome r = cli({"--search", "lamp"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{GEN2, EXO3}));  // the books before it
    EXPECT_EQ(r.err, "lectern: cannot open the book file LEV.TXT (Leviticus) in the current folder\n");
    r = cli({"--search", "lamp", "--books", "new"});  // a range without it is fine
    EXPECT_EQ(r.status, 0);
}

// GEN.TXT is empty and EXO.TXT holds 20 bytes of junk with "lamp" in it twice. Neither gives a
// match or a message, so the status is 1.
TEST_F(Cli, EmptyAndJunkBookFilesMatchNothing) {
    books.put("GEN.TXT", "");
    // The length 20 keeps every byte, including the leading 0x00, where a plain C string would
    // end.
    books.put("EXO.TXT", std::string("\x00\x01\x1f\x1f junk lamp\x1a lamp", 20));
    Outcome r = cli({"--search", "lamp", "--books", "gen-exo"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
}

// LECTERN_DIR, LECTERN_BIBLE and XDG_DATA_HOME are unset and HOME sits inside the empty folder, so
// no place the program looks holds books. The message lists those places in the order they are
// tried. --dir reads another folder without changing the current one, as getcwd confirms.
TEST_F(Cli, DirNamesTheFolderAndTheCurrentOneIsKept) {
    BookFolder elsewhere;  // now the current folder, with no books
    EnvScope env;          // and none anywhere else
    env.unset("LECTERN_DIR");
    env.unset("LECTERN_BIBLE");
    env.unset("XDG_DATA_HOME");
    env.set("HOME", elsewhere.path() + "/home");
    // The expected message needs the system and installed folders to hold no book file and no
    // Bible to be named. Otherwise the test is skipped.
    for (const char* data : {system_data_folder, installed_data_folder})
        if (HoldsBookFile(data) || !named_bibles().empty()) GTEST_SKIP() << "books in " << data;
    // The advice of a lectern run from its build, as this test is.
    const std::string advice =
        "lectern: import the King James Version with bash tools/import-bible.sh in the source folder (it writes "
        "data/, read with --dir data), or name the folder of the books with --dir DIR or LECTERN_DIR\n";
    Outcome r = cli({"--search", "lamp", "--count"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "lectern: no book files (GEN.TXT ... REV.TXT) in the current folder (" + elsewhere.path() + "), " +
                         elsewhere.path() + "/home/.local/share/versiculator, " + system_data_folder + " or " +
                         installed_data_folder + ", nor a Bible's folder in the last three\n" + advice);
    r = cli({"--search", "lamp", "--count", "--dir", books.path()});
    EXPECT_EQ(r.out, "5\n");
    EXPECT_EQ(r.status, 0);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(std::string(cwd), elsewhere.path());
    r = cli({"--search", "lamp", "--dir", elsewhere.path()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "lectern: no book files (GEN.TXT ... REV.TXT) in " + elsewhere.path() + "\n" + advice);
    // A folder that holds some of the books: the missing ones are errors when the scan reaches them.
    elsewhere.put("exo.txt", book_record("EXO 1:1", "A lamp."));
    r = cli({"--search", "lamp"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "lectern: cannot open the book file GEN.TXT (Genesis) in the current folder\n");
    r = cli({"--search", "lamp", "--books", "exo", "--dir", elsewhere.path()});
    EXPECT_EQ(r.out, "EXO 1:1 A lamp.\n");
    r = cli({"--search", "lamp", "--books", "gen", "--dir", elsewhere.path()});
    EXPECT_EQ(r.err, "lectern: cannot open the book file GEN.TXT (Genesis) in " + elsewhere.path() + "\n");
}

// The help must give status 0, begin with "Usage: lectern", be the same for -h, name every option
// and folder, and keep its lines within 80 columns.
TEST_F(Cli, HelpAndVersion) {
    Outcome r = cli({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("Usage: lectern", 0), 0u);
    EXPECT_NE(r.out.find("Exit status"), std::string::npos);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(cli({"-h"}).out, r.out);
    // Every option, the folders in their order, and examples.
    for (const char* part :
         {"--search WORDS", "--any WORDS", "--books RANGE", "--count", "--show REF", "--color[=WHEN]", "--dir DIR",
          "--bible NAME", "--bibles", "--help", "--version", "NO_COLOR", "$LECTERN_DIR", "$LECTERN_BIBLE",
          "${XDG_DATA_HOME:-$HOME/.local/share}/versiculator", "versiculator-import", "Examples:"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
    EXPECT_NE(r.out.find(std::string(" ") + installed_data_folder + " "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(std::string(" ") + system_data_folder + "\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("@DATADIR@"), std::string::npos);
    EXPECT_EQ(r.out.find("@STATEDIR@"), std::string::npos);
    // Lines naming one of the two data folders are exempt from the 80-column bound, since their
    // length depends on those folders.
    for (const std::string& l : lines(r.out))
        if (l.find(installed_data_folder) == std::string::npos && l.find(system_data_folder) == std::string::npos) {
            EXPECT_LE(l.size(), 80u) << l;
        }
    r = cli({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "lectern 1.0\n");
}

// The read end is closed before anything is written, so every write fails. With SIGPIPE ignored
// the failure comes back to the program instead of ending the process. The run must still exit 0
// and say nothing, and the old handler is put back afterwards.
TEST_F(Cli, ClosedPipeEndsQuietly) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);  // nobody reads
    void (*old)(int) = std::signal(SIGPIPE, SIG_IGN);
    FILE* out = fdopen(fds[1], "w");
    FILE* err = std::tmpfile();
    const char* argv[] = {"lectern", "--search", "lamp", nullptr};
    const int status = lectern_cli(3, argv, out, err);
    std::fclose(out);
    std::signal(SIGPIPE, old);
    EXPECT_EQ(slurp(err), "");
    EXPECT_EQ(status, 0);
}

// Every write to /dev/full fails. The run must exit 2 and begin its message with this prefix; the
// rest is the system's text for the error. Without the device the test is skipped.
TEST_F(Cli, FullDiskIsAnError) {
    FILE* full = std::fopen("/dev/full", "w");
    if (full == nullptr) GTEST_SKIP() << "no /dev/full";
    FILE* err = std::tmpfile();
    const char* argv[] = {"lectern", "--search", "lamp", nullptr};
    const int status = lectern_cli(3, argv, full, err);
    std::fclose(full);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(slurp(err).rfind("lectern: cannot write the output: ", 0), 0u);
}

}  // namespace
