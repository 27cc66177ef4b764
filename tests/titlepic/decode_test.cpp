// The decoder against small picture files made here: placement, row width,
// runs, wrapping offsets, the end of the file, the palette and the size test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "pcx.h"
#include "pcxfile.h"

using namespace pcxtest;

namespace {

// Pixel value of the test pattern at (x, y); covers values of 0xC0 and up.
int pat(int x, int y) { return (x + 3 * y) & 0xFF; }

// Encodes w x h pattern pixels, row by row, with literal bytes (and runs of
// one for values of 0xC0 and up), the pattern shifted by (ox, oy).
Bytes patrows(int w, int h, int ox = 0, int oy = 0) {
    Bytes d;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) lit(d, pat(x + ox, y + oy));
    return d;
}

struct Case {
    std::string name;
    Pcx pcx;
    int code;
    std::vector<std::pair<int, int>> probes;       // offset, value
    std::function<void(const std::string&)> more;  // further checks, if any
    Bytes raw;                                     // the file itself, when useraw
    bool useraw = false;
};

std::vector<Case> cases() {
    std::vector<Case> v;
    {
        Case c{"full_320x200_fills_the_frame", {}, PCX_OK, {}, nullptr, {}};
        c.pcx.data = patrows(320, 200);
        c.more = [](const std::string&) {
            int bad = 0;
            for (int y = 0; y < 200; y++)
                for (int x = 0; x < 320; x++) bad += vram[y * 320 + x] != pat(x, y);
            EXPECT_EQ(bad, 0);
            for (int o = 64000; o < 65536; o++) ASSERT_EQ(vram[o], 0) << o;
        };
        v.push_back(c);
    }
    {
        Case c{"smaller_picture_placed_at_xmin_ymin", {}, PCX_OK, {}, nullptr, {}};
        c.pcx.xmin = 50;
        c.pcx.ymin = 30;
        c.pcx.xmax = 89;
        c.pcx.ymax = 49;
        c.pcx.bps = 40;
        c.pcx.data = patrows(40, 20, 50, 30);
        c.more = [](const std::string&) {
            int bad = 0;
            for (int y = 0; y < 200; y++)
                for (int x = 0; x < 320; x++) {
                    bool in = x >= 50 && x < 90 && y >= 30 && y < 50;
                    bad += vram[y * 320 + x] != (in ? pat(x, y) : 0);
                }
            EXPECT_EQ(bad, 0);
        };
        v.push_back(c);
    }
    {
        Case c{"ymax_200_writes_an_unseen_201st_row", {}, PCX_OK, {}, nullptr, {}};
        c.pcx.ymax = 200;
        c.pcx.data = patrows(320, 201);
        c.probes = {{0, pat(0, 0)}, {63999, pat(319, 199)}, {64000, pat(0, 200)}, {64319, pat(319, 200)}, {64320, 0},
                    {65535, 0}};
        v.push_back(c);
    }
    {
        // Rows 200-210, each one colour (its number - 199); row 204 crosses
        // offset 65535 at x = 256 and rows 205-210 land on the top rows.
        Case c{"offsets_past_65535_wrap_to_the_top", {}, PCX_OK, {}, nullptr, {}};
        c.pcx.ymin = 200;
        c.pcx.ymax = 210;
        for (int y = 200; y <= 210; y++) {
            for (int k = 0; k < 5; k++) run(c.pcx.data, 63, y - 199);
            run(c.pcx.data, 5, y - 199);
        }
        c.probes = {{64000, 1}, {65279, 4}, {65280, 5}, {65535, 5}, {0, 5},    {63, 5},   {64, 6},
                    {383, 6},   {384, 7},   {1664, 11}, {1983, 11}, {1984, 0}, {63999, 0}};
        v.push_back(c);
    }
    {
        // 10 pixels of data, then the marker (12) and 768 zero palette bytes
        // are read as pixels too; then the end of the file gives 255 in runs
        // of 63 until row 2 is done, the last run spilling 8 pixels on.
        Case c{"data_ending_early_gives_255_in_runs_of_63", {}, PCX_OK, {}, nullptr, {}};
        c.pcx.ymax = 2;
        c.pcx.pal = Bytes(768, 0);
        for (int i = 0; i < 10; i++) lit(c.pcx.data, 100 + i);
        c.more = [](const std::string&) {
            EXPECT_EQ(vram[0], 100);
            EXPECT_EQ(vram[9], 109);
            EXPECT_EQ(vram[10], 12);
            for (int o = 11; o < 640 + 139; o++) ASSERT_EQ(vram[o], 0) << o;
            for (int o = 640 + 139; o < 640 + 139 + 3 * 63; o++) ASSERT_EQ(vram[o], 255) << o;
            EXPECT_EQ(vram[640 + 139 + 3 * 63], 0);
        };
        v.push_back(c);
    }
    {
        Case c{"missing_palette_marker_is_refused", {}, PCX_NOPAL, {{0, 0}, {100, 0}}, nullptr, {}};
        c.pcx.data = patrows(320, 200);
        c.pcx.marker = 11;
        v.push_back(c);
    }
    {
        // 321 x 201: each row's 321st pixel lands on the next row's first
        // column, which that row overwrites; the last one stays at 64320.
        Case c{"size_321x201_passes", {}, PCX_OK, {}, nullptr, {}};
        c.pcx.xmax = 320;
        c.pcx.ymax = 200;
        c.pcx.bps = 321;
        c.pcx.data = patrows(321, 201);
        c.probes = {{0, pat(0, 0)},       {319, pat(319, 0)},     {320, pat(0, 1)},
                    {64000, pat(0, 200)}, {64320, pat(320, 200)}, {64321, 0}};
        v.push_back(c);
    }
    struct Big {
        const char* name;
        int xmin, xmax, ymin, ymax;
    };
    const Big bigs[] = {
        {"width_322_is_refused", 0, 321, 0, 199},
        {"height_202_is_refused", 0, 319, 0, 201},
        {"huge_signed_height_is_refused", 0, 319, -30000, 30000},
        {"huge_signed_width_is_refused", -32768, 32767, 0, 0},
    };
    for (const Big& b : bigs) {
        Case c{b.name, {}, PCX_BIG, {{0, 0}}, nullptr, {}};
        c.pcx.xmin = b.xmin;
        c.pcx.xmax = b.xmax;
        c.pcx.ymin = b.ymin;
        c.pcx.ymax = b.ymax;
        c.pcx.data = patrows(320, 2);
        v.push_back(c);
    }
    {
        // The run of length 0 writes nothing but swallows its value byte.
        Case c{"run_of_length_0_uses_up_its_byte", {}, PCX_OK, {}, nullptr, {}};
        c.pcx.ymax = 0;
        c.pcx.bps = 3;
        c.pcx.data = {0xC0, 0x55, 0x07, 0xC2, 0x09};
        c.probes = {{0, 7}, {1, 9}, {2, 9}, {3, 0}};
        v.push_back(c);
    }
    {
        // Rows of 320: row 0 ends in a run of 5 from x = 317 that spills two
        // pixels onto row 1, which overwrites them; row 1 (the last) ends in
        // a run of 6 that leaves four on row 2.
        Case c{"run_crossing_a_row_end_spills_onto_the_next_row", {}, PCX_OK, {}, nullptr, {}};
        c.pcx.ymax = 1;
        for (int x = 0; x < 317; x++) lit(c.pcx.data, 1);
        run(c.pcx.data, 5, 0x22);
        lit(c.pcx.data, 0x33);
        for (int x = 1; x < 318; x++) lit(c.pcx.data, 2);
        run(c.pcx.data, 6, 0x44);
        c.probes = {{316, 1},    {317, 0x22}, {319, 0x22}, {320, 0x33}, {321, 2}, {637, 2},
                    {638, 0x44}, {639, 0x44}, {640, 0x44}, {643, 0x44}, {644, 0}};
        v.push_back(c);
    }
    {
        // With rows of 4, the spill lands right of the picture instead.
        Case c{"run_crossing_a_narrow_row_end_draws_right_of_it", {}, PCX_OK, {}, nullptr, {}};
        c.pcx.xmax = 3;
        c.pcx.ymax = 1;
        c.pcx.bps = 4;
        c.pcx.data = {0x01, 0xC5, 0x22, 0xC1, 0x33, 0x44, 0x55, 0x66};
        c.probes = {{0, 1}, {1, 0x22}, {5, 0x22}, {6, 0}, {320, 0x33}, {323, 0x66}, {324, 0}};
        v.push_back(c);
    }
    for (int bps : {0, -1, -32768}) {
        Case c{"bytesperscan_" + std::string(bps < 0 ? "minus" : "") + std::to_string(bps < 0 ? -bps : bps) +
                   "_draws_nothing",
               {},
               PCX_OK,
               {},
               nullptr,
               {}};
        c.pcx.bps = bps;
        c.pcx.data = patrows(320, 200, 1, 1);
        c.more = [](const std::string&) {
            int nonzero = 0;
            for (int o = 0; o < 65536; o++) nonzero += vram[o] != 0;
            EXPECT_EQ(nonzero, 0);
        };
        v.push_back(c);
    }
    {
        Case c{"file_of_768_bytes_fails_the_seek", {}, PCX_SEEK, {{0, 0}}, nullptr, {}};
        c.raw = Bytes(768, 0x0C);
        c.useraw = true;
        v.push_back(c);
    }
    {
        Case c{"empty_file_fails_the_seek", {}, PCX_SEEK, {{0, 0}}, nullptr, {}};
        c.useraw = true;
        v.push_back(c);
    }
    {
        // 769 bytes: marker at 0, so the header is the marker and palette;
        // xmax - xmin and ymax - ymin are 0 and bytes per line 66-67 is 1.
        Case c{"file_of_769_bytes_is_marker_and_palette_only", {}, PCX_OK, {}, nullptr, {}};
        c.raw = Bytes(769, 0);
        c.useraw = true;
        c.raw[0] = 12;
        c.raw[66] = 1;
        c.raw[128] = 0x99;
        c.probes = {{0, 0x99}, {1, 0}};
        v.push_back(c);
    }
    return v;
}

