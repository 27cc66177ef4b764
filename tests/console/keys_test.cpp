// The key decoder: terminal bytes in, BIOS key codes out, no terminal needed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "platform/cp437.h"

namespace {

// The bytes with everything outside printable ASCII written as \xNN, for
// failure messages.
std::string shown(const std::string& bytes) {
    std::string s;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            s += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            s += hex;
        }
    }
    return s;
}

// Feeds bytes to d and collects the keys it gives.
std::vector<int> feed(KeyDecoder& d, const std::string& bytes) {
    std::vector<int> keys;
    int out[kKeysPerByteMax];
    for (unsigned char c : bytes) {
        int n = d.add(c, out);
        keys.insert(keys.end(), out, out + n);
    }
    return keys;
}

// Decodes bytes on a fresh decoder, then lets the timeout pass.
std::vector<int> decode(const std::string& bytes) {
    KeyDecoder d;
    std::vector<int> keys = feed(d, bytes);
    int out[kKeysPerByteMax];
    int n = d.timeout(out);
    keys.insert(keys.end(), out, out + n);
    EXPECT_FALSE(d.pending()) << "input: " << shown(bytes);
    return keys;
}

struct Case {
    std::string bytes;
    std::vector<int> keys;
};

// Checks each case on a fresh decoder, naming the input on failure.
void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(decode(c.bytes), c.keys) << "input: " << shown(c.bytes);
    }
}

// ---- the key sequences of each terminal family -------------------------------------

TEST(KeyDecoderSequences, XtermAndVte) {
    check({
        {"\x1b[A", {KEY_UP}},    {"\x1b[B", {KEY_DOWN}},  {"\x1b[C", {KEY_RIGHT}},   {"\x1b[D", {KEY_LEFT}},
        {"\x1bOA", {KEY_UP}},    {"\x1bOB", {KEY_DOWN}},  {"\x1bOC", {KEY_RIGHT}},   {"\x1bOD", {KEY_LEFT}},
        {"\x1b[H", {KEY_HOME}},  {"\x1b[F", {KEY_END}},   {"\x1bOH", {KEY_HOME}},    {"\x1bOF", {KEY_END}},
        {"\x1bOP", {KEY_F1}},    {"\x1bOQ", {KEY_F2}},    {"\x1bOR", {KEY_F3}},      {"\x1bOS", {KEY_F4}},
        {"\x1b[15~", {KEY_F5}},  {"\x1b[17~", {KEY_F6}},  {"\x1b[18~", {KEY_F7}},    {"\x1b[19~", {KEY_F8}},
        {"\x1b[20~", {KEY_F9}},  {"\x1b[21~", {KEY_F10}}, {"\x1b[2~", {KEY_INSERT}}, {"\x1b[3~", {KEY_DELETE}},
        {"\x1b[5~", {KEY_PGUP}}, {"\x1b[6~", {KEY_PGDN}},
    });
}

TEST(KeyDecoderSequences, LinuxConsole) {
    check({
        {"\x1b[[A", {KEY_F1}},
        {"\x1b[[B", {KEY_F2}},
        {"\x1b[[C", {KEY_F3}},
        {"\x1b[[D", {KEY_F4}},
        {"\x1b[[E", {KEY_F5}},
        {"\x1b[17~", {KEY_F6}},
        {"\x1b[21~", {KEY_F10}},
        {"\x1b[1~", {KEY_HOME}},
        {"\x1b[4~", {KEY_END}},
        {"\x1b[2~", {KEY_INSERT}},
        {"\x1b[3~", {KEY_DELETE}},
        {"\x1b[5~", {KEY_PGUP}},
        {"\x1b[6~", {KEY_PGDN}},
        {"\x1b[A", {KEY_UP}},
        {"\x1b[B", {KEY_DOWN}},
        {"\x1b[C", {KEY_RIGHT}},
        {"\x1b[D", {KEY_LEFT}},
    });
}

TEST(KeyDecoderSequences, Rxvt) {
    check({
        {"\x1b[11~", {KEY_F1}},
        {"\x1b[12~", {KEY_F2}},
        {"\x1b[13~", {KEY_F3}},
        {"\x1b[14~", {KEY_F4}},
        {"\x1b[15~", {KEY_F5}},
        {"\x1b[21~", {KEY_F10}},
        {"\x1b[7~", {KEY_HOME}},
        {"\x1b[8~", {KEY_END}},
        {"\x1b[5~", {KEY_PGUP}},
        {"\x1b[6~", {KEY_PGDN}},
        {"\x1b[A", {KEY_UP}},
    });
}

