// The verse matcher's pre-test: a record in which a word that the search needs
// cannot stand as a word of its own cannot match, so SearchLine need not take
// it apart word by word. The pre-test may let through records that SearchLine
// then turns away; it never turns away one that SearchLine would take.
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#if __has_include(<sys/platform/x86.h>) && !defined(__clang__)  // a C header that clang's C++ does not take
#include <sys/platform/x86.h>  // the processor's features as the C library found them at start-up
#endif
#endif

#include "store/ascii.h"
#include "store/store.h"
#include "words.h"

namespace {

constexpr int MAXWORD = WORDLEN - 2;  // 28: the longest word GetNextWord makes

// One search word as the pre-test looks for it.
struct Needle {
    char text[WORDLEN];  // the word with every byte | 0x20, so letters in lower case
    int len;             // 1 to 28
    int anchor;          // the index of its rarest character, looked for first
};

// The search in a book's bytes: the needles looked for, each first by two of
// its characters at once, the rarest and the next rarest.
struct ByteFilter {
    int how;  // BYTES_NONE, BYTES_FIND or BYTES_EVERY
    int n;    // needles
    Needle needle[NWORDS];
    int k1[NWORDS], k2[NWORDS];   // the two places tested first
    char c1[NWORDS], c2[NWORDS];  // the characters there, in lower case
    int reach;                    // the furthest a test looks beyond the place it tests: at least 1, for CR LF
};

// What the pre-test needs to know of one search, and the search it was made for.
struct Plan {
    bool made;                         // false until the first PrepareMatch
    int words, divisor, cond, hybrid;  // the search it was made for
    char Words[NWORDS][WORDLEN];
    bool never;          // no record can match
    Needle all[NWORDS];  // words that must all occur
    int nall;
    bool useany;  // and one of these must occur
    Needle any[NWORDS];
    int nany;
    ByteFilter bytes;  // the same needs, looked for in a book's bytes
};

Plan plan;

// How often a letter stands in English text, per ten thousand letters; digits
// are rarer than any letter in running text.
int frequency(char c) {
    static const short letters[26] = {817, 149, 278, 425, 1270, 223, 202, 609, 697, 15,  77, 403, 241,
                                      675, 751, 193, 10,  599,  633, 906, 276, 98,  236, 15, 197, 7};
    if (c >= 'a' && c <= 'z') return letters[c - 'a'];
    return 1;
}

// Makes the needle for a word-list entry. False when SearchLine can never flag
// the entry: it is empty, longer than 28, or holds anything but upper-case
// letters and digits (GetNextWord makes no other words).
bool make_needle(const char* entry, Needle& nd) {
    int len = 0;
    while (len < WORDLEN && entry[len] != '\0') {
        const char c = entry[len];
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
        nd.text[len] = static_cast<char>(c | 0x20);
        ++len;
    }
    if (len == 0 || len > MAXWORD) return false;
    nd.text[len] = '\0';
    nd.len = len;
    nd.anchor = 0;
    for (int i = 1; i < len; ++i)
        if (frequency(nd.text[i]) < frequency(nd.text[nd.anchor])) nd.anchor = i;
    return true;
}

// The number of entries SearchLine looks at: words held to 0..20.
int entries(int w) { return w < 0 ? 0 : w > NWORDS ? NWORDS : w; }

// True when the plan was made for the search now set.
bool current() {
    if (!plan.made || plan.words != words || plan.divisor != divisor || plan.cond != cond || plan.hybrid != hybrid)
        return false;
    return std::memcmp(plan.Words, Words, static_cast<std::size_t>(entries(words)) * WORDLEN) == 0;
}

// Adds entry i to the words that must all occur; an entry that can never be
// flagged means no record can match. Entries equal to one already there are left out.
void need_all(int i) {
    Needle nd;
    if (!make_needle(Words[i], nd)) {
        plan.never = true;
        return;
    }
    for (int k = 0; k < plan.nall; ++k)
        if (std::strcmp(plan.all[k].text, nd.text) == 0) return;
    // Kept in order of their rarest character: the first test is the likeliest to fail.
    int at = plan.nall++;
    while (at > 0 && frequency(plan.all[at - 1].text[plan.all[at - 1].anchor]) > frequency(nd.text[nd.anchor])) {
        plan.all[at] = plan.all[at - 1];
        --at;
    }
    plan.all[at] = nd;
}

// Adds entry i to the words of which one must occur, when it can be flagged at all.
void need_any(int i) {
    Needle nd;
    if (make_needle(Words[i], nd)) plan.any[plan.nany++] = nd;
}

// Steps over one word of the record's head as GetNextWord would, without its
// side effects: the non-letters, then up to 28 letters and digits.
const char* skip_word(const char* p) {
    while (*p != '\0' && !is_alnum(static_cast<unsigned char>(*p))) ++p;
    for (int n = 0; n < MAXWORD && is_alnum(static_cast<unsigned char>(*p)); ++n) ++p;
    return p;
}

// The start of the run of letters and digits that holds line[i - 1], found
// by walking back; run (from, to) remembers the last run found, so that the
// hits of one needle in one long run walk it once.
int run_start(int i, int run[2]) {
    if (run[0] >= 0 && run[0] <= i - 1 && i <= run[1]) return run[0];
    int s = i - 1;
    while (s > 0 && is_alnum(static_cast<unsigned char>(line[s - 1]))) --s;
    run[0] = s;
    run[1] = i;
    return s;
}

// True when the letters at line[i..i+m) can be a word that GetNextWord gives:
// it starts a run of letters and digits or one of the run's 28-character
// pieces, and, when shorter than 28, it ends the run (the NUL ends it too).
bool word_bounds(int i, int m, int run[2]) {
    if (m < MAXWORD && is_alnum(static_cast<unsigned char>(line[i + m]))) return false;
    if (i == 0 || !is_alnum(static_cast<unsigned char>(line[i - 1]))) return true;
    return (i - run_start(i, run)) % MAXWORD == 0;
}

// True when line[i..i+m), every byte | 0x20, is the needle's text; the first
// difference ends the test, so the NUL behind the record is never passed.
bool same_folded(int i, const Needle& nd) {
    for (int t = 0; t < nd.len; ++t)
        if ((line[i + t] | 0x20) != nd.text[t]) return false;
    return true;
}

// True when the needle may stand as a word in the record from line[from] on:
// the places of its rarest character, in either case, each tested for the
// whole needle without case and within word bounds. The record is not read
// beyond its NUL.
bool occurs(const Needle& nd, int from) {
    const int k = nd.anchor;
    for (int t = 0; t < k; ++t)
        if (line[from + t] == '\0') return false;  // shorter than the needle
    const char a = nd.text[k];
    const int cases = (a >= 'a' && a <= 'z') ? 2 : 1;
    for (int c = 0; c < cases; ++c) {
        const char want = c == 0 ? a : static_cast<char>(a - 'a' + 'A');
        int run[2] = {-1, -1};
        for (const char* hit = std::strchr(line + from + k, want); hit != nullptr; hit = std::strchr(hit + 1, want)) {
            const int i = static_cast<int>(hit - line) - k;
            if (same_folded(i, nd) && word_bounds(i, nd.len, run)) return true;
        }
    }
    return false;
}

// ---- the same needs in a book's bytes --------------------------------------------------

constexpr char SEPARATOR = 0x1F;

// The two places of a needle the byte filter tests first: its rarest
// character and the next rarest one (the same place for a one-letter word).
void test_places(const Needle& nd, int* k1, int* k2) {
    *k1 = *k2 = nd.anchor;
    for (int i = 0; i < nd.len; ++i)
        if (i != nd.anchor && (*k2 == nd.anchor || frequency(nd.text[i]) < frequency(nd.text[*k2]))) *k2 = i;
}

// How often a needle may stand in a text, a guess: the product of the
// frequencies of its characters, as if letters fell at random. Only compared.
double expected(const Needle& nd) {
    double p = 1;
    for (int i = 0; i < nd.len; ++i) p *= frequency(nd.text[i]) / 10000.0;
    return p;
}

// Adds a needle to the byte filter.
void filter_add(const Needle& nd) {
    ByteFilter& f = plan.bytes;
    int k1, k2;
    test_places(nd, &k1, &k2);
    f.needle[f.n] = nd;
    f.k1[f.n] = k1;
    f.k2[f.n] = k2;
    f.c1[f.n] = nd.text[k1];
    f.c2[f.n] = nd.text[k2];
    if (k1 > f.reach) f.reach = k1;
    if (k2 > f.reach) f.reach = k2;
    ++f.n;
}

// Chooses what the scan looks for in a book's bytes, from the plan just made:
// nothing when no record can match, every record when the plan lets every
// record through, else whichever is expected to stand in fewer places: the
// one needle of the words that must all occur expected least often, or every
// needle of which one must occur.
void make_filter() {
    ByteFilter& f = plan.bytes;
    f.n = 0;
    f.reach = 1;
    f.how = BYTES_FIND;
    int best = -1;
    for (int k = 0; k < plan.nall; ++k)
        if (best < 0 || expected(plan.all[k]) < expected(plan.all[best])) best = k;
    double any = 0;
    for (int k = 0; k < plan.nany; ++k) any += expected(plan.any[k]);
    if (plan.never) {
        f.how = BYTES_NONE;
    } else if (best >= 0 && !(plan.useany && any < expected(plan.all[best]))) {
        filter_add(plan.all[best]);
    } else if (plan.useany) {
        for (int k = 0; k < plan.nany; ++k) filter_add(plan.any[k]);
    } else {
        f.how = BYTES_EVERY;
    }
}

// True for a letter or digit of the bytes at i, false outside them.
bool alnum_at(const char* text, long size, long i) {
    return i >= 0 && i < size && is_alnum(static_cast<unsigned char>(text[i]));
}

// True when the needle may stand at text[s] as a word of a record that
// ReadVerse gives: its letters there without case (as same_folded takes
// them), not inside a run of letters and digits unless the run before it may
// be a whole number of 28-letter pieces, and not followed by a letter or
// digit unless it is 28 long or that one is the record's last character,
// which ReadVerse drops. Carriage returns that join letters are looked at by
// cr_joins. Never reads outside text[0..size).
bool raw_word(const char* text, long size, long s, const Needle& nd) {
    if (s + nd.len > size) return false;
    for (int t = 0; t < nd.len; ++t)
        if ((text[s + t] | 0x20) != nd.text[t]) return false;
    const long e = s + nd.len;
    if (nd.len < MAXWORD && alnum_at(text, size, e)) {
        const bool last = e + 1 >= size || text[e + 1] == SEPARATOR || text[e + 1] == '\r';
        if (!last) return false;
    }
    if (!alnum_at(text, size, s - 1)) return true;
    long b = s - 1;
    while (s - b < MAXWORD && alnum_at(text, size, b - 1)) --b;
    return s - b >= MAXWORD;  // the run before it is long enough to hold whole pieces
}

// For a carriage return at text[c] that no line feed follows: true when the
// run of carriage returns holding it stands between a letter or digit and
// another, or the end of its record, so that dropping it (as ReadVerse does)
// joins two runs of letters or makes another character the record's last.
// *past is set just behind the run.
bool cr_joins(const char* text, long size, long c, long* past) {
    long a = c;
    while (a > 0 && text[a - 1] == '\r') --a;
    long z = c;
    while (z < size && text[z] == '\r') ++z;
    *past = z;
    if (!alnum_at(text, size, a - 1)) return false;
    return z >= size || text[z] == SEPARATOR || is_alnum(static_cast<unsigned char>(text[z]));
}

// The marks of the places text[i..i+64) (as far as size): bit b set where
// text[i+b] is a carriage return without a line feed behind it or where a
// needle's two test characters stand for a needle starting there.
std::uint64_t marks_scalar(const char* text, long size, long i) {
    const ByteFilter& f = plan.bytes;
    std::uint64_t m = 0;
    for (int b = 0; b < 64 && i + b < size; ++b) {
        const long s = i + b;
        if (text[s] == '\r' && (s + 1 >= size || text[s + 1] != '\n')) m |= std::uint64_t{1} << b;
        for (int k = 0; k < f.n; ++k)
            if (s + f.k1[k] < size && s + f.k2[k] < size && (text[s + f.k1[k]] | 0x20) == f.c1[k] &&
                (text[s + f.k2[k]] | 0x20) == f.c2[k])
                m |= std::uint64_t{1} << b;
    }
    return m;
}

#if defined(__x86_64__) || defined(__i386__)
// The first block of 64 places from i on, below end, that holds a mark (as
// marks_scalar gives them); its marks into *mask. end when there is none. The
// caller keeps every byte a block reads inside the text.
__attribute__((target("avx512bw"))) long blocks_avx512(const char* text, long i, long end, std::uint64_t* mask) {
    const ByteFilter& f = plan.bytes;
    const __m512i low = _mm512_set1_epi8(0x20), cr = _mm512_set1_epi8('\r'), lf = _mm512_set1_epi8('\n');
    const __m512i c1 = _mm512_set1_epi8(f.c1[0]), c2 = _mm512_set1_epi8(f.c2[0]);
    const long k1 = f.k1[0], k2 = f.k2[0];
    for (; i < end; i += 64) {
        const char* p = text + i;
        const __m512i x = _mm512_loadu_si512(p);
        const __m512i next = _mm512_loadu_si512(p + 1);
        __mmask64 m = _mm512_mask_cmpneq_epi8_mask(_mm512_cmpeq_epi8_mask(x, cr), next, lf);
        const __m512i a = _mm512_or_si512(_mm512_loadu_si512(p + k1), low);
        const __m512i b = _mm512_or_si512(_mm512_loadu_si512(p + k2), low);
        m |= _mm512_mask_cmpeq_epi8_mask(_mm512_cmpeq_epi8_mask(a, c1), b, c2);
        for (int k = 1; k < f.n; ++k) {
            const __m512i ak = _mm512_or_si512(_mm512_loadu_si512(p + f.k1[k]), low);
            const __m512i bk = _mm512_or_si512(_mm512_loadu_si512(p + f.k2[k]), low);
            m |= _mm512_mask_cmpeq_epi8_mask(_mm512_cmpeq_epi8_mask(ak, _mm512_set1_epi8(f.c1[k])), bk,
                                             _mm512_set1_epi8(f.c2[k]));
        }
        if (m != 0) {
            *mask = m;
            return i;
        }
    }
    *mask = 0;
    return end;
}

// blocks_avx512 in blocks of 32 places, for a processor with AVX2.
__attribute__((target("avx2"))) long blocks_avx2(const char* text, long i, long end, std::uint64_t* mask) {
    const ByteFilter& f = plan.bytes;
    const __m256i low = _mm256_set1_epi8(0x20), cr = _mm256_set1_epi8('\r'), lf = _mm256_set1_epi8('\n');
    const __m256i c1 = _mm256_set1_epi8(f.c1[0]), c2 = _mm256_set1_epi8(f.c2[0]);
    const long k1 = f.k1[0], k2 = f.k2[0];
    for (; i < end; i += 32) {
        const char* p = text + i;
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
        __m256i m = _mm256_andnot_si256(_mm256_cmpeq_epi8(next, lf), _mm256_cmpeq_epi8(x, cr));
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + k1));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + k2));
        m = _mm256_or_si256(m, _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(a, low), c1),
                                                _mm256_cmpeq_epi8(_mm256_or_si256(b, low), c2)));
        for (int k = 1; k < f.n; ++k) {
            const __m256i ak = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + f.k1[k]));
            const __m256i bk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + f.k2[k]));
            m = _mm256_or_si256(
                m, _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(ak, low), _mm256_set1_epi8(f.c1[k])),
                                    _mm256_cmpeq_epi8(_mm256_or_si256(bk, low), _mm256_set1_epi8(f.c2[k]))));
        }
        const unsigned bits = static_cast<unsigned>(_mm256_movemask_epi8(m));
        if (bits != 0) {
            *mask = bits;
            return i;
        }
    }
    *mask = 0;
    return end;
}

