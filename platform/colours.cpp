// Nearest palette entries by the squared distance in RGB.
#include "platform/colours.h"

namespace {

// The square of the distance between two colours.
int dist2(int r, int g, int b, int r2, int g2, int b2) {
    return (r - r2) * (r - r2) + (g - g2) * (g - g2) + (b - b2) * (b - b2);
}

}  // namespace

int xterm256_nearest(int r, int g, int b) {
    static const int cube[6] = {0, 95, 135, 175, 215, 255};
    // A negative best_d marks that nothing has been compared yet.
    int best = 16, best_d = -1;
    for (int i = 0; i < 216; ++i) {
        // Index i splits into base-6 digits: red i/36, green i/6%6, blue i%6. For example, i = 215
        // gives levels 5, 5, 5 (white), which is entry 231.
        int d = dist2(r, g, b, cube[i / 36], cube[i / 6 % 6], cube[i % 6]);
        if (best_d < 0 || d < best_d) {
            best = 16 + i;
            best_d = d;
        }
    }
    for (int i = 0; i < 24; ++i) {
        // The ramp runs 8, 18, ... 238 and maps to entries 232-255; the strict < below keeps a
        // cube entry on a tie.
        int v = 8 + 10 * i;
        int d = dist2(r, g, b, v, v, v);
        if (d < best_d) {
            best = 232 + i;
            best_d = d;
        }
    }
    return best;
}

int ansi16_nearest(int r, int g, int b) {
    static const int vga[16][3] = {
        {0, 0, 0},     {170, 0, 0},     {0, 170, 0},    {170, 85, 0},    {0, 0, 170},   {170, 0, 170},
        {0, 170, 170}, {170, 170, 170}, {85, 85, 85},   {255, 85, 85},   {85, 255, 85}, {255, 255, 85},
        {85, 85, 255}, {255, 85, 255},  {85, 255, 255}, {255, 255, 255},
    };
    int best = 0, best_d = -1;
    for (int i = 0; i < 16; ++i) {
        int d = dist2(r, g, b, vga[i][0], vga[i][1], vga[i][2]);
        // The first entry at the least distance wins, so ties go to the lower index.
        if (best_d < 0 || d < best_d) {
            best = i;
            best_d = d;
        }
    }
    return best;
}
