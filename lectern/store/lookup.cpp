// Typed text to a book: the name lookup, and the split of a typed reference
// such as "1 John 3:16" into book, chapter and verse.
#include <cstdint>
#include <cstring>

#include "store/letters.h"
#include "store/scan.h"
#include "store/store.h"

namespace {

// True when input is a case-insensitive prefix of name (up to the whole name).
bool isprefix(const char* input, const char* name) {
    for (; *input != '\0'; ++input, ++name)
        if (*name == '\0' || upcase(*input) != upcase(*name)) return false;
    return true;
}

// Writes a 16-bit int in decimal into out (room for 7) and returns its length.
int put_int(char* out, std::int16_t v) {
    char digits[8];
    int n = 0;
    long w = v;
    bool neg = w < 0;
    if (neg) w = -w;
    do {
        digits[n++] = static_cast<char>('0' + w % 10);
        w /= 10;
    } while (w != 0);
    int len = 0;
    if (neg) out[len++] = '-';
    while (n > 0) out[len++] = digits[--n];
    out[len] = '\0';
    return len;
}

}  // namespace

// Counts the books whose full name starts with input, compared without case,
// and stores the table indices of the first max of them in found, in table order.
int FindBooks(const char* input, int* found, int max) {
    int count = 0;
    for (int c = 0; c < NBOOKS; ++c) {
        if (!isprefix(input, booknames[c])) continue;
        if (count < max) found[count] = c;
        ++count;
    }
    return count;
}

// Splits a typed reference into book, chapter and verse by the patterns
// "%d%20s %d:%d" (when it starts with a digit) and "%20s %d:%d"; whatever
// cannot be read keeps its value. Always 0.
int Gettext(const char* vr) {
    const char* p = vr;
    if (is_digit(vr[0])) {
        std::int16_t sec = 0;
        char bk[21] = "";  // a number with no word behind it gives the number and a blank
        scan_int(p, sec);  // cannot fail: the text starts with a digit
        bool more = scan_word(p, bk, 20);
        int n = put_int(book, sec);
        book[n++] = ' ';
        std::strcpy(book + n, bk);
        if (!more) return 0;
    } else {
        if (!scan_word(p, book, 20)) return 0;
    }
    skipws(p);
    if (!scan_int(p, chapter)) return 0;
    if (!scan_char(p, ':')) return 0;
    scan_int(p, verse);
    return 0;
}
