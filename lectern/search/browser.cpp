// The result browser: the matches of the last scan, 23 to a page, each with
// its reference and excerpt; a red bar on the current match that the arrows and
// page keys move, Enter into the reader there, Esc back to the menu.
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "reader/reader.h"
#include "screen/screen.h"
#include "search/search.h"
#include "store/store.h"
#include "words/words.h"

namespace {

// Writes the row of match i at (1, 2 + i mod 23): the reference in colour ref,
// the excerpt in colour text, both on background bak. The row is cut at column
// 80, so a reference of a damaged record never runs onto the next row.
void row(int i, int ref, int text, int bak) {
    char head[SCREEN_COLS + 1], rest[SCREEN_COLS + 1];
    const versetag& m = matar[i];
    std::snprintf(head, sizeof head, "%3s%3d:%-2d ", m.bk, m.chp, m.vs);
    const int used = static_cast<int>(std::strlen(head));
    std::snprintf(rest, static_cast<std::size_t>(SCREEN_COLS - used + 1), "%-69s", m.tx);
    gotoxy(1, 2 + i % PAGE);
    textbackground(bak);
    textcolor(ref);
    cputs(head);
    textcolor(text);
    cputs(rest);
}

// The index of the first match on the last page.
int last_page() { return PAGE * ((nomatches - 1) / PAGE); }

}  // namespace

// Draws the whole browser screen for the page that starts at match f: the
// title, the page's matches without a bar, and the key bar with the page number.
void Redraw(int f) {
    const int last = f + PAGE < nomatches ? f + PAGE : nomatches;
    title(1, 1, "View Texts");
    for (int i = f; i < last; ++i) row(i, 8, 15, 0);
    gotoxy(1, 25);
    textcolor(15);
    textbackground(2);
    cprintf("  PgUp DgDn %c%c To Move    Enter To View          Esc To Quit    Page %2d of %-2d  ", 24, 25,
            f / PAGE + 1, (nomatches + PAGE - 1) / PAGE);
}

// Draws the row of match i with the bar: all white on red.
void add(int i) { row(i, 15, 15, 4); }

// Draws the row of match i without the bar: reference dark grey and excerpt
// white, on black.
void remov(int i) { row(i, 8, 15, 0); }

// The browser's key loop, with search 1 while it runs: the bar starts on the
// first match; the keys move it a row or a page, wrapping at both ends; Enter
// opens the reader at the match and comes back to the same page and match;
// Esc sets search back to 0 and returns.
void browse() {
    const int n = nomatches;
    const int pages = n / PAGE;
    int c = 0, top = 0;

    search = 1;
    Redraw(top);
    add(c);
    for (;;) {
        remove_cursor();
        switch (bioskey(0)) {
            case KEY_ESC: search = 0; return;
            case KEY_ENTER:
                std::snprintf(book, BOOKLEN, "%s", matar[c].bk);
                chapter = matar[c].chp;
                verse = matar[c].vs;
                ReadScrip();
                Redraw(top);
                add(c);
                break;
            case KEY_UP:
                if (c == 0 && pages == 0) {
                    remov(c);
                    c = n - 1;
                    add(c);
                } else if (c == 0) {
                    c = n - 1;
                    top = last_page();
                    Redraw(top);
                    add(c);
                } else if (c % PAGE == 0) {
                    c = c - 1;
                    top = c - (PAGE - 1);
                    Redraw(top);
                    add(c);
                } else {
                    remov(c);
                    c = c - 1;
                    add(c);
                }
                break;
            case KEY_DOWN:
                if (c == n - 1 && pages == 0) {
                    remov(c);
                    c = 0;
                    add(c);
                } else if (c == n - 1) {
                    c = 0;
                    top = 0;
                    Redraw(top);
                    add(c);
                } else if ((c + 1) % PAGE == 0) {
                    c = c + 1;
                    top = c;
                    Redraw(top);
                    add(c);
                } else {
                    remov(c);
                    c = c + 1;
                    add(c);
                }
                break;
            case KEY_PGUP:
                if (pages == 0) {
                    remov(c);
                    c = 0;
                    add(c);
                } else if (c >= PAGE) {
                    top = c - c % PAGE - PAGE;
                    c = top + 11;
                    Redraw(top);
                    add(c);
                } else {
                    c = n - 1;
                    top = last_page();
                    Redraw(top);
                    add(c);
                }
                break;
            case KEY_PGDN:
                if (pages == 0) {
                    remov(c);
                    c = n - 1;
                    add(c);
                } else if (top + PAGE > n - 1) {
                    c = 11;
                    top = 0;
                    Redraw(top);
                    add(c);
                } else {
                    top = top + PAGE;
                    Redraw(top);
                    c = top + 11 < n - 1 ? top + 11 : n - 1;
                    add(c);
                }
                break;
            default: break;
        }
    }
}
