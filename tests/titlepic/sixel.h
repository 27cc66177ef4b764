// Reads sixel output back into colour indices for the tests.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "pcx.h"

namespace pcxtest {

// Decodes a sixel image into colour indices, checking its colour table
// against the registers.
inline std::vector<int> unsixel(const std::string& s, int* w, int* h) {
    // Pixels start at -1, so any pixel no sixel sets is left -1 in the result.
    std::vector<int> img(320 * 200, -1);
    std::size_t i = s.find("\x1bP");
    EXPECT_NE(i, std::string::npos);
    // The raster attributes follow the 'q' and must give aspect 1:1 and 320 by 200.
    i = s.find('q', i) + 1;
    EXPECT_EQ(s.compare(i, 12, "\"1;1;320;200"), 0);
    i += 12;
    int x = 0, band = 0, col = 0;
    *w = 0;
    // Reads decimal digits from i, giving 0 when none follow.
    auto num = [&]() {
        int v = 0;
        while (i < s.size() && isdigit(static_cast<unsigned char>(s[i]))) v = v * 10 + (s[i++] - '0');
        return v;
    };
    // Each sixel character minus 63 is a six-bit mask, bit b setting row band*6+b; '~' (126) gives
    // 63, all six rows, over n columns from x.
    auto plot = [&](int ch, int n) {
        for (int k = 0; k < n; k++, x++)
            for (int b = 0; b < 6; b++)
                if ((ch - 63) >> b & 1) {
                    int y = band * 6 + b;
                    EXPECT_LT(x, 320);
                    EXPECT_LT(y, 200);
                    if (x < 320 && y < 200) img[y * 320 + x] = col;
                }
        if (x > *w) *w = x;
    };
    while (i < s.size() && s[i] != '\x1b') {
        char c = s[i];
        if (c == '#') {
            i++;
            col = num();
            // "#c;2;r;g;b" defines colour c in percent, so dac values are scaled by 100/63 with
            // integer division: 32 gives 50.
            if (i < s.size() && s[i] == ';') {
                i++;
                int kind = num();
                EXPECT_EQ(kind, 2);
                int rgb[3];
                for (int& v : rgb) {
                    // Skips the ';' before each component.
                    i++;
                    v = num();
                }
                for (int k = 0; k < 3; k++) EXPECT_EQ(rgb[k], dac[col * 3 + k] * 100 / 63) << col;
            }
        } else if (c == '!') {
            i++;
            int n = num();
            // "!n" repeats the following character n times.
            plot(s[i++], n);
        } else if (c == '$') {
            x = 0;
            i++;
        } else if (c == '-') {
            x = 0;
            band++;
            i++;
        } else {
            EXPECT_GE(c, 63);
            EXPECT_LE(c, 126);
            plot(c, 1);
            i++;
        }
    }
    // The image must end with ESC backslash.
    EXPECT_EQ(s.substr(i), "\x1b\\");
    *h = band * 6;
    return img;
}

}  // namespace pcxtest
