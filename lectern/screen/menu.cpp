// The pop-up menu: a framed list with a moving highlight bar.
#include <cstring>

#include "console/console.h"
#include "screen.h"

namespace {

// Help for each item of the main menu, shown on row 1.
const char* const help[9] = {
    "Read a scripture quoting the chapter and verse",
    "Search the Bible for one specific word",
    "Find scriptures containing every word on a list",
    "Search the Bible for at least one word from a list",
    "Find a verse with a mixture of required and optional words",
    "Read a book out of the Bible",
    "Copy a range of scripture to file",
    "Show the names and order of the books",
    "Exit the program",
};

const char bartext[] = "                                       ";  // 39 blanks

// Writes the help text for item s centred on row 1, on blue.
void helpline(int s) {
    if (s < 0 || s > 8) return;
    int len = static_cast<int>(std::strlen(help[s]));
    textbackground(1);
    gotoxy(40 - len / 2, 1);
    cputs(help[s]);
}

// Draws item s of the box at (x,y) on background colour: the inner width of
// the row blanked, then the text.
void paint_item(const char* const* ptr, int x, int y, int s, int width, int colour) {
    textbackground(colour);
    gotoxy(x + 1, y + 1 + s);
    cprintf("%.*s", width + 2, bartext);
    gotoxy(x + 2, y + 1 + s);
    cputs(ptr[s]);
}

}  // namespace

// Shows the items of ptr in a box at (x,y) (or centred), lets Up and Down move
// the bar and returns the index chosen with Enter; with main 0 a help line
// stands on row 1 and Esc returns 999.
int menu(int x, int y, int bord, int fore, int bak, int bar, const char* const* ptr, int centre, int sel, int main) {
    if (mode == 2) {
        bord = 0;
        fore = 15;
        bak = 15;
        bar = 0;
    }
    if (main == 0) {
        textcolor(15);
        helpline(sel);
    }
    int no_items = 0, width = 0;
    while (no_items < 15 && ptr[no_items]) {
        int len = static_cast<int>(std::strlen(ptr[no_items]));
        if (len > 37) len = 37;
        if (len > width) width = len;
        ++no_items;
    }
    if (no_items == 0) return 999;
    if (sel < 0 || sel >= no_items) sel = 0;
    if (centre) {
        x = (78 - width) / 2;
        y = (23 - no_items) / 2 + 1;
    }
    wind(x, y, x + width + 3, y + no_items + 1, bord, bak);
    textcolor(fore);
    for (int i = 0; i < no_items; ++i) {
        gotoxy(x + 2, y + 1 + i);
        cputs(ptr[i]);
    }
    paint_item(ptr, x, y, sel, width, bar);

    for (;;) {
        remove_cursor();
        int scan = (bioskey(0) >> 8) & 0xFF;
        switch (scan) {
            case 0x48:
            case 0x50:
                paint_item(ptr, x, y, sel, width, bak);
                if (scan == 0x48)
                    sel = sel == 0 ? no_items - 1 : sel - 1;
                else
                    sel = sel == no_items - 1 ? 0 : sel + 1;
                paint_item(ptr, x, y, sel, width, bar);
                if (main == 0) {
                    textbackground(1);
                    gotoxy(1, 1);
                    cprintf("%79s", "");
                    helpline(sel);
                }
                break;
            case 0x1C:
                textbackground(bak);
                textcolor(fore);
                paint_item(ptr, x, y, sel, width, bak);
                return sel;
            case 0x01:
                if (main == 0) return 999;
                break;
            default: break;
        }
    }
}
