// Go To Text, Read a Book and the paged reader: a book shown a page at a time
// from a chosen verse, paged and scrolled with the keys of the key bar.
#include <cstdio>
#include <cstring>

#include "books/books.h"
#include "console/console.h"
#include "export/export.h"
#include "reader/reader.h"
#include "screen/screen.h"
#include "store/scan.h"
#include "store/store.h"

int vpp = 6;

namespace {

// Looks the typed name in book up and puts the book's code there. False, with
// the message given, when the name fits no book.
bool lookup_book() {
    const char* code = Getbookfile(book);
    if (code != book) std::strcpy(book, code);
    if (book[0] == '\0') {
        error("Cannot understand Book name");
        return false;
    }
    return true;
}

// The box both commands type into, with its prompt at (15, 19).
void prompt(const char* text) {
    wind(13, 18, 60, 20, 15, 4);
    gotoxy(15, 19);
    con_fflush();
    cputs(text);
}

}  // namespace

// Go To Text: a typed reference such as "John 3:16", then the reader there.
void SearchText() {
    char vrse[30];
    prompt("Type in the Verse : ");
    con_gets(vrse, sizeof vrse);
    if (vrse[0] == '\0') return;
    Gettext(vrse);
    if (!lookup_book()) return;
    ReadScrip();
}

// Read a Book: a typed book name, then the reader at its first record.
void ReadBook() {
    prompt("Type in the book : ");
    con_gets(book, BOOKLEN);
    if (book[0] == '\0') return;
    if (!lookup_book()) return;
    std::fflush(nullptr);
    CloseBooks();  // no book file is left open
    ReadScrip();
}

// The reader: opens the book named by the code in book at chapter and verse
// and shows it page by page until Esc. Each page is filled from row 3 while
// the cursor is on row 22 or above, so a verse that starts there is printed
// whole and may scroll the screen.
void ReadScrip() {
    char tle[60];
    char bk[8];
    std::int16_t ch = 1, vr = 1;
    int reading = 1;

    int idx = GetBookNo(book);
    if (idx == 999) {
        error("Cannot open data file");
        return;
    }
    std::strcpy(tle, "Read Scriptures : ");
    std::strcat(tle, booknames[idx]);
    std::strcpy(book + 3, ".txt");
    BookFile* fp = OpenBook(book);
    if (fp == nullptr) {
        error("Cannot open data file");
        return;
    }
    brewind(fp);
    if (chapter != 1 || verse != 1) {
        while (ch != chapter || vr != verse) {
            if (ReadVerse(fp) == 1) {
                const char* mess = berror(fp) ? "Cannot open data file" : "Cannot find Verse";
                CloseBook(fp);
                error(mess);
                return;
            }
            scan_head(line, bk, 4, ch, vr);
        }
        MoveBack(fp, 1);
    }

    while (reading) {
        title(1, 1, tle);
        gotoxy(1, 3);
        int lines = 0;
        while (wherey() <= 22) {
            if (ReadVerse(fp) == 1) {
                if (berror(fp)) {  // the place where the book could not be read: the reader cannot go on
                    CloseBook(fp);
                    error("Cannot open data file");
                    return;
                }
                MoveBack(fp, 1);
                break;
            }
            Print(line);
            ++lines;
        }
        textcolor(15);
        textbackground(4);
        gotoxy(1, 25);
        cprintf("  PgUp  PgDn  Home  End  %c%c               F1 Show-Books  F2 Save  Esc To Quit  ", 24, 25);
        remove_cursor();
        for (bool waiting = true; waiting;) {
            waiting = false;
            switch (bioskey(0)) {
                case KEY_ESC: reading = 0; break;
                case KEY_PGDN: break;
                case KEY_PGUP: MoveBack(fp, lines + vpp); break;
                case KEY_UP: MoveBack(fp, lines + 1); break;
                case KEY_DOWN:
                    if (beof(fp))
                        waiting = true;  // the last record is on the page already
                    else
                        MoveBack(fp, lines - 1);
                    break;
                case KEY_HOME: brewind(fp); break;
                case KEY_END:
                    bseekend(fp);
                    MoveBack(fp, 6);
                    break;
                case KEY_F1:
                    ShowBooks(0);
                    MoveBack(fp, lines);
                    break;
                case KEY_F2:
                    SaveData();
                    MoveBack(fp, lines);
                    break;
                default: waiting = true; break;
            }
        }
    }
    CloseBook(fp);
}
