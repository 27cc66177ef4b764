// The rules that tell from a book's bytes as stored what words the records
// ReadVerse makes of them may hold.
#include "store/letters.h"

#include "store/store.h"

namespace {

// True for a letter or digit of the bytes at i, false outside them.
bool alnum_at(const char* text, long size, long i) {
    return i >= 0 && i < size && is_alnum(static_cast<unsigned char>(text[i]));
}

}  // namespace

bool may_stand(const char* text, long size, long s, int m, bool whole) {
    const long e = s + m;
    if (whole && m < WORDMAX && alnum_at(text, size, e)) {
        const bool last = e + 1 >= size || text[e + 1] == SEPARATOR || text[e + 1] == '\r';
        if (!last) return false;
    }
    if (!alnum_at(text, size, s - 1)) return true;
    long b = s - 1;
    while (s - b < WORDMAX && alnum_at(text, size, b - 1)) --b;
    return s - b >= WORDMAX;  // the run before it is long enough to hold whole pieces
}

bool cr_joins(const char* text, long size, long c, long* past) {
    long a = c;
    while (a > 0 && text[a - 1] == '\r') --a;
    long z = c;
    while (z < size && text[z] == '\r') ++z;
    *past = z;
    if (!alnum_at(text, size, a - 1)) return false;
    return z >= size || text[z] == SEPARATOR || is_alnum(static_cast<unsigned char>(text[z]));
}

long head_end(const char* text, long size, long p) {
    for (int w = 0; w < 3; ++w) {
        for (; p < size && !is_alnum(static_cast<unsigned char>(text[p])); ++p) {
            if (text[p] == '\r') return -1;
            if (text[p] == SEPARATOR || text[p] == '\0') return p;
        }
        p = word_end(text + p, size - p) - text;
    }
    return p < size && text[p] == '\r' ? -1 : p;
}
