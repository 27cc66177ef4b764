// The terminal as the program's 320 x 200, 256-colour display.
#pragma once

// 0x13 takes the terminal over (raw keys, alternate screen, no cursor,
// cleared to black); 3 gives it back exactly as it was. 0x13 leaves alone an
// output that is not a terminal, and one whose TERM cannot place the cursor
// (unset, empty, "dumb"; said on standard error): the mode is then not set.
void setmode(int mod);

// Gives 1 when the display is in mode mod, else 0.
int getmode(int mod);

// Draws the frame buffer through the colour registers.
void paint();

// Waits for one key, consumes it and drops any other pending input.
void waitkey();

// Writes a text to the user's screen.
void say(const char* text);
