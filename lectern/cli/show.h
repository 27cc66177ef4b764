// The verses of a reference, read from its book file the way the reader reads
// them: record by record to the first verse, one step back, then onwards.
#pragma once

#include "cli/refs.h"

// Why the verses of a range could not be read.
enum ShowTrouble {
    SHOW_OK = 0,
    SHOW_NOFILE,     // the book file does not open
    SHOW_NOREAD,     // it could not be read up to the range's end (a read error, or past 16 MB)
    SHOW_LONG,       // a record of more than 1,998 characters within the range
    SHOW_NOCHAPTER,  // the first chapter is not in the book
    SHOW_NOVERSE,    // the chapter is, the first verse is not
    SHOW_EMPTY,      // the book file, or the range, holds no verse
};

// Reads the verses of r in book order into line and hands each to each
// (null: they are only counted), which returns non-zero to stop there. The
// verses run from the first one r names to its last, or to the book's end
// before that. A record whose head does not read as CODE C:V is no verse and
// is passed over. count is the number of verses handed on. For SHOW_LONG, where
// holds the head of the long record, or "" (room for 32). Returns a ShowTrouble.
int walk_range(const VerseRange& r, int (*each)(), long& count, char* where);
