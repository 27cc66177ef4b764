// The terminal device: raw mode, whole writes and the window's size.
// Everything here is safe to call from a signal handler.
#pragma once

#include <termios.h>

#include <cstddef>

// The raw settings made from the terminal's own (cooked) ones: keys byte by
// byte without echo, input bytes as typed (no CR to NL, no parity stripping,
// no XON/XOFF), output bytes as written. ISIG stays on: Ctrl-C, Ctrl-\ and
// Ctrl-Z still send their signals, whose handlers give the terminal back.
termios raw_settings(const termios& cooked);

// Puts terminal fd into the raw settings made from cooked, dropping input not
// yet read. Gives 0, or -1 with errno set.
int raw_enter(int fd, const termios& cooked);

// Gives terminal fd its cooked settings back, dropping input not yet read so
// that stray bytes never reach the shell. Gives 0, or -1 with errno set.
int raw_leave(int fd, const termios& cooked);

// Writes all len bytes to fd: loops over short writes, retries a write that a
// signal interrupted, and waits with poll while a non-blocking fd is full.
// Gives false on any other error, with the rest unwritten.
bool write_all(int fd, const char* buf, std::size_t len);

// The size in cells of the terminal window on fd, when it says one: false
// (cols and rows untouched) when fd is no terminal or gives no size.
bool tty_size(int fd, int& cols, int& rows);
