// Reading typed references and record heads by the rules of formatted input,
// without the undefined behaviour of sscanf on numbers that do not fit.
#include "store/scan.h"

#include "store/letters.h"

// Skips a run of white space, also an empty one.
void skipws(const char*& p) {
    while (is_blank(*p)) ++p;
}

// The %d rule: skips white space and reads an optionally signed decimal number.
// The number is taken modulo 2^16 and stored as a 16-bit int stores it, so a
// number of any length is defined. False (nothing stored) when no digit comes.
bool scan_int(const char*& p, std::int16_t& out) {
    skipws(p);
    const char* q = p;
    bool neg = false;
    if (*q == '+' || *q == '-') neg = (*q++ == '-');
    if (!is_digit(*q)) return false;
    std::uint32_t v = 0;
    for (; is_digit(*q); ++q) v = (v * 10u + static_cast<std::uint32_t>(*q - '0')) & 0xFFFFu;
    if (neg) v = (0x10000u - v) & 0xFFFFu;
    out = static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
    p = q;
    return true;
}

// The %20s rule: skips white space and reads at most width characters up to
// the next white space into out (which holds width + 1). False when the text ends first.
bool scan_word(const char*& p, char* out, int width) {
    skipws(p);
    if (*p == '\0') return false;
    int n = 0;
    while (n < width && *p != '\0' && !is_blank(*p)) out[n++] = *p++;
    out[n] = '\0';
    return true;
}

// A literal character of the pattern must match the next character itself.
bool scan_char(const char*& p, char c) {
    if (*p != c) return false;
    ++p;
    return true;
}

int scan_head(const char* s, char* bk, int width, std::int16_t& ch, std::int16_t& vs) {
    const char* p = s;
    if (!scan_word(p, bk, width)) return 0;
    if (!scan_int(p, ch)) return 1;
    if (!scan_char(p, ':') || !scan_int(p, vs)) return 2;
    return 3;
}
