// The word scanner and the word list.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "search_state.h"

namespace {

// Read during static initialisation, before any test runs, so later tests that clear or fill the
// list cannot change what StartsWithOneEmptyEntry checks.
const int words_at_start = words;  // read before any test runs
const bool first_entry_empty_at_start = Words[0][0] == '\0';

// The 26 letters plus four more make 30, and with five more 35; both are longer than the 28
// letters the scanner keeps in one word.
const std::string L30 = "abcdefghijklmnopqrstuvwxyzabcd";
const std::string L35 = "abcdefghijklmnopqrstuvwxyzabcdefghi";

// Puts "|" between words and nothing before the first, so no words give "" and {"A","B"} gives
// "A|B".
std::string join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& w : v) s += (s.empty() ? "" : "|") + w;
    return s;
}

// Every word of text, call by call, until the empty word; the last position
// returned must be that of the NUL.
std::string scan(const char* text) {
    std::vector<std::string> out;
    char wrd[WORDLEN], w2[WORDLEN];
    const char* p = text;
    // The guard ends the loop after 100 calls, in case the scanner never hands back the empty
    // word.
    for (int guard = 0; guard < 100; ++guard) {
        p = GetNextWord(p, wrd, w2);
        if (wrd[0] == '\0') break;
        out.emplace_back(wrd);
    }
    // A scanner that stopped early or ran past the end would leave p somewhere other than the NUL,
    // and this check fails even when the words are right.
    EXPECT_EQ(p, text + std::strlen(text)) << "the empty word comes back at the NUL";
    return join(out);
}

// ---- words ----------------------------------------------------------------------

struct ScanCase {
    const char* name;
    std::string text;
    std::string words;
    // Prints only the name, so a failing case is reported by its name and not as raw bytes.
    friend void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }
};

class ScannerWords : public ::testing::TestWithParam<ScanCase> {
protected:
    // Resets the shared search state, so a case does not see what an earlier test left in it.
    void SetUp() override { clear_search(); }
};

TEST_P(ScannerWords, SplitsAndUpcases) {
    const ScanCase& c = GetParam();
    EXPECT_EQ(scan(c.text.c_str()), c.words) << c.name << ": " << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScannerWords,
    ::testing::Values(ScanCase{"reference as three words", "GEN 1:1 In the", "GEN|1|1|IN|THE"},
                      ScanCase{"long reference", "PSA 119:176 I have gone\n", "PSA|119|176|I|HAVE|GONE"},
                      ScanCase{"punctuation separates", "love, joy & peace!", "LOVE|JOY|PEACE"},
                      ScanCase{"apostrophe", "don't", "DON|T"}, ScanCase{"hyphen", "Beth-el,", "BETH|EL"},
                      ScanCase{"accented letter folds to its base letter", "caf\x82", "CAFE"},
                      ScanCase{"accented letter in the middle", "na\x8Bve", "NAIVE"},
                      ScanCase{"accented capitals", "CORAZ\xa2N \x90l \x8e\x99\x9a", "CORAZON|EL|AOU"},
                      ScanCase{"ae and sz fold to letters of their own",
                               "\x91\x92 stra\xe1"
                               "e",
                               "\x92\x92|STRA\xe1"
                               "E"},
                      ScanCase{"8-bit byte that is no letter separates", "caf\xb0s \xa8qu\x82?", "CAF|S|QUE"},
                      ScanCase{"control bytes separate",
                               "a\x01"
                               "b\x7F"
                               "c\x1F"
                               "d",
                               "A|B|C|D"},
                      ScanCase{"letters and digits mix", "a1b2 3C", "A1B2|3C"},
                      ScanCase{"30 letters", L30, "ABCDEFGHIJKLMNOPQRSTUVWXYZAB|CD"},
                      ScanCase{"35 letters", L35, "ABCDEFGHIJKLMNOPQRSTUVWXYZAB|CDEFGHI"},
                      ScanCase{"28 letters stay one word", L30.substr(0, 28), "ABCDEFGHIJKLMNOPQRSTUVWXYZAB"},
                      ScanCase{"empty text", "", ""}, ScanCase{"only blanks and punctuation", " \t,;!? -- \n", ""},
                      ScanCase{"line breaks and tabs", "one\ntwo\tthree\n", "ONE|TWO|THREE"}),
    case_name<ScanCase>);

