// The words the command line searches for: the word lines of --search,
// --any and --phrase in the word list, a word with a '*' right behind it
// (love*) a word's beginning; the phrases among them, and where they stand
// in a record; and which words of a record the coloured output marks.
#pragma once

#include <string>

#include "store/store.h"
#include "words/words.h"

// A phrase: the entries Words[first] to Words[first + n - 1], which a record
// must hold as words one right after another, in this order.
struct Phrase {
    int first;
    int n;
};
extern Phrase phrases[NWORDS];
extern int nphrases;

// Puts the words of a word line (in code page 437) into Words from entry n
// on, as PutWords puts them; a word with a '*' right behind its last letter
// is a beginning (begins). Returns how many words the line holds, those past
// the 20th entry too, which are not kept; -1, with why saying so, for a '*'
// anywhere else (alone, inside a word, or twice).
int put_line(const char* text, int& n, std::string& why);

// One word of a record as the matcher takes it: its letters at
// line[start..end), folded into wrd.
struct WordAt {
    int start, end;
    char wrd[WORDLEN];
};
constexpr int MAXRECWORDS = LINELEN / 2;  // a record holds no more words than this

// The words of the record in line behind its head, as SearchLine takes them,
// into at. Returns how many.
int record_words(WordAt* at);

// True when every phrase stands in the record in line.
bool phrases_stand();

// Sets lit[k] to 1 for each of the n words at of a record that the coloured
// output marks: a word that answers an entry of --search or --any, and the
// words of a phrase where they stand as that phrase; else 0.
void words_to_colour(const WordAt* at, int n, char* lit);
