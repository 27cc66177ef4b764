// The search command: the dialog that asks for a range of books and the
// words, the progress screen, the scan of the books verse by verse, and the
// hand-over to the result browser.
#include <cstdio>
#include <cstring>

#include "books/books.h"
#include "console/console.h"
#include "screen/screen.h"
#include "search/search.h"
#include "store/letters.h"
#include "store/store.h"
#include "words/words.h"

namespace {

constexpr int BOOKFIELD = 10;  // a typed book name of up to 9 characters and its NUL

// Upper-cases the first three characters of a typed line, as far as it goes.
void upper3(char* s) {
    for (int i = 0; i < 3 && s[i] != '\0'; ++i) s[i] = upcase(s[i]);
}

// Writes text at (x, y) in white on the dialog's cyan, then back to black.
void white_at(int x, int y, const char* text) {
    textcolor(15);
    textbackground(3);
    gotoxy(x, y);
    cputs(text);
    textcolor(0);
}

// Writes "%s" and ten blanks (the code over what was typed) at (62, y) in
// white on cyan, then back to black.
void show_code(int y, const char* code) {
    char shown[BOOKFIELD + 12];
    std::snprintf(shown, sizeof shown, "%s          ", code);
    white_at(62, y, shown);
}

// Replaces the typed name in field by the code of the book it names (the
// lookup may show its pick list). False, after "Book name not understood",
// when it names no book.
bool lookup(char* field) {
    const char* code = Getbookfile(field);
    if (code != field) std::snprintf(field, BOOKFIELD, "%s", code);
    if (field[0] == '\0') {
        error("Book name not understood");
        return false;
    }
    return true;
}

// Writes a prompt at (8, y) in black on cyan and reads a word line into lne
// behind it. False when the line is empty.
bool ask_words(int y, const char* prompt) {
    textcolor(0);
    textbackground(3);
    gotoxy(8, y);
    cputs(prompt);
    con_gets(lne, LNELEN);
    return lne[0] != '\0';
}

// The progress screen's title for the search in progress.
const char* search_title() {
    if (hybrid == 1) return "Hybrid Search";
    if (cond == 1) return "Conditional Search";
    if (cross == 1) return "Cross Search";
    return "Searching for Word";
}

// Writes the count of matches in place on row 10 of the progress box.
void show_count(int n) {
    gotoxy(25, 10);
    con_printf("Matches found    \b\b\b%d", n);
}

// Paints the progress screen for the books sbo to ebo: the title, the shaded
// rows, the box with the words, the range and the count, and the stop bar.
void progress(int sbo, int ebo) {
    char joined[NWORDS * WORDLEN + 1];
    joined[0] = '\0';
    for (int i = 0; i < words && i < NWORDS; ++i) {
        std::strcat(joined, Words[i]);
        std::strcat(joined, " ");
    }

    title(1, 3, search_title());
    shade();
    wind(15, 5, 65, 18, 15, 5);
    gotoxy(25, 6);
    con_printf("Searching for %.22s", joined);
    if (std::strlen(joined) > 22) con_printf("...");
    gotoxy(25, 8);
    con_printf("Searching Books %3s to %3s", booklist[sbo], booklist[ebo]);
    show_count(0);
    gotoxy(1, 25);
    textcolor(15);
    textbackground(4);
    cprintf("%-79s", "  Esc To Stop");
    remove_cursor();
}

// The scan's hooks for the progress screen. Before each book: stop when the
// list is full, else name the book on row 12.
int scan_book(int b) {
    if (nomatches >= NMATCH) return 1;
    gotoxy(25, 12);
    con_printf("Searching %-15s ", booknames[b]);
    return 0;
}

// Before each verse: stop at an Esc waiting at the keyboard, leaving it there.
int scan_poll() {
    remove_cursor();
    return bioskey(1) == KEY_ESC ? 1 : 0;
}

// A matching verse: into the list with the count shown, or the end of the
// scan when the list already holds 500.
int scan_found(int) {
    if (nomatches >= NMATCH) return 1;
    show_count(nomatches + 1);
    addverse();
    ++nomatches;
    return 0;
}

bool unusable;  // the scan met a book it could not use

// A book whose file does not open or cannot be read whole ends the scan after
// "cannot open file"; a record too long to read ends only its own book.
int scan_trouble(int, int t) {
    if (t == SCAN_LONG) return 0;
    error("cannot open file");
    unusable = true;
    return 1;
}

// Scans the books sbo to ebo verse by verse into the match list, until the
// last book, an Esc waiting at the keyboard (left there), or a matching verse
// beyond the 500th. False, after "cannot open file", when a book file is
// missing or cannot be read whole; no book is left open either way.
bool scan(int sbo, int ebo) {
    const ScanHooks hooks = {scan_book, scan_poll, scan_found, scan_trouble};
    unusable = false;
    ScanBooks(sbo, ebo, hooks);
    return !unusable;
}

}  // namespace

