// mkpcx: writes the product's title picture, a 320 x 200, 256-colour PCX
// with the name "Versiculator" in large letters over a colour gradient.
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

// Palette layout: 0-191 the background gradient, 192 the shadow,
// 193-255 the letters from light to deep gold.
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

// Fills the palette: navy to purple to orange, then shadow and gold.
void makepalette()
{
    const int stops[3][3] = {{12, 20, 72}, {112, 40, 132}, {244, 144, 60}};
    for (int i = 0; i < 192; i++) {
        const int *a = i < 96 ? stops[0] : stops[1];
        const int *b = i < 96 ? stops[1] : stops[2];
        int t = i < 96 ? i : i - 96;
        for (int k = 0; k < 3; k++)
            pal[i * 3 + k] = static_cast<unsigned char>(mix(a[k], b[k], t, 95));
    }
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

// Paints the gradient and the name with a drop shadow.
void makepicture()
{
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            pix[y][x] = static_cast<unsigned char>((x * 96 / W) + (y * 96 / H));
    const char *name = "Versiculator";
    int sx = 4, sy = 6;
    int tw = static_cast<int>(std::strlen(name)) * 6 * sx - sx;
    int x = (W - tw) / 2, y = (H - 8 * sy) / 2;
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
