// The match list: where an excerpt starts, what it holds, the reference read
// from the record's head, and the list's size.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

#include "search_state.h"

namespace {

// The list tests rely on this size: index 499 is the last entry that can be written, and a
// nomatches of 500 means the list is full.
static_assert(std::size(matar) == 500, "the match list holds 500 entries");

// Seven text words with no line break at the end, so excerpts from it carry no trailing blank,
// unlike records ending in a line break.
const char* const SEVEN = "GEN 1:1 one two three four five six seven";
// Eight nine-letter words, each followed by a blank: 80 characters, more than the 69 an excerpt
// keeps.
const std::string TENS = "abcdefghi abcdefghi abcdefghi abcdefghi abcdefghi abcdefghi abcdefghi abcdefghi ";

// Runs the scan's two steps on a record: the test, then the entry at index at.
void find(Mode m, const char* typed, const char* optional, const std::string& record, int at = 0) {
    set_mode(m);
    type_words(typed, optional);
    set_line(record.c_str());
    ASSERT_EQ(SearchLine(), 1) << record;
    // Fills the entry's text with x so the comparison sees only what addverse itself wrote there.
    std::memset(matar[at].tx, 'x', sizeof matar[at].tx);
    // addverse writes the entry at index nomatches, so setting it to at picks the slot the caller
    // checks.
    nomatches = at;
    EXPECT_EQ(addverse(), 0);
    // addverse returns 0 and leaves nomatches as it was; counting the new entry is the caller's
    // step.
    EXPECT_EQ(nomatches, at) << "the caller counts the entry";
}

// ---- the excerpt ----------------------------------------------------------------------

struct ExcerptCase {
    const char* name;
    Mode mode;
    const char* typed;
    const char* optional;
    std::string record;
    std::string tx;
    friend void PrintTo(const ExcerptCase& c, std::ostream* os) { *os << c.name; }
};

class AddverseExcerpt : public ::testing::TestWithParam<ExcerptCase> {
protected:
    void SetUp() override { clear_search(); }
};

// In WORD and CROSS mode the excerpt starts three words before the last occurrence of the first
// typed word: in SEVEN, six is word 6, so it starts at three; with fewer words before the hit,
// with an empty list, or in COND and HYBRID mode, it starts at the first text word; a number where
// the start falls is dropped, so 12 big red dogs starts at big.
TEST_P(AddverseExcerpt, StartsWhereTheRuleSaysAndHoldsPrintableText) {
    const ExcerptCase& c = GetParam();
    // Index 7 rather than 0 shows the entry is written at nomatches and not at the list's head.
    find(c.mode, c.typed, c.mode == HYBRID ? c.optional : nullptr, c.record, 7);
    EXPECT_EQ(std::string(matar[7].tx), c.tx) << c.record;
}

// TENS is 80 characters but tx keeps TENS.substr(0, 69); far in, stop is preceded by f g h, giving
// f g h stop plus TENS, cut to 69. Line feeds, tabs and the bytes \x07, \x7F and \xb0 become
// blanks, while \x82 and \xa4 are kept.
INSTANTIATE_TEST_SUITE_P(
    Table, AddverseExcerpt,
    ::testing::Values(
        ExcerptCase{"hit far in walks back three words", WORD, "six", nullptr, SEVEN, "three four five six seven"},
        ExcerptCase{"hit near the start", WORD, "two", nullptr, SEVEN, "one two three four five six seven"},
        ExcerptCase{"cross walks back too", CROSS, "six two", nullptr, SEVEN, "three four five six seven"},
        ExcerptCase{"cond from the text start", COND, "seven six", nullptr, SEVEN, "one two three four five six seven"},
        ExcerptCase{"hybrid from the text start", HYBRID, "six", "seven", SEVEN, "one two three four five six seven"},
        ExcerptCase{"number three words back dropped", WORD, "dogs", nullptr,
                    "EXO 12:40 and there came 12 big red dogs to the gate\n", "big red dogs to the gate "},
        ExcerptCase{"long first word of the text", WORD, "abcdefghijklmnopqrst", nullptr,
                    "GEN 1:1 Abcdefghijklmnopqrst more\n", "Abcdefghijklmnopqrst more "},
        ExcerptCase{"second word of the text", WORD, "astray", nullptr, "PSA 119:176 Wanderingly astray sheep\n",
                    "Wanderingly astray sheep "},
        ExcerptCase{"third word of the text", WORD, "astray", nullptr, "PSA 119:176 far too astray sheep\n",
                    "far too astray sheep "},
        ExcerptCase{"later occurrence places it", WORD, "dog", nullptr,
                    "GEN 1:1 a b c d e f g h i j dog k l m n dog x y z\n", "l m n dog x y z "},
        ExcerptCase{"empty word list", WORD, ",", nullptr, "GEN 1:1 anything at all here, and more words to come\n",
                    "anything at all here, and more words to come "},
        ExcerptCase{"line feeds and tabs as spaces", COND, "part", nullptr, "GEN 2:3 first line\nsecond\tpart\n",
                    "first line second part "},
        ExcerptCase{"other non-printables as spaces", COND, "end", nullptr, "GEN 1:1 bell\x07 del\x7F caf\xb0 end\n",
                    "bell  del  caf  end "},
        ExcerptCase{"accented letters shown", COND, "end", nullptr, "GEN 1:1 caf\x82 ni\xa4o end\n",
                    "caf\x82 ni\xa4o end "},
        ExcerptCase{"number opening the text dropped", COND, "tribes", nullptr, "GEN 1:1 12 tribes went\n",
                    "tribes went "},
        ExcerptCase{"cut at 69", COND, "abcdefghi", nullptr, "GEN 1:1 " + TENS, TENS.substr(0, 69)},
        ExcerptCase{"cut at 69 far in", WORD, "stop", nullptr, "GEN 1:1 a b c d e f g h stop " + TENS,
                    ("f g h stop " + TENS).substr(0, 69)}),
    case_name<ExcerptCase>);

// ---- the reference --------------------------------------------------------------------

struct HeadCase {
    const char* name;
    const char* record;
    const char* bk;
    int chp, vs;
    friend void PrintTo(const HeadCase& c, std::ostream* os) { *os << c.name; }
};

class AddverseHead : public ::testing::TestWithParam<HeadCase> {
protected:
    void SetUp() override { clear_search(); }
};

// No SearchLine runs first: addverse reads the code, chapter and verse straight from the head of
// line.
TEST_P(AddverseHead, ReadsCodeChapterAndVerse) {
    const HeadCase& c = GetParam();
    set_line(c.record);
    // Chapter and verse are preset to 99 so a row expecting 0 proves addverse wrote the 0 rather
    // than leaving the old value.
    matar[0].chp = matar[0].vs = 99;
    EXPECT_EQ(addverse(), 0);
    EXPECT_STREQ(matar[0].bk, c.bk);
    EXPECT_EQ(matar[0].chp, c.chp);
    EXPECT_EQ(matar[0].vs, c.vs);
}

// 70000 comes back as 70000 - 65536 = 4464; the code is the first three characters even when the
// head does not parse, as gar and the GEN of GENESIS show; a blank after the colon is accepted but
// not one before it; whenever chapter or verse fails to parse, both stay 0.
INSTANTIATE_TEST_SUITE_P(Table, AddverseHead,
                         ::testing::Values(HeadCase{"ordinary", "GEN 1:1 text\n", "GEN", 1, 1},
                                           HeadCase{"three digit numbers", "PSA 119:176 text\n", "PSA", 119, 176},
                                           HeadCase{"code with a digit", "SA1 3:10 text\n", "SA1", 3, 10},
                                           HeadCase{"blank after the colon", "GEN 2: 3 text\n", "GEN", 2, 3},
                                           HeadCase{"no blank after the code", "GEN1:1 text\n", "GEN", 1, 1},
                                           HeadCase{"number past 16 bits wraps", "GEN 70000:1 x\n", "GEN", 4464, 1},
                                           HeadCase{"no head at all", "garbage without a head\n", "gar", 0, 0},
                                           HeadCase{"long code", "GENESIS 1:1 text\n", "GEN", 0, 0},
                                           HeadCase{"letter for a number", "GEN x:1 text\n", "GEN", 0, 0},
                                           HeadCase{"no colon", "GEN 1 1 text\n", "GEN", 0, 0},
                                           HeadCase{"blank before the colon", "GEN 2 :3 text\n", "GEN", 0, 0},
                                           HeadCase{"no verse", "GEN 1:", "GEN", 0, 0},
                                           HeadCase{"empty record", "", "", 0, 0}),
                         case_name<HeadCase>);

// ---- the list ----------------------------------------------------------------------------

class AddverseList : public ::testing::Test {
protected:
    void SetUp() override { clear_search(); }
};

TEST_F(AddverseList, StoresTheFiveHundredthEntry) {
    // Index 499 is the last slot; the line break ending the record becomes the trailing blank of
    // one two three.
    find(WORD, "two", nullptr, "REV 22:21 one two three\n", 499);
    EXPECT_STREQ(matar[499].bk, "REV");
    EXPECT_EQ(matar[499].chp, 22);
    EXPECT_EQ(matar[499].vs, 21);
    EXPECT_STREQ(matar[499].tx, "one two three ");
}

TEST_F(AddverseList, WritesNothingWhenTheListIsFull) {
    find(WORD, "two", nullptr, "REV 22:21 one two three\n", 499);
    const versetag last = matar[499];
    set_line("GEN 1:1 other text\n");
    // 500 entries counted: the list is full, so addverse has no slot to fill.
    nomatches = 500;
    EXPECT_EQ(addverse(), 0);
    // addverse still returned 0, and entry 499 is byte for byte as find left it.
    EXPECT_EQ(std::memcmp(&matar[499], &last, sizeof last), 0);
}

TEST_F(AddverseList, ADamagedRecordNeverCrashes) {
    // Records with no head that parses: empty, a lone line break or colon, 30 digits, blanks only,
    // control and 8-bit bytes, and several colons.
    const char* records[] = {"", "\n", ":", "123456789012345678901234567890", "   ", "\x1F\x1A\xFF", "a:b:c d:e f"};
    for (const char* r : records)
        for (int m = WORD; m <= HYBRID; ++m) {
            set_mode(static_cast<Mode>(m));
            set_line(r);
            wptr = line + std::strlen(line);  // as if a word had ended there
            EXPECT_EQ(addverse(), 0);
            // Whatever the record, the excerpt stays within 69 characters and the code within 3.
            EXPECT_LE(std::strlen(matar[0].tx), 69u);
            EXPECT_LE(std::strlen(matar[0].bk), 3u);
        }
}

}  // namespace
