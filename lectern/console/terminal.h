// Starting the console on the real terminal.
#pragma once

// Takes over the terminal (raw mode, alternate screen, signal handlers) and
// makes it the console. When standard input or output is not a terminal, or
// TERM names one that cannot place the cursor (unset, empty, "dumb"), it
// says so on standard error and ends the program with status 2, leaving the
// terminal untouched.
void con_start();
