// The verse matcher: does the record in line answer the search?
#include <cstring>

#include "store/store.h"
#include "words.h"

const char* wptr;

// Tests the record in line against Words by whole words, the reference at its
// head left out: with hybrid every required word and at least one optional one,
// with cond at least one word, otherwise every word. Sets wptr behind the last
// occurrence of Words[0], or to null. Returns 1 on a match, else 0.
int SearchLine() {
    char wrd[WORDLEN], w2[WORDLEN];
    int flags[NWORDS];
    const int n = words < 0 ? 0 : words > NWORDS ? NWORDS : words;

    wptr = nullptr;
    const char* p = line;
    for (int i = 0; i < 3; ++i) p = GetNextWord(p, wrd, w2);  // book, chapter, verse
    for (int i = 0; i < n; ++i) flags[i] = 0;

    // The word loop ends when two characters or fewer are left.
    const long len = static_cast<long>(std::strlen(line));
    while (p - line < len - 2) {
        p = GetNextWord(p, wrd, w2);
        if (wrd[0] == '\0') break;
        for (int i = 0; i < n; ++i)
            if (std::strcmp(wrd, Words[i]) == 0) {
                flags[i] = 1;
                if (i == 0) wptr = p;
            }
    }

    if (hybrid == 1) {
        const int req = divisor < 0 ? 0 : divisor > n ? n : divisor;
        int count = 0;
        for (int i = 0; i < req; ++i) count += flags[i];
        if (count < divisor) return 0;
        count = 0;
        for (int i = req; i < n; ++i) count += flags[i];
        return count > 0 ? 1 : 0;
    }
    int count = 0;
    for (int i = 0; i < n; ++i) count += flags[i];
    if (cond == 1) return count > 0 ? 1 : 0;
    return count == words ? 1 : 0;
}
