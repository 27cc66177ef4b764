// The console's screen as an SVG picture: an 80x25 grid of cells, each its
// code page 437 character in its foreground colour on its background colour,
// in the 24-bit hues the terminal would be sent.
#pragma once

#include <string>

#include "console/backend.h"

// Size of one cell in the picture, in pixels.
constexpr int kCellWidth = 10;
constexpr int kCellHeight = 20;

// The whole screen as an SVG document: one rectangle per run of cells of one
// background (runs in the same columns of the rows below merged into it), one
// text element per run of one foreground (blanks, which show only their
// background, join any run), every character placed at its cell. The cursor
// is not drawn.
std::string screen_svg(const Screen& s);
