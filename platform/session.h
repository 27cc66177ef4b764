// The terminal session of a full-screen program: the terminal's own
// settings, read once; raw keys and the program's screen, taken and given
// back; and the signal handlers that give the terminal back on every way out
// and take it again after a stop. One session a process, keys on standard
// input and the screen on standard output. lectern and titlepic each pass
// only their own part: the bytes that take their screen and give it back,
// and their redraw when the wake descriptor says so.
#pragma once

#include <cstddef>

// Opens the session: waits, stopped, while the program is a background job
// (as the terminal stops one that wants it), then reads the terminal's
// settings from standard input, makes the wake pipe and installs the
// handlers:
// - INT, QUIT, TERM, HUP and every other signal whose default action ends
//   the process give the terminal back, then end it by the same signal
//   (status 128 + n in a shell);
// - TSTP gives the terminal back and stops; CONT (after TSTP, or a STOP
//   from outside) takes again what was taken and wakes the program;
// - WINCH wakes the program.
// enter and leave are the program's bytes that take its screen and give it
// back, sent from signal handlers too: both must live as long as the
// program (string literals). An exit handler gives the terminal back as well.
// Gives 0, or -1 with errno set when standard input is a terminal whose
// settings cannot be read (raw keys are then never taken). A second call
// does nothing and gives 0.
int session_open(const char* enter, const char* leave);

// Takes the terminal: raw keys when keys is set and the settings were read
// (ISIG stays on: Ctrl-C, Ctrl-\ and Ctrl-Z still send their signals), the
// program's screen (the enter bytes) when screen is set. What is taken is
// taken again after a stop. Does nothing before session_open.
void session_take(bool keys, bool screen);

// Gives the terminal back: when the screen was taken, the len bytes at last
// (the program's last frame) when given, then the leave bytes; then the
// terminal's settings, dropping input not yet read so that stray bytes never
// reach the shell. A stop after it no longer takes the terminal again. Safe
// to call twice, and a signal that comes meanwhile waits until it is done.
void session_give_back(const char* last = nullptr, std::size_t len = 0);

// True while raw keys are on; true while the program's screen is shown.
bool session_keys();
bool session_screen();

// A descriptor that becomes readable when the program must draw its whole
// screen again: the terminal changed size, or it was taken again after a
// stop. -1 before session_open. Poll it beside standard input.
int session_wake_fd();

// Empties the wake descriptor, before the program redraws.
void session_woken();
