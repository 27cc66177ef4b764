// lectern from the command line: searching the books and printing verses
// without the screen, and the choice of the books' folder before the screen.
#pragma once

#include <cstdio>

// lectern with arguments: a search from the command line, or the verses of
// references (--show), whose verses go to out and whose messages go to err,
// or the help or the version. Needs no terminal. Returns the exit status: 0
// when a verse matched or was shown, 1 when none matched, 2 on an error.
int lectern_cli(int argc, const char* const* argv, FILE* out, FILE* err);

// True when the arguments ask for the full-screen program: none at all, or
// nothing but --dir DIR (--dir=DIR) or --bible NAME (--bible=NAME); dir is
// then DIR and bible NAME, each null without it.
bool lectern_wants_screen(int argc, const char* const* argv, const char** dir, const char** bible);

// Chooses the folder of the book files for the full-screen program, before
// it takes the terminal: dir (--dir, or null), else the Bible named bible
// (--bible, or null) or by LECTERN_BIBLE, else the current folder, LECTERN_DIR,
// the user's data folder, the Bibles by name and the system's and installed
// data folders, as the command line does. 0, or 2 after a message on err.
int lectern_screen_folder(const char* dir, const char* bible, FILE* err);
