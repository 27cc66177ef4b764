// mkpcx: writes the product's title picture, a 320 x 200, 256-colour PCX:
// an open book on a lectern, and under it the name "Versiculator" in large
// letters, over a colour gradient. Everything is drawn from integer
// arithmetic, so the file is the same, byte for byte, on every machine; the
// build makes the TITLE.PCX that is installed with it.
//
// Usage: mkpcx OUT.PCX
#include <cstdio>
#include <cstring>

namespace {

const int W = 320, H = 200;

// Our own letter shapes, 5 columns by 8 rows; small letters use rows 3-7.
struct glyph {
    char ch;
    const char *rows[8];
};
const glyph font[] = {
    {'V', {"#...#", "#...#", "#...#", ".#.#.", ".#.#.", ".#.#.", "..#..", "..#.."}},
    {'e', {".....", ".....", ".....", ".###.", "#...#", "#####", "#....", ".####"}},
    {'r', {".....", ".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'s', {".....", ".....", ".....", ".####", "#....", ".###.", "....#", "####."}},
    {'i', {".....", "..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
    {'c', {".....", ".....", ".....", ".####", "#....", "#....", "#....", ".####"}},
    {'u', {".....", ".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"}},
    {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'a', {".....", ".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {'t', {".....", ".#...", ".#...", "####.", ".#...", ".#...", ".#..#", "..##."}},
    {'o', {".....", ".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
};

// Palette layout: 0-175 the background gradient, 176-184 the emblem,
// 185-191 unused (black), 192 the shadow, 193-255 the letters from light to
// deep gold.
const int NGRAD = 176;
const int PAGE = 176, GUTTER = 177, INK = 178, OUTLINE = 179, COVER = 180, RIBBON = 181, WOOD = 182,
          WOODDARK = 183, WOODLIGHT = 184;
const int SHADOW = 192, GOLD = 193, NGOLD = 63;

unsigned char pix[H][W];
unsigned char pal[768];

// Finds the shape of a letter; nullptr for one the font lacks.
const glyph *find(char c)
{
    for (const glyph &g : font)
        if (g.ch == c)
            return &g;
    return nullptr;
}

// Blends a into b by t/n, one colour component.
int mix(int a, int b, int t, int n)
{
    return a + (b - a) * t / n;
}

// Fills the palette: navy to purple to orange, the emblem's colours, then
// shadow and gold.
void makepalette()
{
    const int stops[3][3] = {{12, 20, 72}, {112, 40, 132}, {244, 144, 60}};
    const int half = NGRAD / 2;
    for (int i = 0; i < NGRAD; i++) {
        const int *a = i < half ? stops[0] : stops[1];
        const int *b = i < half ? stops[1] : stops[2];
        int t = i < half ? i : i - half;
        for (int k = 0; k < 3; k++)
            pal[i * 3 + k] = static_cast<unsigned char>(mix(a[k], b[k], t, half - 1));
    }
    const int emblem[][3] = {
        {250, 246, 232}, // PAGE: paper
        {214, 202, 172}, // GUTTER: the paper's shade by the spine
        {120, 104, 88},  // INK: the lines of text
        {44, 24, 20},    // OUTLINE
        {128, 28, 36},   // COVER: red leather
        {216, 48, 40},   // RIBBON
        {136, 88, 48},   // WOOD: the lectern
        {84, 52, 28},    // WOODDARK: its edges
        {176, 124, 76},  // WOODLIGHT: its lit side
    };
    for (int i = 0; i < static_cast<int>(sizeof emblem / sizeof emblem[0]); i++)
        for (int k = 0; k < 3; k++)
            pal[(PAGE + i) * 3 + k] = static_cast<unsigned char>(emblem[i][k]);
    pal[SHADOW * 3 + 0] = 8;
    pal[SHADOW * 3 + 1] = 4;
    pal[SHADOW * 3 + 2] = 16;
    const int light[3] = {255, 244, 168}, deep[3] = {204, 136, 28};
    for (int i = 0; i < NGOLD; i++)
        for (int k = 0; k < 3; k++)
            pal[(GOLD + i) * 3 + k] = static_cast<unsigned char>(mix(light[k], deep[k], i, NGOLD - 1));
}

// Draws text with its top-left corner at (x, y), each font cell sx by sy
// pixels, in colour c, or in the gold shades by height when c is negative.
void drawtext(const char *text, int x, int y, int sx, int sy, int c)
{
    int th = 8 * sy;
    for (; *text; text++, x += 6 * sx) {
        const glyph *g = find(*text);
        if (!g)
            continue;
        for (int r = 0; r < 8; r++)
            for (int col = 0; col < 5; col++) {
                if (g->rows[r][col] != '#')
                    continue;
                for (int py = 0; py < sy; py++)
                    for (int px = 0; px < sx; px++) {
                        int X = x + col * sx + px, Y = y + r * sy + py;
                        if (X < 0 || X >= W || Y < 0 || Y >= H)
                            continue;
                        int shade = c >= 0 ? c : GOLD + (r * sy + py) * NGOLD / th;
                        pix[Y][X] = static_cast<unsigned char>(shade);
                    }
            }
    }
}

// Fills the rectangle from (x0, y0) to (x1, y1), both included, in colour c.
void fill(int x0, int y0, int x1, int y1, int c)
{
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            if (x >= 0 && x < W && y >= 0 && y < H)
                pix[y][x] = static_cast<unsigned char>(c);
}

// A block of wood from (x0, y0) to (x1, y1): dark edges, a lit top row and
// left column.
void wood(int x0, int y0, int x1, int y1)
{
    fill(x0, y0, x1, y1, WOODDARK);
    fill(x0 + 1, y0 + 1, x1 - 1, y1 - 1, WOOD);
    fill(x0 + 1, y0 + 1, x1 - 1, y0 + 1, WOODLIGHT);
    fill(x0 + 1, y0 + 1, x0 + 1, y1 - 1, WOODLIGHT);
}

// The emblem: a lectern seen from the front, an open book on its desk with
// a ribbon hanging from the spine. cx is the middle column, top the row of
// the book's spine.
void drawemblem(int cx, int top)
{
    const int PW = 54, PH = 40; // a page's width and height
    // A page's top edge d columns from the spine: it rises from the spine
    // and falls a little again at the outer edge.
    auto edge = [&](int d) { return top - d * (64 - d) / 160; };
    // The lectern: desk, post and foot, under the book.
    int desk = top + PH + 4;
    wood(cx - 66, desk, cx + 66, desk + 6);
    wood(cx - 8, desk + 7, cx + 8, desk + 30);
    wood(cx - 38, desk + 31, cx + 38, desk + 36);
    // The cover, a little larger than the pages.
    for (int d = 0; d <= PW + 4; d++) {
        int y0 = edge(d < PW ? d : PW) + 2, y1 = y0 + PH + 2;
        for (int side = -1; side <= 1; side += 2) {
            int x = cx + side * d;
            fill(x, y0, x, y1, COVER);
            pix[y1 + 1][x] = static_cast<unsigned char>(OUTLINE);
        }
    }
    // The pages: paper with an outline, shaded by the spine, and seven
    // lines of text broken into words.
    for (int d = 1; d <= PW; d++) {
        int y0 = edge(d), y1 = y0 + PH;
        for (int side = -1; side <= 1; side += 2) {
            int x = cx + side * d;
            fill(x, y0, x, y1, d <= 6 ? GUTTER : PAGE);
            pix[y0][x] = pix[y1][x] = static_cast<unsigned char>(OUTLINE);
            if (d == PW)
                fill(x, y0, x, y1, OUTLINE);
            if (d < 8 || d > PW - 5)
                continue;
            for (int k = 0; k < 7; k++) {
                int len = k == 6 ? 24 : PW - 5; // the last line is short
                if (d > len || (d * 3 + k * 11 + (side + 1) * 5) % 17 == 0)
                    continue; // a gap between words
                pix[y0 + 6 + k * 5][x] = static_cast<unsigned char>(INK);
            }
        }
    }
    // The spine, and the ribbon from its foot, cut in a V at the end.
    fill(cx, edge(0), cx, edge(0) + PH, OUTLINE);
    for (int y = edge(0) + PH - 2; y <= desk + 12; y++)
        for (int x = cx + 3; x <= cx + 7; x++) {
            int notch = y - (desk + 9); // the V: rows below this lose their middle
            if (notch > 0 && x - (cx + 5) < notch && (cx + 5) - x < notch)
                continue;
            pix[y][x] = static_cast<unsigned char>(RIBBON);
        }
}

// Paints the gradient, the emblem, and the name with a drop shadow.
void makepicture()
{
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            pix[y][x] = static_cast<unsigned char>((x * (NGRAD / 2) / W) + (y * (NGRAD / 2) / H));
    drawemblem(W / 2, 22);
    const char *name = "Versiculator";
    int sx = 4, sy = 6;
    int tw = static_cast<int>(std::strlen(name)) * 6 * sx - sx;
    int x = (W - tw) / 2, y = 128;
    drawtext(name, x + 3, y + 4, sx, sy, SHADOW);
    drawtext(name, x, y, sx, sy, -1);
}

// Puts a 16-bit little-endian value into the header.
void put16(unsigned char *h, int at, int v)
{
    h[at] = static_cast<unsigned char>(v & 0xFF);
    h[at + 1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}

// Writes one scan line run-length encoded: runs of up to 63 equal bytes;
// a lone byte below 0xC0 goes out as itself, any other as a run of one.
int putline(FILE *f, const unsigned char *line, int n)
{
    int i = 0;
    while (i < n) {
        int run = 1;
        while (i + run < n && run < 63 && line[i + run] == line[i])
            run++;
        if (run == 1 && line[i] < 0xC0) {
            if (std::fputc(line[i], f) == EOF)
                return 0;
        } else {
            if (std::fputc(0xC0 | run, f) == EOF || std::fputc(line[i], f) == EOF)
                return 0;
        }
        i += run;
    }
    return 1;
}

// Writes header, pixel data and the palette with its marker.
int writepcx(const char *path)
{
    unsigned char h[128];
    std::memset(h, 0, sizeof h);
    h[0] = 10; // maker
    h[1] = 5;  // version
    h[2] = 1;  // run-length encoding
    h[3] = 8;  // bits per pixel
    put16(h, 4, 0);
    put16(h, 6, 0);
    put16(h, 8, W - 1);
    put16(h, 10, H - 1);
    put16(h, 12, 72);
    put16(h, 14, 72);
    h[65] = 1; // planes
    put16(h, 66, W);
    put16(h, 68, 1); // colour palette
    put16(h, 70, W);
    put16(h, 72, H);
    FILE *f = std::fopen(path, "wb");
    if (!f)
        return 0;
    int ok = std::fwrite(h, 1, sizeof h, f) == sizeof h;
    for (int y = 0; ok && y < H; y++)
        ok = putline(f, pix[y], W);
    ok = ok && std::fputc(12, f) != EOF;
    ok = ok && std::fwrite(pal, 1, sizeof pal, f) == sizeof pal;
    if (std::fclose(f) != 0)
        ok = 0;
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkpcx OUT.PCX\n");
        return 2;
    }
    makepalette();
    makepicture();
    if (!writepcx(argv[1])) {
        std::fprintf(stderr, "mkpcx: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
