// titlepic: decoding the 320 x 200 title picture, and the size and cost of
// the terminal output in its two forms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "pcx.h"
#include "render.h"

namespace {

// A 320 x 200 picture like the title one: a gradient of literal bytes with
// a band of long runs of high colours across the middle.
std::vector<unsigned char> picture()
{
    std::vector<unsigned char> f(128, 0);
    f[0] = 10;
    f[1] = 5;
    f[2] = 1;
    f[3] = 8;
    f[8] = 0x3F;
    f[9] = 0x01; // xmax 319
    f[10] = 199; // ymax 199
    f[65] = 1;
    f[66] = 0x40;
    f[67] = 0x01; // 320 bytes per line
    for (int y = 0; y < 200; y++) {
        for (int x = 0; x < 320;) {
            if (y >= 80 && y < 120 && x % 40 < 32) {
                f.push_back(0xC0 | 16);
                f.push_back(static_cast<unsigned char>(200 + x / 40));
                x += 16;
            } else {
                f.push_back(static_cast<unsigned char>((x * 96 / 320 + y * 96 / 200) % 192));
                x++;
            }
        }
    }
    f.push_back(12);
    for (int i = 0; i < 768; i++)
        f.push_back(static_cast<unsigned char>(i * 5 % 256));
    return f;
}

std::size_t sunk;

// Counts rendered bytes.
void count(const char *, int n)
{
    sunk += static_cast<std::size_t>(n);
}

// Decodes the picture into the frame buffer and the palette.
void loadpicture()
{
    static std::vector<unsigned char> f = picture();
    FILE *fp = fmemopen(f.data(), f.size(), "rb");
    load_pcx(fp);
    std::fclose(fp);
    set_256_palette(palette);
}

void BM_Decode320x200(benchmark::State &state)
{
    std::vector<unsigned char> f = picture();
    for (auto _ : state) {
        FILE *fp = fmemopen(f.data(), f.size(), "rb");
        int r = load_pcx(fp);
        std::fclose(fp);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(vram[12345]);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.size()));
    state.counters["file_bytes"] = static_cast<double>(f.size());
}
BENCHMARK(BM_Decode320x200);

void BM_Sixel(benchmark::State &state)
{
    loadpicture();
    for (auto _ : state) {
        sunk = 0;
        render_sixel(count);
        benchmark::DoNotOptimize(sunk);
    }
    state.counters["bytes_out"] = static_cast<double>(sunk);
}
BENCHMARK(BM_Sixel);

void BM_HalfBlock(benchmark::State &state)
{
    loadpicture();
    int cols = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
    for (auto _ : state) {
        sunk = 0;
        render_cells(count, cols, rows, COLOURS_24BIT);
        benchmark::DoNotOptimize(sunk);
    }
    state.counters["bytes_out"] = static_cast<double>(sunk);
}
BENCHMARK(BM_HalfBlock)->Args({80, 25})->Args({160, 50})->Args({320, 100});

} // namespace
