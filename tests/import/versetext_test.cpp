// Unit tests of the import tool's text helpers, on invented fixture texts.
#include "versetext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace swordimport;

namespace {

// Runs both markup passes as the tool does, minus the module's own filters.
std::string strip(const std::string& raw, std::string* title = nullptr) { return cleanText(prepareRaw(raw, title)); }

// name labels the case through SCOPED_TRACE, so a failure says which input broke.
struct StripCase {
    const char* name;
    std::string raw;
    std::string want;
};

// Tags vanish but their words stay, while notes, headings and GBF notes vanish whole, nested ones
// too. A removed note between words leaves one blank, but none before punctuation. A chapter or
// book end cuts everything after it, unless no text came before.
TEST(MarkupStripping, RemovesMarkupNotesHeadingsAndCodes) {
    const std::vector<StripCase> cases = {
        {"word tags", "<w lemma=\"strong:H1\">Seven</w> <w morph=\"x\">lamps</w> burned.", "Seven lamps burned."},
        {"note glued between words", "the stone<note placement=\"foot\">or, rock</note><w>rolled</w> away",
         "the stone rolled away"},
        {"note before punctuation", "a lamp<note type=\"x\">a gloss</note>, and oil", "a lamp, and oil"},
        {"nested notes", "one<note>x<note>y</note>z</note> two", "one two"},
        {"self-closing note", "bright<note n=\"a\"/>ness", "bright ness"},
        {"cross-reference note", "went up.<note type=\"crossReference\"><reference>Zz 1:2</reference></note>",
         "went up."},
        {"GBF note", "the hill<RF>or, mound<Rf> stood", "the hill stood"},
        {"section heading", "<title type=\"section\">The Lamps</title>Seven lamps", "Seven lamps"},
        {"GBF heading", "<TS>A Heading<Ts>Oil ran", "Oil ran"},
        {"chapter end cuts back matter", "the end. <chapter eID=\"Zz.2\"/> <div>Glossary words</div>", "the end."},
        {"closing chapter cuts", "the end.</chapter>Later words", "the end."},
        {"book end cuts", "done.<div eID=\"g1\" osisID=\"Zz\" type=\"book\"/> more words", "done."},
        {"chapter end before any text does not cut", "<chapter eID=\"Zz.1\"/>Fresh start", "Fresh start"},
        {"entities", "salt &amp; oil &quot;so&quot; it&apos;s &#233;&#x41;",
         "salt & oil \"so\" it's \xC3\xA9"
         "A"},
        {"markup entities dropped", "a &lt;b&gt; c", "a b c"},
        {"unknown entity kept as text", "bread &c; oil", "bread &c; oil"},
        {"stray codes", "bread {H123} of <x> life", "bread of life"},
        {"brace around words keeps words", "they {went up} early", "they went up early"},
        {"lone opening angle", "more < less", "more less"},
        {"lone closing marks", "x > y } z {", "x y z"},
        {"paragraph mark at start", "\xC2\xB6 And the lamp", "And the lamp"},
        {"paragraph mark inside",
         "oil. \xC2\xB6"
         "And wine",
         "oil. And wine"},
        {"white space runs", "  two\t\tsheep\r\n and\xC2\xA0\xE2\x80\x83three  ", "two sheep and three"},
        {"invisible characters",
         "gr\xC2\xAD"
         "ass\xE2\x80\x8B"
         "land",
         "grassland"},
        {"control bytes", "oil\x1F and\x1A wine\x01", "oil and wine"},
        {"empty entry", "<div type=\"x-p\"/> <note>only a note</note> ", ""},
    };
    // One failing case does not stop the loop, so a single run reports every broken case.
    for (const StripCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(strip(c.raw), c.want);
    }
}

// The canonical psalm title is taken out of the verse either way. When a string is given,
// prepareRaw hands the title back still holding its markup.
TEST(MarkupStripping, PsalmTitleIsHandedBackOnlyWhenAskedFor) {
    const std::string raw =
        "<div type=\"x-milestone\"/><title canonical=\"true\" type=\"psalm\">A song <w "
        "lemma=\"x\">of</w> the hills.<note>n</note></title> <l/>Sing now, valleys.";
    std::string title;
    EXPECT_EQ(strip(raw, &title), "Sing now, valleys.");
    // The handed-back title keeps its word tags and note, so it needs cleanText before use.
    EXPECT_EQ(cleanText(title), "A song of the hills.");

    // With no place for the title, it is still dropped from the verse text.
    EXPECT_EQ(strip(raw, nullptr), "Sing now, valleys.");

    std::string none;
    // A section title is never handed back: the string stays empty.
    EXPECT_EQ(strip("<title type=\"section\">Part Two</title>Walk on.", &none), "Walk on.");
    EXPECT_EQ(none, "");
}

struct Cp437Case {
    char32_t in;
    std::string want;
};

// Plain ASCII maps to itself, except the backtick, which becomes an apostrophe. Ligatures become
// letter pairs, curly quotes straight ones and dashes "--". Letters the code page lacks lose their
// accent, combining marks, the pilcrow and controls vanish, and all else becomes "?".
TEST(Cp437Encoding, MapsCharactersAsDocumented) {
    const std::vector<Cp437Case> cases = {
        {U'A', "A"},      {U'~', "~"},      {U'`', "'"},      {0x00E6, "ae"},   {0x00C6, "Ae"},   {0x0153, "oe"},
        {0x0152, "OE"},   {0xFB01, "fi"},   {0xFB02, "fl"},   {0x0133, "ij"},   {0x2019, "'"},    {0x2018, "'"},
        {0x201C, "\""},   {0x201D, "\""},   {0x2013, "--"},   {0x2014, "--"},   {0x2010, "-"},    {0x2026, "..."},
        {0x00E9, "\x82"}, {0x00FC, "\x81"}, {0x00C7, "\x80"}, {0x00F1, "\xA4"}, {0x00DF, "\xE1"}, {0x00B0, "\xF8"},
        {0x00AB, "\xAE"}, {0x00B7, "\xFA"}, {0x00BD, "\xAB"}, {0x03A9, "\xEA"}, {0x0101, "a"},    {0x015A, "S"},
        {0x0142, "l"},    {0x00D8, "O"},    {0x00FE, "th"},   {0x00CA, "\x45"}, {0x0301, ""},     {0x00A0, " "},
        {0x00B6, ""},     {0x00A7, "?"},    {0x03C9, "?"},    {0x05D0, "?"},    {0x4E00, "?"},    {0x1F, ""},
        {0x1A, ""},       {0x7F, ""},       {0x2122, "TM"},   {0x00D7, "x"},    {0x2039, "'"},    {0x203A, "'"},
    };
    for (const Cp437Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<std::uint32_t>(c.in));
        EXPECT_EQ(cp437For(c.in), c.want);
    }
}

