// Pictures written by encoders from outside the project (ImageMagick's
// convert, netpbm's ppmtopcx), decoded by pcxdump and compared pixel by
// pixel, through the palette, with the image they were made from.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "pcxfile.h"

using namespace pcxtest;

namespace {

struct Size {
    int w, h;
};

// The source colour of pixel (x, y): at most 240 colours, every component
// a multiple of 4 so that it survives the division to register levels.
void colour(int x, int y, int w, std::uint8_t rgb[3]) {
    int band = (x * 15 / w) + 15 * (y % 16);
    rgb[0] = static_cast<std::uint8_t>((band * 4) & 0xFC);
    rgb[1] = static_cast<std::uint8_t>((255 - band * 3) & 0xFC);
    rgb[2] = static_cast<std::uint8_t>((band % 2) * 128);
}

// Writes the source image as a binary PPM.
void writeppm(const std::filesystem::path& p, Size s) {
    Bytes b;
    std::string head = "P6\n" + std::to_string(s.w) + " " + std::to_string(s.h) + "\n255\n";
    b.insert(b.end(), head.begin(), head.end());
    for (int y = 0; y < s.h; y++)
        for (int x = 0; x < s.w; x++) {
            std::uint8_t rgb[3];
            colour(x, y, s.w, rgb);
            b.insert(b.end(), rgb, rgb + 3);
        }
    writefile(p, b);
}

// Runs a shell command; gives its exit status.
int sh(const std::string& cmd) {
    int st = std::system(cmd.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

struct Encoder {
    const char* name;
    const char* tool;     // must exist for the test to run
    const char* command;  // %I input PPM, %O output PCX
};

const Encoder encoders[] = {
    {"imagemagick", "/usr/bin/convert", "/usr/bin/convert %I -type Palette PCX:%O"},
    {"netpbm", "/usr/bin/ppmtopcx", "/usr/bin/ppmtopcx -8bit %I > %O 2>/dev/null"},
};

// Replaces the placeholders of an encoder's command.
std::string fill(std::string cmd, const std::string& in, const std::string& out) {
    cmd.replace(cmd.find("%I"), 2, "'" + in + "'");
    cmd.replace(cmd.find("%O"), 2, "'" + out + "'");
    return cmd;
}

// Names a case in test output.
void PrintTo(const Size& s, std::ostream* os) { *os << s.w << "x" << s.h; }

class Encoded : public ::testing::TestWithParam<std::tuple<int, Size>> {};

TEST_P(Encoded, DecodesToTheSourceImage) {
    const Encoder& e = encoders[std::get<0>(GetParam())];
    Size s = std::get<1>(GetParam());
    if (access(e.tool, X_OK) != 0) GTEST_SKIP() << e.tool << " is not installed";
    TempDir dir;
    auto ppm = dir.path / "SRC.PPM", pcx = dir.path / "OUT.PCX";
    writeppm(ppm, s);
    ASSERT_EQ(sh(fill(e.command, ppm.string(), pcx.string())), 0);
    Bytes file = readfile(pcx);
    ASSERT_GT(file.size(), 128u + 769u);
    // Both write 8 bits per pixel in one plane, rows as wide as the picture.
    EXPECT_EQ(file[3], 8);
    EXPECT_EQ(file[65], 1);
    int bpl = file[66] | file[67] << 8;
    EXPECT_GE(bpl, s.w);
    EXPECT_LE(bpl, s.w + 1);

    std::string cmd = std::string("'") + PCXDUMP + "' '" + pcx.string() + "' '" + (dir.path / "FB").string() + "' '" +
                      (dir.path / "PAL").string() + "' > /dev/null";
    ASSERT_EQ(sh(cmd), 0);
    Bytes fb = readfile(dir.path / "FB"), pal = readfile(dir.path / "PAL");
    ASSERT_EQ(fb.size(), 64000u);
    ASSERT_EQ(pal.size(), 768u);
    int bad = 0;
    for (int y = 0; y < s.h; y++)
        for (int x = 0; x < s.w; x++) {
            std::uint8_t rgb[3];
            colour(x, y, s.w, rgb);
            int idx = fb[y * 320 + x];
            for (int k = 0; k < 3; k++) bad += pal[idx * 3 + k] != rgb[k] / 4;
        }
    EXPECT_EQ(bad, 0);
    // Whatever the encoder put in the padding of a scan line shows right
    // of the picture; nothing lands beyond the scan line or below the rows.
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
            if (y >= s.h || x >= bpl) {
                ASSERT_EQ(fb[y * 320 + x], 0) << x << "," << y;
            }
}

INSTANTIATE_TEST_SUITE_P(Pcx, Encoded,
                         ::testing::Combine(::testing::Values(0, 1),
                                            ::testing::Values(Size{17, 9}, Size{101, 37}, Size{320, 200}, Size{1, 1},
                                                              Size{255, 3})),
                         [](const ::testing::TestParamInfo<std::tuple<int, Size>>& i) {
                             Size s = std::get<1>(i.param);
                             return std::string(encoders[std::get<0>(i.param)].name) + "_" + std::to_string(s.w) + "x" +
                                    std::to_string(s.h);
                         });

}  // namespace
