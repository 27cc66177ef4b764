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

// Every byte of the 256 below 0x80, in ranges.
const ByteCase ASCII[] = {
    {0x00, 0x08, OTHER, 0}, {0x09, 0x0D, BLANK, 0},  {0x0E, 0x1F, OTHER, 0}, {0x20, 0x20, BLANK, 0},
    {0x21, 0x2F, PUNCT, 0}, {'0', '9', DIGIT, '0'},  {0x3A, 0x40, PUNCT, 0}, {'A', 'Z', LETTER, 'A'},
    {0x5B, 0x60, PUNCT, 0}, {'a', 'z', LETTER, 'A'}, {0x7B, 0x7E, PUNCT, 0}, {0x7F, 0x7F, OTHER, 0},
};

// The letters of code page 437 from 0x80 on, each with what it folds to;
// every other byte from 0x80 on is no letter.
struct HighLetter {
    int byte;
    const char* glyph;  // as UTF-8, for the messages
    int fold;
};
const HighLetter HIGH[] = {
    {0x80, "\u00C7", 'C'}, {0x81, "\u00FC", 'U'}, {0x82, "\u00E9", 'E'},  {0x83, "\u00E2", 'A'},  {0x84, "\u00E4", 'A'},
    {0x85, "\u00E0", 'A'}, {0x86, "\u00E5", 'A'}, {0x87, "\u00E7", 'C'},  {0x88, "\u00EA", 'E'},  {0x89, "\u00EB", 'E'},
    {0x8A, "\u00E8", 'E'}, {0x8B, "\u00EF", 'I'}, {0x8C, "\u00EE", 'I'},  {0x8D, "\u00EC", 'I'},  {0x8E, "\u00C4", 'A'},
    {0x8F, "\u00C5", 'A'}, {0x90, "\u00C9", 'E'}, {0x91, "\u00E6", 0x92}, {0x92, "\u00C6", 0x92}, {0x93, "\u00F4", 'O'},
    {0x94, "\u00F6", 'O'}, {0x95, "\u00F2", 'O'}, {0x96, "\u00FB", 'U'},  {0x97, "\u00F9", 'U'},  {0x98, "\u00FF", 'Y'},
    {0x99, "\u00D6", 'O'}, {0x9A, "\u00DC", 'U'}, {0xA0, "\u00E1", 'A'},  {0xA1, "\u00ED", 'I'},  {0xA2, "\u00F3", 'O'},
    {0xA3, "\u00FA", 'U'}, {0xA4, "\u00F1", 'N'}, {0xA5, "\u00D1", 'N'},  {0xE1, "\u00DF", 0xE1},
};

// Checks byte c against its class and fold.
void expect_byte(int c, LetterClass cls, int f) {
    SCOPED_TRACE(c);
    const auto b = static_cast<unsigned char>(c);
    EXPECT_EQ(letters.at[b].cls, cls);
    EXPECT_EQ(fold(b), static_cast<char>(f));
    EXPECT_EQ(is_alnum(b), cls == LETTER || cls == DIGIT);
    EXPECT_EQ(is_graph(b), cls == LETTER || cls == DIGIT || cls == PUNCT);
    EXPECT_EQ(is_folded(b), is_alnum(b) && fold(b) == static_cast<char>(b));
}

TEST(Letters, EveryByteHasItsClassAndFold) {
    int seen = 0;
    for (const ByteCase& r : ASCII)
        for (int c = r.from; c <= r.to; ++c, ++seen) {
            EXPECT_EQ(seen, c) << "the ranges leave out or repeat a byte";
            expect_byte(c, r.cls, r.fold == 0 ? 0 : r.fold + c - r.from);
        }
    EXPECT_EQ(seen, 0x80);
    for (int c = 0x80; c < 0x100; ++c) {
        const HighLetter* h = nullptr;
        for (const HighLetter& l : HIGH)
            if (l.byte == c) h = &l;
        SCOPED_TRACE(h != nullptr ? h->glyph : "no letter");
        expect_byte(c, h != nullptr ? LETTER : OTHER, h != nullptr ? h->fold : 0);
    }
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
    EXPECT_EQ(std::string(forms_of('L').b, 2), "Ll");
    EXPECT_EQ(std::string(forms_of('7').b, 1), "7");
    EXPECT_EQ(std::string(forms_of('N').b, static_cast<std::size_t>(forms_of('N').n)), "Nn\xa4\xa5");
    EXPECT_EQ(std::string(forms_of('\x92').b, static_cast<std::size_t>(forms_of('\x92').n)), "\x91\x92");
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
