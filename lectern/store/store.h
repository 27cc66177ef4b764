// The scripture store: the table of the 66 books, the lookups that turn typed
// text into a book, chapter and verse, and the book data files read record by record.
#pragma once

#include <cstdint>
#include <cstdio>

// ---- the book table ------------------------------------------------------------
constexpr int NBOOKS = 66;
extern const char booklist[NBOOKS][4];       // the three-character codes, in canonical order
extern const char* const booknames[NBOOKS];  // the full names

// ---- the current reference ---------------------------------------------------------
constexpr int BOOKLEN = 28;  // a book text of up to 27 characters and its NUL
extern char book[BOOKLEN];
extern std::int16_t chapter;
extern std::int16_t verse;

int GetBookNo(char* bk);  // code to table index, or 999; upper-cases bk's first three characters
// The number of books whose full name starts with input (any case); the table
// indices of the first max of them go into found, in table order.
int FindBooks(const char* input, int* found, int max);
int Gettext(const char* vr);  // splits a typed reference into book, chapter and verse; returns 0

// ---- the book data files -------------------------------------------------------------
constexpr int LINELEN = 2000;
extern char line[LINELEN];        // the current verse record
constexpr char SEPARATOR = 0x1F;  // the byte between two records of a book file

// An open book data file, read as a DOS text stream: its bytes as stored up to
// the first Ctrl-Z, a position that is a byte offset into the file, and the
// end-of-file and error indicators of a stream.
struct BookFile;

// The folder the book files are read from: dir, or the current folder when
// dir is null or empty (the start). 0, or -1 with errno set when dir cannot
// be opened as a folder; the folder in use stays then.
int SetBookFolder(const char* dir);

// Opens the data file of the book with this code ("GEN") or file name
// ("GEN.txt"), in the books' folder, found in any case of its letters.
// A directory or other non-regular file counts as missing. nullptr when there
// is none (or too many books are open). Close it with CloseBook.
BookFile* OpenBook(const char* code);
void CloseBook(BookFile* fp);
void CloseBooks();  // closes every book still open

int ReadVerse(BookFile* fp);         // next record into line: 0, or 1 at the end of the book
void MoveBack(BookFile* fp, int x);  // back x records, looking no further than 2000 bytes

// The stream operations the reader and the copy need.
void brewind(BookFile* fp);      // to the start; clears both indicators
void bseekend(BookFile* fp);     // to the end (the first Ctrl-Z); clears end-of-file
int beof(const BookFile* fp);    // the end-of-file indicator
int berror(const BookFile* fp);  // the error indicator: a read reached the place where the file could not
                                 // be read (a read error, or past the 16 MB a book is read to)
long btell(const BookFile* fp);  // the position, in bytes from the start
// For a scan that looks for words in the bytes before it reads records: the
// book's bytes as stored, up to the first Ctrl-Z, read-only, their number into
// n; null when the file could not be read whole. bseek puts the stream at a
// byte offset (held to 0..the end) and clears end-of-file; ReadVerse reads the
// record there as if the records before it had been read.
const char* bbytes(const BookFile* fp, long* n);
void bseek(BookFile* fp, long pos);

// ---- the export file -------------------------------------------------------------------
// A DOS text file opened for appending: created when missing, its contents kept,
// every "\n" written as CR LF. Its name is typed in code page 437 and the file
// is named in UTF-8. nullptr when it cannot be opened for writing (a directory,
// a missing folder, no permission, a name of more than EXPORTNAME characters)
// and when it is one of the book files, by any name or link.
constexpr int EXPORTNAME = 64;
FILE* OpenExport(const char* name);
void ExportWrite(FILE* out, const char* text);
int CloseExport(FILE* out);  // 0, or EOF when any write or the close itself failed
