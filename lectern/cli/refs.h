// Book names and verse references as the command line takes them: a book for
// --books, and a reference for --show ("john 3:16", "gen 1:31-2:3", "ps 23",
// "jude").
#pragma once

#include <string>

constexpr int REF_END = 1 << 30;  // a range's end: to the end of the chapter, or of the book

// The verses a reference names, in one book. A chapter of 0 is the book's
// first record, a verse of 0 the chapter's first; the range runs from the
// first to the last verse, both included, or to the book's end before that.
struct VerseRange {
    int book = -1;  // table index
    int ch1 = 0, vs1 = 0;
    int ch2 = REF_END, vs2 = REF_END;
};

// The table index of the book that name stands for: a full name or the start
// of one, in any case, else a book code. A text that is exactly a code names
// that book even when it also starts several names (JUD is Jude, PHI
// Philippians). -1, with why saying so, when none or several books fit.
int lookup_book(const char* name, std::string& why);

// Reads a reference: a book as lookup_book takes it, then optionally a
// chapter, a chapter and verse, or a range of these (BOOK C, BOOK C:V,
// BOOK C-C2, BOOK C-C2:V2, BOOK C:V-V2, BOOK C:V-C2:V2). The book and the
// numbers are separated by a blank. False, with why saying what is wrong,
// for anything else, a chapter or verse 0 or past 32767, and a range that
// runs backwards. Whether the verses exist is not looked at here.
bool parse_reference(const char* text, VerseRange& r, std::string& why);
