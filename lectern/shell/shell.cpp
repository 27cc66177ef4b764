// The main screen, the main menu and the dispatch to the commands.
#include "shell.h"

#include <cstdio>

#include "books/books.h"
#include "console/console.h"
#include "export/export.h"
#include "reader/reader.h"
#include "screen/screen.h"
#include "search/search.h"
#include "store/store.h"
#include "words/words.h"

namespace {

const char* const items[9] = {
    "    Go To Text          ", "    Search for Word     ", "    Cross-Search        ",
    "    Conditional-Search  ", "    Hybrid-Search       ", "    Read a Book         ",
    "    Copy to File        ", "    Show Book Names     ", "    EXIT                ",
};

// Paints the main screen: the shaded background, the banner and the bars.
void paint() {
    window(1, 1, 80, 25);
    textbackground(0);
    textcolor(15);
    clrscr();
    shade();
    wind(10, 3, 70, 7, 0, 2);
    gotoxy(17, 5);
    textcolor(4);
    cprintf("Versiculator              ");
    textcolor(3);
    cprintf("Scripture word study");
    gotoxy(1, 1);
    textbackground(1);
    cprintf("%79s", "");
    gotoxy(1, 25);
    textbackground(4);
    textcolor(15);
    cprintf("   %c%c to Move    Enter to Select                                 Esc to Quit   ", 24, 25);
}

// Closes what the commands left open and ends the program.
[[noreturn]] void leave() {
    // Every command closes its own files; flush anything still buffered, and
    // the exit closes the rest.
    std::fflush(nullptr);
    quit();
}

}  // namespace

void lectern_main() {
    const char* menutext[10];
    for (int i = 0; i < 9; ++i) menutext[i] = items[i];
    menutext[9] = nullptr;
    int men = 0;
    init();
    for (;;) {
        chapter = 1;
        verse = 1;
        paint();
        con_fflush();
        men = menu(25, 10, 15, 15, 5, 3, menutext, 0, men, 0);
        switch (men) {
            case 0: SearchText(); break;
            case 1: SearchWord(); break;
            case 2:
                cross = 1;
                SearchWord();
                cross = 0;
                break;
            case 3:
                cond = 1;
                cross = 1;
                SearchWord();
                cond = 0;
                cross = 0;
                break;
            case 4:
                hybrid = 1;
                SearchWord();
                hybrid = 0;
                break;
            case 5: ReadBook(); break;
            case 6: SaveData(); break;
            case 7: ShowBooks(1); break;
            case 8:
            case 999: leave();
            default: break;
        }
    }
}