TEST(KeyDecoderSequences, TmuxAndScreen) {
    check({
        {"\x1b[1~", {KEY_HOME}},
        {"\x1b[4~", {KEY_END}},
        {"\x1bOP", {KEY_F1}},
        {"\x1b[15~", {KEY_F5}},
        {"\x1bOA", {KEY_UP}},
        {"\x1b[A", {KEY_UP}},
    });
}

// The keypad in application mode gives what a PC keypad gives with Num Lock
// on: the digit with the keypad key's own scan code (so the menu, which looks
// at the scan code, moves with 8 and 2), never the main-row digit.
TEST(KeyDecoderSequences, ApplicationKeypad) {
    check({
        {"\x1bOp", {0x5230}},
        {"\x1bOq", {0x4F31}},
        {"\x1bOr", {0x5032}},
        {"\x1bOs", {0x5133}},
        {"\x1bOt", {0x4B34}},
        {"\x1bOu", {0x4C35}},
        {"\x1bOv", {0x4D36}},
        {"\x1bOw", {0x4737}},
        {"\x1bOx", {0x4838}},
        {"\x1bOy", {0x4939}},
        {"\x1bOn", {0x532E}},
        {"\x1bOk", {0x4E2B}},
        {"\x1bOm", {0x4A2D}},
        {"\x1bOj", {0x372A}},
        {"\x1bOo", {0x352F}},
        {"\x1bOM", {KEY_ENTER}},
    });
}

TEST(KeyDecoderSequences, KeysFollowEachOtherWithoutWaiting) {
    check({
        {"\x1b[A\x1b[Bq\x1bOP\r", {KEY_UP, KEY_DOWN, 0x1071, KEY_F1, KEY_ENTER}},
        {"\x1b[[A\x1b[11~\x1b[1~", {KEY_F1, KEY_F1, KEY_HOME}},
    });
}

TEST(KeyDecoderSequences, TableHasNoEntryThatStartsAnother) {
    for (int i = 0; i < key_sequence_count; ++i) {
        std::string a = key_sequences[i].bytes;
        ASSERT_GE(a.size(), 3u);
        ASSERT_EQ(a[0], '\x1b');
        for (int j = 0; j < key_sequence_count; ++j) {
            std::string b = key_sequences[j].bytes;
            if (i != j) {
                EXPECT_NE(b.substr(0, a.size()), a) << shown(a) << " starts " << shown(b);
            }
        }
    }
}

TEST(KeyDecoderSequences, EveryEntrySplitAnywhereStillDecodes) {
    for (int i = 0; i < key_sequence_count; ++i) {
        std::string s = key_sequences[i].bytes;
        for (std::size_t k = 1; k < s.size(); ++k) {
            KeyDecoder d;
            EXPECT_TRUE(feed(d, s.substr(0, k)).empty()) << shown(s) << " split at " << k;
            EXPECT_TRUE(d.pending()) << shown(s) << " split at " << k;
            EXPECT_EQ(feed(d, s.substr(k)), std::vector<int>{key_sequences[i].key}) << shown(s) << " split at " << k;
            EXPECT_FALSE(d.pending()) << shown(s);
        }
    }
}

// ---- single bytes ---------------------------------------------------------------

TEST(KeyDecoderBytes, ControlAndPrintableCharacters) {
    check({
        {"\r", {KEY_ENTER}},       {"\n", {KEY_CTRL_ENTER}}, {"\t", {KEY_TAB}},  {"\x7f", {KEY_BACKSPACE}},
        {"\x08", {KEY_BACKSPACE}}, {"\x01", {0x1E01}},       {"\x03", {0x2E03}}, {"\x1a", {0x2C1A}},
        {"\x0b", {0x250B}},        {"a", {0x1E61}},          {"A", {0x1E41}},    {"z", {0x2C7A}},
        {"Q", {0x1051}},           {"1", {0x0231}},          {"0", {0x0B30}},    {"8", {0x0938}},
        {"2", {0x0332}},           {" ", {0x3920}},          {"-", {0x0C2D}},    {"*", {0x092A}},
        {"?", {0x353F}},           {"~", {0x297E}},
    });
}

