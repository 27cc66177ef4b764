// Code page 437: the glyph table, its reverse and the UTF-8 encoder.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"

namespace {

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
    for (int b = 1; b < 256; ++b) EXPECT_EQ(unicode_cp437(cp437_unicode[b]), b) << "byte " << b;
}

TEST(Cp437, CodePointsOffThePage) {
    for (char32_t cp : {U'\0', U'\x01', U'\n', U'\x1b', U'\x7f', U'\x80', U'€', U'β', U'😀', U'\uFFFD'})
        EXPECT_EQ(unicode_cp437(cp), -1) << "U+" << std::hex << static_cast<unsigned>(cp);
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
        char out[4];
        int n = utf8_encode(c.cp, out);
        EXPECT_EQ(std::string(out, static_cast<std::size_t>(n)), c.bytes)
            << "U+" << std::hex << static_cast<unsigned>(c.cp);
    }
}

}  // namespace
