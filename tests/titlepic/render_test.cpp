// The two ways of putting the frame buffer on a terminal: sixels, decoded
// back here pixel for pixel, and half-block cells, checked for fit, shape
// and colours.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "pcx.h"
#include "platform/colours.h"
#include "render.h"
#include "sixel.h"

using namespace pcxtest;

namespace {

std::string got;

// Collects rendered output.
void collect(const char* buf, int n) { got.append(buf, static_cast<std::size_t>(n)); }

// Fills the frame and the registers with a picture of many colours, some
// long runs and an unseen part beyond 64,000.
void setpicture() {
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
            vram[y * 320 + x] = static_cast<unsigned char>(y < 100 ? (x / 5 + y) % 256 : (x * y) % 7 + 250);
    std::memset(vram + 64000, 77, 1536);
    for (int i = 0; i < 768; i++) dac[i] = static_cast<unsigned char>((i * 11) % 64);
}

TEST(Level, SixBitLevelsBecomeEightBit) {
    const int rows[][2] = {{0, 0}, {1, 4}, {31, 125}, {32, 129}, {62, 250}, {63, 255}};
    for (auto& r : rows) EXPECT_EQ(level8(r[0]), r[1]) << r[0];
}

TEST(Sixel, ShowsEveryPixelOnceInItsOwnColour) {
    setpicture();
    got.clear();
    render_sixel(collect);
    int w = 0, h = 0;
    std::vector<int> img = unsixel(got, &w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 204);  // 34 bands of six, the last one partly used
    int bad = 0;
    for (int o = 0; o < 64000; o++) bad += img[o] != vram[o];
    EXPECT_EQ(bad, 0);
}

struct Term {
    int cols, rows;
    int w, cells;  // expected picture width in columns and height in rows
};

// Names a case in test output.
void PrintTo(const Term& t, std::ostream* os) { *os << t.cols << "x" << t.rows; }

class Cells : public ::testing::TestWithParam<Term> {};

// Half-block output fits the terminal, keeps the picture's shape, is
// centred and uses only the registers' colours.
TEST_P(Cells, FitTheTerminalInThePicturesColours) {
    const Term t = GetParam();
    setpicture();
    got.clear();
    render_cells(collect, t.cols, t.rows, COLOURS_24BIT);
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
        if (got.compare(p, 2, "\x1b[") != 0) continue;
        std::size_t q = p + 2;
        int a = 0, b = 0;
        while (q < got.size() && isdigit(static_cast<unsigned char>(got[q]))) a = a * 10 + (got[q++] - '0');
        if (q >= got.size() || got[q] != ';') continue;
        q++;
        std::size_t digits = q;
        while (q < got.size() && isdigit(static_cast<unsigned char>(got[q]))) b = b * 10 + (got[q++] - '0');
        if (q == digits || q >= got.size() || got[q] != 'H') continue;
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
            std::size_t next =
                k + 1 < ls.size()
                    ? got.find("\x1b[" + std::to_string(ls[k + 1].row) + ";" + std::to_string(ls[k + 1].col) + "H",
                               at + cup.size())
                    : got.size();
            ls[k].body = got.substr(at + cup.size(), next - at - cup.size());
            from = next;
        }
    }
    int lines = 0, firstrow = -1;
    for (const Line& l : ls) {
        if (firstrow < 0) firstrow = l.row;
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
            while (e < l.body.size() && (isdigit(static_cast<unsigned char>(l.body[e])) || l.body[e] == ';')) e++;
            std::string rgb = l.body.substr(p + 4, e - p - 4);
            // Three numbers: cut a following "48;2;..." if both were sent.
            int semis = 0;
            std::size_t cut = 0;
            for (std::size_t k = 0; k < rgb.size(); k++)
                if (rgb[k] == ';' && ++semis == 3) cut = k;
            if (cut) rgb = rgb.substr(0, cut);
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
                                           Term{320, 100, 320, 100}, Term{400, 150, 320, 100}, Term{40, 60, 40, 12},
                                           Term{1, 1, 1, 1}),
                         [](const ::testing::TestParamInfo<Term>& i) {
                             return std::to_string(i.param.cols) + "x" + std::to_string(i.param.rows);
                         });

// Where the picture is one colour, the colour is sent once per row.
TEST(Cells, ColoursAreSentOnlyOnChange) {
    std::memset(vram, 3, 64000);
    for (int i = 0; i < 768; i++) dac[i] = 10;
    got.clear();
    render_cells(collect, 80, 25, COLOURS_24BIT);
    std::size_t n = 0;
    for (std::size_t p = got.find("38;2;"); p != std::string::npos; p = got.find("38;2;", p + 1)) n++;
    EXPECT_EQ(n, 25u);
}

