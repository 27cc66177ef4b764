// The byte search's kernel in blocks of 32 places, for processors with AVX2.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "words.h"

// Everything defined below is built for AVX2, the kernel of bytes.h too.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC target("avx2")
#endif
#include "bytes.h"

namespace {
template <>
std::uint64_t Lanes<32>::bits(Bytes m) {
    return static_cast<unsigned>(_mm256_movemask_epi8(reinterpret_cast<__m256i>(m)));
}
}  // namespace

long blocks32(const BytePairs& f, const char* text, long i, long end, std::uint64_t* mask) {
    return find_blocks<32>(f, text, i, end, mask);
}

#if defined(__clang__)
#pragma clang attribute pop
#endif
#endif