// In "  Beth-el, went" the first word takes indices 2 to 5, and the hyphen is at 6. The next call
// starts at that hyphen, skips it and reads "el" at 7 and 8, which leaves p at the comma, index 9.
TEST_F(ScannerWords, ReturnsThePositionJustBehindTheWord) {
    const char* text = "  Beth-el, went";
    char wrd[WORDLEN], w2[WORDLEN];
    const char* p = GetNextWord(text, wrd, w2);
    EXPECT_STREQ(wrd, "BETH");
    EXPECT_EQ(p, text + 6);
    p = GetNextWord(p, wrd, w2);
    EXPECT_STREQ(wrd, "EL");
    EXPECT_EQ(p, text + 9);
}

// The word is cut after 28 letters and p rests on the 29th letter, 'c', so the next call begins
// the next word there.
TEST_F(ScannerWords, ALongRunStopsOnItsTwentyNinthLetter) {
    char wrd[WORDLEN], w2[WORDLEN];
    const char* p = GetNextWord(L35.c_str(), wrd, w2);
    EXPECT_EQ(std::strlen(wrd), 28u);
    EXPECT_EQ(p, L35.c_str() + 28);
}

// w2 is filled with '#' and rt is set to 1 beforehand. Any write to either one, with search still
// as clear_search left it, would show up in the checks below.
TEST_F(ScannerWords, LeavesTheRawTokenAloneWhileNotSearching) {
    char wrd[WORDLEN];
    char w2[WORDLEN];
    std::memset(w2, '#', sizeof w2);
    rt = 1;
    GetNextWord("word\nmore", wrd, w2);
    for (char ch : w2) EXPECT_EQ(ch, '#');
    EXPECT_EQ(rt, 1);
}

// ---- the end of the text -------------------------------------------------------------

TEST(ScannerEnd, NeverReadsPastTheNul) {
    // A letter stands right behind the NUL: reading on would find a word.
    const char buf[] = {'a', 'b', ',', ' ', '\0', 'Z', 'Z', '\0'};
    // Runs once without searching and once with it, because the search path also fills w2 and rt
    // and could read further.
    for (int s = 0; s <= 1; ++s) {
        clear_search();
        search = s;
        char wrd[WORDLEN], w2[WORDLEN];
        const char* p = GetNextWord(buf, wrd, w2);
        EXPECT_STREQ(wrd, "AB");
        p = GetNextWord(p, wrd, w2);
        EXPECT_STREQ(wrd, "");
        // Index 4 is the first NUL. The letters behind it must stay unread, or a "ZZ" word would
        // come back.
        EXPECT_EQ(p, buf + 4);
        // w2 and rt are only checked in search mode, where the scanner writes them.
        if (s == 1) {
            EXPECT_STREQ(w2, "");
            EXPECT_EQ(rt, 0);
        }
    }
}

TEST(ScannerEnd, StaysInsideAnExactlySizedText) {
    // Under the address sanitizer any read past the NUL of these is caught.
    const char* texts[] = {"word", "word,", "word\n", "w", ",", "", "x\ny"};
    for (const char* t : texts)
        for (int s = 0; s <= 1; ++s) {
            clear_search();
            search = s;
            // The copy is exactly strlen + 1 bytes long, so the NUL is the last byte of the
            // allocation.
            const std::size_t n = std::strlen(t) + 1;
            std::unique_ptr<char[]> heap(new char[n]);
            std::memcpy(heap.get(), t, n);
            char wrd[WORDLEN], w2[WORDLEN];
            const char* p = heap.get();
            // Five calls are more than any of these texts has words, so calls made while standing
            // on the NUL must stay there.
            for (int i = 0; i < 5; ++i) p = GetNextWord(p, wrd, w2);
            EXPECT_EQ(p, heap.get() + n - 1) << t;
        }
}