// The colour forms each SGR of the output uses: "24bit", "256", "16"; fails
// on any parameter that is none of them. Palette entries go to entries.
std::set<std::string> forms_of(const std::string& o, std::set<int>* entries = nullptr) {
    std::set<std::string> seen;
    for (std::size_t p = o.find("\x1b["); p != std::string::npos; p = o.find("\x1b[", p + 1)) {
        std::size_t e = p + 2;
        while (e < o.size() && (isdigit(static_cast<unsigned char>(o[e])) || o[e] == ';')) e++;
        if (e >= o.size() || o[e] != 'm') continue;
        std::vector<int> v;
        std::string num;
        for (std::size_t k = p + 2; k <= e; k++) {
            if (k == e || o[k] == ';') {
                v.push_back(num.empty() ? 0 : std::stoi(num));
                num.clear();
            } else {
                num += o[k];
            }
        }
        for (std::size_t k = 0; k < v.size(); k++) {
            int x = v[k];
            if (x == 0) continue;
            if ((x == 38 || x == 48) && k + 1 < v.size() && v[k + 1] == 2 && k + 4 < v.size()) {
                seen.insert("24bit");
                k += 4;
            } else if ((x == 38 || x == 48) && k + 2 < v.size() && v[k + 1] == 5) {
                seen.insert("256");
                EXPECT_GE(v[k + 2], 16);
                EXPECT_LE(v[k + 2], 255);
                if (entries) entries->insert(v[k + 2]);
                k += 2;
            } else if ((x >= 30 && x <= 37) || (x >= 40 && x <= 47) || (x >= 90 && x <= 97) || (x >= 100 && x <= 107)) {
                seen.insert("16");
            } else {
                ADD_FAILURE() << "SGR parameter " << x;
            }
        }
    }
    return seen;
}

struct Form {
    ColourForm form;
    const char* name;
};

// Each form sends only its own colour sequences, for the picture and for
// the black screen under it; the palette entries are the registers' nearest.
TEST(Cells, EachFormSendsOnlyItsOwnColours) {
    const Form forms[] = {{COLOURS_24BIT, "24bit"}, {COLOURS_256, "256"}, {COLOURS_16, "16"}};
    for (const Form& f : forms) {
        setpicture();
        got.clear();
        render_black(collect, f.form);
        render_cells(collect, 80, 25, f.form);
        std::set<int> entries;
        EXPECT_EQ(forms_of(got, &entries), std::set<std::string>{f.name}) << f.name;
        if (f.form == COLOURS_256) {
            std::set<int> allowed = {16};  // the black screen
            for (int i = 0; i < 256; i++)
                allowed.insert(xterm256_nearest(level8(dac[i * 3]), level8(dac[i * 3 + 1]), level8(dac[i * 3 + 2])));
            for (int e : entries) EXPECT_TRUE(allowed.count(e)) << "entry " << e;
        }
    }
}

// A picture of one known colour in each form.
TEST(Cells, AKnownColourInEachForm) {
    struct {
        ColourForm form;
        unsigned char level[3];
        const char* sgr;
    } cases[] = {
        {COLOURS_24BIT, {63, 63, 63}, "\x1b[38;2;255;255;255;48;2;255;255;255m"},
        {COLOURS_256, {63, 63, 63}, "\x1b[38;5;231;48;5;231m"},
        {COLOURS_16, {63, 63, 63}, "\x1b[97;107m"},
        {COLOURS_24BIT, {42, 0, 0}, "\x1b[38;2;170;0;0;48;2;170;0;0m"},
        {COLOURS_256, {42, 0, 0}, "\x1b[38;5;124;48;5;124m"},
        {COLOURS_16, {42, 0, 0}, "\x1b[31;41m"},
        {COLOURS_256, {32, 19, 25}, "\x1b[38;5;95;48;5;95m"},
        {COLOURS_16, {0, 40, 44}, "\x1b[36;46m"},
        {COLOURS_16, {21, 21, 63}, "\x1b[94;104m"},
    };
    for (auto& c : cases) {
        std::memset(vram, 5, 64000);
        std::memset(dac, 0, 768);
        std::memcpy(dac + 15, c.level, 3);
        got.clear();
        render_cells(collect, 80, 25, c.form);
        EXPECT_EQ(got.substr(got.find('H') + 1, std::strlen(c.sgr)), c.sgr);
    }
}

TEST(Cells, BlackScreenInEachForm) {
    const std::pair<ColourForm, const char*> cases[] = {{COLOURS_24BIT, "\x1b[0;48;2;0;0;0m\x1b[2J\x1b[H"},
                                                        {COLOURS_256, "\x1b[0;48;5;16m\x1b[2J\x1b[H"},
                                                        {COLOURS_16, "\x1b[0;40m\x1b[2J\x1b[H"}};
    for (auto& c : cases) {
        got.clear();
        render_black(collect, c.first);
        EXPECT_EQ(got, c.second);
    }
}

}  // namespace
