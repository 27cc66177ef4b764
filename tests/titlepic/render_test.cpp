// The two ways of putting the frame buffer on a terminal: sixels, decoded
// back here pixel for pixel, and half-block cells, checked for fit, shape
// and colours.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "pcx.h"
#include "render.h"
#include "sixel.h"

using namespace pcxtest;

namespace {

std::string got;

// Collects rendered output.
void collect(const char *buf, int n)
{
    got.append(buf, static_cast<std::size_t>(n));
}

// Fills the frame and the registers with a picture of many colours, some
// long runs and an unseen part beyond 64,000.
void setpicture()
{
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
            vram[y * 320 + x] = static_cast<unsigned char>(y < 100 ? (x / 5 + y) % 256 : (x * y) % 7 + 250);
    std::memset(vram + 64000, 77, 1536);
    for (int i = 0; i < 768; i++)
        dac[i] = static_cast<unsigned char>((i * 11) % 64);
}

TEST(Level, SixBitLevelsBecomeEightBit)
{
    const int rows[][2] = {{0, 0}, {1, 4}, {31, 125}, {32, 129}, {62, 250}, {63, 255}};
    for (auto &r : rows)
        EXPECT_EQ(level8(r[0]), r[1]) << r[0];
}

TEST(Sixel, ShowsEveryPixelOnceInItsOwnColour)
{
    setpicture();
    got.clear();
    render_sixel(collect);
    int w = 0, h = 0;
    std::vector<int> img = unsixel(got, &w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 204); // 34 bands of six, the last one partly used
    int bad = 0;
    for (int o = 0; o < 64000; o++)
        bad += img[o] != vram[o];
    EXPECT_EQ(bad, 0);
}

struct Term {
    int cols, rows;
    int w, cells; // expected picture width in columns and height in rows
};

// Names a case in test output.
void PrintTo(const Term &t, std::ostream *os)
{
    *os << t.cols << "x" << t.rows;
}

class Cells : public ::testing::TestWithParam<Term> {};

// Half-block output fits the terminal, keeps the picture's shape, is
// centred and uses only the registers' colours.
TEST_P(Cells, FitTheTerminalInThePicturesColours)
{
    const Term t = GetParam();
    setpicture();
    got.clear();
    render_cells(collect, t.cols, t.rows);
    std::set<std::string> pal;
    for (int i = 0; i < 256; i++)
        pal.insert(std::to_string(level8(dac[i * 3])) + ";" + std::to_string(level8(dac[i * 3 + 1])) + ";" +
                   std::to_string(level8(dac[i * 3 + 2])));
    // Split the output at its cursor moves, one per row of cells.
    struct Line {
        int row, col;
        std::string body;
    };
    std::vector<Line> ls;
    for (std::size_t p = 0; p < got.size(); p++) {
        if (got.compare(p, 2, "\x1b[") != 0)
            continue;
        std::size_t q = p + 2;
        int a = 0, b = 0;
        while (q < got.size() && isdigit(static_cast<unsigned char>(got[q])))
            a = a * 10 + (got[q++] - '0');
        if (q >= got.size() || got[q] != ';')
            continue;
        q++;
        std::size_t digits = q;
        while (q < got.size() && isdigit(static_cast<unsigned char>(got[q])))
            b = b * 10 + (got[q++] - '0');
        if (q == digits || q >= got.size() || got[q] != 'H')
            continue;
        ls.push_back({a, b, {}});
        p = q;
    }
    // Each row's text runs to the next cursor move.
    {
        std::size_t from = 0;
        for (std::size_t k = 0; k < ls.size(); k++) {
            std::string cup = "\x1b[" + std::to_string(ls[k].row) + ";" + std::to_string(ls[k].col) + "H";
            std::size_t at = got.find(cup, from);
            ASSERT_NE(at, std::string::npos);
            std::size_t next = k + 1 < ls.size()
                                   ? got.find("\x1b[" + std::to_string(ls[k + 1].row) + ";" +
                                                  std::to_string(ls[k + 1].col) + "H",
                                              at + cup.size())
                                   : got.size();
            ls[k].body = got.substr(at + cup.size(), next - at - cup.size());
            from = next;
        }
    }
    int lines = 0, firstrow = -1;
    for (const Line &l : ls) {
        if (firstrow < 0)
            firstrow = l.row;
        EXPECT_EQ(l.row, firstrow + lines);
        int blocks = 0;
        for (std::size_t p = l.body.find("\xe2\x96\x80"); p != std::string::npos;
             p = l.body.find("\xe2\x96\x80", p + 1))
            blocks++;
        EXPECT_EQ(blocks, t.w) << "row " << l.row;
        EXPECT_EQ(l.col, (t.cols - t.w) / 2 + 1);
        EXPECT_LE(l.col - 1 + blocks, t.cols);
        // Every colour given is one of the registers' colours.
        for (std::size_t p = l.body.find("8;2;"); p != std::string::npos; p = l.body.find("8;2;", p + 1)) {
            ASSERT_GT(p, 0u);
            char kind = l.body[p - 1];
            EXPECT_TRUE(kind == '3' || kind == '4');
            std::size_t e = p + 4;
            while (e < l.body.size() && (isdigit(static_cast<unsigned char>(l.body[e])) || l.body[e] == ';'))
                e++;
            std::string rgb = l.body.substr(p + 4, e - p - 4);
            // Three numbers: cut a following "48;2;..." if both were sent.
            int semis = 0;
            std::size_t cut = 0;
            for (std::size_t k = 0; k < rgb.size(); k++)
                if (rgb[k] == ';' && ++semis == 3)
                    cut = k;
            if (cut)
                rgb = rgb.substr(0, cut);
            EXPECT_TRUE(pal.count(rgb)) << rgb;
        }
        lines++;
    }
    EXPECT_EQ(lines, t.cells);
    EXPECT_EQ(firstrow, (t.rows - t.cells) / 2 + 1);
    EXPECT_LE(firstrow - 1 + lines, t.rows);
}

INSTANTIATE_TEST_SUITE_P(Terminal, Cells,
                         ::testing::Values(Term{80, 25, 80, 25}, Term{80, 24, 76, 24}, Term{200, 25, 80, 25},
                                           Term{320, 100, 320, 100}, Term{400, 150, 320, 100},
                                           Term{40, 60, 40, 12}, Term{1, 1, 1, 1}),
                         [](const ::testing::TestParamInfo<Term> &i) {
                             return std::to_string(i.param.cols) + "x" + std::to_string(i.param.rows);
                         });

// Where the picture is one colour, the colour is sent once per row.
TEST(Cells, ColoursAreSentOnlyOnChange)
{
    std::memset(vram, 3, 64000);
    for (int i = 0; i < 768; i++)
        dac[i] = 10;
    got.clear();
    render_cells(collect, 80, 25);
    std::size_t n = 0;
    for (std::size_t p = got.find("38;2;"); p != std::string::npos; p = got.find("38;2;", p + 1))
        n++;
    EXPECT_EQ(n, 25u);
}

} // namespace
