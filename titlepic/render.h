// Turns the shown part of the frame buffer, through the colour registers,
// into terminal output: sixel graphics or coloured half-block cells.
#pragma once

// Receives each filled piece of output, n bytes at buf.
typedef void (*sinkfn)(const char* buf, int n);

// Writes the 320 x 200 picture as one sixel image, pixel for pixel, at the
// top-left corner of the screen.
void render_sixel(sinkfn sink);

// How the cells' colours are written.
enum {
    COLOURS_24BIT,  // every hue exactly
    COLOURS_256,    // the nearest entry of the xterm palette's colour cube or grey ramp
    COLOURS_16      // the nearest of the 16 ANSI colours
};

// The colour form for a terminal described by these environment values (null
// when unset): LECTERN_COLORS=24bit|256|16 decides if set to one of those;
// otherwise 24-bit when COLORTERM is truecolor or 24bit, when TERM ends in
// -direct, or inside tmux (TMUX set); else 256 colours when TERM names them;
// else 16.
int colourform(const char* forced, const char* colorterm, const char* term, const char* tmux);

// The xterm 256-colour palette entry (16-255) nearest to an 8-bit colour.
int nearest256(int r, int g, int b);

// The ANSI colour (0-7 normal, 8-15 bright) nearest to an 8-bit colour, by
// the standard VGA hues.
int nearest16(int r, int g, int b);

// Writes the picture as half-block cells (upper pixel foreground, lower pixel
// background), scaled to fit cols x rows cells and centred, on black, with
// colours in the given form and no other.
void render_cells(sinkfn sink, int cols, int rows, int form);

// Writes the screen cleared to black, the cursor at the top left.
void render_black(sinkfn sink, int form);

// Gives an 8-bit level for a 6-bit colour register level.
int level8(int v);
