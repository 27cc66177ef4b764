// The verse matcher as it was first written, kept as the reference that the
// one in the program must agree with: each word of the record copied out by
// GetNextWord and compared with strcmp against every entry of Words (with
// strncmp against a word's beginning, an entry with begins).
#pragma once

#include <cstring>

#include "store/store.h"
#include "words/words.h"

// What the reference matcher answers for the record in line, and where it
// leaves wptr (into *where); rt and rawend as GetNextWord leaves them.
inline int ReferenceSearchLine(const char** where) {
    char wrd[WORDLEN], w2[WORDLEN];
    int flags[NWORDS];
    const int n = words < 0 ? 0 : words > NWORDS ? NWORDS : words;

    *where = nullptr;
    const char* p = line;
    for (int i = 0; i < 3; ++i) p = GetNextWord(p, wrd, w2);  // book, chapter, verse
    for (int i = 0; i < n; ++i) flags[i] = 0;

    // The word loop ends when two characters or fewer are left.
    const long len = static_cast<long>(std::strlen(line));
    while (p - line < len - 2) {
        p = GetNextWord(p, wrd, w2);
        if (wrd[0] == '\0') break;
        for (int i = 0; i < n; ++i)
            if (begins[i] == 1 ? Words[i][0] != '\0' && std::strncmp(wrd, Words[i], std::strlen(Words[i])) == 0
                               : std::strcmp(wrd, Words[i]) == 0) {
                flags[i] = 1;
                if (i == 0) *where = p;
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
