// The match list: the reference and an excerpt of every verse found.
#include <cstring>

#include "store/letters.h"
#include "store/scan.h"
#include "store/store.h"
#include "words.h"

versetag matar[NMATCH];
int nomatches;

namespace {

// Steps p back over letters and digits (alnum true) or over the other
// characters (alnum false), stopping at the start of line.
const char* back_over(const char* p, bool alnum) {
    while (p > line && is_alnum(static_cast<unsigned char>(*p)) == alnum) --p;
    return p;
}

// Where the excerpt starts, before blanks, digits and colons are passed. For a
// single-word or cross search whose first word ends 21 characters or more into
// the record: in front of the third word before that word. Otherwise, and
// when that walk would reach the start of the record: behind the reference.
const char* excerpt_start() {
    const long len = static_cast<long>(std::strlen(line));
    if (cond == 0 && hybrid == 0 && wptr != nullptr && wptr - line >= 21 && wptr - line <= len) {
        const char* p = back_over(wptr - 1, false);  // onto the hit word's last character
        p = back_over(p, true);                      // in front of the hit word
        for (int i = 0; i < 3 && p > line; ++i) p = back_over(back_over(p, false), true);
        if (p > line) return p;
    }
    return after_head(line);
}

}  // namespace

// Fills entry nomatches of matar from the record in line: its reference and
// up to 69 characters of its text, blanks and other non-printing characters as
// spaces, starting a few words before the first search word where that word
// lies far enough in. The caller counts the entry. Returns 0.
int addverse() {
    if (nomatches < 0 || nomatches >= NMATCH) return 0;
    versetag& m = matar[nomatches];

    const char* p = excerpt_start();
    while (is_blank(static_cast<unsigned char>(*p)) || is_digit(static_cast<unsigned char>(*p)) || *p == ':') ++p;
    int k = 0;
    for (; k < EXCERPT && p[k] != '\0'; ++k) {
        const unsigned char c = static_cast<unsigned char>(p[k]);
        m.tx[k] = is_graph(c) ? p[k] : ' ';
    }
    m.tx[k] = '\0';

    // The head in the form "%3s %d:%d"; one without that form gives chapter and verse 0.
    m.bk[0] = '\0';
    std::int16_t ch = 0, vs = 0;
    const bool whole = scan_head(line, m.bk, 3, ch, vs) == 3;
    m.chp = whole ? ch : 0;
    m.vs = whole ? vs : 0;
    return 0;
}