// Sweeps every code point below 0x10000, surrogates included, and checks each output byte.
TEST(Cp437Encoding, NoCharacterYieldsControlOrMarkupBytes) {
    for (char32_t c = 0; c < 0x10000; ++c) {
        std::string s = cp437For(c);
        for (char ch : s) {
            auto u = static_cast<unsigned char>(ch);
            // A markup character may come out as itself only when it is that very ASCII character,
            // a single byte equal to its code point.
            bool asciiSelf = c < 0x80 && s.size() == 1 && u == c;
            SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<std::uint32_t>(c));
            EXPECT_FALSE(u < 0x20 || u == 0x7F) << "control byte";
            if (!asciiSelf) {
                EXPECT_TRUE(u != '<' && u != '>' && u != '{' && u != '}') << "markup byte";
            }
            EXPECT_NE(u, 0xFFu) << "the no-break blank of the code page";
        }
    }
}

// A valid character the code page lacks gives a single "?", even four bytes long. Each byte of a
// malformed sequence gives its own "?": two for the over-long form, three for the surrogate.
TEST(Cp437Encoding, WholeTextsAndMalformedUtf8) {
    EXPECT_EQ(toCp437("Cæsar\xE2\x80\x99s caf\xC3\xA9 \xE2\x80\x94 fine"), "Caesar's caf\x82 -- fine");
    EXPECT_EQ(toCp437("\xC5\x92uvre \xC3\x86on"), "OEuvre Aeon");
    EXPECT_EQ(toCp437("a\xC3"), "a?");  // cut sequence
    EXPECT_EQ(toCp437("\xC0\xAF"
                      "b"),
              "??b");  // over-long form
    EXPECT_EQ(toCp437("\xED\xA0\x80"
                      "c"),
              "???c");                            // surrogate
    EXPECT_EQ(toCp437("\xF0\x9F\x98\x80"), "?");  // outside the code page
}

