// The byte search's kernel: where in a book's bytes a word the search needs
// may start. It only proposes places; the word rule (store/letters.h)
// decides. Written once, generic over the number of places it looks at in
// one step; each width is compiled in a file of its own (bytes16.cpp,
// bytes32.cpp, bytes64.cpp) for the instructions it needs, and the plain
// byte loop in prefilter.cpp serves every other processor.
#pragma once

#include <cstdint>
#include <cstring>

#include "words.h"

// A test of one byte, made from the forms of a character (the bytes that
// fold to it) below 0x80, so that each of them passes: (byte | low) == want
// (a letter's two cases: low 0x20; a digit: low 0; no form there: low 1,
// want 0). Forms from 0x80 on are let through by the kernel's wide tests.
struct ByteTest {
    signed char low;
    signed char want;
};

// Whether the bytes x pass the test of low and want: one byte, or a vector
// of them against bytes or vectors of the same. With wide, every byte from
// 0x80 on passes too: the accented forms of the characters that have them,
// and a few more places for the word rule to turn away. (low and want are
// below 0x80, so (x | low) ^ want is 0 for a form, has its top bit set, and
// is below 0 as a signed byte, for every byte from 0x80 on, and is above 0
// for the rest.)
template <bool wide = true, class Bytes, class Byte>
inline auto passes(Bytes x, Byte low, Byte want) {
    if constexpr (wide)
        return ((x | low) ^ want) <= 0;
    else
        return (x | low) == want;
}

// What the kernel looks for: for each of n needles (1 or more), the two
// bytes at places k1 and k2 from where the needle would start, tested at once.
struct BytePairs {
    int n;
    int k1[NWORDS], k2[NWORDS];
    ByteTest t1[NWORDS], t2[NWORDS];
    bool wide;  // some character tested has forms from 0x80 on: every byte from there passes
};

// The first block of W places from i on, below end, that holds a mark: a
// carriage return without a line feed behind it, or a place where both test
// bytes of a needle pass; its marks (bit b for place i + b) into *mask. end
// when there is none. The caller keeps every byte a block reads inside the
// text: up to W bytes from i + W - 1 + the furthest test place (at least 1).
long blocks16(const BytePairs& f, const char* text, long i, long end, std::uint64_t* mask);  // SSE2
long blocks32(const BytePairs& f, const char* text, long i, long end, std::uint64_t* mask);  // AVX2
long blocks64(const BytePairs& f, const char* text, long i, long end, std::uint64_t* mask);  // AVX-512BW

namespace {

// W bytes at once, and their top bits as a mask; bits is defined by the file
// of each width.
template <int W>
struct Lanes {
    typedef signed char Bytes __attribute__((vector_size(W)));
    static std::uint64_t bits(Bytes m);
    static Bytes load(const char* p) {
        Bytes x;
        std::memcpy(&x, p, W);
        return x;
    }
    static Bytes splat(signed char c) { return Bytes{} + c; }
};

// The kernel of blocks16, blocks32 and blocks64, in blocks of W places,
// with or without the bytes from 0x80 on (wide). The first needle's tests
// are made ready before the loop; most searches have one.
template <int W, bool wide>
long find_block(const BytePairs& f, const char* text, long i, long end, std::uint64_t* mask) {
    using L = Lanes<W>;
    using Bytes = typename L::Bytes;
    const Bytes cr = L::splat('\r'), lf = L::splat('\n');
    const Bytes low1 = L::splat(f.t1[0].low), want1 = L::splat(f.t1[0].want);
    const Bytes low2 = L::splat(f.t2[0].low), want2 = L::splat(f.t2[0].want);
    for (; i < end; i += W) {
        const char* p = text + i;
        Bytes m = (L::load(p) == cr) & (L::load(p + 1) != lf);
        m |= passes<wide>(L::load(p + f.k1[0]), low1, want1) & passes<wide>(L::load(p + f.k2[0]), low2, want2);
        for (int k = 1; k < f.n; ++k) {
            const ByteTest t1 = f.t1[k], t2 = f.t2[k];
            m |= passes<wide>(L::load(p + f.k1[k]), t1.low, t1.want) &
                 passes<wide>(L::load(p + f.k2[k]), t2.low, t2.want);
        }
        const std::uint64_t b = L::bits(m);
        if (b != 0) {
            *mask = b;
            return i;
        }
    }
    *mask = 0;
    return end;
}

// find_block for the tests of f.
template <int W>
long find_blocks(const BytePairs& f, const char* text, long i, long end, std::uint64_t* mask) {
    return f.wide ? find_block<W, true>(f, text, i, end, mask) : find_block<W, false>(f, text, i, end, mask);
}

}  // namespace
