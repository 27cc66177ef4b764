// The byte search's kernel in blocks of 16 places, for processors with SSE2.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "words.h"

// Everything defined below is built for SSE2, the kernel of bytes.h too.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("sse2"))), apply_to = function)
#else
#pragma GCC target("sse2")
#endif
#include "bytes.h"

namespace {
template <>
std::uint64_t Lanes<16>::bits(Bytes m) {
    return static_cast<unsigned>(_mm_movemask_epi8(reinterpret_cast<__m128i>(m)));
}
}  // namespace

long blocks16(const BytePairs& f, const char* text, long i, long end, std::uint64_t* mask) {
    return find_blocks<16>(f, text, i, end, mask);
}

#if defined(__clang__)
#pragma clang attribute pop
#endif
#endif
