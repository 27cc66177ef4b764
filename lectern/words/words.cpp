// The word scanner, the word list and the search state the menu, the search
// and the reader share.
#include <cstring>

#include "store/letters.h"
#include "words.h"

int cross, cond, hybrid;
char Words[NWORDS][WORDLEN];
int words = 1;
int divisor;
int begins[NWORDS];
int search;
int rt;
const char* rawend;
char lne[LNELEN];
int ctr;

// The next word of the text at ptr (as next_word cuts it), folded into wrd.
// With search 1 also the raw token, the run of letters, digits and
// punctuation that starts at the word, into w2 (cut at 29 characters),
// rawend just behind that run, and rt: 1 when the run ends in a line feed
// that is not the text's last character.
// Returns the position just behind the letters taken; at the end of the text
// wrd is empty and the position is that of the NUL. Never reads past the NUL.
const char* GetNextWord(const char* ptr, char* wrd, char* w2) {
    const char* at;  // the word's first letter or digit, or the NUL
    const char* p = next_word(ptr, &at);
    int n = 0;
    for (const char* q = at; q < p; ++q) wrd[n++] = fold(static_cast<unsigned char>(*q));
    wrd[n] = '\0';

    if (search == 1) {
        const char* e = at;
        int k = 0;
        for (; is_graph(static_cast<unsigned char>(*e)); ++e)
            if (k < WORDLEN - 1) w2[k++] = *e;
        w2[k] = '\0';
        rawend = e;
        rt = (*e == '\n' && e[1] != '\0') ? 1 : 0;
    }
    return p;
}

// Puts the words of text into Words from entry n on, advancing n; words
// beyond the 20th entry are counted but not kept.
int PutWords(const char* text, int& n) {
    char wrd[WORDLEN], w2[WORDLEN];
    int seen = 0;
    for (const char* p = GetNextWord(text, wrd, w2); wrd[0] != '\0'; p = GetNextWord(p, wrd, w2)) {
        ++seen;
        if (n < 0 || n >= NWORDS) continue;
        std::memcpy(Words[n], wrd, sizeof wrd);
        begins[n] = 0;
        ++n;
    }
    return seen;
}

// Whether wrd answers entry i: equal to it, or with begins[i] starting with it.
int WordAnswers(const char* wrd, int i) {
    const char* t = Words[i];
    for (; *t != '\0' && *t == *wrd; ++t) ++wrd;
    return *t == '\0' && (*wrd == '\0' || begins[i] == 1) ? 1 : 0;
}

// Appends the words of the typed line in lne to Words, from entry ctr on;
// words beyond the 20th entry are dropped.
void AddWords() { PutWords(lne, ctr); }
