// Code page 437, the character set of the PC text screen, and its way to and
// from Unicode for terminals that speak UTF-8.
#pragma once

#include <cstddef>

// The Unicode code point shown for each byte. Control bytes show as their
// screen glyphs (1 a smiling face, 24 an up arrow, 127 a house); byte 0 is a
// blank.
extern const char32_t cp437_unicode[256];

// The byte that shows code point cp, or -1 when the page has none. ASCII
// 32..126 gives the byte itself.
int unicode_cp437(char32_t cp);

// Writes cp as UTF-8 to out (room for 4 bytes) and returns the number of bytes
// written. A surrogate or a value past U+10FFFF is written as U+FFFD.
int utf8_encode(char32_t cp, char* out);

// The next character of a UTF-8 text s of n bytes, from s[*i] on: its code
// point, *i advanced behind it. A byte that does not start a well-formed
// character (an overlong form, a surrogate, a value past U+10FFFF, a cut
// sequence) gives U+FFFD and advances *i by one.
char32_t utf8_decode(const char* s, std::size_t n, std::size_t* i);

// The letters without accents that stand for a Latin letter of U+00C0 to
// U+017F ("A" for Á, "OE" for Œ, "th" for þ, "x" for ×), as the Bible
// import writes the ones code page 437 lacks; null for any other character.
const char* latin_base(char32_t cp);
