// The verse matcher against the reference it must agree with (the matcher as
// first written, in searchline_reference.h): the same answer and the same
// wptr, with search 0 and 1, on every verse of the King James
// Version for a table of searches in all four modes, on a table of edge
// records and word lists, and on random records and word lists.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "kjv_fixture.h"
#include "search_state.h"
#include "searchline_reference.h"

namespace {

// SearchLine and the reference on the record in line: equal answers and
// wptr; SearchLine leaves rt and rawend as they were (the scan calls it with
// search 0, where the scanner sets neither).
::testing::AssertionResult agrees() {
    const char* where = nullptr;
    const int want = ReferenceSearchLine(&where);
    rt = 7;
    rawend = line + 1;
    wptr = line + 2;  // stale
    const int got = SearchLine();
    if (got != want || wptr != where || rt != 7 || rawend != line + 1)
        return ::testing::AssertionFailure()
               << "answer " << got << " (reference " << want << "), wptr at " << (wptr ? wptr - line : -1)
               << " (reference " << (where ? where - line : -1) << "), rt " << rt << " and rawend at "
               << (rawend - line) << " (were 7 and 1)\nrecord: " << line;
    return ::testing::AssertionSuccess();
}

struct Search {
    Mode mode;
    const char* typed;
    const char* optional;
};

// The searches of the tables: every mode, common and rare words, digits,
// the codes of the heads, and word lines without any word.
const Search SEARCHES[] = {
    {WORD, "love", nullptr},
    {WORD, "lord", nullptr},
    {WORD, "selah", nullptr},
    {WORD, "a", nullptr},
    {WORD, "o", nullptr},
    {WORD, "1", nullptr},
    {WORD, "gen", nullptr},
    {WORD, "unto", nullptr},
    {WORD, ",", nullptr},
    {CROSS, "faith hope charity", nullptr},
    {CROSS, "lord god israel", nullptr},
    {CROSS, "jesus wept", nullptr},
    {CROSS, "the and of", nullptr},
    {CROSS, "lord lord", nullptr},
    {CROSS, "!?", nullptr},
    {COND, "love hope faith", nullptr},
    {COND, "selah amen", nullptr},
    {COND, "zzz", nullptr},
    {COND, "i a o 1 2", nullptr},
    {COND, "--", nullptr},
    {HYBRID, "lord", "mercy grace truth"},
    {HYBRID, "god", "love"},
    {HYBRID, ",", "david saul"},
    {HYBRID, "the of", "and"},
    {HYBRID, ",", ","},
    {WORD, "coraz\xa2n", nullptr},
    {COND, "NI\xa5O \x91 \x82", nullptr},
    {WORD, "lov*", nullptr},
    {WORD, "a*", nullptr},
    {WORD, "1*", nullptr},
    {CROSS, "lord* god*", nullptr},
    {CROSS, "lord lord*", nullptr},
    {COND, "begat* selah", nullptr},
    {HYBRID, "lord*", "merc* grace"},
};

std::string search_name(const Search& s) {
    return std::string(s.typed) + (s.optional ? " + " + std::string(s.optional) : "");
}

class SearchLineKjv : public KjvFixture {};

TEST_F(SearchLineKjv, EveryVerseForEverySearchInEveryMode) {
    for (const Search& s : SEARCHES)
        for (int scanning : {0, 1}) {
            SCOPED_TRACE(search_name(s) + (scanning ? ", search 1" : ""));
            clear_search();
            set_mode(s.mode);
            type_words(s.typed, s.optional);
            search = scanning;
            long verses = 0, matches = 0;
            for (int c = 0; c < NBOOKS; ++c) {
                BookFile* fp = OpenBook(booklist[c]);
                ASSERT_NE(fp, nullptr) << booklist[c];
                while (ReadVerse(fp) == 0) {
                    ++verses;
                    ASSERT_TRUE(agrees());
                    matches += SearchLine();
                }
                CloseBook(fp);
            }
            EXPECT_EQ(verses, 31102);
            if (std::string(s.typed) == "love" && s.mode == WORD) {
                EXPECT_EQ(matches, 281);
            }
        }
}

// ---- edge records and word lists -------------------------------------------------------

const std::string L28 = "Abcdefghijklmnopqrstuvwxyzab";

// Records at the edges of the word scanner: empty, the head only, the last two
// characters (which the word loop does not reach past), runs of letters cut
// into 28-letter pieces, digits, 8-bit, control and line-break bytes.
const std::vector<std::string> EDGE_RECORDS = {
    "",
    "GEN",
    "GEN 1:1",
    "GEN 1:1 ",
    "GEN 1:1 a",
    "GEN 1:1 ab",
    "GEN 1:1 I am a",
    "GEN 1:1 I am ab",
    "GEN 1:1 I am a\n",
    "GEN 1:1 love",
    "GEN 1:1 so love",
    "GEN 1:1 so love\n",
    "GEN 1:1 x, a",
    "GEN 1:1 x,a",
    "GEN 1:1 x a.",
    "GEN 1:1 lord.\n",
    "GEN 1:1 LoRd lord LORD lords\n",
    "LOVE 1:1 love\n",
    "GEN 1 love\n",
    "1 2 3 love 4\n",
    "GEN 1:1 " + L28 + "love\n",
    "GEN 1:1 " + L28 + L28 + "a\n",
    "GEN 1:1 " + L28 + "lov\n",
    "GEN 1:1 x" + L28 + "love\n",
    "GEN 1:1 " + L28 + "\n",
    "GEN 1:1 " + L28 + "a",
    "GEN 1:1 " + L28 + "a b",
    "GEN 1:1 " + L28 + "ab",
    "GEN 1:1 " + L28 + L28 + L28 + " love " + L28 + "lord\n",
    "GEN" + L28 + "1:1 love\n",
    "GEN 1:1love lord\n",
    "GEN 1:1 caf\xe9love \x82lord\x82\n",
    "GEN 1:1 el coraz\xa2n, CORAZ\xa2N; corazon\n",
    "GEN 1:1 ni\xa4o \xa8NI\xa5O? \x91 \x92\x91 stra\xe1"
    "e\n",
    "GEN 1:1 \x82 \x90",
    "GEN 1:1 love\x1b[2J lord\x7f\n",
    "GEN 1:1 \x11 1 \x11\x12 12\n",
    "GEN 1:1 lo\rve l\rord\r\n",
    "GEN 1:1 love\tlord\x0b a\x0c o\n",
    "GEN 1:1 12 2 1 10 11\n",
    "GEN 1:1 a o i the and of unto love lord god israel mercy grace truth faith hope charity\n",
};

TEST(SearchLineEdges, EdgeRecordsForEverySearch) {
    for (const Search& s : SEARCHES)
        for (const std::string& r : EDGE_RECORDS)
            for (int scanning : {0, 1}) {
                clear_search();
                set_mode(s.mode);
                type_words(s.typed, s.optional);
                search = scanning;
                set_line(r.c_str());
                EXPECT_TRUE(agrees()) << search_name(s) << ", search " << scanning;
            }
}

TEST(SearchLineEdges, WordListsNoTypedLineMakes) {
    // Entries written straight into Words: lower case, empty, too long, with
    // punctuation, without a NUL, the same entry twice; counts outside 0..20.
    const char* const entries[] = {
        "love", "",  "LOVE-LY", "ABCDEFGHIJKLMNOPQRSTUVWXYZAB", "ABCDEFGHIJKLMNOPQRSTUVWXYZABC", "LOVE",
        "A",    "1", "LORD"};
    const std::string record = "GEN 1:1 love LOVE-LY a 1 " + L28 + " lord abcdefghijklmnopqrstuvwxyzabc\n";
    for (Mode m : {WORD, CROSS, COND, HYBRID})
        for (const char* e0 : entries)
            for (const char* e1 : entries)
                for (int n : {-1, 0, 1, 2, 3, 20, 21})
                    for (int d : {-1, 0, 1, 2, 21}) {
                        clear_search();
                        set_mode(m);
                        set_line(record.c_str());
                        std::snprintf(Words[0], WORDLEN, "%s", e0);
                        std::snprintf(Words[1], WORDLEN, "%s", e1);
                        std::snprintf(Words[2], WORDLEN, "%s", "LOVE");
                        words = n;
                        divisor = d;
                        EXPECT_TRUE(agrees()) << "'" << e0 << "' '" << e1 << "' words " << n << " divisor " << d;
                    }
    // An entry of 30 characters without its NUL, the last entry of all.
    clear_search();
    set_line(record.c_str());
    for (int i = 0; i < NWORDS; ++i) std::memset(Words[i], 'A', WORDLEN);
    std::memcpy(Words[0], "LOVE", 5);
    words = NWORDS;
    for (Mode m : {WORD, CROSS, COND, HYBRID}) {
        set_mode(m);
        divisor = 1;
        EXPECT_TRUE(agrees());
    }
}

// ---- random records ---------------------------------------------------------------------

// A random record: words of a small vocabulary in random case and letters at
// random, between random separators (blanks, line breaks, carriage returns,
// punctuation, control and 8-bit bytes, or nothing, so that words run together
// and into 28-letter pieces), sometimes no head, sometimes up to 1,998 long.
std::string random_record(std::mt19937& rng, const std::vector<std::string>& vocab) {
    static const char* const seps[] = {" ",    " ",    " ", "\n", "\t", ",",    "-", "\r",
                                       "\x1b", "\xb0", "",  "",   "'",  "\x11", ". "};
    std::string r = (rng() % 8 == 0) ? std::string(vocab[rng() % vocab.size()]) : std::string("GEN 1:1");
    const int n = static_cast<int>(rng() % (rng() % 10 == 0 ? 400 : 30));
    for (int i = 0; i < n && r.size() < 1990; ++i) {
        r += seps[rng() % (sizeof seps / sizeof seps[0])];
        std::string w;
        if (rng() % 5 == 0) {
            const int len = 1 + static_cast<int>(rng() % 40);
            for (int k = 0; k < len; ++k) w += static_cast<char>(rng() % 3 == 0 ? '0' + rng() % 10 : 'a' + rng() % 26);
        } else {
            w = vocab[rng() % vocab.size()];
        }
        for (char& c : w)
            if (rng() % 3 == 0) c = upcase(c);
        r += w;
    }
    if (r.size() > 1998) r.resize(1998);
    if (rng() % 4 != 0) r += "\n";
    return r;
}

TEST(SearchLineFuzz, RandomRecordsAndWordListsAgreeWithTheReference) {
    const std::vector<std::string> vocab = {"a",
                                            "ab",
                                            "abc",
                                            "b",
                                            "love",
                                            "lo",
                                            "ve",
                                            "1",
                                            "12",
                                            "2",
                                            "gen",
                                            "x",
                                            "lord",
                                            "ord",
                                            L28,
                                            "cd",
                                            "z",
                                            "loved",
                                            "bel",
                                            "o",
                                            "lov",
                                            "e",
                                            "the",
                                            "and",
                                            L28 + "x",
                                            "1a",
                                            "a1",
                                            "god",
                                            "of",
                                            "israel",
                                            "i",
                                            "am",
                                            "l",
                                            L28 + L28,
                                            "lordlord",
                                            "coraz\xa2n",
                                            "CORAZON",
                                            "ni\xa4o",
                                            "NI\xa5O",
                                            "\x91",
                                            "\x92",
                                            "stra\xe1"
                                            "e",
                                            "\x82",
                                            "\x90l",
                                            "el"};
    std::mt19937 rng(20240611);
    long matched = 0, records = 0;
    for (int round = 0; round < 3000; ++round) {
        clear_search();
        const Mode m = static_cast<Mode>(rng() % 4);
        set_mode(m);
        std::string req, opt;
        const int nreq = static_cast<int>(rng() % 4), nopt = static_cast<int>(rng() % 3);
        for (int i = 0; i < nreq; ++i) req += vocab[rng() % vocab.size()] + " ";
        for (int i = 0; i < nopt; ++i) opt += vocab[rng() % vocab.size()] + " ";
        type_words(req.c_str(), m == HYBRID ? opt.c_str() : nullptr);
        for (int i = 0; i < NWORDS; ++i) begins[i] = rng() % 4 == 0 ? 1 : 0;  // beginnings, as love*
        if (rng() % 10 == 0) words = static_cast<int>(rng() % 23) - 1;        // a count no word line makes
        search = static_cast<int>(rng() % 2);
        for (int k = 0; k < 10; ++k) {
            set_line(random_record(rng, vocab).c_str());
            ASSERT_TRUE(agrees()) << "mode " << m << " words '" << req << "' + '" << opt << "' count " << words;
            matched += SearchLine();
            ++records;
        }
    }
    EXPECT_GT(matched, records / 10);  // both answers came up often enough to mean something
    EXPECT_LT(matched, records - records / 10);
}

}  // namespace
