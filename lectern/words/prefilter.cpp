// The verse matcher's pre-test: a record in which a word that the search needs
// cannot stand as a word of its own cannot match, so SearchLine need not take
// it apart word by word. The pre-test may let through records that SearchLine
// then turns away; it never turns away one that SearchLine would take. The
// same pre-test on a book's bytes, before any record is read, tells the scan
// which records to read at all.
#include <cstdint>
#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && __has_include(<sys/platform/x86.h>) && !defined(__clang__)
#include <sys/platform/x86.h>  // the processor's features as the C library found them at start-up (a C header
                               // that clang's C++ does not take)
#endif

#include "bytes.h"
#include "store/letters.h"
#include "store/store.h"
#include "words.h"

namespace {

// One search word as the pre-test looks for it.
struct Needle {
    char text[WORDLEN];  // the word-list entry: letters and digits, each its own fold
    int len;             // 1 to 28
    bool pre;            // a word's beginning (begins): a word may go on behind it
    int anchor;          // the index of its rarest character, looked for first
};

// The search in a book's bytes: the needles looked for, each first by two of
// its characters at once, the rarest and the next rarest.
struct ByteFilter {
    int how;  // BYTES_NONE, BYTES_FIND or BYTES_EVERY
    Needle needle[NWORDS];
    BytePairs pairs;  // their two test bytes, for the kernel
    int reach;        // the furthest a test looks beyond the place it tests: at least 1, for CR LF
};

// What the pre-test needs to know of one search, and the search it was made for.
struct Plan {
    bool made;                         // false until the first PrepareMatch
    int words, divisor, cond, hybrid;  // the search it was made for
    char Words[NWORDS][WORDLEN];
    int begins[NWORDS];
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
// and other letters are rarer than any of these in running text.
int frequency(char c) {
    static const short english[26] = {817, 149, 278, 425, 1270, 223, 202, 609, 697, 15,  77, 403, 241,
                                      675, 751, 193, 10,  599,  633, 906, 276, 98,  236, 15, 197, 7};
    if (c >= 'A' && c <= 'Z') return english[c - 'A'];
    return 1;
}

// Makes the needle for entry entry_at of the word list. False when SearchLine can
// never flag the entry: it is empty, longer than 28, or holds a byte no word
// the scanner makes holds.
bool make_needle(int entry_at, Needle& nd) {
    const char* entry = Words[entry_at];
    nd.pre = begins[entry_at] == 1;
    int len = 0;
    while (len < WORDLEN && entry[len] != '\0') {
        if (!is_folded(static_cast<unsigned char>(entry[len]))) return false;
        nd.text[len] = entry[len];
        ++len;
    }
    if (len == 0 || len > WORDMAX) return false;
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
    const auto n = static_cast<std::size_t>(entries(words));
    return std::memcmp(plan.Words, Words, n * WORDLEN) == 0 && std::memcmp(plan.begins, begins, n * sizeof(int)) == 0;
}

// Adds entry i to the words that must all occur; an entry that can never be
// flagged means no record can match. Entries equal to one already there are left out.
void need_all(int i) {
    Needle nd;
    if (!make_needle(i, nd)) {
        plan.never = true;
        return;
    }
    for (int k = 0; k < plan.nall; ++k)
        if (std::strcmp(plan.all[k].text, nd.text) == 0 && plan.all[k].pre == nd.pre) return;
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
    if (make_needle(i, nd)) plan.any[plan.nany++] = nd;
}

// True when the characters at p fold to the needle's text; the first that
// does not ends the test, so a NUL is never passed.
bool same_word(const char* p, const Needle& nd) {
    for (int t = 0; t < nd.len; ++t)
        if (fold(static_cast<unsigned char>(p[t])) != nd.text[t]) return false;
    return true;
}

// True when the needle stands as a word of the record from from on (the
// end of its head): the places of its rarest character, in each of its
// forms, each tested for the needle's letters and for a word that starts
// there and, unless the needle is a beginning, ends there. The record is not read beyond its NUL.
bool occurs(const Needle& nd, const char* from) {
    const int k = nd.anchor;
    for (int t = 0; t < k; ++t)
        if (from[t] == '\0') return false;  // shorter than the needle
    const Forms& f = forms_of(nd.text[k]);
    for (int i = 0; i < f.n; ++i) {
        WordStarts ws = word_starts_from(from);
        for (const char* hit = std::strchr(from + k, f.b[i]); hit != nullptr; hit = std::strchr(hit + 1, f.b[i]))
            if (same_word(hit - k, nd) && (nd.pre || word_ends(hit - k, nd.len)) && word_starts(ws, hit - k))
                return true;
    }
    return false;
}

// ---- the same needs in a book's bytes --------------------------------------------------

// The two places of a needle the byte filter tests first: its rarest
// character and the next rarest one (the same place for a one-letter word).
void test_places(const Needle& nd, int* k1, int* k2) {
    *k1 = *k2 = nd.anchor;
    for (int i = 0; i < nd.len; ++i)
        if (i != nd.anchor && (*k2 == nd.anchor || frequency(nd.text[i]) < frequency(nd.text[*k2]))) *k2 = i;
}

// The test that every form of c below 0x80 passes: the bits in which those
// forms differ are let through. *wide is set when c has a form from 0x80 on.
ByteTest byte_test(char c, bool* wide) {
    const Forms& f = forms_of(c);
    int low = 0, first = -1;
    for (int i = 0; i < f.n; ++i) {
        const auto b = static_cast<unsigned char>(f.b[i]);
        if (b >= 0x80) {
            *wide = true;
            continue;
        }
        if (first < 0) first = b;
        low |= b ^ first;
    }
    if (first < 0) return {1, 0};  // (b | 1) is never 0: no byte passes
    return {static_cast<signed char>(low), static_cast<signed char>(first | low)};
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
    BytePairs& p = f.pairs;
    int k1, k2;
    test_places(nd, &k1, &k2);
    f.needle[p.n] = nd;
    p.k1[p.n] = k1;
    p.k2[p.n] = k2;
    p.t1[p.n] = byte_test(nd.text[k1], &p.wide);
    p.t2[p.n] = byte_test(nd.text[k2], &p.wide);
    if (k1 > f.reach) f.reach = k1;
    if (k2 > f.reach) f.reach = k2;
    ++p.n;
}

// Chooses what the scan looks for in a book's bytes, from the plan just made:
// nothing when no record can match, every record when the plan lets every
// record through, else whichever is expected to stand in fewer places: the
// one needle of the words that must all occur expected least often, or every
// needle of which one must occur.
void make_filter() {
    ByteFilter& f = plan.bytes;
    f.pairs.n = 0;
    f.pairs.wide = false;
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

// True when the needle may stand at text[s] as a word of a record that
// ReadVerse gives: its letters there, as same_word takes them, within the
// bounds the word rule allows (may_stand). Never reads outside text[0..size).
bool raw_word(const char* text, long size, long s, const Needle& nd) {
    return s + nd.len <= size && same_word(text + s, nd) && may_stand(text, size, s, nd.len, !nd.pre);
}

// The marks of the places text[i..i+64) (as far as size), as the kernel of
// bytes.h gives them, a byte at a time: the plain byte loop, for the end of
// the text and for processors without a kernel of their own.
template <bool wide>
std::uint64_t marks(const BytePairs& f, const char* text, long size, long i) {
    std::uint64_t m = 0;
    for (int b = 0; b < 64 && i + b < size; ++b) {
        const long s = i + b;
        bool mark = text[s] == '\r' && (s + 1 >= size || text[s + 1] != '\n');
        for (int k = 0; k < f.n && !mark; ++k)
            mark = s + f.k1[k] < size && s + f.k2[k] < size &&
                   passes<wide>(static_cast<signed char>(text[s + f.k1[k]]), f.t1[k].low, f.t1[k].want) &&
                   passes<wide>(static_cast<signed char>(text[s + f.k2[k]]), f.t2[k].low, f.t2[k].want);
        if (mark) m |= std::uint64_t{1} << b;
    }
    return m;
}

// A kernel of the byte search: the places it looks at in one step, and its
// blocks function; none for the plain byte loop.
struct Kernel {
    int width;
    long (*blocks)(const BytePairs& f, const char* text, long i, long end, std::uint64_t* mask);
};

// Every kernel built for this processor family, widest first, the plain byte loop last.
const Kernel KERNELS[] = {
#if defined(__x86_64__) || defined(__i386__)
    {64, blocks64},
    {32, blocks32},
    {16, blocks16},
#endif
    {1, nullptr},
};

// True when the processor runs the kernel. Asked of the C library, which
// looked at start-up, where it can tell.
bool runs(const Kernel& k) {
#if defined(__x86_64__) || defined(__i386__)
#ifdef CPU_FEATURE_ACTIVE
    if (k.width == 64) return CPU_FEATURE_ACTIVE(AVX512BW);
    if (k.width == 32) return CPU_FEATURE_ACTIVE(AVX2);
    if (k.width == 16) return CPU_FEATURE_ACTIVE(SSE2);
#else
    if (k.width == 64) return __builtin_cpu_supports("avx512bw");
    if (k.width == 32) return __builtin_cpu_supports("avx2");
    if (k.width == 16) return __builtin_cpu_supports("sse2");
#endif
#endif
    return k.blocks == nullptr;
}

// The widest kernel the processor runs, chosen once.
const Kernel& widest() {
    static const Kernel* const k = [] {
        const Kernel* w = KERNELS;
        while (!runs(*w)) ++w;
        return w;
    }();
    return *k;
}

// FindCandidate with kernel k.
long find(const Kernel& k, const char* text, long size, long from) {
    if (!current()) PrepareMatch();
    const ByteFilter& f = plan.bytes;
    if (f.how != BYTES_FIND) return size;
    // Blocks that start below this read inside the text; the plain loop reads nothing outside it.
    const long blocked = k.blocks != nullptr ? size - f.reach - 64 : 0;
    long i = from < 0 ? 0 : from;
    while (i < size) {
        std::uint64_t mask;
        int width = 64;
        long at = i;
        if (i < blocked) {
            width = k.width;
            at = k.blocks(f.pairs, text, i, blocked, &mask);
            if (mask == 0) {
                i = at;
                continue;
            }
        } else {
            mask = f.pairs.wide ? marks<true>(f.pairs, text, size, i) : marks<false>(f.pairs, text, size, i);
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
            for (int n = 0; n < f.pairs.n; ++n)
                if (raw_word(text, size, s, f.needle[n])) return s;
        }
        i = next;
    }
    return size;
}

}  // namespace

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
    std::memcpy(plan.begins, begins, sizeof begins);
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
// not stand as a word in the text behind the head. 1 when it may match.
int MayMatch() {
    if (!current()) PrepareMatch();
    if (plan.never) return 0;
    if (plan.nall == 0 && !plan.useany) return 1;
    const char* from = after_head(line);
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
// place behind its head. Reads nothing outside text[0..size). Looks with the
// widest kernel the processor runs.
long FindCandidate(const char* text, long size, long from) { return find(widest(), text, size, from); }

int ByteKernels(int* widths) {
    int n = 0;
    for (const Kernel& k : KERNELS)
        if (runs(k)) widths[n++] = k.width;
    return n;
}

long FindCandidateIn(int width, const char* text, long size, long from) {
    for (const Kernel& k : KERNELS)
        if (k.width == width && runs(k)) return find(k, text, size, from);
    return -1;
}
