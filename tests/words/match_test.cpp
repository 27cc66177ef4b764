// The verse matcher: the four searches, whole words, the end of a record, wptr.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "search_state.h"

namespace {

// Thirty letters with a capital first; the rows built on it show a 30-letter typed word found as a
// whole word but not matched by a record word holding only its first 28 letters.
const std::string L30 = "Abcdefghijklmnopqrstuvwxyzabcd";
// Twenty one-letter words; typed as the hybrid's required words with u optional, the row expects 0
// even though the record holds all twenty and u.
const std::string TWENTY = "a b c d e f g h i j k l m n o p q r s t";

// One row of the table: the mode, the typed words, the record and SearchLine's expected answer, 1
// for a match and 0 otherwise.
struct MatchCase {
    const char* name;
    Mode mode;
    std::string typed;     // the words, or the required words
    const char* optional;  // hybrid: the optional words
    std::string record;
    int want;
    // Lets gtest name a failing row by its name rather than by dumping its bytes.
    friend void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }
};

class SearchLineDecides : public ::testing::TestWithParam<MatchCase> {
protected:
    // Each row starts from clear_search's state, so no mode, word or wptr of an earlier row
    // carries over.
    void SetUp() override { clear_search(); }
};

TEST_P(SearchLineDecides, ByTheModeAndTheWordsFound) {
    const MatchCase& c = GetParam();
    set_mode(c.mode);
    // The optional words go in only for HYBRID; every other mode gets nullptr, so the optional
    // field of those rows is never read.
    type_words(c.typed.c_str(), c.mode == HYBRID ? c.optional : nullptr);
    set_line(c.record.c_str());
    EXPECT_EQ(SearchLine(), c.want) << c.record;
    // The pre-test may only turn away what SearchLine turns away.
    if (c.want == 1) {
        // MayMatch must answer 1 wherever SearchLine matches; where SearchLine says 0 the pre-test
        // may answer either way, so only rows expecting 1 are checked, and no PrepareMatch runs
        // first.
        EXPECT_EQ(MayMatch(), 1) << c.record;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SearchLineDecides,
    ::testing::Values(
        // one word
        MatchCase{"word found", WORD, "kindness", nullptr, "GEN 1:1 they show kindness daily\n", 1},
        MatchCase{"word missing", WORD, "kindness", nullptr, "GEN 1:1 they show mercy daily\n", 0},
        MatchCase{"any case and punctuation", WORD, "LORD", nullptr, "GEN 1:1 and the lord, said\n", 1},
        MatchCase{"capital in the text", WORD, "lord", nullptr, "GEN 1:1 O Lord hear\n", 1},
        MatchCase{"longer word no match", WORD, "love", nullptr, "GEN 1:1 they loved the lambs\n", 0},
        MatchCase{"word inside no match", WORD, "love", nullptr, "GEN 1:1 my beloved sings\n", 0},
        MatchCase{"ending no match", WORD, "love", nullptr, "GEN 1:1 he loveth it\n", 0},
        MatchCase{"plural no match", WORD, "lord", nullptr, "GEN 1:1 the LORDS met\n", 0},
        MatchCase{"reference chapter skipped", WORD, "1", nullptr, "GEN 1:1 one day passed\n", 0},
        MatchCase{"number in the text", WORD, "1", nullptr, "GEN 1:1 on day 1 it passed\n", 1},
        MatchCase{"reference code skipped", WORD, "gen", nullptr, "GEN 2:4 the book of old\n", 0},
        MatchCase{"code in the text", WORD, "gen", nullptr, "GEN 2:4 the gen ran\n", 1},
        MatchCase{"same word typed twice", WORD, "grace grace", nullptr, "GEN 1:1 by grace alone\n", 1},
        MatchCase{"30 letters found", WORD, L30, nullptr, "GEN 1:1 a " + L30 + " b\n", 1},
        MatchCase{"first 28 of 30 letters", WORD, L30, nullptr, "GEN 1:1 a " + L30.substr(0, 28) + " b\n", 0},
        // every word
        MatchCase{"cross both", CROSS, "lamp path", nullptr, "GEN 1:1 a lamp unto my path\n", 1},
        MatchCase{"cross any order", CROSS, "path lamp", nullptr, "GEN 1:1 a lamp unto my path\n", 1},
        MatchCase{"cross one only", CROSS, "lamp path", nullptr, "GEN 1:1 a lamp and a lamp\n", 0},
        MatchCase{"word mode needs every word", WORD, "lamp path", nullptr, "GEN 1:1 a lamp unto me\n", 0},
        // at least one word
        MatchCase{"cond one", COND, "lamp path", nullptr, "GEN 1:1 my path is long\n", 1},
        MatchCase{"cond both", COND, "lamp path", nullptr, "GEN 1:1 a lamp unto my path\n", 1},
        MatchCase{"cond none", COND, "lamp path", nullptr, "GEN 1:1 the road is long\n", 0},
        // required and optional
        MatchCase{"hybrid both kinds", HYBRID, "river", "boat raft", "GEN 1:1 a raft on the river\n", 1},
        MatchCase{"hybrid required only", HYBRID, "river", "boat raft", "GEN 1:1 the river runs\n", 0},
        MatchCase{"hybrid optional only", HYBRID, "river", "boat raft", "GEN 1:1 a boat and a raft\n", 0},
        MatchCase{"hybrid a required missing", HYBRID, "river bank", "boat", "GEN 1:1 a boat on the river\n", 0},
        MatchCase{"hybrid no required found", HYBRID, ",", "boat raft", "GEN 1:1 a boat went by\n", 1},
        MatchCase{"hybrid no required none", HYBRID, ",", "boat raft", "GEN 1:1 nothing went by\n", 0},
        MatchCase{"hybrid no optional", HYBRID, TWENTY, "u", "GEN 1:1 " + TWENTY + " u\n", 0},
        // an empty word list
        MatchCase{"empty word", WORD, ",", nullptr, "GEN 1:1 anything at all\n", 1},
        MatchCase{"empty cross", CROSS, "!?", nullptr, "GEN 1:1 anything at all\n", 1},
        MatchCase{"empty cond", COND, "--", nullptr, "GEN 1:1 anything at all\n", 0},
        MatchCase{"empty hybrid", HYBRID, ",", ";", "GEN 1:1 anything at all\n", 0},
        // the end of the record
        MatchCase{"last word one letter alone", WORD, "i", nullptr, "GEN 1:1 and I", 0},
        MatchCase{"last word one letter stop", WORD, "i", nullptr, "GEN 1:1 and I.", 1},
        MatchCase{"last word one letter line break", WORD, "i", nullptr, "GEN 1:1 and I\n", 1},
        MatchCase{"last word two letters alone", WORD, "me", nullptr, "GEN 1:1 and me", 1},
        MatchCase{"only the reference", WORD, "gen", nullptr, "GEN 1:1\n", 0},
        MatchCase{"only the reference empty list", WORD, ",", nullptr, "GEN 1:1\n", 1},
        MatchCase{"fewer than three words", COND, "one", nullptr, "GEN 1", 0},
        MatchCase{"empty record", WORD, "one", nullptr, "", 0}),
    case_name<MatchCase>);

// ---- wptr --------------------------------------------------------------------------

class SearchLineWptr : public ::testing::Test {
protected:
    void SetUp() override { clear_search(); }
};

// wptr is preset inside the record; SearchLine sets it back to null when the first typed word,
// stone, is absent, even though bread is present.
TEST_F(SearchLineWptr, IsNullWhenTheFirstWordIsMissing) {
    type_words("stone bread");
    set_line("GEN 1:1 give them bread\n");
    wptr = line + 3;
    EXPECT_EQ(SearchLine(), 0);
    EXPECT_EQ(wptr, nullptr);
}

TEST_F(SearchLineWptr, PointsBehindTheLastOccurrence) {
    type_words("stone");
    set_line("GEN 1:1 a stone, then a Stone wall\n");
    EXPECT_EQ(SearchLine(), 1);
    ASSERT_NE(wptr, nullptr);
    // Both occurrences match regardless of case; wptr is the blank just after the later Stone, 5
    // bytes past its start, not the comma after the earlier one.
    EXPECT_EQ(wptr, std::strstr(line, "Stone wall") + 5);
}

// In COND mode bread alone makes a match, but wptr tracks only Words[0], stone, so it stays null.
TEST_F(SearchLineWptr, FollowsOnlyTheFirstWord) {
    set_mode(COND);
    type_words("stone bread");
    set_line("GEN 1:1 bread and bread\n");
    EXPECT_EQ(SearchLine(), 1);
    EXPECT_EQ(wptr, nullptr);
}

// A hit on one record does not leave wptr set for the next: the second record matches nothing and
// wptr goes back to null.
TEST_F(SearchLineWptr, IsClearedByTheNextRecord) {
    type_words("stone");
    set_line("GEN 1:1 a stone\n");
    EXPECT_EQ(SearchLine(), 1);
    EXPECT_NE(wptr, nullptr);
    set_line("GEN 1:2 no such word\n");
    EXPECT_EQ(SearchLine(), 0);
    EXPECT_EQ(wptr, nullptr);
}

// The record's code GEN equals the typed word but lies in the skipped head, so it neither matches
// nor sets wptr.
TEST_F(SearchLineWptr, NeverSetByTheReference) {
    type_words("gen");
    set_line("GEN 1:1 nothing here\n");
    EXPECT_EQ(SearchLine(), 0);
    EXPECT_EQ(wptr, nullptr);
}

}  // namespace