// blocks_avx512 in blocks of 16 places, for any x86-64 processor.
long blocks_sse2(const char* text, long i, long end, std::uint64_t* mask) {
    const ByteFilter& f = plan.bytes;
    const __m128i low = _mm_set1_epi8(0x20), cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; i < end; i += 16) {
        const char* p = text + i;
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        __m128i m = _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(x, cr));
        for (int k = 0; k < f.n; ++k) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + f.k1[k]));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + f.k2[k]));
            m = _mm_or_si128(m, _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, low), _mm_set1_epi8(f.c1[k])),
                                              _mm_cmpeq_epi8(_mm_or_si128(b, low), _mm_set1_epi8(f.c2[k]))));
        }
        const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(m));
        if (bits != 0) {
            *mask = bits;
            return i;
        }
    }
    *mask = 0;
    return end;
}

// The widest blocks the processor takes: 64 places with AVX-512BW, 32 with
// AVX2, else 16. Asked of the C library, which looked at start-up, where it can tell.
int block_width() {
#ifdef CPU_FEATURE_ACTIVE
    static const int width = CPU_FEATURE_ACTIVE(AVX512BW) ? 64 : CPU_FEATURE_ACTIVE(AVX2) ? 32 : 16;
#else
    static const int width = __builtin_cpu_supports("avx512bw") ? 64 : __builtin_cpu_supports("avx2") ? 32 : 16;
#endif
    return width;
}
#endif

