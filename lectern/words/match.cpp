// The verse matcher: does the record in line answer the search?
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "store/store.h"
#include "words.h"

const char* wptr;

namespace {

constexpr int MAXWORD = WORDLEN - 2;           // 28: the longest word GetNextWord makes
__extension__ typedef unsigned __int128 Wide;  // two words of bits at once

// The bytes as GetNextWord sees them: which are letters or digits, and each
// upper-cased.
struct Classes {
    bool alnum[256];
    char up[256];
    constexpr Classes() : alnum(), up() {
        for (int c = 0; c < 256; ++c) {
            alnum[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
            up[c] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        }
    }
};
constexpr Classes cls;

// The letters and digits of the record in line, one bit a character: bit
// i % 64 of alnums[i / 64] for line[i]; the NUL and what follows it are 0.
// firsts: the same for the letters and digits that may start an entry of Words.
std::uint64_t alnums[LINELEN / 64 + 2];
std::uint64_t firsts[LINELEN / 64 + 2];

// The entries of Words a word can equal, as strcmp would find them: 1 to 28
// upper-case letters and digits and the NUL.
struct Entries {
    int n;                // of them
    int index[NWORDS];    // their places in Words
    int len[NWORDS];      // their lengths
    std::uint64_t first;  // bit c - '0' for each first character c
    std::uint32_t lens;   // bit m for each length m
    int nstart;           // different first characters
    char start[NWORDS];   // them, letters in lower case
};

// Gathers the entries among the first n of Words that a word can equal.
void gather(int n, Entries& e) {
    e.n = e.nstart = 0;
    e.first = 0;
    e.lens = 0;
    for (int i = 0; i < n; ++i) {
        const char* w = Words[i];
        int m = 0;
        while (m <= MAXWORD && ((w[m] >= 'A' && w[m] <= 'Z') || (w[m] >= '0' && w[m] <= '9'))) ++m;
        if (m == 0 || m > MAXWORD || w[m] != '\0') continue;
        e.index[e.n] = i;
        e.len[e.n] = m;
        ++e.n;
        e.lens |= std::uint32_t{1} << m;
        const std::uint64_t bit = std::uint64_t{1} << (w[0] - '0');
        if ((e.first & bit) == 0) e.start[e.nstart++] = static_cast<char>(w[0] | 0x20);
        e.first |= bit;
    }
}

// Fills alnums and firsts for the len characters of line.
void mark_letters(long len, const Entries& e) {
    const long nwords = len / 64 + 1;
    for (long k = 0; k < nwords; ++k) alnums[k] = firsts[k] = 0;
    long i = 0;
#if defined(__x86_64__) || defined(__i386__)
    const __m128i low = _mm_set1_epi8(0x20), a = _mm_set1_epi8('a' - 1), z = _mm_set1_epi8('z' + 1);
    const __m128i d0 = _mm_set1_epi8('0' - 1), d9 = _mm_set1_epi8('9' + 1);
    for (; i + 16 <= len; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i));
        const __m128i lx = _mm_or_si128(x, low);  // letters in lower case; bytes from 0x80 stay below 0
        const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(lx, a), _mm_cmpgt_epi8(z, lx));
        const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(x, d0), _mm_cmpgt_epi8(d9, x));
        const __m128i alnum = _mm_or_si128(letter, digit);
        __m128i first = _mm_setzero_si128();
        for (int k = 0; k < e.nstart; ++k) first = _mm_or_si128(first, _mm_cmpeq_epi8(lx, _mm_set1_epi8(e.start[k])));
        const auto m = static_cast<std::uint64_t>(_mm_movemask_epi8(alnum));
        const auto f = static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_and_si128(first, alnum)));
        alnums[i / 64] |= m << (i % 64);
        firsts[i / 64] |= f << (i % 64);
    }
#endif
    for (; i < len; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (!cls.alnum[c]) continue;
        alnums[i / 64] |= std::uint64_t{1} << (i % 64);
        if (((e.first >> (cls.up[c] - '0')) & 1) != 0) firsts[i / 64] |= std::uint64_t{1} << (i % 64);
    }
}

// True when the len characters of line hold a run of more than 28 letters and
// digits, which GetNextWord takes as several words.
bool long_run(long len) {
    const long nwords = len / 64 + 1;
    alnums[nwords] = 0;
    for (long k = 0; k < nwords; ++k) {
        Wide v = (static_cast<Wide>(alnums[k + 1]) << 64) | alnums[k];
        v &= v >> 1;   // runs of 2 from here
        v &= v >> 2;   // of 4
        v &= v >> 4;   // of 8
        v &= v >> 8;   // of 16
        v &= v >> 13;  // of 29
        if (static_cast<std::uint64_t>(v) != 0) return true;
    }
    return false;
}

