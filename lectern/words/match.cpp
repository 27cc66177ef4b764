// The verse matcher: does the record in line answer the search?
#include <cstdint>
#include <cstring>

#include "store/letters.h"
#include "store/store.h"
#include "words.h"

const char* wptr;

namespace {

// The entries of Words a word can answer: 1 to 28 letters and digits, each
// its own fold, and the NUL; a word answers one by being it, or, when the
// entry is a word's beginning (begins), by starting with it.
struct Entries {
    int n;               // of them
    int index[NWORDS];   // their places in Words
    int len[NWORDS];     // their lengths
    bool pre[NWORDS];    // a word's beginning
    std::uint32_t lens;  // bit m for each length m a word may have to answer one: from an entry's own
                         // length on for a beginning
    int nstart;          // different first characters
    char start[NWORDS];  // them
};

// Gathers the entries among the first n of Words that a word can equal.
void gather(int n, Entries& e) {
    e.n = e.nstart = 0;
    e.lens = 0;
    for (int i = 0; i < n; ++i) {
        const char* w = Words[i];
        int m = 0;
        while (m <= WORDMAX && is_folded(static_cast<unsigned char>(w[m]))) ++m;
        if (m == 0 || m > WORDMAX || w[m] != '\0') continue;
        e.index[e.n] = i;
        e.len[e.n] = m;
        e.pre[e.n] = begins[i] == 1;
        ++e.n;
        e.lens |= begins[i] == 1 ? ~std::uint32_t{0} << m : std::uint32_t{1} << m;
        int k = 0;
        while (k < e.nstart && e.start[k] != w[0]) ++k;
        if (k == e.nstart) e.start[e.nstart++] = w[0];
    }
}

// The places in Words of the entries that the word of m letters at w
// answers, as bits.
std::uint32_t equal_entries(const Entries& e, const char* w, int m) {
    if (((e.lens >> m) & 1) == 0) return 0;
    std::uint32_t found = 0;
    for (int k = 0; k < e.n; ++k) {
        if (e.pre[k] ? e.len[k] > m : e.len[k] != m) continue;
        const char* t = Words[e.index[k]];
        int i = 0;
        while (i < e.len[k] && fold(static_cast<unsigned char>(w[i])) == t[i]) ++i;
        if (i == e.len[k]) found |= std::uint32_t{1} << e.index[k];
    }
    return found;
}

}  // namespace

// Tests the record in line against Words by whole words (or by their
// beginnings, for the entries that are beginnings), the reference at its
// head left out: with hybrid every required word and at least one optional one,
// with cond at least one word, otherwise every word. Sets wptr behind the last
// occurrence of Words[0], or to null. Returns 1 on a match, else 0.
// Only the words that start with the first character of an entry are looked
// at, found by that character in each of its forms, and compared in place.
int SearchLine() {
    const int n = words < 0 ? 0 : words > NWORDS ? NWORDS : words;
    Entries e;
    gather(n, e);
    wptr = nullptr;
    const long len = static_cast<long>(std::strlen(line));
    const char* from = after_head(line);
    std::uint32_t flags = 0;
    for (int i = 0; i < e.nstart; ++i) {
        const Forms& f = forms_of(e.start[i]);
        for (int k = 0; k < f.n; ++k) {
            WordStarts ws = word_starts_from(from);
            for (const char* p = std::strchr(from, f.b[k]); p != nullptr; p = std::strchr(p + 1, f.b[k])) {
                if (!word_starts(ws, p) || !word_taken(line, len, from, p)) continue;
                const char* end = word_end(p, WORDMAX);
                const std::uint32_t found = equal_entries(e, p, static_cast<int>(end - p));
                flags |= found;
                if ((found & 1) != 0 && (wptr == nullptr || end > wptr)) wptr = end;
            }
        }
    }

    if (hybrid == 1) {
        const int req = divisor < 0 ? 0 : divisor > n ? n : divisor;
        const std::uint32_t reqmask = (std::uint32_t{1} << req) - 1;
        if (__builtin_popcount(flags & reqmask) < divisor) return 0;
        return (flags & ~reqmask) != 0 ? 1 : 0;
    }
    const int count = __builtin_popcount(flags);
    if (cond == 1) return count > 0 ? 1 : 0;
    return count == words ? 1 : 0;
}
