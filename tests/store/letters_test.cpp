// The word rule: the table of the 256 bytes (class and fold), the forms of
// each fold, and the ways of finding words by their letters (word_starts,
// word_ends, word_taken) held to the scanner's walk (next_word) on a table
// of texts and on random ones.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "store/letters.h"

namespace {

struct ByteCase {
    int from, to;  // the bytes from..to
    LetterClass cls;
    int fold;  // the fold of from (the others follow on by one); 0 for none
};

// Every byte of the 256, in ranges.
const ByteCase BYTES[] = {
    {0x00, 0x08, OTHER, 0}, {0x09, 0x0D, BLANK, 0},  {0x0E, 0x1F, OTHER, 0}, {0x20, 0x20, BLANK, 0},
    {0x21, 0x2F, PUNCT, 0}, {'0', '9', DIGIT, '0'},  {0x3A, 0x40, PUNCT, 0}, {'A', 'Z', LETTER, 'A'},
    {0x5B, 0x60, PUNCT, 0}, {'a', 'z', LETTER, 'A'}, {0x7B, 0x7E, PUNCT, 0}, {0x7F, 0xFF, OTHER, 0},
};

TEST(Letters, EveryByteHasItsClassAndFold) {
    int seen = 0;
    for (const ByteCase& r : BYTES)
        for (int c = r.from; c <= r.to; ++c, ++seen) {
            SCOPED_TRACE(c);
            EXPECT_EQ(seen, c) << "the ranges leave out or repeat a byte";
            const auto b = static_cast<unsigned char>(c);
            EXPECT_EQ(letters.at[b].cls, r.cls);
            EXPECT_EQ(fold(b), static_cast<char>(r.fold == 0 ? 0 : r.fold + c - r.from));
            EXPECT_EQ(is_alnum(b), r.cls == LETTER || r.cls == DIGIT);
            EXPECT_EQ(is_graph(b), r.cls == LETTER || r.cls == DIGIT || r.cls == PUNCT);
            EXPECT_EQ(is_folded(b), is_alnum(b) && fold(b) == static_cast<char>(b));
        }
    EXPECT_EQ(seen, 256);
}

TEST(Letters, TheFormsOfAFoldAreTheBytesThatFoldToIt) {
    for (int f = 1; f < 256; ++f) {
        std::string want, got;
        for (int b = 0; b < 256; ++b)
            if (fold(static_cast<unsigned char>(b)) == static_cast<char>(f)) want += static_cast<char>(b);
        const Forms& fs = forms_of(static_cast<char>(f));
        got.assign(fs.b, static_cast<std::size_t>(fs.n));
        EXPECT_EQ(got, want) << "fold " << f;
    }
    EXPECT_EQ(forms_of('L').n, 2);
    EXPECT_EQ(forms_of('7').n, 1);
}

// ---- finding words by their letters --------------------------------------------------

// The words the scanner walks from `from` on: their starts, and whether the
// matcher's loop takes each (word_left where the scanner stood).
struct Walked {
    std::vector<long> start, end;
    std::vector<bool> taken;
};
Walked walk(const char* text, const char* from) {
    Walked w;
    const long len = static_cast<long>(std::string(text).size());
    for (const char* p = from;;) {
        const char* s;
        const char* e = next_word(p, &s);
        if (s == e) break;
        w.start.push_back(s - text);
        w.end.push_back(e - text);
        w.taken.push_back(word_left(p - text, len));
        p = e;
    }
    return w;
}

// word_starts, word_ends and word_taken on every letter and digit of text
// behind the head, in increasing order and then from the end back (out of
// order), against the walk.
::testing::AssertionResult agrees_with_walk(const std::string& t) {
    const char* text = t.c_str();
    const long len = static_cast<long>(t.size());
    const char* from = after_head(text);
    const Walked w = walk(text, from);
    for (int pass = 0; pass < 2; ++pass) {
        WordStarts ws = word_starts_from(from);
        for (long k = 0; k < len - (from - text); ++k) {
            const long i = pass == 0 ? (from - text) + k : len - 1 - k;
            if (!is_alnum(static_cast<unsigned char>(text[i]))) continue;
            long n = 0;  // the word the walk starts here, if any
            while (n < static_cast<long>(w.start.size()) && w.start[n] != i) ++n;
            const bool starts = n < static_cast<long>(w.start.size());
            if (word_starts(ws, text + i) != starts)
                return ::testing::AssertionFailure() << "word_starts at " << i << " in \"" << t << "\"";
            if (!starts) continue;
            const int m = static_cast<int>(w.end[n] - i);
            if (!word_ends(text + i, m) || (m > 1 && word_ends(text + i, m - 1)))
                return ::testing::AssertionFailure() << "word_ends at " << i << " in \"" << t << "\"";
            if (word_end(text + i, WORDMAX) != text + w.end[n])
                return ::testing::AssertionFailure() << "word_end at " << i << " in \"" << t << "\"";
            if (word_taken(text, len, from, text + i) != w.taken[n])
                return ::testing::AssertionFailure() << "word_taken at " << i << " in \"" << t << "\"";
        }
    }
    return ::testing::AssertionSuccess();
}

const std::string L28 = "abcdefghijklmnopqrstuvwxyzab";

TEST(WordStarts, AgreeWithTheScannerOnATable) {
    const std::string texts[] = {
        "",
        "GEN 1:1",
        "GEN 1:1 a",
        "GEN 1:1 I am a",
        "GEN 1:1 I am a\n",
        "GEN 1:1 x, a",
        "GEN 1:1 x a.",
        "GEN 1:1 " + L28 + "love\n",
        "GEN 1:1 x" + L28 + L28 + "lord a\n",
        "GEN 1:1 " + L28 + L28 + L28 + "a",
        "GEN" + L28 + "1:1 love\n",
        "GEN 1:1" + L28 + "love",
        "GEN 1:1 caf\xe9love \x82lord\x82\n",
        "GEN 1:1 lo\rve l\rord\r\n",
        "1 2 3 4 5\n",
    };
    for (const std::string& t : texts) EXPECT_TRUE(agrees_with_walk(t));
}

TEST(WordStarts, AgreeWithTheScannerOnRandomTexts) {
    std::mt19937 rng(20240620);
    const char alphabet[] = "aaaab1Z ,\n\r\x82\x11";
    for (int round = 0; round < 3000; ++round) {
        std::string t = rng() % 3 == 0 ? "" : "GEN 1:1 ";
        const int n = static_cast<int>(rng() % (rng() % 10 == 0 ? 300 : 40));
        for (int i = 0; i < n; ++i) t += alphabet[rng() % (sizeof alphabet - 1)];
        ASSERT_TRUE(agrees_with_walk(t));
    }
}

}  // namespace
