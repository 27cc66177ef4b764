// libFuzzer target: any bytes as a picture file. The decoder must neither
// crash nor write outside its frame buffer (the sanitizers watch that), and
// its frame, palette and result must agree with a plain reference decoder
// written here over the byte buffer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pcx.h"

namespace {

std::uint8_t want[65536];

// The reference: the same file format read straight from memory, offsets
// reduced with % instead of a mask.
int reference(const std::uint8_t* d, std::size_t n) {
    std::memset(want, 0, sizeof want);
    if (n < 769) return PCX_SEEK;
    if (d[n - 769] != 12) return PCX_NOPAL;
    auto field = [&](int at) { return static_cast<std::int16_t>(d[at] | d[at + 1] << 8); };
    long x0 = field(4), y0 = field(6), x1 = field(8), y1 = field(10), width = field(66);
    if (x1 - x0 > 320 || y1 - y0 > 200) return PCX_BIG;
    std::size_t pos = 128;
    auto next = [&]() -> int { return pos < n ? d[pos++] : 255; };
    auto plot = [&](long off, int v) { want[((off % 65536) + 65536) % 65536] = static_cast<std::uint8_t>(v); };
    for (long y = y0; y <= y1; y++) {
        long x = 0;
        while (x < width) {
            int c = next();
            if (c >= 0xC0) {
                int v = next();
                for (int i = 0; i < (c - 0xC0); i++) plot(x0 + x + i + y * 320, v);
                x += c - 0xC0;
            } else {
                plot(x0 + x + y * 320, c);
                x++;
            }
        }
    }
    return PCX_OK;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;  // fmemopen needs at least one byte
    std::memset(vram, 0, sizeof vram);
    std::memset(dac, 0x11, sizeof dac);
    FILE* fp = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (!fp) return 0;
    int got = load_pcx(fp);
    std::fclose(fp);
    int exp = reference(data, size);
    if (got != exp) {
        std::fprintf(stderr, "result %d, reference %d\n", got, exp);
        std::abort();
    }
    if (std::memcmp(vram, want, sizeof vram) != 0) {
        std::fprintf(stderr, "frame buffer differs from the reference\n");
        std::abort();
    }
    if (got != PCX_SEEK && got != PCX_NOPAL && std::memcmp(palette, data + size - 768, 768) != 0) {
        std::fprintf(stderr, "palette differs from the file's\n");
        std::abort();
    }
    for (unsigned char b : dac)
        if (b != 0x11) {
            std::fprintf(stderr, "decoding touched the colour registers\n");
            std::abort();
        }
    return 0;
}
