// The words of the command line's word lines, its phrases, and the words of
// a record that answer them.
#include "cli/phrases.h"

#include <cstring>

#include "store/letters.h"
#include "store/store.h"

Phrase phrases[NWORDS];
int nphrases;

int put_line(const char* text, int& n, std::string& why) {
    // A '*' ends a word: a letter or digit right before it, none and no
    // other '*' right behind it.
    for (const char* s = text; *s != '\0'; ++s) {
        if (*s != '*') continue;
        const bool after = s > text && is_alnum(static_cast<unsigned char>(s[-1]));
        const bool before = s[1] == '*' || is_alnum(static_cast<unsigned char>(s[1]));
        if (!after || before) {
            why = "a '*' goes right behind the start of a word, as in love*";
            return -1;
        }
    }
    const int first = n;
    const int seen = PutWords(text, n);
    // Which of the words just put have a '*' right behind them.
    char wrd[WORDLEN], w2[WORDLEN];
    int k = first;
    for (const char* p = GetNextWord(text, wrd, w2); wrd[0] != '\0' && k < n; p = GetNextWord(p, wrd, w2))
        begins[k++] = *p == '*' ? 1 : 0;
    return seen;
}

int record_words(WordAt* at) {
    char w2[WORDLEN];
    const long len = static_cast<long>(std::strlen(line));
    const char* p = after_head(line);
    int n = 0;
    while (n < MAXRECWORDS && word_left(p - line, len)) {
        WordAt& w = at[n];
        p = GetNextWord(p, w.wrd, w2);
        if (w.wrd[0] == '\0') break;
        w.end = static_cast<int>(p - line);
        w.start = w.end - static_cast<int>(std::strlen(w.wrd));
        ++n;
    }
    return n;
}

namespace {

WordAt recwords[MAXRECWORDS];

// Where phrase ph stands among the n words at, from word k on: the word it
// starts at, or -1.
int phrase_from(const Phrase& ph, const WordAt* at, int n, int k) {
    for (; k + ph.n <= n; ++k) {
        int j = 0;
        while (j < ph.n && WordAnswers(at[k + j].wrd, ph.first + j) != 0) ++j;
        if (j == ph.n) return k;
    }
    return -1;
}

}  // namespace

bool phrases_stand() {
    if (nphrases == 0) return true;
    const int n = record_words(recwords);
    for (int i = 0; i < nphrases; ++i)
        if (phrase_from(phrases[i], recwords, n, 0) < 0) return false;
    return true;
}

void words_to_colour(const WordAt* at, int n, char* lit) {
    const int nw = words < 0 ? 0 : words > NWORDS ? NWORDS : words;
    bool inphrase[NWORDS] = {};
    for (int i = 0; i < nphrases; ++i)
        for (int j = 0; j < phrases[i].n; ++j) inphrase[phrases[i].first + j] = true;
    for (int k = 0; k < n; ++k) {
        lit[k] = 0;
        for (int e = 0; e < nw && lit[k] == 0; ++e)
            if (!inphrase[e] && WordAnswers(at[k].wrd, e) != 0) lit[k] = 1;
    }
    for (int i = 0; i < nphrases; ++i)
        for (int k = phrase_from(phrases[i], at, n, 0); k >= 0; k = phrase_from(phrases[i], at, n, k + 1))
            for (int j = 0; j < phrases[i].n; ++j) lit[k + j] = 1;
}
