// The word search: the word scanner and the word list, the verse matcher, the
// match list with its excerpts, and the search command.
#pragma once

#include <cstdint>

// ---- the word scanner and the word list ------------------------------------------
constexpr int NWORDS = 20;   // entries of the word list
constexpr int WORDLEN = 30;  // one word field: a word of up to 28 characters, or a raw token of 29, and the NUL
constexpr int LNELEN = 60;   // a typed word line of up to 59 characters and its NUL

extern int cross, cond, hybrid;      // the kind of search: all 0 for one word
extern char Words[NWORDS][WORDLEN];  // the search words, upper-case, in the order typed
extern int words;                    // valid entries of Words (1, with an empty entry, until a search sets it)
extern int divisor;                  // hybrid: Words[0] to Words[divisor - 1] are required, the rest optional
extern int search;                   // 1 while the result browser runs: the reader shows the search words in green
extern int rt;                       // after GetNextWord with search 1: its raw token ends a line inside the text
extern char lne[LNELEN];             // the search dialog's typed line
extern int ctr;                      // the search dialog's word counter: the next free entry of Words

// The next word of the text at ptr, upper-cased into wrd (28 characters at
// most); with search 1 also its raw token into w2 (29 at most) and rt. Returns
// the position just behind the word, or that of the NUL when no word is left.
const char* GetNextWord(const char* ptr, char* wrd, char* w2);
void AddWords();  // the words of lne into Words from entry ctr on, up to 20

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

// ---- the search command ------------------------------------------------------------------
// The four searches of the main menu: a range of books and the words asked for
// in a dialog, the books scanned with a running count that Esc stops, and the
// matches shown in the result browser.
void SearchWord();

// ---- the result browser ----------------------------------------------------------------
constexpr int PAGE = 23;  // matches on one page of the browser

void Redraw(int f);  // the browser's whole screen for the page starting at match f, no bar
void add(int i);     // the row of match i with the bar: white on red
void remov(int i);   // the row of match i plain: reference dark grey, excerpt white
void browse();       // the browser's key loop over the nomatches matches, until Esc