// The first block at or after i, below end, that holds a mark, its marks into
// *mask and the number of places a block covers into *width; end when none.
// Every byte a block reads is below end + reach + 64, inside the text.
long next_block(const char* text, long size, long i, long end, std::uint64_t* mask, int* width) {
#if defined(__x86_64__) || defined(__i386__)
    (void)size;
    *width = blockwidth == 16 || blockwidth == 32 ? blockwidth : block_width();
    if (*width == 64) return blocks_avx512(text, i, end, mask);
    return *width == 32 ? blocks_avx2(text, i, end, mask) : blocks_sse2(text, i, end, mask);
#else
    for (*width = 64; i < end; i += 64)
        if ((*mask = marks_scalar(text, size, i)) != 0) return i;
    *mask = 0;
    return end;
#endif
}

}  // namespace

int blockwidth;

int WidestBlock() {
#if defined(__x86_64__) || defined(__i386__)
    return block_width();
#else
    return 64;
#endif
}

// Works out, for the words and flags now set, which words a record must hold
// for SearchLine to answer 1: every word, every required word and one optional
// word, or one word, as the decision of SearchLine goes.
void PrepareMatch() {
    plan.made = true;
    plan.words = words;
    plan.divisor = divisor;
    plan.cond = cond;
    plan.hybrid = hybrid;
    std::memcpy(plan.Words, Words, sizeof Words);
    plan.never = plan.useany = false;
    plan.nall = plan.nany = 0;
    const int n = entries(words);
    if (hybrid == 1) {
        if (divisor > n) plan.never = true;  // fewer than divisor entries can be flagged
        const int req = divisor < 0 ? 0 : divisor > n ? n : divisor;
        for (int i = 0; i < req; ++i) need_all(i);
        plan.useany = true;
        for (int i = req; i < n; ++i) need_any(i);
    } else if (cond == 1) {
        plan.useany = true;
        for (int i = 0; i < n; ++i) need_any(i);
    } else {
        if (words != n) plan.never = true;  // a count below 0 or above 20 is never reached
        for (int i = 0; i < n; ++i) need_all(i);
    }
    if (plan.useany && plan.nany == 0) plan.never = true;
    make_filter();
}

