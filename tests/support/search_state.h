// The search state for tests: cleared between tests, and filled as the search
// dialog fills it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "store/letters.h"
#include "store/store.h"
#include "words/words.h"

// The four searches of the main menu.
enum Mode { WORD, CROSS, COND, HYBRID };

// Everything the word search keeps, back to quiet: no mode, no words, no matches.
inline void clear_search() {
    cross = cond = hybrid = 0;
    search = rt = 0;
    divisor = words = ctr = 0;
    std::memset(Words, 0, sizeof Words);
    std::memset(begins, 0, sizeof begins);
    std::memset(lne, 0, sizeof lne);
    wptr = nullptr;
    nomatches = 0;
    line[0] = '\0';
}

// Sets the flags as the main menu does for this search.
inline void set_mode(Mode m) {
    cross = (m == CROSS || m == COND) ? 1 : 0;
    cond = m == COND ? 1 : 0;
    hybrid = m == HYBRID ? 1 : 0;
}

// Marks as beginnings (begins) the entries from entry n on whose words stand
// right before a '*' in typed, as the command line takes love*.
inline void mark_beginnings(const char* typed, int n) {
    char wrd[WORDLEN], w2[WORDLEN];
    for (const char* p = GetNextWord(typed, wrd, w2); wrd[0] != '\0' && n < NWORDS; p = GetNextWord(p, wrd, w2))
        begins[n++] = *p == '*' ? 1 : 0;
}

// Types the word lines as the search dialog takes them: the words (or the
// required words), then, for a hybrid search, the optional words. A word
// with a '*' behind it is a beginning, as on the command line.
inline void type_words(const char* first, const char* optional = nullptr) {
    ctr = 0;
    std::snprintf(lne, sizeof lne, "%s", first);
    AddWords();
    mark_beginnings(first, 0);
    divisor = ctr;
    if (optional != nullptr) {
        std::snprintf(lne, sizeof lne, "%s", optional);
        AddWords();
        mark_beginnings(optional, divisor);
    }
    words = ctr;
}

// Puts a record into line as ReadVerse would leave it.
inline void set_line(const char* record) { std::snprintf(line, sizeof line, "%s", record); }

// A table case's name as a test name: its letters and digits, the rest as '_'.
template <class Case>
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!is_alnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}
