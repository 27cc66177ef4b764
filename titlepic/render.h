// Turns the shown part of the frame buffer, through the colour registers,
// into terminal output: sixel graphics or coloured half-block cells.
#pragma once

#include "platform/termenv.h"

// Receives each filled piece of output, n bytes at buf.
typedef void (*sinkfn)(const char* buf, int n);

// Writes the 320 x 200 picture as one sixel image, pixel for pixel, at the
// top-left corner of the screen.
void render_sixel(sinkfn sink);

// How the cells' colours are written: the platform's colour forms, chosen by
// its rule (choose_colour_form), under the names used here.
constexpr ColourForm COLOURS_24BIT = ColourForm::Direct;  // every hue exactly
constexpr ColourForm COLOURS_256 = ColourForm::Xterm256;  // the nearest entry of the xterm palette's cube or grey ramp
constexpr ColourForm COLOURS_16 = ColourForm::Ansi16;     // the nearest of the 16 ANSI colours

// Writes the picture as half-block cells (upper pixel foreground, lower pixel
// background), scaled to fit cols x rows cells and centred, on black, with
// colours in the given form and no other.
void render_cells(sinkfn sink, int cols, int rows, ColourForm form);

// Writes the screen cleared to black, the cursor at the top left.
void render_black(sinkfn sink, ColourForm form);

// Gives an 8-bit level for a 6-bit colour register level.
int level8(int v);
