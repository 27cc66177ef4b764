// Where lectern finds the book files, for the full screen and the command
// line alike.
#pragma once

#include <cstdio>
#include <string>

// The installed programs' data folder, <prefix>/share/versiculator, as the
// build was told.
extern const char* const installed_data_folder;

// Chooses the folder of the book files and makes the store read from it:
//   1. dir, when given (--dir);
//   2. the current folder, when it holds a book file;
//   3. $LECTERN_DIR, when it is set and not empty;
//   4. ${XDG_DATA_HOME:-$HOME/.local/share}/versiculator, when it holds a book file;
//   5. datadir, when it holds a book file.
// A folder given by dir or LECTERN_DIR must be one and hold a book file; the
// others are passed over when they do not. Gives 0 with the folder chosen in
// chosen ("" for the current folder), or 2 after a message on err: a folder
// that cannot be used (one line), or no book file in any folder looked at
// (the folders, then how to import a Bible).
int use_book_folder(const char* dir, const char* datadir, std::string& chosen, FILE* err);

// An argument as it may stand in a message: its control bytes (0x00-0x1F
// and 0x7F) as their code page 437 glyphs in UTF-8, every other byte as it
// is. Cut to fit its buffer; two may be in use at one time.
const char* shown(const char* arg);
