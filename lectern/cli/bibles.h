// What lectern --bibles tells of each Bible: its name, description, language,
// number of verses and folder.
#pragma once

#include <string>

#include "cli/folders.h"

// What is known of a Bible.
struct BibleFacts {
    std::string description = "?";
    std::string language = "?";
    long verses = -1;  // -1 when the book files could not be read at all
};

// The facts of the Bible b: the description, language and verses of its
// folder's .import-stamp (key=value lines, as the import writes them), and,
// for what the stamp does not give, "?" and the verses counted by reading
// its book files (which makes the store read from its folder).
BibleFacts bible_facts(const Bible& b);

// The Bibles lectern can read from the data folders, as --bibles lists them:
// a row for each Bible by name, then one for each data folder that holds book
// files straight in it (name "-"), each with its facts, in columns, a line
// of headings first. "" when there is none.
std::string bible_table();