// 0 when the record in line cannot match: a word that the search needs does
// not occur in the text behind the head, compared without case, at the start
// of a word and, unless 28 long, at its end. 1 when it may match.
int MayMatch() {
    if (!current()) PrepareMatch();
    if (plan.never) return 0;
    if (plan.nall == 0 && !plan.useany) return 1;
    const char* p = line;
    for (int i = 0; i < 3; ++i) p = skip_word(p);  // book, chapter, verse
    const int from = static_cast<int>(p - line);
    for (int k = 0; k < plan.nall; ++k)
        if (!occurs(plan.all[k], from)) return 0;
    if (!plan.useany) return 1;
    for (int k = 0; k < plan.nany; ++k)
        if (occurs(plan.any[k], from)) return 1;
    return 0;
}

// What the scan may do with a book's bytes for the search now set: look for
// nothing (BYTES_NONE), look for the places FindCandidate gives (BYTES_FIND),
// or read every record (BYTES_EVERY).
int ByteSearch() {
    if (!current()) PrepareMatch();
    return plan.bytes.how;
}

// The first place at or after from in text[0..size) where a word the search
// needs may start as MayMatch would find it in the record ReadVerse gives, or
// where carriage returns that ReadVerse drops change the words of a record;
// size when there is none. Every record MayMatch lets through holds such a
// place behind its head. Reads nothing outside text[0..size).
long FindCandidate(const char* text, long size, long from) {
    if (!current()) PrepareMatch();
    const ByteFilter& f = plan.bytes;
    if (f.how != BYTES_FIND) return size;
    const long blocked = size - f.reach - 64;  // blocks starting below this read inside the text
    long i = from < 0 ? 0 : from;
    while (i < size) {
        std::uint64_t mask;
        int width = 64;
        long at = i;
        if (i < blocked) {
            at = next_block(text, size, i, blocked, &mask, &width);
            if (mask == 0) {
                i = at;
                continue;
            }
        } else {
            mask = marks_scalar(text, size, i);
        }
        long next = at + width;
        for (; mask != 0; mask &= mask - 1) {
            const long s = at + __builtin_ctzll(mask);
            if (s < i) continue;  // inside a run of carriage returns already looked at
            if (text[s] == '\r') {
                if (cr_joins(text, size, s, &i)) return s;
                if (i > next) next = i;
                continue;
            }
            for (int k = 0; k < f.n; ++k)
                if (raw_word(text, size, s, f.needle[k])) return s;
        }
        i = next;
    }
    return size;
}
