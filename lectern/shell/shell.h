// The program shell: the main menu and its dispatch.
#pragma once

#include <cstdio>

// The main loop: start-up, then the main screen, the menu and the command
// chosen, over and over. Ends the program through quit; never returns.
[[noreturn]] void lectern_main();

// The names of the 66 books in four columns, until a key: with tp non-zero on a
// cleared screen under a title, with tp 0 drawn over the screen as it stands.
void ShowBooks(int tp);

// lectern with arguments: a search from the command line whose verses go to
// out and whose messages go to err, or the help or the version. Needs no
// terminal. Returns the exit status: 0 when a verse matched, 1 when none did,
// 2 on an error.
int lectern_cli(int argc, const char* const* argv, FILE* out, FILE* err);
