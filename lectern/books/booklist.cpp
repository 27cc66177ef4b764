// The book list: the 66 full names in four columns in one box, until a key.
#include "books.h"
#include "console/console.h"
#include "screen/screen.h"
#include "store/store.h"

// Shows the names of the books in canonical order and waits for a key. With tp
// non-zero the screen is cleared under a title first; with tp 0 the box is
// drawn over whatever the screen shows.
void ShowBooks(int tp) {
    if (tp != 0) title(1, 1, "Show Book Names");
    wind(5, 3, 77, 23, 0, 15);
    int x = 9, y = 4;
    for (int c = 0; c < NBOOKS; ++c) {
        gotoxy(x, y);
        cputs(booknames[c]);
        if (++y > 20) {
            y = 4;
            x += 17;
        }
    }
    gotoxy(28, 22);
    textcolor(4);
    cputs("Press a Key to Continue");
    textcolor(15);
    remove_cursor();
    con_fflush();
    getch();
}