// The search command behind the four search items of the main menu, in the
// mode the flags give: the dialog, the scan with its progress box, then the
// result browser when a verse was found. Returns to the menu on an empty word
// line, a book it cannot understand or open, a scan without matches, or Esc
// in the browser.
void SearchWord() {
    char sb[BOOKFIELD], eb[BOOKFIELD];

    con_fflush();
    wind(5, 16, 75, (cross == 1 || hybrid == 1) ? 23 : 22, 0, 3);
    ctr = 0;

    gotoxy(8, 18);
    cputs("Type in the start book [Enter for GEN] or [NEW/OLD] : ");
    con_gets(sb, sizeof sb);
    upper3(sb);
    bool range = false;  // OLD or NEW typed: the range is set and there is no end prompt
    if (std::strcmp(sb, "OLD") == 0 || std::strcmp(sb, "NEW") == 0) {
        const bool old = sb[0] == 'O';
        white_at(8, 19, old ? "Searching Old Testament" : "Searching New Testament");
        std::strcpy(sb, old ? "GEN" : "MAT");
        std::strcpy(eb, old ? "MAL" : "REV");
        range = true;
    } else {
        if (sb[0] == '\0') {
            std::strcpy(sb, "GEN");
            white_at(62, 18, sb);
        }
        if (!lookup(sb)) return;
        show_code(18, sb);
    }

    if (!range) {
        textcolor(0);
        textbackground(3);
        gotoxy(8, 19);
        cputs("Type in the end book   [Enter for REV] or [NEW/OLD] : ");
        con_gets(eb, sizeof eb);
        if (eb[0] == '\0') {
            std::strcpy(eb, "REV");
            white_at(62, 19, eb);
        }
        upper3(eb);
        if (std::strcmp(eb, "OLD") == 0) {
            std::strcpy(sb, "GEN");
            std::strcpy(eb, "MAL");
        } else if (std::strcmp(eb, "NEW") == 0) {
            std::strcpy(sb, "MAT");
            std::strcpy(eb, "REV");
        } else {
            if (!lookup(eb)) return;
            show_code(19, eb);
        }
    }

    if (hybrid == 1) {
        if (!ask_words(20, "Type in the REQUIRED words : ")) return;
        AddWords();
        divisor = ctr;
        if (!ask_words(21, "Type in the OPTIONAL words : ")) return;
        AddWords();
    } else if (cross == 1) {
        textcolor(0);
        textbackground(3);
        gotoxy(8, 20);
        cputs(cond == 1 ? "Type in a list of OPTIONAL words below" : "Type in a list of REQUIRED words below ");
        if (!ask_words(21, "    : ")) return;
        AddWords();
    } else {
        if (!ask_words(20, "Type in the word to search        : ")) return;
        AddWords();
    }
    words = ctr;

    int ebo = GetBookNo(eb);
    int sbo = GetBookNo(sb);
    if (sbo > ebo) {
        const int t = sbo;
        sbo = ebo;
        ebo = t;
    }

    nomatches = 0;
    progress(sbo, ebo);
    if (!scan(sbo, ebo)) return;

    gotoxy(25, 14);
    con_printf("Search complete");
    gotoxy(25, 17);
    textcolor(14);
    textbackground(5);
    cputs("Press a Key to Continue");
    remove_cursor();
    getch();
    if (nomatches == 0) return;
    browse();
}
