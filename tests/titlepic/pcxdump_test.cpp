// The test tool pcxdump: what titlepic would show, as files, and titlepic's
// own messages and a failure status where it would fail.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "pcxfile.h"

using namespace pcxtest;

namespace {

struct Result {
    int status;
    std::string out;
};

// Runs a shell command and gives its exit status and standard output.
Result sh(const std::string& cmd) {
    // The status stays -1 if popen fails; a shell killed by a signal also gives -1.
    Result r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// Each path is wrapped in single quotes for the shell, and standard input comes from /dev/null.
std::string dumpcmd(const std::filesystem::path& dir, const std::string& in) {
    return std::string("'") + PCXDUMP + "' '" + (dir / in).string() + "' '" + (dir / "OUT.FB").string() + "' '" +
           (dir / "OUT.PAL").string() + "' < /dev/null";
}

struct Case {
    const char* name;
    Bytes file;  // empty: no file at all
    int status;
    const char* out;
};

// A 2 x 2 picture at the top left: pixels 1, 0xC5 / 7, 9.
Bytes tiny(int marker, int xmax) {
    Pcx p;
    p.xmax = xmax;
    p.ymax = 1;
    p.bps = 2;
    p.marker = marker;
    lit(p.data, 1);
    lit(p.data, 0xC5);
    lit(p.data, 7);
    lit(p.data, 9);
    return p.bytes();
}

// Names a case in test output.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Dump : public ::testing::TestWithParam<Case> {};

TEST_P(Dump, StatusAndMessage) {
    const Case& c = GetParam();
    TempDir dir;
    // An empty file means no IN.PCX is written at all, which gives the missing_file case.
    if (!c.file.empty()) writefile(dir.path / "IN.PCX", c.file);
    Result r = sh(dumpcmd(dir.path, "IN.PCX"));
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    // The frame file must exist only on success, so a failing decode writes nothing.
    EXPECT_EQ(std::filesystem::exists(dir.path / "OUT.FB"), c.status == 0);
}

INSTANTIATE_TEST_SUITE_P(Pcx, Dump,
                         ::testing::Values(Case{"sound_picture", tiny(12, 1), 0, ""},
                                           Case{"missing_file", {}, 1, "\n\nError in opening file 0 \n"},
                                           Case{"short_file", Bytes(500, 0), 1, "\n** seek error 1 **\n"},
                                           Case{"no_marker", tiny(0, 1), 1, "\n\n256 colour palette not found"},
                                           Case{"too_wide", tiny(12, 321), 1, "File too big"}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(Dump, WritesTheShownFrameAndThePaletteInRegisterLevels) {
    TempDir dir;
    writefile(dir.path / "IN.PCX", tiny(12, 1));
    ASSERT_EQ(sh(dumpcmd(dir.path, "IN.PCX")).status, 0);
    Bytes fb = readfile(dir.path / "OUT.FB");
    Bytes pal = readfile(dir.path / "OUT.PAL");
    ASSERT_EQ(fb.size(), 64000u);
    ASSERT_EQ(pal.size(), 768u);
    EXPECT_EQ(fb[0], 1);
    EXPECT_EQ(fb[1], 0xC5);
    // The frame is 320 bytes per row, so index 320 is the first pixel of the second row.
    EXPECT_EQ(fb[320], 7);
    EXPECT_EQ(fb[321], 9);
    EXPECT_EQ(fb[2], 0);
    Bytes src = Pcx::defaultpal();
    // The palette file holds register levels, so each 8-bit source byte is divided by 4, for
    // example 255 becomes 63.
    for (int i = 0; i < 768; i++) ASSERT_EQ(pal[i], src[i] / 4) << i;
}

}  // namespace
