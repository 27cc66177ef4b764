// What a console back end sees: the in-memory screen that the console calls
// write, and the four things a back end must do with it.
#pragma once

#include <cstdint>

#include "console.h"

// One character cell: a code page 437 byte and its attribute
// (foreground in the low four bits, background in the next three).
struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

// A 6-bit VGA colour register.
struct Rgb6 {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb6&) const = default;
};

// The whole state of the console.
struct Screen {
    int cols = SCREEN_COLS;  // the size of the model: 80x25, or less on a smaller display
    int rows = SCREEN_ROWS;
    Cell cells[SCREEN_ROWS][SCREEN_COLS];
    int x = 1, y = 1;                                      // cursor, 1-based; y beyond rows means hidden
    std::uint8_t attr = 0x07;                              // current attribute
    int mode = 3;                                          // BIOS video mode
    int disp_cols = SCREEN_COLS, disp_rows = SCREEN_ROWS;  // the display's own size, as gettextinfo reports it
    Rgb6 dac[256];                                         // VGA colour registers
    unsigned beeps = 0;                                    // bells rung so far

    Cell& at(int col, int row) { return cells[row - 1][col - 1]; }
    const Cell& at(int col, int row) const { return cells[row - 1][col - 1]; }
};

// The text colour c (0-15) goes through this VGA colour register in text mode.
int text_colour_register(int c);
// Sets the VGA power-on registers: the 16 text colours in their standard hues.
void dac_defaults(Rgb6 dac[256]);

class ConsoleBackend {
public:
    virtual ~ConsoleBackend() = default;
    // Moves keys from the keyboard into the queue with key_push. With wait set,
    // blocks until at least one key has been queued.
    virtual void poll_keys(bool wait) = 0;
    // Shows the screen as it now stands. A back end may skip a call that comes
    // too soon after the last one unless force is set.
    virtual void present(bool force) = 0;
    // Gives the display back, then shows note (when not null) where the user
    // sees it after the program, and ends the program with status.
    [[noreturn]] virtual void terminate(int status, const char* note) = 0;
};

// The console's screen and key queue, shared with the back end.
extern Screen con_screen;
void key_push(int code);
int key_count();

// Installs a back end and resets the screen to a fresh cols x rows display in
// the given BIOS mode: every cell a light-grey-on-black blank, cursor at (1,1).
// The display's own size is disp_cols x disp_rows; the model is never larger than 80x25.
void con_attach(ConsoleBackend* backend, int disp_cols, int disp_rows, int mode);
