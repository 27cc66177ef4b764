// The scripture store: the table of the 66 books, the lookups that turn typed
// text into a book, chapter and verse, and the book data files read record by record.
#pragma once

#include <cstdint>
#include <cstdio>

// ---- the book table ------------------------------------------------------------
constexpr int NBOOKS = 66;
extern const char booklist[NBOOKS][4];      // the three-character codes, in canonical order
extern const char* const booknames[NBOOKS];  // the full names

// ---- the current reference ---------------------------------------------------------
constexpr int BOOKLEN = 28;  // a book text of up to 27 characters and its NUL
extern char book[BOOKLEN];
extern std::int16_t chapter;
extern std::int16_t verse;

int GetBookNo(char* bk);            // code to table index, or 999; upper-cases bk's first three characters
const char* Getbookfile(char* input);  // typed name to code (may show the pick list); input emptied when none
int Gettext(const char* vr);        // splits a typed reference into book, chapter and verse; returns 0

// ---- the book data files -------------------------------------------------------------
constexpr int LINELEN = 2000;
extern char line[LINELEN];  // the current verse record

// Opens the data file of the book with this code ("GEN") or file name
// ("GEN.txt"), in the current directory, found in any case of its letters, for
// reading as a DOS text stream: positions are byte offsets as stored, and the
// stream ends at the file's first Ctrl-Z. A directory or other non-regular file
// counts as missing. nullptr when there is none (or 8 books are open already).
// Close it with fclose.
FILE* OpenBook(const char* code);
int ReadVerse(FILE* fp);       // next record into line: 0, or 1 at the end of the book
void MoveBack(FILE* fp, int x);  // back x records, looking no further than 2000 bytes

// ---- the book list -----------------------------------------------------------------
void ShowBooks(int tp);
