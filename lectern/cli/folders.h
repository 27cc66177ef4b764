// Where lectern finds the book files, for the full screen and the command
// line alike: a folder of book files, or a Bible by name in the data folders.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// The data folders lectern looks in after the user's, as the build was told
// (tests point them elsewhere): the system's, which the Debian package fills
// with the Bibles installed on the machine (/var/lib/versiculator), and the
// installed programs' (<prefix>/share/versiculator).
extern const char* system_data_folder;
extern const char* installed_data_folder;
// The folder the programs are installed in (<prefix>/bin): lectern run from
// there is the installed one; run from anywhere else, it is taken to be run
// from its source folder's build.
extern const char* installed_bin_folder;

// ${XDG_DATA_HOME:-$HOME/.local/share}/versiculator; "" when neither is set.
// An empty or relative XDG_DATA_HOME counts as unset.
std::string user_data_folder();

// The data folders in the order they are looked in: the user's (when HOME or
// XDG_DATA_HOME gives one), the system's, the installed one.
std::vector<std::string> data_folders();

// A Bible lectern can read: a folder of book files.
struct Bible {
    std::string name;    // its name, the name of its folder; "" for books that are not a Bible by name
    std::string folder;  // the folder of its book files; "" for the current folder
};

// True when name can be a Bible's: 1 to 32 ASCII letters, digits, '-' and
// '_', starting and ending with a letter or digit ("kjv", "rv1909").
bool bible_name(const char* name);

// The Bibles by name: the folders NAME/ in the data folders that hold a book
// file, NAME being a Bible's name; a name in an earlier data folder hides the
// same name in a later one. Sorted by name.
std::vector<Bible> named_bibles();

// Chooses the Bibles to read and makes the store read from the first. In
// this order:
//   1. dir, when given (--dir), which must be a folder holding a book file;
//   2. the Bibles names gives (--bible, in the order given), else the one
//      LECTERN_BIBLE names, when it is set and not empty;
//   3. the current folder, when it holds a book file;
//   4. $LECTERN_DIR, when it is set and not empty, which must be a folder
//      holding a book file;
//   5. the user's data folder, when it holds a book file;
//   6. the Bible named kjv, else the only Bible by name, else none: an error
//      that lists them;
//   7. the system's data folder, then the installed one, when it holds a
//      book file.
// dir and names together are an error. More than one Bible comes only from
// names. Gives 0 with the Bibles in chosen, or 2 after a message on err: a
// folder that cannot be used or a name that no Bible has (one line), several
// Bibles and none the default (one line), or no book file anywhere (the
// folders looked at, then how to import a Bible).
int choose_bibles(const char* dir, const std::vector<const char*>& names, std::vector<Bible>& chosen, FILE* err);

// choose_bibles for one Bible at most (bible, or null): the folder chosen
// into chosen ("" for the current folder).
int use_book_folder(const char* dir, const char* bible, std::string& chosen, FILE* err);

// The line that says how to get a Bible: versiculator-import for the
// installed lectern, tools/import-bible.sh for one run from its build.
const char* import_advice();

// An argument as it may stand in a message: its control bytes (0x00-0x1F
// and 0x7F) as their code page 437 glyphs in UTF-8, every other byte as it
// is. Cut to fit its buffer; two may be in use at one time.
const char* shown(const char* arg);
