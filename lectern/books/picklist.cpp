// The book pick list: a typed name that fits several books is settled by
// choosing one of them from a menu.
#include "books.h"
#include "console/console.h"
#include "screen/screen.h"
#include "store/store.h"

// Finds the book whose full name starts with input (any case). One match gives
// its code; 2 to 10 show a pick list of them; none, or more than 10 (with the
// message "Cannot identify book"), give input emptied.
const char* Getbookfile(char* input) {
    int inamat[10];  // the table indices of the first 10 books that fit
    const int namemat = FindBooks(input, inamat, 10);
    if (namemat == 0) {
        input[0] = '\0';
        return input;
    }
    if (namemat == 1) return booklist[inamat[0]];
    if (namemat > 10) {
        error("Cannot identify book");
        input[0] = '\0';
        return input;
    }
    textbackground(4);
    textcolor(15);
    gotoxy(1, 1);
    cputs("                                                                               ");
    gotoxy(22, 1);
    cputs("Choose the correct book from the list");
    const char* ptrnam[11];  // the full names, for the pick list
    for (int i = 0; i < namemat; ++i) ptrnam[i] = booknames[inamat[i]];
    ptrnam[namemat] = nullptr;
    int sel = menu(3, 6, 15, 15, 3, 15, ptrnam, 0, 0, 1);
    if (sel < 0 || sel >= namemat) {  // the pick list has no way out but Enter
        input[0] = '\0';
        return input;
    }
    return booklist[inamat[sel]];
}
