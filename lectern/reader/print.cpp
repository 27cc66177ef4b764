// The verse printer.
#include <cstring>

#include "console/console.h"
#include "reader.h"
#include "store/letters.h"
#include "words/words.h"

namespace {

// 1 when wrd is one of the search words, else 0.
int isword(const char* wrd) {
    for (int i = 0; i < words && i < NWORDS; ++i)
        if (std::strcmp(wrd, Words[i]) == 0) return 1;
    return 0;
}

// Writes a blank and the raw token from..to: green when it holds a search
// word, else as plain output in its cells' colours; then the line break that
// follows it inside the verse, if any.
void token(const char* from, const char* to, int flag, int brk) {
    const int len = static_cast<int>(to - from);
    if (flag == 1) {
        textcolor(2);
        cprintf(" %.*s", len, from);
    } else {
        textcolor(15);
        con_printf(" %.*s", len, from);
    }
    if (brk == 1) con_printf("\n");
}

}  // namespace

// Writes the record lin at the cursor: the reference in yellow on black, then
// the text. With search 0 the text goes out as it stands, in its cells' colours.
// With search 1 it is rebuilt as its raw tokens, each behind one blank, the
// lines broken where the record breaks them; a token is green when any of its
// words is a search word, and is shown once however many words it holds. The
// row is ended at the end of the record. Tokens are written from the record
// itself, so one longer than the 29 characters w2 holds is still shown whole.
void Print(const char* lin) {
    char wrd[WORDLEN], w2[WORDLEN];

    textcolor(14);
    textbackground(0);
    const char* ptr = lin;
    ptr = GetNextWord(ptr, wrd, w2);
    cprintf("%s ", wrd);
    ptr = GetNextWord(ptr, wrd, w2);
    cprintf("%s:", wrd);
    ptr = GetNextWord(ptr, wrd, w2);
    cprintf("%s", wrd);

    if (search != 1) {
        con_printf("%s", ptr);
        return;
    }

    // The raw token being gathered: from..to in lin, its colour and line break.
    const char* from = nullptr;
    const char* to = nullptr;
    int flag = 0, brk = 0;
    const long len = static_cast<long>(std::strlen(lin));
    while (word_left(ptr - lin, len)) {
        ptr = GetNextWord(ptr, wrd, w2);
        if (wrd[0] == '\0') break;
        const char* at = ptr - std::strlen(wrd);
        if (from != nullptr && at < to) {  // a further word of the same token
            flag |= isword(wrd);
            continue;
        }
        if (from != nullptr) token(from, to, flag, brk);
        from = at;
        to = rawend;  // the scanner has found where the raw token ends
        flag = isword(wrd);
        brk = rt;
    }
    if (from != nullptr) token(from, to, flag, brk);
    con_printf("\n");
}
