// The program shell: the main menu and its dispatch.
#pragma once

// The main loop: start-up, then the main screen, the menu and the command
// chosen, over and over. Ends the program through quit; never returns.
[[noreturn]] void lectern_main();