TEST(KeyDecoderBytes, ScanCodesFollowTheUsKeyboard) {
    // Each row of the US keyboard, unshifted and shifted, with the scan code
    // of its first key; the keys of a row have consecutive scan codes.
    struct {
        const char* plain;
        const char* shifted;
        int first_scan;
    } rows[] = {
        {"1234567890-=", "!@#$%^&*()_+", 0x02},
        {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
        {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
        {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
    };
    for (auto& row : rows) {
        for (int i = 0; row.plain[i] != '\0'; ++i) {
            for (const char* keys : {row.plain, row.shifted}) {
                auto c = static_cast<std::uint8_t>(keys[i]);
                EXPECT_EQ(key_for_char(c), (row.first_scan + i) << 8 | c) << "character " << keys[i];
                EXPECT_EQ(decode(std::string(1, keys[i])), std::vector<int>{(row.first_scan + i) << 8 | c});
                if (row.first_scan != 0x02) {
                    EXPECT_EQ(alt_key_for_char(c), (row.first_scan + i) << 8) << "Alt with " << keys[i];
                } else {
                    EXPECT_EQ(alt_key_for_char(c), (0x78 + i) << 8) << "Alt with " << keys[i];
                }
            }
        }
    }
}

TEST(KeyDecoderBytes, NoCharacterKeyLooksLikeACursorKey) {
    // The menu looks at the scan code alone, so no typed character may carry
    // the scan code of a cursor key, Enter or Esc.
    for (int c = 0; c < 128; ++c) {
        if (c == 0x0D || c == 0x0A || c == 0x1B) continue;
        int scan = key_for_char(static_cast<std::uint8_t>(c)) >> 8;
        for (int taken : {0x48, 0x50, 0x4B, 0x4D, 0x49, 0x51, 0x47, 0x4F, 0x1C, 0x01})
            EXPECT_NE(scan, taken) << "byte " << c;
        int alt = alt_key_for_char(static_cast<std::uint8_t>(c)) >> 8;
        if (c >= 0x20 && c < 0x7F) {
            EXPECT_NE(alt, 0) << "byte " << c;
            for (int taken : {0x48, 0x50, 0x4B, 0x4D, 0x49, 0x51, 0x47, 0x4F, 0x1C, 0x01})
                EXPECT_NE(alt, taken) << "Alt with byte " << c;
        }
    }
}

TEST(KeyDecoderBytes, KeyForChar) {
    struct {
        int c, key;
    } cases[] = {
        {0x0D, KEY_ENTER}, {0x0A, KEY_CTRL_ENTER}, {0x09, KEY_TAB}, {0x08, KEY_BACKSPACE}, {0x7F, KEY_BACKSPACE},
        {0x1B, KEY_ESC},   {0x00, 0x0300},         {0x1C, 0x2B1C},  {0x1F, 0x0C1F},        {0x01, 0x1E01},
        {'a', 0x1E61},     {'A', 0x1E41},          {'1', 0x0231},   {' ', 0x3920},         {'8', 0x0938},
        {0x82, 0x0082},    {0xB0, 0x00B0},         {0xFF, 0x00FF},
    };
    for (auto& k : cases) EXPECT_EQ(key_for_char(static_cast<std::uint8_t>(k.c)), k.key) << "byte " << k.c;
}

// ---- Esc, alone and with a key -------------------------------------------------------

TEST(KeyDecoderEscape, LoneEscOnlyAfterTheTimeout) {
    KeyDecoder d;
    int out[kKeysPerByteMax];
    EXPECT_EQ(d.add(0x1B, out), 0);
    EXPECT_TRUE(d.pending());
    ASSERT_EQ(d.timeout(out), 1);
    EXPECT_EQ(out[0], KEY_ESC);
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(d.timeout(out), 0);  // nothing held: nothing to decide
}

TEST(KeyDecoderEscape, EscThenAKeyAtOnce) {
    check({
        {"\x1bx", {0x2D00}},
        {"\x1bX", {0x2D00}},
        {"\x1b"
         "a",
         {0x1E00}},
        {"\x1b ", {0x3900}},
        {"\x1b"
         "1",
         {0x7800}},
        {"\x1b"
         "9",
         {0x8000}},
        {"\x1b"
         "0",
         {0x8100}},
        {"\x1b=", {0x8300}},
        {"\x1b\x1b", {KEY_ESC, KEY_ESC}},  // the first stands alone, the second times out
        {"\x1b\x1b[A", {KEY_ESC, KEY_UP}},
        {"\x1b\r", {KEY_ESC, KEY_ENTER}},
        {"\x1b\x7f", {KEY_ESC, KEY_BACKSPACE}},
        {"\x1b[", {0x1A00}},
        {"\x1bO", {0x1800}},  // Alt+[ and Alt+O once the wait runs out
        {"\x1b[\r", {0x1A00, KEY_ENTER}},
    });
}

TEST(KeyDecoderEscape, EscSplitFromItsSequenceBeforeTheTimeout) {
    KeyDecoder d;
    EXPECT_TRUE(feed(d, "\x1b").empty());
    EXPECT_TRUE(d.pending());
    EXPECT_TRUE(feed(d, "[1").empty());
    EXPECT_TRUE(d.pending());
    EXPECT_EQ(feed(d, "5~a"), (std::vector<int>{KEY_F5, 0x1E61}));
    EXPECT_FALSE(d.pending());
}

TEST(KeyDecoderEscape, UnfinishedSequenceDroppedAtTimeout) {
    KeyDecoder d;
    int out[kKeysPerByteMax];
    EXPECT_TRUE(feed(d, "\x1b[1").empty());
    EXPECT_EQ(d.timeout(out), 0);
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(feed(d, "~"), std::vector<int>{0x297E});  // the rest is typed text now
}

TEST(KeyDecoderEscape, EscDelayIsReadAsCursesReadsIt) {
    struct {
        const char* text;
        int ms;
    } cases[] = {
        {nullptr, 50},    {"", 50},         {"25", 25},
        {"0", 0},         {"1000", 1000},   {"0300", 300},
        {"10000", 10000}, {"10001", 10000}, {"99999999999999999999", 10000},
        {"-5", 50},       {"12ms", 50},     {" 12", 50},
        {"1.5", 50},      {"abc", 50},
    };
    for (auto& c : cases) EXPECT_EQ(esc_delay_ms(c.text), c.ms) << (c.text ? c.text : "(unset)");
    KeyDecoder d;
    EXPECT_EQ(d.esc_timeout_ms(), kEscTimeoutMs);
    d.set_esc_timeout_ms(esc_delay_ms("400"));
    EXPECT_EQ(d.esc_timeout_ms(), 400);
}

// ---- sequences nobody asked for ---------------------------------------------------------

TEST(KeyDecoderUnknown, SwallowedWholeWithoutEatingTheNextKey) {
    check({
        {"\x1b[1;5Aa", {0x1E61}},                    // Ctrl+Up
        {"\x1b[1;2Pb", {0x3062}},                    // Shift+F1
        {"\x1b[15;3~c", {0x2E63}},                   // Alt+F5
        {"\x1b[Zd", {0x2064}},                       // Shift+Tab
        {"\x1b[200~hi\x1b[201~", {0x2368, 0x1769}},  // a bracketed paste: only the text
        {"\x1b[<0;12;5M\x1b[<0;12;5m", {}},          // SGR mouse reports
        {"\x1b[?1;2c\r", {KEY_ENTER}},               // a device attributes reply
        {"\x1b[99~\x1b[A", {KEY_UP}},
        {"\x1bOZq", {0x1071}},         // unknown SS3
        {"\x1bO5Pq", {0x1071}},        // SS3 with a modifier
        {"\x1b[[Zq", {0x1071}},        // unknown Linux-console form
        {"\x1b[[1q", {0x1071}},        // which is always one byte long
        {"\x1b[12\r", {KEY_ENTER}},    // cut short by a control byte: that byte still counts
        {"\x1b[1\x1b[B", {KEY_DOWN}},  // cut short by the next sequence
        {"\x1b[[\x1bOP", {KEY_F1}},
        {"\x1b[2\xc3\xa9", {0x0082}},  // cut short by a UTF-8 character
    });
}

TEST(KeyDecoderUnknown, LongerThanTheBuffer) {
    std::string params(200, '1');
    check({
        {"\x1b[" + params + "m" + "z", {0x2C7A}},
        {"\x1b[" + params + ";" + params + "~\x1b[A", {KEY_UP}},
        {"\x1b[" + params + "\rz", {KEY_ENTER, 0x2C7A}},
        {"\x1bO" + params + "Pz", {0x2C7A}},
    });
}

TEST(KeyDecoderUnknown, OverlongSequenceCutShortEndsAtTheTimeout) {
    KeyDecoder d;
    int out[kKeysPerByteMax];
    EXPECT_TRUE(feed(d, "\x1b[" + std::string(100, '2')).empty());
    EXPECT_TRUE(d.pending());  // still dropping: the caller must wait and time out
    EXPECT_EQ(d.timeout(out), 0);
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(feed(d, "z"), std::vector<int>{0x2C7A});
}

// ---- UTF-8 ---------------------------------------------------------------------------

TEST(KeyDecoderUtf8, CharactersOnThePage) {
    check({
        {"\xc3\xa9", {0x0082}},      // é
        {"\xc3\x9f", {0x00E1}},      // ß
        {"\xe2\x96\x91", {0x00B0}},  // ░
        {"\xc2\xa0", {0x00FF}},      // no-break space
        {"a\xc3\xa9z", {0x1E61, 0x0082, 0x2C7A}},
    });
}

// A Latin letter the page lacks types its letters without accents, as the
// Bible import writes it; a combining accent types nothing.
TEST(KeyDecoderUtf8, LatinLettersOffThePageTypeTheirLetters) {
    check({
        {"\xc3\x93", {key_for_char('O')}},  // Ó
        {"\xc3\x81"
         "a",
         {key_for_char('A'), 0x1E61}},                         // Á
        {"\xc5\x92", {key_for_char('O'), key_for_char('E')}},  // Œ
        {"o\xcc\x81"
         "n",
         {key_for_char('o'), key_for_char('n')}},  // o and a combining acute
        {"\xc3\xb3", {key_for_char(0xA2)}},        // ó is on the page
    });
}

TEST(KeyDecoderUtf8, CharactersOffThePageIgnored) {
    check({
        {"\xe2\x82\xac"
         "a",
         {0x1E61}},  // €
        {"\xf0\x9f\x98\x80"
         "a",
         {0x1E61}},  // an emoji
        {"\xe2\x86\x91"
         "a",
         {0x1E61}},  // ↑: a control glyph, which no key types
        {"\xe2\x8c\x82"
         "a",
         {0x1E61}},  // ⌂
    });
}

TEST(KeyDecoderUtf8, InvalidBytesDroppedWithoutEatingWhatFollows) {
    check({
        {"\x80"
         "a",
         {0x1E61}},  // stray continuation
        {"\xff"
         "a",
         {0x1E61}},
        {"\xc0\xaf"
         "a",
         {0x1E61}},  // never valid; overlong '/'
        {"\xc3"
         "a",
         {0x1E61}},  // lead without its continuation
        {"\xe2\x96"
         "a",
         {0x1E61}},
        {"\xe0\x80\x80"
         "a",
         {0x1E61}},  // overlong
        {"\xe0\x83\xa9"
         "a",
         {0x1E61}},  // overlong é, 3 and 4 bytes
        {"\xf0\x80\x83\xa9"
         "a",
         {0x1E61}},
        {"\xed\xa0\x80"
         "a",
         {0x1E61}},  // surrogate
        {"\xf4\x90\x80\x80"
         "a",
         {0x1E61}},                  // past U+10FFFF
        {"\xc3\xc3\xa9", {0x0082}},  // a lead cut short by another
        {"\xe2\x96\x1b[A", {KEY_UP}},
        {"\xc3", {}},  // dropped at the timeout
    });
}

TEST(KeyDecoderUtf8, EveryHighByteOfThePageRoundTrips) {
    for (int b = 0x80; b < 0x100; ++b) {
        char utf8[4];
        int n = utf8_encode(cp437_unicode[b], utf8);
        EXPECT_EQ(decode(std::string(utf8, static_cast<std::size_t>(n))), std::vector<int>{b}) << "byte " << b;
    }
}

}  // namespace
