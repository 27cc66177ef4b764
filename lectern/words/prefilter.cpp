// The verse matcher's pre-test: a record in which a word that the search needs
// cannot stand as a word of its own cannot match, so SearchLine need not take
// it apart word by word. The pre-test may let through records that SearchLine
// then turns away; it never turns away one that SearchLine would take.
#include <cstdint>
#include <cstring>

#include "store/ascii.h"
#include "store/store.h"
#include "words.h"

namespace {

constexpr int MAXWORD = WORDLEN - 2;  // 28: the longest word GetNextWord makes

// One search word as the pre-test looks for it.
struct Needle {
    char text[WORDLEN];  // the word with every byte | 0x20, so letters in lower case
    int len;             // 1 to 28
    int anchor;          // the index of its rarest character, looked for first
};

// What the pre-test needs to know of one search, and the search it was made for.
struct Plan {
    bool made;                         // false until the first PrepareMatch
    int words, divisor, cond, hybrid;  // the search it was made for
    char Words[NWORDS][WORDLEN];
    bool never;          // no record can match
    Needle all[NWORDS];  // words that must all occur
    int nall;
    bool useany;  // and one of these must occur
    Needle any[NWORDS];
    int nany;
};

Plan plan;

// How often a letter stands in English text, per ten thousand letters; digits
// are rarer than any letter in running text.
int frequency(char c) {
    static const short letters[26] = {817, 149, 278, 425, 1270, 223, 202, 609, 697, 15,  77, 403, 241,
                                      675, 751, 193, 10,  599,  633, 906, 276, 98,  236, 15, 197, 7};
    if (c >= 'a' && c <= 'z') return letters[c - 'a'];
    return 1;
}

// Makes the needle for a word-list entry. False when SearchLine can never flag
// the entry: it is empty, longer than 28, or holds anything but upper-case
// letters and digits (GetNextWord makes no other words).
bool make_needle(const char* entry, Needle& nd) {
    int len = 0;
    while (len < WORDLEN && entry[len] != '\0') {
        const char c = entry[len];
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
        nd.text[len] = static_cast<char>(c | 0x20);
        ++len;
    }
    if (len == 0 || len > MAXWORD) return false;
    nd.text[len] = '\0';
    nd.len = len;
    nd.anchor = 0;
    for (int i = 1; i < len; ++i)
        if (frequency(nd.text[i]) < frequency(nd.text[nd.anchor])) nd.anchor = i;
    return true;
}

// The number of entries SearchLine looks at: words held to 0..20.
int entries(int w) { return w < 0 ? 0 : w > NWORDS ? NWORDS : w; }

// True when the plan was made for the search now set.
bool current() {
    if (!plan.made || plan.words != words || plan.divisor != divisor || plan.cond != cond || plan.hybrid != hybrid)
        return false;
    return std::memcmp(plan.Words, Words, static_cast<std::size_t>(entries(words)) * WORDLEN) == 0;
}

// Adds entry i to the words that must all occur; an entry that can never be
// flagged means no record can match. Entries equal to one already there are left out.
void need_all(int i) {
    Needle nd;
    if (!make_needle(Words[i], nd)) {
        plan.never = true;
        return;
    }
    for (int k = 0; k < plan.nall; ++k)
        if (std::strcmp(plan.all[k].text, nd.text) == 0) return;
    // Kept in order of their rarest character: the first test is the likeliest to fail.
    int at = plan.nall++;
    while (at > 0 && frequency(plan.all[at - 1].text[plan.all[at - 1].anchor]) > frequency(nd.text[nd.anchor])) {
        plan.all[at] = plan.all[at - 1];
        --at;
    }
    plan.all[at] = nd;
}

// Adds entry i to the words of which one must occur, when it can be flagged at all.
void need_any(int i) {
    Needle nd;
    if (make_needle(Words[i], nd)) plan.any[plan.nany++] = nd;
}

// Steps over one word of the record's head as GetNextWord would, without its
// side effects: the non-letters, then up to 28 letters and digits.
const char* skip_word(const char* p) {
    while (*p != '\0' && !is_alnum(static_cast<unsigned char>(*p))) ++p;
    for (int n = 0; n < MAXWORD && is_alnum(static_cast<unsigned char>(*p)); ++n) ++p;
    return p;
}

// The start of the run of letters and digits that holds line[i - 1], found
// by walking back; run (from, to) remembers the last run found, so that the
// hits of one needle in one long run walk it once.
int run_start(int i, int run[2]) {
    if (run[0] >= 0 && run[0] <= i - 1 && i <= run[1]) return run[0];
    int s = i - 1;
    while (s > 0 && is_alnum(static_cast<unsigned char>(line[s - 1]))) --s;
    run[0] = s;
    run[1] = i;
    return s;
}

// True when the letters at line[i..i+m) can be a word that GetNextWord gives:
// it starts a run of letters and digits or one of the run's 28-character
// pieces, and, when shorter than 28, it ends the run (the NUL ends it too).
bool word_bounds(int i, int m, int run[2]) {
    if (m < MAXWORD && is_alnum(static_cast<unsigned char>(line[i + m]))) return false;
    if (i == 0 || !is_alnum(static_cast<unsigned char>(line[i - 1]))) return true;
    return (i - run_start(i, run)) % MAXWORD == 0;
}

// True when line[i..i+m), every byte | 0x20, is the needle's text; the first
// difference ends the test, so the NUL behind the record is never passed.
bool same_folded(int i, const Needle& nd) {
    for (int t = 0; t < nd.len; ++t)
        if ((line[i + t] | 0x20) != nd.text[t]) return false;
    return true;
}

// True when the needle may stand as a word in the record from line[from] on:
// the places of its rarest character, in either case, each tested for the
// whole needle without case and within word bounds. The record is not read
// beyond its NUL.
bool occurs(const Needle& nd, int from) {
    const int k = nd.anchor;
    for (int t = 0; t < k; ++t)
        if (line[from + t] == '\0') return false;  // shorter than the needle
    const char a = nd.text[k];
    const int cases = (a >= 'a' && a <= 'z') ? 2 : 1;
    for (int c = 0; c < cases; ++c) {
        const char want = c == 0 ? a : static_cast<char>(a - 'a' + 'A');
        int run[2] = {-1, -1};
        for (const char* hit = std::strchr(line + from + k, want); hit != nullptr; hit = std::strchr(hit + 1, want)) {
            const int i = static_cast<int>(hit - line) - k;
            if (same_folded(i, nd) && word_bounds(i, nd.len, run)) return true;
        }
    }
    return false;
}

}  // namespace

