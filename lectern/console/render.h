// The screen to terminal bytes. Pure: what the terminal shows now goes in with
// the screen, the escape sequences that bring it up to date come out.
#pragma once

#include <string>

#include "backend.h"

// How colours are written to the terminal, chosen once at start-up.
enum class ColourForm {
    Direct,    // 24-bit colour: every hue exactly
    Xterm256,  // the xterm 256-colour palette: the nearest entry of its colour cube or grey ramp
    Ansi16,    // the 16 ANSI colours: the terminal's own palette gives the hues
};

// The colour form for a terminal described by these environment values (null
// when unset): LECTERN_COLORS=24bit|256|16 decides if set to one of those;
// otherwise 24-bit when COLORTERM is truecolor or 24bit, when TERM ends in
// -direct, or inside tmux (TMUX set); else the 256-colour palette when TERM
// names 256 colours; else the 16 colours.
ColourForm choose_colour_form(const char* lectern_colors, const char* colorterm, const char* term, const char* tmux);

// The entry of the xterm 256-colour palette (16-255: the 6x6x6 cube, then the
// grey ramp) nearest to a 24-bit colour.
int xterm256_nearest(const int rgb[3]);

// What the terminal is showing, as far as the renderer knows.
struct Shown {
    bool valid = false;  // false: nothing is known, repaint everything
    Cell cells[SCREEN_ROWS][SCREEN_COLS];
    int term_cols = 0, term_rows = 0;
    Rgb6 colours[16];  // the hues of the 16 text colours when last sent
    unsigned beeps = 0;
    int cur_x = 0, cur_y = 0;  // where the terminal's cursor is, 0 when unknown
    bool cursor_on = true;
    int sgr_attr = -1;   // the attribute whose colours were sent last, -1 none
    int form = -1;       // the ColourForm of the last frame, -1 none
    int xterm[16] = {};  // for Xterm256: the palette entry of each text colour
};

// Appends to out the bytes that make a term_cols x term_rows terminal show
// the screen, with colours in the given form and no other: only the cells
// that changed, the whole screen when shown is not valid, the terminal size
// or the colour form changed or a text colour's hue was changed.
void render_frame(const Screen& s, Shown& shown, int term_cols, int term_rows, ColourForm form, std::string& out);

// The 24-bit colour of text colour c (0-15) as the registers now stand.
void colour_rgb(const Screen& s, int c, int rgb[3]);
