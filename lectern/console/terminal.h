// Starting the console on the real terminal.
#pragma once

// Takes over the terminal (raw mode, alternate screen, signal handlers) and
// makes it the console. When standard input or output is not a terminal it
// says so on standard error and ends the program with status 2.
void con_start();
