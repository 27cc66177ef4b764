// The nearest colours of the two palettes a terminal without 24-bit colour
// has, for 8-bit red, green and blue levels.
#pragma once

// The entry of the xterm 256-colour palette (16-231 its 6x6x6 colour cube,
// 232-255 its grey ramp) nearest to the colour.
int xterm256_nearest(int r, int g, int b);

// The ANSI colour (0-7 normal, 8-15 bright; 1 red, 4 blue) nearest to the
// colour, by the standard VGA hues.
int ansi16_nearest(int r, int g, int b);
