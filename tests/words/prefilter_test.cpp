// The matcher's pre-test: it turns away records that cannot match and never
// one that SearchLine takes, on a table, on random records and on the KJV.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "kjv_fixture.h"
#include "search_state.h"

namespace {

// 28 letters: the pre-test rows treat a longer run of letters as pieces of 28, and this is exactly
// one piece.
const std::string L28 = "Abcdefghijklmnopqrstuvwxyzab";
// 35 letters, which the rows take as a 28-letter piece followed by the 7-letter piece cdefghi.
const std::string L35 = L28 + "cdefghi";
// Twenty one-letter words; typed as the hybrid's required words with u optional, the row expects
// MayMatch to answer 0 on a record that holds all of them and u.
const std::string TWENTY = "a b c d e f g h i j k l m n o p q r s t";

// Checks the one rule the pre-test has: 0 only where SearchLine says 0.
void expect_sound(const char* what) {
    const int may = MayMatch();
    const int does = SearchLine();
    if (may == 0) {
        EXPECT_EQ(does, 0) << what << "\nrecord: " << line;
    }
}

struct PreCase {
    const char* name;
    Mode mode;
    std::string typed;     // the words, or the required words
    const char* optional;  // hybrid: the optional words
    std::string record;
    // MayMatch's answer, not SearchLine's.
    int want;  // what MayMatch answers
    friend void PrintTo(const PreCase& c, std::ostream* os) { *os << c.name; }
};

class MayMatchDecides : public ::testing::TestWithParam<PreCase> {
protected:
    void SetUp() override { clear_search(); }
};

TEST_P(MayMatchDecides, OnlyWhatCannotMatch) {
    const PreCase& c = GetParam();
    set_mode(c.mode);
    type_words(c.typed.c_str(), c.mode == HYBRID ? c.optional : nullptr);
    // PrepareMatch runs once the words are typed and before any record is set.
    PrepareMatch();
    set_line(c.record.c_str());
    EXPECT_EQ(MayMatch(), c.want) << c.record;
    // Beyond the expected answer, every row must also be sound against SearchLine.
    expect_sound(c.name);
}

// love is found between parentheses, before \x1b and behind \xb0, but not behind \x82, which
// counts as part of the word; of the 35 letters, the 28-letter head and cdefghi match but defghi
// does not, and a typed 30-letter word needs both its pieces; a trailing * makes a beginning, so
// love* takes loveth and Love but not beloved, and loved* does not take love; the empty lists
// answer as SearchLine does, 1 for WORD and CROSS, 0 for COND and HYBRID.
INSTANTIATE_TEST_SUITE_P(
    Table, MayMatchDecides,
    ::testing::Values(PreCase{"word there", WORD, "love", nullptr, "GEN 1:1 for God so loved; love is\n", 1},
                      PreCase{"any case", WORD, "love", nullptr, "GEN 1:1 LoVe\n", 1},
                      PreCase{"word missing", WORD, "love", nullptr, "GEN 1:1 they sang\n", 0},
                      PreCase{"inside another word", WORD, "love", nullptr, "GEN 1:1 my beloved\n", 0},
                      PreCase{"start of a longer word", WORD, "love", nullptr, "GEN 1:1 he loveth\n", 0},
                      PreCase{"between punctuation", WORD, "love", nullptr, "GEN 1:1 (love)\n", 1},
                      PreCase{"behind an 8-bit byte", WORD, "love", nullptr, "GEN 1:1 \xb0love\n", 1},
                      PreCase{"behind an accented letter", WORD, "love", nullptr, "GEN 1:1 caf\x82love\n", 0},
                      PreCase{"accents either way", WORD, "coraz\xa2n", nullptr, "GEN 1:1 el CORAZON\n", 1},
                      PreCase{"accented capitals", WORD, "corazon", nullptr, "GEN 1:1 CORAZ\xa2N\n", 1},
                      PreCase{"before a control byte", WORD, "love", nullptr, "GEN 1:1 love\x1b[2J\n", 1},
                      PreCase{"at the very end", WORD, "love", nullptr, "GEN 1:1 so love", 1},
                      PreCase{"code in the head only", WORD, "gen", nullptr, "GEN 2:4 the book\n", 0},
                      PreCase{"number in the head only", WORD, "1", nullptr, "GEN 1:1 one day\n", 0},
                      PreCase{"number in the text", WORD, "12", nullptr, "GEN 1:1 day 12 came\n", 1},
                      PreCase{"28 letters of a longer run", WORD, L28, nullptr, "GEN 1:1 a " + L35 + " b\n", 1},
                      PreCase{"the piece after 28 letters", WORD, "cdefghi", nullptr, "GEN 1:1 a " + L35 + " b\n", 1},
                      PreCase{"inside the piece after 28", WORD, "defghi", nullptr, "GEN 1:1 a " + L35 + " b\n", 0},
                      PreCase{"a 30-letter word is two", WORD, L28 + "xy", nullptr, "GEN 1:1 " + L28 + "xy\n", 1},
                      PreCase{"its second piece missing", WORD, L28 + "xy", nullptr, "GEN 1:1 " + L28 + "\n", 0},
                      PreCase{"every word there", CROSS, "lamp path", nullptr, "GEN 1:1 a lamp unto my path\n", 1},
                      PreCase{"one word missing", CROSS, "lamp path", nullptr, "GEN 1:1 a lamp and a lamp\n", 0},
                      PreCase{"word mode needs every word", WORD, "lamp path", nullptr, "GEN 1:1 a path\n", 0},
                      PreCase{"any: one there", COND, "lamp path", nullptr, "GEN 1:1 my path\n", 1},
                      PreCase{"any: none there", COND, "lamp path", nullptr, "GEN 1:1 lamps and paths\n", 0},
                      PreCase{"hybrid both kinds", HYBRID, "river", "boat raft", "GEN 1:1 a raft on the river\n", 1},
                      PreCase{"hybrid required missing", HYBRID, "river", "boat raft", "GEN 1:1 a boat and a raft\n",
                              0},
                      PreCase{"hybrid no optional there", HYBRID, "river", "boat raft", "GEN 1:1 the river runs\n", 0},
                      PreCase{"hybrid no required words", HYBRID, ",", "boat raft", "GEN 1:1 a boat\n", 1},
                      PreCase{"hybrid no optional words", HYBRID, TWENTY, "u", "GEN 1:1 " + TWENTY + " u\n", 0},
                      PreCase{"empty list, one word", WORD, ",", nullptr, "GEN 1:1 anything\n", 1},
                      PreCase{"empty list, every word", CROSS, "!?", nullptr, "GEN 1:1 anything\n", 1},
                      PreCase{"empty list, any word", COND, "--", nullptr, "GEN 1:1 anything\n", 0},
                      PreCase{"empty list, hybrid", HYBRID, ",", ",", "GEN 1:1 anything\n", 0},
                      PreCase{"a beginning: a longer word", WORD, "love*", nullptr, "GEN 1:1 he loveth\n", 1},
                      PreCase{"a beginning: the word itself", WORD, "love*", nullptr, "GEN 1:1 Love\n", 1},
                      PreCase{"a beginning inside a word", WORD, "love*", nullptr, "GEN 1:1 my beloved\n", 0},
                      PreCase{"a beginning longer than the word", WORD, "loved*", nullptr, "GEN 1:1 love\n", 0},
                      PreCase{"a beginning of a piece after 28", WORD, "cde*", nullptr, "GEN 1:1 a " + L35 + " b\n", 1},
                      PreCase{"empty record", WORD, "love", nullptr, "", 0},
                      PreCase{"head only", WORD, "love", nullptr, "GEN 1:1", 0}),
    case_name<PreCase>);

class MayMatchState : public ::testing::Test {
protected:
    void SetUp() override { clear_search(); }
};

// Words, begins, mode and divisor change after a single PrepareMatch, and MayMatch follows each
// change.
TEST_F(MayMatchState, FollowsAChangedSearchWithoutPrepareMatch) {
    type_words("love");
    PrepareMatch();
    set_line("GEN 1:1 love never faileth\n");
    EXPECT_EQ(MayMatch(), 1);
    std::strcpy(Words[0], "HATE");  // a new word, with no PrepareMatch
    EXPECT_EQ(MayMatch(), 0);
    EXPECT_EQ(SearchLine(), 0);
    // NEVER is in the record, so the answer returns to 1.
    std::strcpy(Words[0], "NEVER");
    EXPECT_EQ(MayMatch(), 1);
    std::strcpy(Words[0], "FAIL");  // the beginning of faileth once begins says so
    EXPECT_EQ(MayMatch(), 0);
    // Marking entry 0 a beginning lets FAIL match the start of faileth, and SearchLine agrees.
    begins[0] = 1;
    EXPECT_EQ(MayMatch(), 1);
    EXPECT_EQ(SearchLine(), 1);
    begins[0] = 0;
    type_words("hate", "love");  // two words: every one is needed ...
    EXPECT_EQ(MayMatch(), 0);
    set_mode(COND);  // ... or one of them
    EXPECT_EQ(MayMatch(), 1);
    set_mode(HYBRID);  // hate required
    EXPECT_EQ(MayMatch(), 0);
    // divisor is the count of required entries at the head of Words; with 0, hate becomes optional
    // and love alone suffices.
    divisor = 0;  // no required words
    EXPECT_EQ(MayMatch(), 1);
    EXPECT_EQ(SearchLine(), 1);
}

TEST_F(MayMatchState, WordListsNoTypedLineMakes) {
    // Entries written straight into Words: lower case, empty, too long, with
    // punctuation, and counts outside 0..20. Whatever they are, the pre-test
    // agrees with SearchLine wherever it says 0.
    const char* const entries[] = {"love", "", "LOVE-LY", L28.c_str(), "ABCDEFGHIJKLMNOPQRSTUVWXYZABC", "LOVE"};
    // Each count is crossed with each divisor below: 25 pairs per entry and mode, 600 cases in
    // all.
    const int counts[] = {-1, 0, 1, 2, 21};
    set_line(("GEN 1:1 love LOVE-LY " + L35 + " abcdefghijklmnopqrstuvwxyzabc\n").c_str());
    for (Mode m : {WORD, CROSS, COND, HYBRID})
        for (const char* e : entries)
            for (int n : counts)
                for (int d : {-1, 0, 1, 2, 21}) {
                    // Each combination starts clean, so the previous entry, count and divisor are
                    // gone before the new ones are written.
                    clear_search();
                    // The record holds lower-case love, LOVE-LY, the 35-letter run and a 29-letter
                    // run.
                    set_line(("GEN 1:1 love LOVE-LY " + L35 + " abcdefghijklmnopqrstuvwxyzabc\n").c_str());
                    set_mode(m);
                    // snprintf cuts an entry to WORDLEN - 1 characters and always ends it with a
                    // NUL.
                    std::snprintf(Words[0], WORDLEN, "%s", e);
                    // Entry 1 is always LOVE, so counts of 2 or more pair each entry with a word
                    // the record holds.
                    std::snprintf(Words[1], WORDLEN, "%s", "LOVE");
                    words = n;
                    divisor = d;
                    expect_sound(e);
                }
}

// A random record from a small vocabulary, in random case, between random
// separators: blanks, line breaks, punctuation, control and 8-bit bytes, or
// nothing at all, so that words run together and into 28-letter pieces.
std::string random_record(std::mt19937& rng, const std::vector<std::string>& vocab) {
    // The empty separator lets two words run together, and the repeated blank makes a blank the
    // likeliest pick.
    static const char* const seps[] = {" ", " ", "\n", "\t", ",", "-", "\x1b", "\xb0", "", "'", "\x10"};
    // One record in eight starts with a vocabulary word in place of the GEN 1:1 head.
    std::string r = (rng() % 8 == 0) ? std::string(vocab[rng() % vocab.size()]) : std::string("GEN 1:1");
    const int n = static_cast<int>(rng() % 12);
    for (int i = 0; i < n; ++i) {
        r += seps[rng() % (sizeof seps / sizeof seps[0])];
        std::string w = vocab[rng() % vocab.size()];
        for (char& c : w)
            if (rng() % 3 == 0) c = upcase(c);
        r += w;
    }
    // Three records in four end in a line break; the rest end right on their last word.
    if (rng() % 4 != 0) r += "\n";
    return r;
}

TEST(MayMatchFuzz, RandomRecordsAndWordListsAgreeWithSearchLine) {
    // Fragments such as lo, ve, lov, ord and bel test words found inside others; L28, L35 and L28
    // + x sit on the 28-letter piece boundary; digits and gen can collide with the head.
    const std::vector<std::string> vocab = {
        "a", "ab",      "abc", "b",  "love",       "lo",      "ve",      "1",    "12",   "2",   "gen",
        "x", "lord",    "ord", L28,  "cd",         "z",       "loved",   "bel",  "o",    "lov", "e",
        L35, L28 + "x", "1a",  "a1", "coraz\xa2n", "CORAZON", "ni\xa4o", "\x91", "\x92", "\x82"};
    // A fixed seed makes every run draw the same records and word lists.
    std::mt19937 rng(20240607);
    long turned_away = 0, matched = 0;
    // 4000 rounds of 10 records: 40000 comparisons.
    for (int round = 0; round < 4000; ++round) {
        clear_search();
        const Mode m = static_cast<Mode>(rng() % 4);
        set_mode(m);
        std::string req, opt;
        // 0 to 3 required and 0 to 2 optional words; the optional ones are typed only in HYBRID.
        const int nreq = static_cast<int>(rng() % 4), nopt = static_cast<int>(rng() % 3);
        for (int i = 0; i < nreq; ++i) req += vocab[rng() % vocab.size()] + " ";
        for (int i = 0; i < nopt; ++i) opt += vocab[rng() % vocab.size()] + " ";
        type_words(req.c_str(), m == HYBRID ? opt.c_str() : nullptr);
        // Every one of the NWORDS slots, used or not, is marked a beginning one time in four.
        for (int i = 0; i < NWORDS; ++i) begins[i] = rng() % 4 == 0 ? 1 : 0;  // beginnings, as love*
        // PrepareMatch runs in half the rounds, so MayMatch is checked both with and without it.
        if (rng() % 2 == 0) PrepareMatch();
        for (int k = 0; k < 10; ++k) {
            set_line(random_record(rng, vocab).c_str());
            const int may = MayMatch();
            const int does = SearchLine();
            if (may == 0) {
                ++turned_away;
                // Stops at the first record the pre-test turns away but SearchLine takes, printing
                // the mode, the lists and the record.
                ASSERT_EQ(does, 0) << "mode " << m << " words '" << req << "' + '" << opt << "'\nrecord: " << line;
            }
            matched += does;
        }
    }
    // Both answers came up often enough for the comparison to mean something.
    EXPECT_GT(turned_away, 4000);
    // Each threshold is a tenth of the 40000 records.
    EXPECT_GT(matched, 4000);
}

// ---- on the King James Version ----------------------------------------------------

struct KjvSearch {
    // One search: the mode, the typed words and, for HYBRID, the optional words.
    Mode mode;
    const char* typed;
    const char* optional;
};

// Every verse of every book, for every mode and several word lists: where
// the pre-test says 0, SearchLine says 0; and the pre-test turns most verses away.
class MayMatchKjv : public KjvFixture {};

TEST_F(MayMatchKjv, EveryVerseOfEveryBookInEveryMode) {
    const KjvSearch searches[] = {
        {WORD, "love", nullptr},
        {WORD, "selah", nullptr},
        {WORD, "lord", nullptr},
        {WORD, "a", nullptr},
        {WORD, "o", nullptr},
        {CROSS, "faith hope charity", nullptr},
        {CROSS, "lord god israel", nullptr},
        {CROSS, "jesus wept", nullptr},
        {COND, "love hope faith", nullptr},
        {COND, "selah amen", nullptr},
        {COND, "zzz", nullptr},
        {HYBRID, "lord", "mercy grace truth"},
        {HYBRID, "god", "love"},
        {HYBRID, ",", "david saul"},
        {WORD, "lov*", nullptr},
        {CROSS, "lord* god*", nullptr},
        {COND, "begat* selah", nullptr},
        {HYBRID, "lord*", "merc* grace"},
    };
    for (const KjvSearch& s : searches) {
        SCOPED_TRACE(std::string(s.typed) + (s.optional ? std::string(" + ") + s.optional : ""));
        clear_search();
        set_mode(s.mode);
        type_words(s.typed, s.optional);
        // PrepareMatch runs once per search, before the whole Bible is read.
        PrepareMatch();
        long verses = 0, passed = 0, matches = 0;
        for (int c = 0; c < NBOOKS; ++c) {
            BookFile* fp = OpenBook(booklist[c]);
            ASSERT_NE(fp, nullptr) << booklist[c];
            // Each verse ReadVerse reads while it returns 0 is checked with both answers.
            while (ReadVerse(fp) == 0) {
                ++verses;
                const int may = MayMatch();
                const int does = SearchLine();
                // passed counts the verses the pre-test lets through, matches those SearchLine
                // takes.
                passed += may;
                matches += does;
                if (may == 0) {
                    ASSERT_EQ(does, 0) << line;
                }
            }
            CloseBook(fp);
        }
        // Every verse of every book was read: 31102 in all.
        EXPECT_EQ(verses, 31102);
        EXPECT_GE(passed, matches);
        // Searches whose typed line is a single character (a, o and the bare comma) are spared the
        // selectivity check.
        if (std::strlen(s.typed) > 1) {
            // Fewer than half, under 15551 of the 31102 verses, may pass the pre-test.
            EXPECT_LT(passed, verses / 2) << "the pre-test lets through " << passed;
        }
    }
}

}  // namespace
