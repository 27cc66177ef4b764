// The screen primitives every screen of lectern is built from, and the pop-up menu.
#pragma once

extern char ln[81];  // the shaded row: 79 copies of character 176
extern int mode;     // the BIOS text mode at start-up (2 black and white, 3 colour)

void wind(int x, int y, int a, int b, int fore, int bak);
void title(int line, int colour, const char* name);
void error(const char* Mess);
void remove_cursor();
void shade();  // rows 2-24 shaded with ln, light grey on black, column 80 left black
void SetColour(int col, int red, int green, int blue);
void init();
[[noreturn]] void quit();

// A vertical list of items in a framed box with a moving highlight bar;
// returns the index chosen with Enter, or 999 for Esc when main is 0.
int menu(int x, int y, int bord, int fore, int bak, int bar, const char* const* ptr, int centre, int sel, int main);
