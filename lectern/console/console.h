// The text console: one 80x25 screen of code page 437 cells, one cursor, the
// keyboard as BIOS key codes, and the few BIOS video calls the program makes.
//
// Everything in lectern draws through these calls. Which back end sits behind
// them (the real terminal, or a script in the tests) is chosen once at start-up
// and nothing else in the program knows or cares.
#pragma once

#include <cstdint>

// Key codes as the BIOS keyboard read returns them: scan code * 256 + character.
enum : int {
    KEY_ESC = 0x011B,
    KEY_ENTER = 0x1C0D,
    KEY_CTRL_ENTER = 0x1C0A,
    KEY_BACKSPACE = 0x0E08,
    KEY_TAB = 0x0F09,
    KEY_UP = 0x4800,
    KEY_DOWN = 0x5000,
    KEY_LEFT = 0x4B00,
    KEY_RIGHT = 0x4D00,
    KEY_PGUP = 0x4900,
    KEY_PGDN = 0x5100,
    KEY_HOME = 0x4700,
    KEY_END = 0x4F00,
    KEY_INSERT = 0x5200,
    KEY_DELETE = 0x5300,
    KEY_F1 = 0x3B00,
    KEY_F2 = 0x3C00,
    KEY_F3 = 0x3D00,
    KEY_F4 = 0x3E00,
    KEY_F5 = 0x3F00,
    KEY_F6 = 0x4000,
    KEY_F7 = 0x4100,
    KEY_F8 = 0x4200,
    KEY_F9 = 0x4300,
    KEY_F10 = 0x4400,
};

// Screen size of the console model.
enum : int { SCREEN_COLS = 80, SCREEN_ROWS = 25 };

// What gettextinfo reports. Only currmode, screenheight and screenwidth are
// read by the program; the rest is there for completeness.
struct text_info {
    unsigned char winleft, wintop, winright, winbottom;
    unsigned char attribute, normattr;
    unsigned char currmode;
    unsigned char screenheight, screenwidth;
    unsigned char curx, cury;
};

// ---- screen and cursor -------------------------------------------------------
void window(int left, int top, int right, int bottom);  // only the whole screen is ever asked for
void clrscr();                                          // blank every cell in the current attribute, cursor to (1,1)
void textcolor(int colour);                             // foreground 0-15
void textbackground(int colour);                        // background; keeps the low three bits
void gotoxy(int x, int y);                              // 1-based; off-screen positions are ignored
int wherex();
int wherey();
void gettextinfo(text_info* ti);

// ---- attributed output: each glyph in the current attribute ---------------------
int cputs(const char* s);
int cprintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// ---- plain output (standard output in DOS): each glyph keeps its cell's colours --
int con_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void con_putchar(int c);

// ---- keyboard ----------------------------------------------------------------
// Reads a line with echo into buf, which holds size bytes: at most size - 1
// characters are taken and further typing is refused with a beep. Backspace
// edits, Enter ends; the line end is not stored. Returns buf.
char* con_gets(char* buf, int size);
int getch();           // one whole key without echo: its character, 0 for a key without one
int bioskey(int cmd);  // 0: wait for a key and take it; 1: the waiting key left queued, or 0
void con_fflush();     // drop what the standard input stream holds; queued keys stay

// ---- BIOS video interrupt 10h ------------------------------------------------------
void video_setcursor(int row, int col);  // function 02h, 0-based; a row past the screen hides the cursor
int video_getmode();                     // function 0Fh: the mode number (AL)
void video_setdac(int reg, int red, int green, int blue);  // function 1010h, levels 0-63

// ---- the end of the program ----------------------------------------------------
// Gives the terminal back and ends the process with this status. A note,
// when given, is printed after the terminal is given back, on the screen the
// user returns to (for a program that could not start). Never returns.
[[noreturn]] void con_exit(int status, const char* note = nullptr);
