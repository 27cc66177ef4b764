// Turns the shown part of the frame buffer, through the colour registers,
// into terminal output: sixel graphics or 24-bit colour half-block cells.
#pragma once

// Receives each filled piece of output, n bytes at buf.
typedef void (*sinkfn)(const char *buf, int n);

// Writes the 320 x 200 picture as one sixel image, pixel for pixel, at the
// top-left corner of the screen.
void render_sixel(sinkfn sink);

// Writes the picture as half-block cells (upper pixel foreground, lower pixel
// background), scaled to fit cols x rows cells and centred, on black.
void render_cells(sinkfn sink, int cols, int rows);

// Writes the screen cleared to black, the cursor at the top left.
void render_black(sinkfn sink);

// Gives an 8-bit level for a 6-bit colour register level.
int level8(int v);
