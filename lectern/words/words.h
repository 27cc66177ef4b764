// The words of a search: the word scanner and the word list, the verse
// matcher with its pre-test, the match list with its excerpts, and the scan of
// a range of books that the search screen and the command line share.
#pragma once

#include <cstdint>

// ---- the word scanner and the word list ------------------------------------------
constexpr int NWORDS = 20;   // entries of the word list
constexpr int WORDLEN = 30;  // one word field: a word of up to 28 characters, or a raw token of 29, and the NUL
constexpr int LNELEN = 60;   // a typed word line of up to 59 characters and its NUL

extern int cross, cond, hybrid;      // the kind of search: all 0 for one word
extern char Words[NWORDS][WORDLEN];  // the search words, folded (store/letters.h), in the order typed
extern int words;                    // valid entries of Words (1, with an empty entry, until a search sets it)
extern int divisor;                  // hybrid: Words[0] to Words[divisor - 1] are required, the rest optional
extern int begins[NWORDS];           // 1: Words[i] is a word's beginning and answers every word that starts with
                                     // it (the command line's love*); 0, as every word of the full screen: whole
extern int search;                   // 1 while the result browser runs: the reader shows the search words in green
extern int rt;                       // after GetNextWord with search 1: its raw token ends a line inside the text
extern const char* rawend;           // after GetNextWord with search 1: just behind its raw token
extern char lne[LNELEN];             // the search dialog's typed line
extern int ctr;                      // the search dialog's word counter: the next free entry of Words

// The next word of the text at ptr, folded into wrd (28 characters at most);
// with search 1 also its raw token into w2 (29 at most), rt and rawend.
// Returns the position just behind the word, or that of the NUL when no word is left.
const char* GetNextWord(const char* ptr, char* wrd, char* w2);
void AddWords();  // the words of lne into Words from entry ctr on, up to 20
// The words of text into Words from entry n on, n advanced past them, each a
// whole word (begins 0); words beyond the 20th entry are dropped. Returns
// how many words text holds.
int PutWords(const char* text, int& n);
// 1 when the word wrd that GetNextWord gave answers entry i of Words: it is
// that word, or, with begins[i], it starts with it. Else 0.
int WordAnswers(const char* wrd, int i);

// ---- the verse matcher ------------------------------------------------------------------
extern const char* wptr;  // in line: just behind the last Words[0] of the record tested last; null if none

int SearchLine();  // 1 when the record in line answers the search, else 0
// 0 only when SearchLine would certainly answer 0 for the record in line; a
// quick pre-test the scan may use to skip SearchLine. It never changes what
// matches, only how much work a record that cannot match costs.
int MayMatch();
// Makes the pre-test ready for the words and flags now set; the scan calls it
// once after the word list is complete. MayMatch also notices a changed search
// by itself, so calling this is a saving, never a condition of being right.
void PrepareMatch();

// The pre-test on a book's bytes as stored, before any record is read: what
// the scan may do for the search now set (a ByteWay), and where to look.
enum ByteWay {
    BYTES_NONE = 0,   // no record can match: none need be tested
    BYTES_FIND = 1,   // only records that hold a place FindCandidate gives can match
    BYTES_EVERY = 2,  // every record may match: each must be read
};
int ByteSearch();
// The first offset at or after from in text[0..size) where a word the search
// needs may start, or where carriage returns change the words of a record;
// size when there is none. A record that SearchLine takes holds such an
// offset behind its head (MayMatch may let through a few more, which
// SearchLine then turns away). Reads nothing outside text[0..size).
long FindCandidate(const char* text, long size, long from);
// For the tests, the kernels of the byte search this processor runs: the
// places each looks at in one step into widths (64, 32, 16 as the processor
// takes them, 1 for the plain byte loop, which every processor runs), the
// widest first; returns how many. FindCandidateIn is FindCandidate with the
// kernel of that width (-1 when there is none); FindCandidate itself uses the widest.
int ByteKernels(int* widths);
long FindCandidateIn(int width, const char* text, long size, long from);

// ---- the match list ----------------------------------------------------------------------
constexpr int NMATCH = 500;  // matches kept at most
constexpr int EXCERPT = 69;  // characters of an excerpt at most

struct versetag {
    char bk[8];        // book code, as "GEN"
    std::int16_t chp;  // chapter
    std::int16_t vs;   // verse
    char tx[75];       // the excerpt
};
extern versetag matar[NMATCH];
extern int nomatches;  // valid entries of matar

int addverse();  // entry nomatches of matar from the record in line; returns 0

// ---- the scan of a range of books ---------------------------------------------------------
// Why a book could not be searched to its end.
enum ScanTrouble {
    SCAN_NOFILE = 1,  // its file does not open
    SCAN_NOREAD = 2,  // its file could not be read whole (a read error, or past the 16 MB a book is read to)
    SCAN_LONG = 3,    // a record of more than 1,998 characters: the rest of the book is not read
};

// What the caller of ScanBooks does along the way. Each hook returns non-zero
// to end the scan there; a null hook is never called.
struct ScanHooks {
    int (*book)(int b);            // book b (a table index) is next; before its file is opened
    int (*poll)();                 // before each record is read
    int (*found)(int b);           // the record in line, of book b, answers the search
    int (*trouble)(int b, int t);  // book b could not be searched to its end (a ScanTrouble)
};

// For the found hook: where the record in line starts in its book's file,
// the place ReadVerse read it from (as btell gives it before the read).
extern long scanat;

// Walks the books sbo to ebo record by record, in table order, and hands every
// record that answers the search (the pre-test, then SearchLine) to the hooks.
// No book is left open. Returns 1 when a hook ended the scan, else 0.
int ScanBooks(int sbo, int ebo, const ScanHooks& h);