// ---- raw tokens and line breaks ------------------------------------------------------------

struct TokenCase {
    const char* name;
    std::string text;
    std::string word;  // the first word
    std::string w2;    // its raw token
    // The expected line-break flag: 1 only when a line feed follows the token directly and more
    // text comes after it.
    int rt;
    friend void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.name; }
};

class ScannerRawToken : public ::testing::TestWithParam<TokenCase> {
protected:
    void SetUp() override {
        clear_search();
        // Search mode is on, so the scanner fills the raw token and the line-break flag.
        search = 1;
    }
};

TEST_P(ScannerRawToken, KeepsThePunctuationAndSignalsALineBreak) {
    const TokenCase& c = GetParam();
    char wrd[WORDLEN];
    // guard follows w2 directly (both are char arrays), so a raw token written past WORDLEN bytes
    // lands in guard and changes its '#' bytes.
    struct {
        char w2[WORDLEN];
        char guard[16];
    } f;
    std::memset(f.guard, '#', sizeof f.guard);
    // rt starts as the opposite of the expected value, so the case only passes when the scanner
    // itself writes rt.
    rt = 1 - c.rt;
    GetNextWord(c.text.c_str(), wrd, f.w2);
    EXPECT_EQ(std::string(wrd), c.word);
    EXPECT_EQ(std::string(f.w2), c.w2);
    EXPECT_EQ(rt, c.rt);
    for (char ch : f.guard) EXPECT_EQ(ch, '#') << "nothing written past the field";
}

// This is 40 characters: three runs of ten letters and one of six, joined by hyphens and ending in
// a comma. Its first 29 characters, "abcdefghij-abcdefghij-abcdefg", are what the raw token keeps.
const std::string TOKEN40 = "abcdefghij-abcdefghij-abcdefghij-abcdef,";

// "word\n" at the end and "word \nmore" both give 0. The first has no text after the line feed,
// and in the second a blank comes between the token and the line feed.
INSTANTIATE_TEST_SUITE_P(
    Table, ScannerRawToken,
    ::testing::Values(TokenCase{"word then line feed and more", "word\nmore", "WORD", "word", 1},
                      TokenCase{"word then line feed at the end", "word\n", "WORD", "word", 0},
                      TokenCase{"word then blank and line feed", "word \nmore", "WORD", "word", 0},
                      TokenCase{"word at the very end", "word", "WORD", "word", 0},
                      TokenCase{"punctuation behind kept", "Lord, said", "LORD", "Lord,", 0},
                      TokenCase{"punctuation in front lost", "(and he", "AND", "and", 0},
                      TokenCase{"several words in one token", "Beth-el, and", "BETH", "Beth-el,", 0},
                      TokenCase{"quote and comma behind", "  Yes,\" said", "YES", "Yes,\"", 0},
                      TokenCase{"token ends at an 8-bit byte that is no letter", "caf\xb0 x", "CAF", "caf", 0},
                      TokenCase{"token holds its accented letters", "coraz\xa2n, x", "CORAZON", "coraz\xa2n,", 0},
                      TokenCase{"token ends at a tab", "word\tmore", "WORD", "word", 0},
                      TokenCase{"punctuation then line feed", "word.\nmore", "WORD", "word.", 1},
                      TokenCase{"long token cut at 29", TOKEN40 + " x", "ABCDEFGHIJ", TOKEN40.substr(0, 29), 0},
                      TokenCase{"long token before a line break", TOKEN40 + "\nx", "ABCDEFGHIJ", TOKEN40.substr(0, 29),
                                1},
                      TokenCase{"no word left", " ,;\n", "", "", 0}),
    case_name<TokenCase>);

// The second word of "Beth-el," gets the rest of the same token, "el,", and sees the same line
// break after it, so rt is 1 again.
TEST_F(ScannerRawToken, TheNextWordOfATokenHasItsTail) {
    char wrd[WORDLEN], w2[WORDLEN];
    const char* p = GetNextWord("Beth-el,\nthen", wrd, w2);
    EXPECT_STREQ(w2, "Beth-el,");
    EXPECT_EQ(rt, 1);
    GetNextWord(p, wrd, w2);
    EXPECT_STREQ(wrd, "EL");
    EXPECT_STREQ(w2, "el,");
    EXPECT_EQ(rt, 1);
}

