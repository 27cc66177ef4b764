// The title picture the build makes and installs (tools/mkpcx), read by the
// program's own decoder: its size, its palette marker, a few pixels of the
// gradient, the emblem and the name in their colours, and the bytes
// themselves, so that a change to the picture is a deliberate one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "pcx.h"
#include "pcxfile.h"

using namespace pcxtest;

namespace {

// FNV-1a, 64 bits.
std::uint64_t fnv1a(const Bytes& b) {
    std::uint64_t h = 0xcbf29ce484222325u;
    for (std::uint8_t v : b) {
        h ^= v;
        h *= 0x100000001b3u;
    }
    return h;
}

// The picture's length and hash: mkpcx makes the same bytes on every
// machine. Remake them on purpose (cmake --build BUILD --target
// title_picture) and write the new figures here.
constexpr std::size_t kLength = 33270;
constexpr std::uint64_t kHash = 0xdae1dc7257fc19b8u;

TEST(TitlePicture, IsTheOneMadeByMkpcx) {
    Bytes b = readfile(TITLE_PCX);
    ASSERT_EQ(b.size(), kLength) << TITLE_PCX;
    EXPECT_EQ(fnv1a(b), kHash) << "the title picture changed: if that was meant, write its new length and hash here";
}

TEST(TitlePicture, DecodesAs320x200In256Colours) {
    Bytes b = readfile(TITLE_PCX);
    ASSERT_GT(b.size(), 128u + 769u);
    EXPECT_EQ(b[0], 10);  // maker
    EXPECT_EQ(b[2], 1);   // run-length encoded
    EXPECT_EQ(b[3], 8);   // bits per pixel
    EXPECT_EQ(b[65], 1);  // one plane
    EXPECT_EQ(b[b.size() - 769], 12) << "palette marker";

    std::memset(vram, 0, sizeof vram);
    FILE* fp = std::fopen(TITLE_PCX, "rb");
    ASSERT_NE(fp, nullptr);
    ASSERT_EQ(load_pcx(fp), PCX_OK);
    // Every byte of pixel data is used up by the 200 rows: nothing is left
    // before the palette.
    EXPECT_EQ(std::ftell(fp), static_cast<long>(b.size()) - 769);
    std::fclose(fp);
    EXPECT_EQ(xmin, 0);
    EXPECT_EQ(ymin, 0);
    EXPECT_EQ(xmax, 319);
    EXPECT_EQ(ymax, 199);
    EXPECT_EQ(bytesperscan, 320);
    for (int o = 64000; o < 65536; o++) ASSERT_EQ(vram[o], 0) << "written past the screen at " << o;
    set_256_palette(palette);

    struct Probe {
        const char* what;
        int x, y;
        int r, g, b;  // the colour register, 0-63
    };
    const Probe probes[] = {
        {"gradient, top left: navy", 0, 0, 3, 5, 18},
        {"gradient, bottom right: orange", 319, 199, 60, 35, 15},
        {"page of the open book: paper", 190, 40, 62, 61, 58},
        {"spine of the book", 160, 42, 11, 6, 5},
        {"ribbon", 165, 70, 54, 12, 10},
        {"post of the lectern: wood", 160, 85, 34, 22, 12},
        {"first letter of the name: light gold", 18, 128, 63, 61, 42},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        int v = vram[p.y * 320 + p.x];
        EXPECT_EQ(dac[v * 3], p.r) << "entry " << v;
        EXPECT_EQ(dac[v * 3 + 1], p.g) << "entry " << v;
        EXPECT_EQ(dac[v * 3 + 2], p.b) << "entry " << v;
    }
    // Many colours in use, as the half-block picture shows them.
    bool used[256] = {};
    int colours = 0;
    for (int o = 0; o < 64000; o++)
        if (!used[vram[o]]) {
            used[vram[o]] = true;
            colours++;
        }
    EXPECT_GE(colours, 150);
}

}  // namespace
