// ASCII character classes and case, the same whatever the locale: only plain
// ASCII letters and digits form words, and 8-bit characters are no letters.
#pragma once

// 'A'-'Z', 'a'-'z' or '0'-'9'.
inline bool is_alnum(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
inline bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
// Printable and not a letter or digit: 0x21-0x7E.
inline bool is_punct(unsigned char c) { return c >= 0x21 && c <= 0x7E && !is_alnum(c); }
// A blank: space, tab, line feed, vertical tab, form feed, carriage return.
inline bool is_blank(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }
// An ASCII letter in upper (or lower) case; every other byte as it is.
inline char upcase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
inline char lowcase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
// True when a and b are the same text, ASCII letters compared without regard to case.
inline bool same_icase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (upcase(*a) != upcase(*b)) return false;
    return *a == *b;
}