// ---- the word list -------------------------------------------------------------------

struct ListCase {
    const char* name;
    std::string typed;
    std::string entries;
    friend void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }
};

class WordsList : public ::testing::TestWithParam<ListCase> {
protected:
    void SetUp() override { clear_search(); }
};

// Checks the values taken at start-up, since every test in this suite calls clear_search first.
TEST_F(WordsList, StartsWithOneEmptyEntry) {
    EXPECT_EQ(words_at_start, 1);
    EXPECT_TRUE(first_entry_empty_at_start);
}

// Reads only the first ctr entries of Words, so anything left behind them from earlier typing is
// not seen.
std::string entries() {
    std::vector<std::string> v;
    for (int i = 0; i < ctr; ++i) v.emplace_back(Words[i]);
    return join(v);
}

TEST_P(WordsList, TypedLineGivesEntries) {
    const ListCase& c = GetParam();
    type_words(c.typed.c_str());
    EXPECT_EQ(entries(), c.entries) << c.typed;
    // After one typed line, the list count and the scanner count must agree.
    EXPECT_EQ(words, ctr);
}

// Duplicate words stay as separate entries, and the list stops at 20. Fifty-nine letters of 'z'
// split 28 + 28 + 3, as the scanner cuts them.
INSTANTIATE_TEST_SUITE_P(Table, WordsList,
                         ::testing::Values(ListCase{"punctuation", "love, joy & peace!", "LOVE|JOY|PEACE"},
                                           ListCase{"apostrophe", "don't", "DON|T"},
                                           ListCase{"accented letter", "caf\x82", "CAFE"},
                                           ListCase{"only accents and symbols", "\xb0 \xa8\xad \xf8 ' ~", ""},
                                           ListCase{"30 letters", L30, "ABCDEFGHIJKLMNOPQRSTUVWXYZAB|CD"},
                                           ListCase{"only punctuation", " ,.; !? ", ""},
                                           ListCase{"same word twice", "grace Grace", "GRACE|GRACE"},
                                           ListCase{"25 words keep the first 20",
                                                    "a b c d e f g h i j k l m n o p q r s t u v w x y",
                                                    "A|B|C|D|E|F|G|H|I|J|K|L|M|N|O|P|Q|R|S|T"},
                                           ListCase{"a full typed line", std::string(59, 'z'),
                                                    "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZ|ZZZZZZZZZZZZZZZZZZZZZZZZZZZZ|ZZZ"}),
                         case_name<ListCase>);

// The first line gives 18 words, which becomes divisor. The second line only fills the list up to
// 20, so S and T are kept and U, V and W are dropped.
TEST_F(WordsList, CountsOnAcrossTheTwoLinesOfAHybridSearch) {
    type_words("a b c d e f g h i j k l m n o p q r", "s t u v w");
    EXPECT_EQ(divisor, 18);
    EXPECT_EQ(words, 20);
    EXPECT_STREQ(Words[17], "R");
    EXPECT_STREQ(Words[18], "S");
    EXPECT_STREQ(Words[19], "T");
}

// Twenty words from the first line fill the list, so nothing from the second line is added and
// divisor equals words.
TEST_F(WordsList, TwentyRequiredWordsLeaveNoRoomForOptionalOnes) {
    type_words("a b c d e f g h i j k l m n o p q r s t", "u v");
    EXPECT_EQ(divisor, 20);
    EXPECT_EQ(words, divisor);
}

// The list is full with 20 entries, so AddWords on a new line in lne adds nothing and leaves the
// last entry as it was.
TEST_F(WordsList, AFullListTakesNothingMore) {
    type_words("a b c d e f g h i j k l m n o p q r s t");
    std::snprintf(lne, sizeof lne, "more words");
    AddWords();
    EXPECT_EQ(ctr, 20);
    EXPECT_STREQ(Words[19], "T");
}

}  // namespace
