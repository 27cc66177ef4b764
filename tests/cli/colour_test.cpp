// --color on invented books: the exact bytes of the references in yellow and
// the search words in green, when colour is on and off, and auto on a
// terminal (a pseudo-terminal of this test) with and without NO_COLOR.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "book_folder.h"
#include "cli_run.h"
#include "store/store.h"
#include "words/words.h"

namespace {

const std::string Y = "\x1b[93m", G = "\x1b[32m", R = "\x1b[0m";

class Colour : public ::testing::Test {
protected:
    void SetUp() override {
        books.put("GEN.TXT", book_record("GEN 1:1", "In the beginning.") +
                                 book_record("GEN 1:2", "A Lamp, a LAMP,\nand lamps: lamp-light; lamp.\t"));
        books.put("EXO.TXT", book_record("EXO 1:1", "1 lamp \x1b[2J lamp\x01 end"));
        books.put("LEV.TXT", book_record("LEV 1:1", "abcdefghijklmnopqrstuvwxyzabcdef and more"));
        books.put("NUM.TXT", book_record("NUM 1:1", "The river and the lamp by the river."));
        books.put("DEU.TXT", book_record("DEU 1:1",
                                         "El coraz\xa2n, CORAZ\xa2N y corazones; \xa8"
                                         "coraz\xa2n?"));
    }
    void TearDown() override { cross = cond = hybrid = 0; }
    // Sets LECTERN_COLORS for the colour form of the runs; put back afterwards.
    void form(const char* value) { env.set("LECTERN_COLORS", value); }
    BookFolder books;
    EnvScope env;
};

TEST_F(Colour, TheReferenceYellowTheSearchWordsGreen) {
    form("16");
    struct Case {
        std::vector<std::string> args;
        std::string want;
    };
    const Case cases[] = {
        // Whole words in any case; "lamps" is another word; line breaks and tabs are blanks.
        {{"--search", "lamp", "--books", "gen"},
         Y + "GEN 1:2" + R + " A " + G + "Lamp" + R + ", a " + G + "LAMP" + R + ", and lamps: " + G + "lamp" + R +
             "-light; " + G + "lamp" + R + ".\n"},
        // Every word of the search, and the head's numbers are no search words.
        {{"--search", "1 lamp", "--books", "exo"},
         Y + "EXO 1:1" + R + " " + G + "1" + R + " " + G + "lamp" + R + " \u2190[2J " + G + "lamp" + R +
             "\u263a end\n"},
        {{"--any", "river", "--search", "the", "--books", "num"},
         Y + "NUM 1:1" + R + " " + G + "The" + R + " " + G + "river" + R + " and " + G + "the" + R + " lamp by " + G +
             "the" + R + " " + G + "river" + R + ".\n"},
        // A word of more than 28 letters is two words, and both are green.
        {{"--search", "abcdefghijklmnopqrstuvwxyzabcdef", "--books", "lev"},
         Y + "LEV 1:1" + R + " " + G + "abcdefghijklmnopqrstuvwxyzab" + R + G + "cdef" + R + " and more\n"},
        // Accented words found without case and accents, green with their accents.
        {{"--search", "CORAZ\xc3\x93N", "--books", "deu"},
         Y + "DEU 1:1" + R + " El " + G + "coraz\u00f3n" + R + ", " + G + "CORAZ\u00f3N" + R + " y corazones; \u00bf" +
             G + "coraz\u00f3n" + R + "?\n"},
        // --show: the reference only.
        {{"--show", "gen 1:1-2"},
         Y + "GEN 1:1" + R + " In the beginning.\n" + Y + "GEN 1:2" + R +
             " A Lamp, a LAMP, and lamps: lamp-light; lamp.\n"},
    };
    for (const Case& c : cases) {
        for (const char* on : {"--color=always", "--color"}) {
            std::vector<std::string> args = c.args;
            args.push_back(on);
            Outcome r = cli(args);
            SCOPED_TRACE(c.args[1] + " " + on);
            EXPECT_EQ(r.out, c.want);
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
        }
    }
}

// The two colours in each colour form, as the full screen sends them: the
// VGA yellow and the program's own green hue.
TEST_F(Colour, InTheColourFormOfTheTerminal) {
    struct FormCase {
        const char* form;
        std::string yellow, green;
    };
    const FormCase cases[] = {
        {"16", "\x1b[93m", "\x1b[32m"},
        {"256", "\x1b[38;5;227m", "\x1b[38;5;74m"},
        {"24bit", "\x1b[38;2;255;255;85m", "\x1b[38;2;80;165;214m"},
    };
    for (const FormCase& c : cases) {
        form(c.form);
        Outcome r = cli({"--search", "river", "--books", "num", "--color=always"});
        EXPECT_EQ(r.out, c.yellow + "NUM 1:1" + R + " The " + c.green + "river" + R + " and the lamp by the " +
                             c.green + "river" + R + ".\n")
            << c.form;
    }
}

TEST_F(Colour, OnAndOff) {
    const std::string plain = "NUM 1:1 The river and the lamp by the river.\n";
    const std::string coloured =
        Y + "NUM 1:1" + R + " The " + G + "river" + R + " and the lamp by the " + G + "river" + R + ".\n";
    struct Case {
        std::vector<std::string> args;
        const std::string& want;
    };
    const Case cases[] = {
        {{}, plain},  // auto, and the output is no terminal
        {{"--color=auto"}, plain},
        {{"--color=never"}, plain},
        {{"--color", "never"}, plain},
        {{"--color", "always"}, coloured},
        {{"--color", "auto"}, plain},
        {{"--color=always", "--color=never"}, plain},  // the last one counts
        {{"--color=never", "--color"}, coloured},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--search", "river", "--books", "num"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Outcome r = cli(args);
        EXPECT_EQ(r.out, c.want) << (c.args.empty() ? "(none)" : c.args[0]);
        EXPECT_EQ(r.status, 0);
    }
    // --count is a number, coloured or not.
    EXPECT_EQ(cli({"--search", "lamp", "--books", "gen-num", "--count", "--color"}).out, "3\n");
}

// Runs lectern with its output on a pseudo-terminal: what the terminal got,
// its line ends as "\n".
std::string on_terminal(std::vector<std::string> args) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return "no pty";
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    if (slave < 0) return "no pty";
    FILE* out = fdopen(slave, "w");
    args.insert(args.begin(), "lectern");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    FILE* err = std::tmpfile();
    lectern_cli(static_cast<int>(args.size()), argv.data(), out, err);
    std::fclose(out);
    std::fclose(err);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    std::string got;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<std::size_t>(n));
    }
    close(master);
    std::string text;
    for (char c : got)
        if (c != '\r') text += c;
    return text;
}

TEST_F(Colour, AutoOnATerminalUnlessNoColor) {
    form("16");
    env.unset("NO_COLOR");
    const std::vector<std::string> args = {"--show", "gen 1:1"};
    const std::string coloured = Y + "GEN 1:1" + R + " In the beginning.\n";
    const std::string plain = "GEN 1:1 In the beginning.\n";
    if (on_terminal(args) == "no pty") GTEST_SKIP() << "no pseudo-terminal";
    EXPECT_EQ(on_terminal(args), coloured);
    EXPECT_EQ(on_terminal({"--show", "gen 1:1", "--color=auto"}), coloured);
    EXPECT_EQ(on_terminal({"--show", "gen 1:1", "--color=never"}), plain);
    env.set("NO_COLOR", "1");
    EXPECT_EQ(on_terminal(args), plain);
    EXPECT_EQ(on_terminal({"--show", "gen 1:1", "--color=always"}), coloured);  // asked for
    env.set("NO_COLOR", "");                                                    // set but empty: not set
    EXPECT_EQ(on_terminal(args), coloured);
}

}  // namespace