// Names a case in test output.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Decode : public ::testing::TestWithParam<Case> {};

TEST_P(Decode, Case) {
    const Case& c = GetParam();
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    auto file = dir.path / "TITLE.PCX";
    writefile(file, c.useraw ? c.raw : c.pcx.bytes());
    std::memset(vram, 0, sizeof vram);
    std::memset(dac, 0x2A, sizeof dac);
    FILE* fp = std::fopen(file.c_str(), "rb");
    ASSERT_NE(fp, nullptr);
    int r = load_pcx(fp);
    std::fclose(fp);
    EXPECT_EQ(r, c.code);
    for (auto [off, val] : c.probes) EXPECT_EQ(vram[off], val) << "offset " << off;
    if (c.more) c.more(c.name);
    // Decoding leaves the colour registers alone.
    for (int i = 0; i < 768; i++) ASSERT_EQ(dac[i], 0x2A);
}

INSTANTIATE_TEST_SUITE_P(Pcx, Decode, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

// The header fields are signed 16-bit little-endian numbers.
TEST(Header, FieldsAreSigned16BitLittleEndian) {
    struct Row {
        int lo, hi, want;
    };
    const Row rows[] = {{0x00, 0x00, 0},      {0x3F, 0x01, 319}, {0xFF, 0x7F, 32767},
                        {0x00, 0x80, -32768}, {0xFF, 0xFF, -1},  {0x30, 0x8A, -30160}};
    for (const Row& r : rows) {
        header[8] = static_cast<unsigned char>(r.lo);
        header[9] = static_cast<unsigned char>(r.hi);
        EXPECT_EQ(hword(8), r.want) << r.lo << " " << r.hi;
    }
}

// The palette read from the file reaches the registers divided by 4.
TEST(Palette, Set256PaletteDividesBy4AndLoadsEveryRegister) {
    unsigned char p[768];
    for (int i = 0; i < 768; i++) p[i] = static_cast<unsigned char>(i * 37 % 256);
    set_256_palette(p);
    for (int i = 0; i < 768; i++) {
        ASSERT_EQ(p[i], (i * 37 % 256) / 4) << i;
        ASSERT_EQ(dac[i], p[i]) << i;
    }
}

TEST(Palette, LoadReadsTheFilesPaletteBehindItsMarker) {
    TempDir dir;
    Pcx pcx;
    pcx.ymax = 0;
    pcx.data = patrows(320, 1);
    auto file = dir.path / "P.PCX";
    writefile(file, pcx.bytes());
    FILE* fp = std::fopen(file.c_str(), "rb");
    ASSERT_NE(fp, nullptr);
    ASSERT_EQ(load_pcx(fp), PCX_OK);
    std::fclose(fp);
    EXPECT_EQ(0, std::memcmp(palette, pcx.pal.data(), 768));
    EXPECT_EQ(xmax, 319);
    EXPECT_EQ(bytesperscan, 320);
}

// Every failure has its own text, worded as the program prints it.
TEST(Failure, MessagesAndKeyWaits) {
    struct Row {
        int code;
        const char* text;
        int wait;
    };
    const Row rows[] = {
        {PCX_NOFILE, "\n\nError in opening file 0 \n", 0},
        {PCX_SEEK, "\n** seek error 1 **\n", 1},
        {PCX_NOPAL, "\n\n256 colour palette not found", 0},
        {PCX_BIG, "File too big", 1},
        {PCX_OK, "", 0},
    };
    for (const Row& r : rows) {
        EXPECT_STREQ(failtext(r.code), r.text) << r.code;
        EXPECT_EQ(failwait(r.code), r.wait) << r.code;
    }
}

}  // namespace
