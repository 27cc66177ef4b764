// The program shell: the main menu and its dispatch.
#pragma once

// The main loop: start-up, then the main screen, the menu and the command
// chosen, over and over. Ends the program through quit; never returns.
[[noreturn]] void lectern_main();

// The names of the 66 books in four columns, until a key: with tp non-zero on a
// cleared screen under a title, with tp 0 drawn over the screen as it stands.
void ShowBooks(int tp);
