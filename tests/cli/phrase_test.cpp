// Phrases and word beginnings from the command line, on invented books:
// --phrase across line breaks and punctuation, with --search and --any, its
// colours; words ending in '*'; and every word line that cannot be searched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book_folder.h"
#include "cli_run.h"
#include "store/store.h"
#include "words/words.h"

namespace {

// Every book has one verse; Genesis and Ruth a few more.
class Phrase : public ::testing::Test {
protected:
    // Each book gets a verse 1:1 that names its own code, so those verses hold none of the
    // searched words. Only Genesis 1:2 to 1:5 and Ruth 1:2 hold "lamp" or "house". Genesis 1:2
    // breaks "the" and "house" across a newline, so a phrase has to match across a line break.
    void SetUp() override {
        for (int c = 0; c < NBOOKS; ++c) {
            const std::string code = booklist[c];
            std::string text = book_record(code + " 1:1", "A verse of " + code + ".");
            if (code == "GEN")
                text += book_record("GEN 1:2", "The lamp of the\nhouse was lit.") +
                        book_record("GEN 1:3", "A house; the lamp, of the house.") +
                        book_record("GEN 1:4", "The keeper's house stood by the LAMP-OF-THE-HOUSE inn.") +
                        book_record("GEN 1:5", "Lamplight and lamps, a lamplighter and lampstands.");
            // Ruth 1:2 has "the house" and "the lamp" but not "lamp of the house", and "lamped" is
            // found only by a search for a word beginning.
            if (code == "RTH") text += book_record("RTH 1:2", "She lamped the house, the lamp of the field.");
            books.put(code + ".TXT", text);
        }
    }
    // Sets cross, cond and hybrid back to 0 after every test, so each test starts with them at
    // that value whatever an earlier run left.
    void TearDown() override { cross = cond = hybrid = 0; }
    BookFolder books;
};

// The references of the verses a run wrote, in order.
std::vector<std::string> refs(const Outcome& r) {
    std::vector<std::string> v;
    // The reference ends at the first space at or after index 4, which skips the space inside it.
    // For "GEN 1:2 The lamp...", find gives 7 and the reference is "GEN 1:2". A line with no such
    // space is kept whole.
    for (const std::string& l : lines(r.out)) v.push_back(l.substr(0, l.find(' ', 4)));
    return v;
}

struct Case {
    std::vector<std::string> args;
    std::vector<std::string> want;  // the references found, in order
};

// Each case checks the references in order, then the status: 0 when something is found and 1 when
// nothing is. It then runs the same arguments with --count, which must print how many were found.
// In "keeper s" the apostrophe splits "keeper's" into two words. "LAMP-OF-THE-HOUSE" matches
// because hyphens split words and case is ignored. Plain "lamp" misses Genesis 1:5, which has only
// "Lamplight", "lamps" and the like, while "lamp*" finds it.
TEST_F(Phrase, PhrasesAndBeginningsFindTheirVerses) {
    const Case cases[] = {
        // The words one after another, whatever stands between them.
        {{"--phrase", "lamp of the house"}, {"GEN 1:2", "GEN 1:3", "GEN 1:4"}},
        {{"--phrase", "LAMP, OF THE; HOUSE"}, {"GEN 1:2", "GEN 1:3", "GEN 1:4"}},
        {{"--phrase", "the lamp of the house was"}, {"GEN 1:2"}},
        {{"--phrase", "the house"}, {"GEN 1:2", "GEN 1:3", "GEN 1:4", "RTH 1:2"}},
        {{"--phrase", "keeper's house"}, {"GEN 1:4"}},
        {{"--phrase", "keeper s"}, {"GEN 1:4"}},
        {{"--phrase", "house the"}, {"GEN 1:3", "RTH 1:2"}},
        {{"--phrase", "lamp house"}, {}},
        // Two phrases, and a phrase with other words.
        {{"--phrase", "the lamp", "--phrase", "of the house"}, {"GEN 1:2", "GEN 1:3", "GEN 1:4"}},
        {{"--phrase", "the lamp", "--phrase", "a house"}, {"GEN 1:3"}},
        {{"--phrase", "the house", "--search", "field"}, {"RTH 1:2"}},
        {{"--phrase", "the house", "--any", "keeper lit"}, {"GEN 1:2", "GEN 1:4"}},
        {{"--phrase", "the house", "--search", "lamp", "--any", "field lit"}, {"GEN 1:2", "RTH 1:2"}},
        {{"--phrase", "the house", "--books", "ruth"}, {"RTH 1:2"}},
        // Beginnings.
        {{"--search", "lamp*"}, {"GEN 1:2", "GEN 1:3", "GEN 1:4", "GEN 1:5", "RTH 1:2"}},
        {{"--search", "lampl*"}, {"GEN 1:5"}},
        {{"--search", "lamps*"}, {"GEN 1:5"}},
        {{"--search", "lamp"}, {"GEN 1:2", "GEN 1:3", "GEN 1:4", "RTH 1:2"}},
        {{"--any", "lampl* keep*"}, {"GEN 1:4", "GEN 1:5"}},
        {{"--phrase", "lamp* of"}, {"GEN 1:2", "GEN 1:3", "GEN 1:4", "RTH 1:2"}},
        {{"--phrase", "the lamp*"}, {"GEN 1:2", "GEN 1:3", "GEN 1:4", "RTH 1:2"}},
        {{"--search", "a* lamp*"}, {"GEN 1:3", "GEN 1:5"}},
    };
    for (const Case& c : cases) {
        std::string name;
        // Joins the arguments so that a failure names the case it came from.
        for (const std::string& a : c.args) name += a + " ";
        SCOPED_TRACE(name);
        const Outcome r = cli(c.args);
        EXPECT_EQ(refs(r), c.want);
        EXPECT_EQ(r.status, c.want.empty() ? 1 : 0);
        // Runs a copy with --count added, so the case's own arguments stay unchanged for the next
        // case.
        std::vector<std::string> counted = c.args;
        counted.push_back("--count");
        EXPECT_EQ(cli(counted).out, std::to_string(c.want.size()) + "\n");
    }
}

// Y colours the reference, G a word found and R resets. A phrase is coloured only where its words
// stand together. In Ruth, "the house" is marked but the later "the" before "lamp" and "field" is
// not. A word beginning colours the whole word, "lamped" as well as "lamp".
TEST_F(Phrase, ColourMarksThePhraseWhereItStandsAndEveryBeginning) {
    const std::string G = "\x1b[32m", Y = "\x1b[93m", R = "\x1b[0m";
    EXPECT_EQ(
        cli({"--phrase", "the house", "--books", "ruth", "--color=always"}).out,
        Y + "RTH 1:2" + R + " She lamped " + G + "the" + R + " " + G + "house" + R + ", the lamp of the field.\n");
    EXPECT_EQ(
        cli({"--search", "lamp*", "--books", "ruth", "--color=always"}).out,
        Y + "RTH 1:2" + R + " She " + G + "lamped" + R + " the house, the " + G + "lamp" + R + " of the field.\n");
    EXPECT_EQ(cli({"--phrase", "the lamp", "--search", "field", "--books", "ruth", "--color=always"}).out,
              Y + "RTH 1:2" + R + " She lamped the house, " + G + "the" + R + " " + G + "lamp" + R + " of the " + G +
                  "field" + R + ".\n");
}

struct Bad {
    std::vector<std::string> args;
    const char* says;
};

// Each bad line must exit with 2, write nothing to standard output, and give exactly one error
// line that holds the expected text.
TEST_F(Phrase, WordLinesThatCannotBeSearchedAreErrors) {
    // These are 21 one-letter words, one over the limit of 20. The cases below split 21 words as
    // 10 + 11 over two phrases and 19 + 2 over a phrase and --any, so the limit counts all words
    // together.
    const std::string twenty_one = "a b c d e f g h i j k l m n o p q r s t u";
    const Bad cases[] = {
        {{"--phrase", ""}, "no word to search for in --phrase ''"},
        {{"--phrase", ", ; !"}, "no word to search for in --phrase ', ; !'"},
        {{"--phrase", twenty_one}, "a phrase of more than 20 words"},
        {{"--phrase", "a b c d e f g h i j", "--phrase", "k l m n o p q r s t u"}, "too many words: 20 at most"},
        {{"--phrase", "a b c d e f g h i j k l m n o p q r s", "--any", "t u"}, "too many words: 20 at most"},
        {{"--search", "*"}, "--search '*': a '*' goes right behind the start of a word"},
        {{"--search", "lo*ve"}, "a '*' goes right behind the start of a word"},
        {{"--search", "love**"}, "a '*' goes right behind the start of a word"},
        {{"--search", "**"}, "a '*' goes right behind the start of a word"},
        {{"--any", "love *"}, "--any 'love *'"},
        {{"--phrase", "*love"}, "--phrase '*love'"},
        {{"--phrase", "the house", "--show", "gen 1:1"}, "not both"},
        {{"--phrase"}, "option '--phrase' needs a value"},
    };
    for (const Bad& c : cases) {
        // args[1] is read only when it exists, since the "--phrase" case with no value has a
        // single argument.
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        const Outcome r = cli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(lines(r.err).size(), 1u) << r.err;
    }
}

}  // namespace