// The first place at or after i, before len, whose alnums bit is on (off
// when want is false); len when there is none.
long next_bit(long i, long len, bool want) {
    while (i < len) {
        const std::uint64_t w = (want ? alnums[i / 64] : ~alnums[i / 64]) >> (i % 64);
        if (w != 0) {
            const long at = i + __builtin_ctzll(w);
            return at < len ? at : len;
        }
        i = (i / 64 + 1) * 64;
    }
    return len;
}

// The next word GetNextWord takes from line[from] on: its start into *start
// (len when no word is left), the place behind its last letter returned.
long next_word(long from, long len, long* start) {
    const long s = next_bit(from, len, true);
    *start = s;
    if (s >= len) return len;
    return next_bit(s, s + MAXWORD < len ? s + MAXWORD : len, false);
}

// The places in Words of the entries equal to the word of m letters at w,
// as bits.
std::uint32_t equal_entries(const Entries& e, const char* w, int m) {
    if (((e.first >> (cls.up[static_cast<unsigned char>(*w)] - '0')) & 1) == 0 || ((e.lens >> m) & 1) == 0) return 0;
    std::uint32_t found = 0;
    for (int k = 0; k < e.n; ++k) {
        if (e.len[k] != m) continue;
        const char* t = Words[e.index[k]];
        int i = 0;
        while (i < m && cls.up[static_cast<unsigned char>(w[i])] == t[i]) ++i;
        if (i == m) found |= std::uint32_t{1} << e.index[k];
    }
    return found;
}

// The words of the record in line as SearchLine takes them, one after another
// as GetNextWord gives them: the flags of the entries found, wptr behind the
// last Words[0], and rt and rawend where the scanner looked last.
std::uint32_t every_word(long len, const Entries& e) {
    long p = 0;     // where the word scanner stands
    long last = 0;  // where it looked last
    long start;
    for (int i = 0; i < 3; ++i) {  // book, chapter, verse
        last = p;
        p = next_word(p, len, &start);
    }
    // The word loop ends when two characters or fewer are left.
    std::uint32_t flags = 0;
    while (p < len - 2) {
        last = p;
        const long end = next_word(p, len, &start);
        if (start >= len) break;
        p = end;
        const std::uint32_t found = equal_entries(e, line + start, static_cast<int>(end - start));
        flags |= found;
        if ((found & 1) != 0) wptr = line + end;
    }
    if (search == 1) {
        char wrd[WORDLEN], w2[WORDLEN];
        GetNextWord(line + last, wrd, w2);
    }
    return flags;
}

// every_word for a record without runs of more than 28 letters and digits,
// where every word is a whole run: only the runs behind the head that start
// with the first character of an entry are looked at. Leaves rt and rawend.
std::uint32_t likely_words(long len, const Entries& e) {
    long head = 0, start;
    for (int i = 0; i < 3; ++i) head = next_word(head, len, &start);
    std::uint32_t flags = 0;
    for (long k = head / 64; k * 64 < len; ++k) {
        std::uint64_t cand = firsts[k] & ~((alnums[k] << 1) | (k > 0 ? alnums[k - 1] >> 63 : 0));  // run starts
        if (k == head / 64) cand &= ~std::uint64_t{0} << (head % 64);
        for (; cand != 0; cand &= cand - 1) {
            const long c = k * 64 + __builtin_ctzll(cand);
            if (c >= len - 2) {  // looked at only when the run before it ends short of the last two characters
                long before = c;
                while (before > 0 && !cls.alnum[static_cast<unsigned char>(line[before - 1])]) --before;
                if (before >= len - 2) break;
            }
            const long end = next_bit(c, len, false);
            const std::uint32_t found = equal_entries(e, line + c, static_cast<int>(end - c));
            flags |= found;
            if ((found & 1) != 0) wptr = line + end;
        }
    }
    return flags;
}

}  // namespace

// Tests the record in line against Words by whole words, the reference at its
// head left out: with hybrid every required word and at least one optional one,
// with cond at least one word, otherwise every word. Sets wptr behind the last
// occurrence of Words[0], or to null. Returns 1 on a match, else 0.
// The words are found from a bit for each letter and digit and compared where
// they stand, without being copied out; with search 1, rt and rawend are left
// as the word scanner leaves them at the last word it would have looked at.
int SearchLine() {
    const int n = words < 0 ? 0 : words > NWORDS ? NWORDS : words;
    Entries e;
    gather(n, e);
    const long len = static_cast<long>(std::strlen(line));
    mark_letters(len, e);
    wptr = nullptr;
    const std::uint32_t flags = search == 1 || long_run(len) ? every_word(len, e) : likely_words(len, e);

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