// Works out, for the words and flags now set, which words a record must hold
// for SearchLine to answer 1: every word, every required word and one optional
// word, or one word, as the decision of SearchLine goes.
void PrepareMatch() {
    plan.made = true;
    plan.words = words;
    plan.divisor = divisor;
    plan.cond = cond;
    plan.hybrid = hybrid;
    std::memcpy(plan.Words, Words, sizeof Words);
    plan.never = plan.useany = false;
    plan.nall = plan.nany = 0;
    const int n = entries(words);
    if (hybrid == 1) {
        if (divisor > n) plan.never = true;  // fewer than divisor entries can be flagged
        const int req = divisor < 0 ? 0 : divisor > n ? n : divisor;
        for (int i = 0; i < req; ++i) need_all(i);
        plan.useany = true;
        for (int i = req; i < n; ++i) need_any(i);
    } else if (cond == 1) {
        plan.useany = true;
        for (int i = 0; i < n; ++i) need_any(i);
    } else {
        if (words != n) plan.never = true;  // a count below 0 or above 20 is never reached
        for (int i = 0; i < n; ++i) need_all(i);
    }
    if (plan.useany && plan.nany == 0) plan.never = true;
}

// 0 when the record in line cannot match: a word that the search needs does
// not occur in the text behind the head, compared without case, at the start
// of a word and, unless 28 long, at its end. 1 when it may match.
int MayMatch() {
    if (!current()) PrepareMatch();
    if (plan.never) return 0;
    if (plan.nall == 0 && !plan.useany) return 1;
    const char* p = line;
    for (int i = 0; i < 3; ++i) p = skip_word(p);  // book, chapter, verse
    const int from = static_cast<int>(p - line);
    for (int k = 0; k < plan.nall; ++k)
        if (!occurs(plan.all[k], from)) return 0;
    if (!plan.useany) return 1;
    for (int k = 0; k < plan.nany; ++k)
        if (occurs(plan.any[k], from)) return 1;
    return 0;
}
