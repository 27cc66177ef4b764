// Copy to File: a range of verses of one book appended to a file the user names.
#include <cstdio>
#include <cstring>

#include "books/books.h"
#include "console/console.h"
#include "export/export.h"
#include "screen/screen.h"
#include "store/letters.h"
#include "store/scan.h"
#include "store/store.h"

namespace {

// Reads a reference typed at the prompt on this row of the box into v (room
// for size); false when the line is empty. Then splits it into book, chapter
// and verse and turns the book's name into its code.
bool ask_reference(int row, const char* text, char* v, int size) {
    textcolor(15);
    textbackground(4);
    gotoxy(16, row);
    cputs(text);
    con_gets(v, size);
    if (v[0] == '\0') return false;
    Gettext(v);
    const char* code = Getbookfile(book);
    if (code != book) std::strcpy(book, code);
    return true;
}

// Copies the code now in book into a 10-byte field, every byte upper-cased.
void take_code(char* out) {
    std::memset(out, 0, 10);
    for (int i = 0; i < 9 && book[i] != '\0'; ++i) out[i] = upcase(book[i]);
}

}  // namespace

// Asks for a start verse, an end verse and a file name, and appends the
// records from the start to the end, both included, to that file. Every
// failure is told through error; a copy that succeeds says nothing.
void SaveData() {
    char vrse1[20], vrse2[20], fle[14];
    char book1[10], book2[10];
    std::int16_t ch = 1, vs = 1;

    wind(12, 14, 60, 18, 15, 4);
    con_fflush();  // keys typed ahead of the box do not answer its first prompt
    if (!ask_reference(15, "Type in the Start Verse : ", vrse1, sizeof vrse1)) return;
    take_code(book1);
    const std::int16_t chapter1 = chapter, verse1 = verse;
    if (!ask_reference(16, "Type in the End Verse   : ", vrse2, sizeof vrse2)) return;
    take_code(book2);
    const std::int16_t chapter2 = chapter, verse2 = verse;
    if (std::memcmp(book1, book2, sizeof book1) != 0) {
        error("Verses must be from same book");
        return;
    }
    std::memcpy(book1 + 3, ".txt", 5);  // the code becomes the book file's name

    textcolor(15);
    textbackground(4);
    gotoxy(16, 17);
    cputs("Type in the Filename    : ");
    con_gets(fle, sizeof fle);
    if (fle[0] == '\0') return;

    FILE* out = OpenExport(fle);
    if (out == nullptr) {
        error("Cannot create file");
        return;
    }
    BookFile* in = OpenBook(book1);
    if (in == nullptr) {
        CloseExport(out);
        error("Cannot open data file");
        return;
    }
    char bk[8];
    if (chapter1 != 1 || verse1 != 1) {
        while (ch != chapter1 || vs != verse1) {
            if (ReadVerse(in) == 1) {  // the end, a record too long, or the place where the book could not be read
                const char* mess = berror(in) ? "Cannot open data file" : "Cannot find Verse";
                CloseBook(in);
                CloseExport(out);
                error(mess);
                return;
            }
            scan_head(line, bk, 4, ch, vs);
        }
        MoveBack(in, 1);
    }
    // Every record read whole is written, the book's last one included; a
    // range whose end never comes runs to the end of the book and is told.
    // So is the place where the book could not be read: the records before it
    // stay in the file, which is short, and when there were none the book
    // itself is at fault.
    bool written = false;
    for (;;) {
        if (ReadVerse(in) == 1) {
            const char* mess = "Cannot find Verse";  // a record too long
            if (berror(in))
                mess = written ? "Error Making File" : "Cannot open data file";
            else if (beof(in))
                mess = "Error Making File";
            CloseBook(in);
            CloseExport(out);
            error(mess);
            return;
        }
        if (std::ferror(out)) {
            CloseBook(in);
            CloseExport(out);
            error("Error Making File");
            return;
        }
        ExportWrite(out, line);
        written = true;
        scan_head(line, bk, 4, ch, vs);
        if (ch == chapter2 && vs == verse2) break;
    }
    CloseBook(in);
    if (CloseExport(out) != 0) error("Error Making File");
}