// Splits text at blanks.
std::vector<std::string> words(const std::string& t) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : t) {
        if (c == ' ') {
            // Runs of blanks produce no empty words, so words() compares texts regardless of
            // spacing.
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// first is the width of the line that carries head, blank and words; next is the width of each
// continuation line.
struct WrapCase {
    const char* name;
    std::string head, text;
    std::size_t first, next;
    std::vector<std::string> want;
};

// "ZZZ 1:1 abcd efgh" is 17 long and fills first=17 exactly, while one more letter pushes "efghi"
// down. An over-long word is cut into pieces of width next. It starts a fresh line unless the head
// would stand alone: with first=12, "abcd" fills the head's line.
TEST(Wrapping, BreaksAtTheLastBlankThatFits) {
    const std::vector<WrapCase> cases = {
        {"fits on one line", "ZZZ 1:1", "oil and wine", 20, 19, {"ZZZ 1:1 oil and wine"}},
        {"exactly full first line", "ZZZ 1:1", "abcd efgh", 17, 16, {"ZZZ 1:1 abcd efgh"}},
        {"one over", "ZZZ 1:1", "abcd efghi", 17, 16, {"ZZZ 1:1 abcd", "efghi"}},
        {"continuation one narrower", "ZZZ 2:3", "aa bb cc dd ee ff", 13, 5, {"ZZZ 2:3 aa bb", "cc dd", "ee ff"}},
        {"continuation exactly full", "ZZZ 2:3", "aa bbbbb cc", 10, 5, {"ZZZ 2:3 aa", "bbbbb", "cc"}},
        {"over-long word is cut", "ZZZ 1:1", "ab cdefghijklmn op", 12, 5, {"ZZZ 1:1 ab", "cdefg", "hijkl", "mn op"}},
        {"over-long first word never leaves the head alone",
         "ZZZ 1:1",
         "abcdefghij",
         12,
         5,
         {"ZZZ 1:1 abcd", "efghi", "j"}},
        {"extra blanks ignored", "ZZZ 1:1", "  a   b  ", 20, 19, {"ZZZ 1:1 a b"}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wrapVerse(c.head, c.text, c.first, c.next), c.want);
    }
}

// The fixed seed makes every run draw the same 200 texts, so a failure can be reproduced from its
// trace.
TEST(Wrapping, LongVersesKeepWordsAndStayWithinTheScreen) {
    std::uint32_t seed = 12345;
    auto rnd = [&seed](std::uint32_t n) {
        // A linear congruential step; the high bits are used because the low ones repeat quickly.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int round = 0; round < 200; ++round) {
        std::string text;
        // Each text holds 1 to 120 words. Every tenth round allows words up to 30 letters instead
        // of 12.
        int count = 1 + static_cast<int>(rnd(120));
        for (int w = 0; w < count; ++w) {
            if (!text.empty()) text += ' ';
            std::size_t len = 1 + rnd(round % 10 == 0 ? 30 : 12);
            for (std::size_t k = 0; k < len; ++k) text += static_cast<char>('a' + rnd(26));
        }
        // Chapter 1 to 150 and verse 1 to 176 make the head vary in length, which shifts where the
        // first line breaks.
        const std::string head = "ZZZ " + std::to_string(1 + rnd(150)) + ":" + std::to_string(1 + rnd(176));
        // Called with the default widths, checked below against kFirstLineWidth and
        // kNextLineWidth.
        std::vector<std::string> lines = wrapVerse(head, text);
        SCOPED_TRACE(text);
        ASSERT_FALSE(lines.empty());
        // rfind at position 0 finds a match only at the start: the first line must begin with the
        // head and a blank.
        EXPECT_EQ(lines[0].rfind(head + " ", 0), 0u);
        // Rebuilds the verse from the lines without the head, to compare with the input.
        std::string joined = lines[0].substr(head.size() + 1);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(lines[i].size(), i == 0 ? kFirstLineWidth : kNextLineWidth);
            EXPECT_FALSE(lines[i].empty());
            EXPECT_NE(lines[i].front(), ' ');
            EXPECT_NE(lines[i].back(), ' ');
            if (i > 0) {
                joined += ' ' + lines[i];
                // greedy: the first word of this line did not fit on the line before
                std::size_t limit = i == 1 ? kFirstLineWidth : kNextLineWidth;
                EXPECT_GT(lines[i - 1].size() + 1 + words(lines[i])[0].size(), limit);
            }
        }
        // Equal word lists mean the wrap dropped, reordered, merged or split no word.
        EXPECT_EQ(words(joined), words(text));
    }
}

// Each record starts with the 0x1F separator, ends every line with CR LF, and closes with one
// empty line.
TEST(RecordLayout, SeparatorLinesAndClosingEmptyLine) {
    EXPECT_EQ(formatRecord({"ZZZ 1:1 oil and", "wine"}), "\x1FZZZ 1:1 oil and\r\nwine\r\n\r\n");
    EXPECT_EQ(formatRecord({"ZZZ 9:10 amen."}), "\x1FZZZ 9:10 amen.\r\n\r\n");
}

// A well-formed book of `n` short invented records.
std::string book(int n) {
    std::string b;
    for (int v = 1; v <= n; ++v) b += formatRecord({"ZZZ 1:" + std::to_string(v) + " lamps and oil"});
    return b;
}

// verses is the count checkBookFile must report, checked only when ok is true.
struct CheckCase {
    const char* name;
    std::string bytes;
    bool ok;
    long verses;
};

// A line may be 78 columns on the first line and 77 after: head "ZZZ 1:1 " plus 70 letters passes,
// plus 71 fails. Bare CR or LF, an inner empty line, control bytes, markup bytes and 0xB6 fail.
// Verses must rise strictly; a new chapter may restart them.
TEST(BookCheck, AcceptsWellFormedFilesAndNamesEachFault) {
    const std::vector<CheckCase> cases = {
        {"three records", book(3), true, 3},
        {"one record", book(1), true, 1},
        {"empty file", "", false, 0},
        {"no leading separator", book(2).substr(1), false, 0},
        {"separator behind the last record", book(2) + "\x1F", false, 0},
        {"another book's code", "\x1FZZY 1:1 oil\r\n\r\n", false, 0},
        {"head without verse", "\x1FZZZ 1: oil\r\n\r\n", false, 0},
        {"head without blank", "\x1FZZZ 1:1oil\r\n\r\n", false, 0},
        {"verse 0", "\x1FZZZ 1:0 oil\r\n\r\n", false, 0},
        {"no text", "\x1FZZZ 1:1 \r\n\r\n", false, 0},
        {"no closing empty line", "\x1FZZZ 1:1 oil\r\n", false, 0},
        {"bare line feed", "\x1FZZZ 1:1 oil\nwine\r\n\r\n", false, 0},
        {"bare carriage return", "\x1FZZZ 1:1 oil\rwine\r\n\r\n", false, 0},
        {"empty line inside", "\x1FZZZ 1:1 oil\r\n\r\nwine\r\n\r\n", false, 0},
        {"Ctrl-Z", "\x1FZZZ 1:1 oil\x1A\r\n\r\n", false, 0},
        {"paragraph glyph byte", "\x1FZZZ 1:1 \x14oil\r\n\r\n", false, 0},
        {"pilcrow byte", "\x1FZZZ 1:1 \xB6oil\r\n\r\n", false, 0},
        {"tag", "\x1FZZZ 1:1 oil <b>\r\n\r\n", false, 0},
        {"brace", "\x1FZZZ 1:1 oil {x}\r\n\r\n", false, 0},
        {"first line 79 columns", "\x1FZZZ 1:1 " + std::string(71, 'a') + "\r\n\r\n", false, 0},
        {"first line 78 columns", "\x1FZZZ 1:1 " + std::string(70, 'a') + "\r\n\r\n", true, 1},
        {"continuation 78 columns", "\x1FZZZ 1:1 a\r\n" + std::string(78, 'b') + "\r\n\r\n", false, 0},
        {"continuation 77 columns", "\x1FZZZ 1:1 a\r\n" + std::string(77, 'b') + "\r\n\r\n", true, 1},
        {"verses out of order", formatRecord({"ZZZ 1:2 a"}) + formatRecord({"ZZZ 1:1 b"}), false, 0},
        {"verse repeated", formatRecord({"ZZZ 2:1 a"}) + formatRecord({"ZZZ 2:1 b"}), false, 0},
        {"next chapter", formatRecord({"ZZZ 1:9 a"}) + formatRecord({"ZZZ 2:1 b"}), true, 2},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting at -1 catches a success that never wrote the count.
        long n = -1;
        std::string why;
        EXPECT_EQ(checkBookFile("ZZZ", c.bytes, &n, &why), c.ok) << why;
        if (c.ok) {
            EXPECT_EQ(n, c.verses);
        } else {
            EXPECT_FALSE(why.empty());
        }
    }
}

// record(chars) builds a record whose line texts plus one LF each, the closing empty line
// included, total chars; carriage returns and the separator are not counted.
TEST(BookCheck, RecordLengthLimitCountsWithoutCarriageReturns) {
    // lines of 70 characters; the record's length is tuned to 1998 and 1999
    auto record = [](std::size_t chars) {
        std::vector<std::string> lines = {"ZZZ 1:1 " + std::string(62, 'a')};
        std::size_t have = 71;  // the first line and its line feed
        // For 1998 the first line adds 71, then 27 lines of b bring the total to 1988. The
        // remainder is 8 letters c, with 2 LFs reaching 1998; 1999 gives 9.
        while (chars - have - 2 > 70) {
            lines.push_back(std::string(70, 'b'));
            have += 71;
        }
        lines.push_back(std::string(chars - have - 2, 'c'));  // then its LF and the empty line's
        return formatRecord(lines);
    };
    long n = 0;
    std::string why;
    std::string ok = record(1998);
    EXPECT_TRUE(checkBookFile("ZZZ", ok, &n, &why)) << why;
    EXPECT_FALSE(checkBookFile("ZZZ", record(1999), &n, &why));
    // The reason must name the limit it enforces.
    EXPECT_NE(why.find("1998"), std::string::npos);
}

}  // namespace
