// The screen to terminal bytes. Pure: what the terminal shows now goes in with
// the screen, the escape sequences that bring it up to date come out.
#pragma once

#include <string>

#include "backend.h"
#include "platform/termenv.h"  // ColourForm, chosen once at start-up by choose_colour_form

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
