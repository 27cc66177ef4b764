// Code page 437: the glyph table, its reverse, the UTF-8 encoder and
// decoder, and the Latin letters without their accents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

// cp437_unicode is indexed by the byte value 0–255 and gives its char32_t glyph. The cases cover
// the shade, block and box-drawing glyphs, the arrows at 24–27, the glyphs shown for control bytes
// 1 and 127, accented letters in the high half, and ASCII letters unchanged.
TEST(Cp437, GlyphsTheScreensDrawWith) {
    struct {
        int byte;
        char32_t cp;
    } cases[] = {
        {176, U'░'}, {177, U'▒'}, {178, U'▓'}, {219, U'█'},      {186, U'║'}, {187, U'╗'}, {188, U'╝'},
        {200, U'╚'}, {201, U'╔'}, {205, U'═'}, {179, U'│'},      {196, U'─'}, {218, U'┌'}, {191, U'┐'},
        {192, U'└'}, {217, U'┘'}, {24, U'↑'},  {25, U'↓'},       {26, U'→'},  {27, U'←'},  {1, U'☺'},
        {127, U'⌂'}, {0, U' '},   {130, U'é'}, {128, U'Ç'},      {154, U'Ü'}, {225, U'ß'}, {227, U'π'},
        {236, U'∞'}, {248, U'°'}, {250, U'·'}, {255, U'\u00A0'}, {65, U'A'},  {126, U'~'},
    };
    for (auto& c : cases) EXPECT_EQ(cp437_unicode[c.byte], c.cp) << "byte " << c.byte;
}

TEST(Cp437, EveryGlyphMapsBackToItsByte) {
    // Byte 0 shares its blank with the space; every other glyph is unique.
    EXPECT_EQ(unicode_cp437(cp437_unicode[0]), 32);
    // Bytes 1–255 must round-trip exactly, so no two of them may share a code point. Only byte 0's
    // blank collides, with the space, and the reverse lookup gives 32 for it.
    for (int b = 1; b < 256; ++b) EXPECT_EQ(unicode_cp437(cp437_unicode[b]), b) << "byte " << b;
}

TEST(Cp437, CodePointsOffThePage) {
    // unicode_cp437 gives -1 for a code point with no byte: control characters, U+007F (byte 127
    // shows ⌂ instead), U+0080, and code points beyond the page, U+FFFD among them.
    for (char32_t cp : {U'\0', U'\x01', U'\n', U'\x1b', U'\x7f', U'\x80', U'€', U'β', U'😀', U'\uFFFD'})
        EXPECT_EQ(unicode_cp437(cp), -1) << "U+" << std::hex << static_cast<unsigned>(cp);
    // Printable ASCII, 0x20 to 0x7E, maps to the same number.
    for (char32_t cp = 0x20; cp < 0x7F; ++cp) EXPECT_EQ(unicode_cp437(cp), static_cast<int>(cp));
}

TEST(Cp437, Utf8Encode) {
    struct {
        char32_t cp;
        std::string bytes;
    } cases[] = {
        {U'A', "A"},
        {0x7F, "\x7f"},
        {0x80, "\xc2\x80"},
        {U'é', "\xc3\xa9"},
        {0x7FF, "\xdf\xbf"},
        {0x800, "\xe0\xa0\x80"},
        {U'░', "\xe2\x96\x91"},
        {0xFFFF, "\xef\xbf\xbf"},
        {0x10000, "\xf0\x90\x80\x80"},
        {0x1F600, "\xf0\x9f\x98\x80"},
        {0x10FFFF, "\xf4\x8f\xbf\xbf"},
        {0xD800, "\xef\xbf\xbd"},
        {0xDFFF, "\xef\xbf\xbd"},
        {0x110000, "\xef\xbf\xbd"},
    };
    for (auto& c : cases) {
        // Four bytes is the longest UTF-8 sequence, and utf8_encode returns how many it wrote.
        // Surrogates and values above U+10FFFF come out as the three bytes of U+FFFD.
        char out[4];
        int n = utf8_encode(c.cp, out);
        EXPECT_EQ(std::string(out, static_cast<std::size_t>(n)), c.bytes)
            << "U+" << std::hex << static_cast<unsigned>(c.cp);
    }
}

TEST(Cp437, Utf8Decode) {
    struct {
        std::string bytes;
        std::vector<char32_t> cps;  // what each call gives, to the end
    } cases[] = {
        {"A\xc3\xa9\xe2\x96\x91\xf0\x9f\x98\x80", {U'A', U'é', U'░', 0x1F600}},
        {"\xc3", {0xFFFD}},  // cut at the end
        {"\xc3"
         "A",
         {0xFFFD, U'A'}},                                        // cut by an ASCII byte, which stays
        {"\xa2n", {0xFFFD, U'n'}},                               // a lone continuation byte
        {"\xc0\xaf", {0xFFFD, 0xFFFD}},                          // overlong
        {"\xed\xa0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},              // a surrogate
        {"\xf4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // past U+10FFFF
        {"\xef\xbf\xbd", {0xFFFD}},                              // U+FFFD itself, in three bytes
    };
    for (auto& c : cases) {
        std::vector<char32_t> got;
        // Each call decodes from index i and moves i on, and the loop needs every call to advance
        // at least one byte. A bad byte costs only itself, so the overlong pair gives two U+FFFD
        // and the sequence past U+10FFFF gives four.
        for (std::size_t i = 0; i < c.bytes.size();) got.push_back(utf8_decode(c.bytes.data(), c.bytes.size(), &i));
        EXPECT_EQ(got, c.cps) << c.bytes;
    }
}

TEST(Cp437, LatinLettersWithoutTheirAccents) {
    struct {
        char32_t cp;
        const char* base;
    } cases[] = {
        {U'À', "A"},  {U'Á', "A"}, {U'Í', "I"}, {U'Ó', "O"},  {U'Ú', "U"},  {U'Î', "I"},
        {U'ã', "a"},  {U'Ø', "O"}, {U'ý', "y"}, {U'Æ', "Ae"}, {U'Œ', "OE"}, {U'þ', "th"},
        {U'ß', "ss"}, {U'×', "x"}, {U'ā', "a"}, {U'Ł', "L"},  {U'ſ', "s"},  {U'ž', "z"},
    };
    for (auto& c : cases) {
        // latin_base may give more than one letter and keeps the source's case pattern: Æ gives
        // "Ae" but Œ gives "OE". The assertion ends the test before a null reaches the string
        // comparison.
        ASSERT_NE(latin_base(c.cp), nullptr) << "U+" << std::hex << static_cast<unsigned>(c.cp);
        EXPECT_STREQ(latin_base(c.cp), c.base) << "U+" << std::hex << static_cast<unsigned>(c.cp);
    }
    // Null comes back for a letter with nothing to drop (A), for ¿ at U+00BF just below À, for
    // U+0180 just past ſ at U+017F, and for the combining acute, € and Greek.
    for (char32_t cp : {U'A', U'\xBF', U'\u0180', U'€', U'\u0301', U'β'}) EXPECT_EQ(latin_base(cp), nullptr);
}

}  // namespace
