// The nearest entries of the 256-colour palette and of the 16 ANSI colours.
#include <gtest/gtest.h>

#include "platform/colours.h"

namespace {

// Each row is red, green, blue and the expected index, which follows xterm's layout: a 6×6×6 cube
// from 16 on levels 0, 95, 135, 175, 215 and 255, and a grey ramp 232–255 from 8 in steps of 10.
// So {95,135,175} gives 16+36·1+6·2+3 = 67, and {128,128,128} gives 232+12 = 244.
TEST(Colours, Xterm256NearestIsTheCubeOrTheGreyRamp) {
    const int cases[][4] = {
        {0, 0, 0, 16},        {255, 255, 255, 231}, {170, 0, 0, 124},     {0, 0, 170, 19},    {170, 170, 170, 248},
        {85, 85, 85, 240},    {255, 255, 85, 227},  {170, 85, 0, 130},    {129, 76, 101, 95}, {80, 165, 214, 74},
        {20, 93, 109, 23},    {133, 20, 24, 88},    {186, 157, 85, 143},  {121, 93, 85, 95},  {8, 8, 8, 232},
        {238, 238, 238, 255}, {95, 135, 175, 67},   {128, 128, 128, 244},
    };
    for (auto& c : cases) EXPECT_EQ(xterm256_nearest(c[0], c[1], c[2]), c[3]) << c[0] << "," << c[1] << "," << c[2];
}

// Every expected index lies in 0–15. The failure message names the input triple, not the index.
TEST(Colours, Ansi16NearestByTheVgaHues) {
    const int cases[][4] = {
        {0, 0, 0, 0},       {170, 0, 0, 1},   {255, 0, 0, 1},     {0, 0, 170, 4},
        {170, 85, 0, 3},    {85, 85, 85, 8},  {255, 255, 85, 11}, {255, 255, 255, 15},
        {200, 200, 200, 7}, {20, 93, 109, 8}, {129, 76, 101, 8},  {90, 90, 250, 12},
    };
    for (auto& c : cases) EXPECT_EQ(ansi16_nearest(c[0], c[1], c[2]), c[3]) << c[0] << "," << c[1] << "," << c[2];
}

}  // namespace
