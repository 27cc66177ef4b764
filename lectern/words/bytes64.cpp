// The byte search's kernel in blocks of 64 places, for processors with AVX-512BW.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "words.h"

// Everything defined below is built for AVX-512BW, the kernel of bytes.h too.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512bw"))), apply_to = function)
#else
#pragma GCC target("avx512bw")
#endif
#include "bytes.h"

namespace {
template <>
std::uint64_t Lanes<64>::bits(Bytes m) {
    return _mm512_movepi8_mask(reinterpret_cast<__m512i>(m));
}
}  // namespace

long blocks64(const BytePairs& f, const char* text, long i, long end, std::uint64_t* mask) {
    return find_blocks<64>(f, text, i, end, mask);
}

#if defined(__clang__)
#pragma clang attribute pop
#endif
#endif
