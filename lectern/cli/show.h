// The verses of a reference, read from its book file the way the reader reads
// them: record by record to the first verse, one step back, then onwards.
#pragma once

#include <cstdint>

#include "cli/refs.h"
#include "store/store.h"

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

// A walk through the verses of a range in one book file, a verse at a time;
// several may be under way at once (as many as the store opens books).
struct RangeWalk {
    BookFile* fp = nullptr;  // null once the walk has ended
    VerseRange r;
    bool first = false;           // the range's first verse (its first chapter, when it names no verse) is in the book
    bool chapter = false;         // the range's first chapter is in the book
    std::int16_t ch = 0, vs = 0;  // the chapter and verse walk_next read last
};

// Opens the book of r in the books' folder and goes to the range's first
// verse. With exact, that is the first record that carries the range's first
// chapter and verse (or chapter), and when there is none the walk ends with
// SHOW_NOCHAPTER or SHOW_NOVERSE; otherwise it is the first record at or
// after the range's start, whether or not it is the range's first verse,
// which first tells (a Bible that lacks verses another has). Returns a
// ShowTrouble; for SHOW_LONG, where holds the head of the long record, or ""
// (room for 32). After a trouble the walk has ended.
int walk_open(RangeWalk& w, const VerseRange& r, bool exact, char* where);

// Reads the next verse of the range into line, its chapter and verse into
// w.ch and w.vs, with got set; at the range's end (or the book's before
// it) got is false and the walk ends. A record whose head does not read as
// CODE C:V is no verse and is passed over; a record too long for line behind
// the range is none of its business. Returns a ShowTrouble, as walk_open.
int walk_next(RangeWalk& w, bool& got, char* where);

// Ends the walk, if it has not ended.
void walk_close(RangeWalk& w);

// Reads the verses of r in book order into line and hands each to each
// (null: they are only counted), which returns non-zero to stop there. The
// verses run from the first one r names (exactly) to its last, or to the
// book's end before that. count is the number of verses handed on. Returns a
// ShowTrouble: SHOW_EMPTY when no verse was there to hand on.
int walk_range(const VerseRange& r, int (*each)(), long& count, char* where);
