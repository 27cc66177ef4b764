// Screen primitives: framed boxes, title bars, messages, the cursor, the
// colour registers, start-up and the end of the program.
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "screen.h"

char ln[81];
int mode;

// White on black, a cleared screen, and the end of the program with this
// status; note is printed once the terminal is given back.
[[noreturn]] static void leave(int status, const char* note) {
    textcolor(15);
    textbackground(0);
    clrscr();
    con_exit(status, note);
}

// Draws a double-line box from (x,y) to (a,b), frame in fore on bak, inside
// blank; leaves fore on bak as the current colours.
void wind(int x, int y, int a, int b, int fore, int bak) {
    char mid[82], edge[82];
    int w = a - x + 1;
    if (w < 2) w = 2;
    if (w > 81) w = 81;
    mid[0] = static_cast<char>(186);
    edge[0] = static_cast<char>(201);
    for (int i = 1; i < w - 1; ++i) {
        mid[i] = ' ';
        edge[i] = static_cast<char>(205);
    }
    mid[w - 1] = static_cast<char>(186);
    edge[w - 1] = static_cast<char>(187);
    mid[w] = edge[w] = '\0';

    textbackground(bak);
    textcolor(fore);
    gotoxy(x, y);
    cputs(edge);
    for (int r = y + 1; r <= b - 1; ++r) {
        gotoxy(x, r);
        cputs(mid);
    }
    edge[0] = static_cast<char>(200);
    edge[w - 1] = static_cast<char>(188);
    gotoxy(x, b);
    cputs(edge);
    textbackground(bak);
    textcolor(fore);
}

// Clears the screen to black and writes name centred, in white, on a bar of
// background colour across row line.
void title(int line, int colour, const char* name) {
    int len = static_cast<int>(std::strlen(name));
    window(1, 1, 80, 25);
    textbackground(0);
    textcolor(15);
    clrscr();
    textbackground(colour);
    gotoxy(1, line);
    cprintf("%79s", "");
    gotoxy((80 - len) / 2, line);
    cputs(name);
}

// Shows Mess in a red bar on a cleared screen and waits for a key.
void error(const char* Mess) {
    title(1, 4, Mess);
    remove_cursor();
    getch();
}

// Parks the cursor two rows below the screen, where it is not shown.
void remove_cursor() { video_setcursor(26, 1); }

// Sets one VGA colour register to 6-bit levels.
void SetColour(int col, int red, int green, int blue) { video_setdac(col, red, green, blue); }

// Start-up: the colour redefinitions of mode 3, the shaded row, the mode,
// and the end of the program on a screen smaller than 80x25.
void init() {
    static const short palar[6][4] = {
        {1, 32, 19, 25}, {2, 20, 41, 53}, {3, 5, 23, 27}, {4, 33, 5, 6}, {5, 46, 39, 21}, {7, 30, 23, 21},
    };
    int video_mode = video_getmode() & 0xFF;
    if (video_mode == 3)
        for (const auto& p : palar) SetColour(p[0], p[1], p[2], p[3]);
    for (int i = 0; i < 79; ++i) ln[i] = static_cast<char>(176);
    ln[79] = '\0';

    text_info ti;
    gettextinfo(&ti);
    mode = ti.currmode;
    if (ti.screenheight >= 25 && ti.screenwidth >= 80) return;
    clrscr();
    con_putchar(7);
    con_printf("Error : You must use an 80x25 line video mode");
    con_printf("\nNow in %dx%d mode", ti.screenwidth, ti.screenheight);
    getch();
    // The screen above goes with the terminal's alternate screen: say it
    // again where the user is left, with what to do, and end as a failure.
    char note[192];
    std::snprintf(note, sizeof note,
                  "Error : You must use an 80x25 line video mode\nNow in %dx%d mode: make the window at least "
                  "80x25 (80 columns, 25 rows) and start lectern again.\n",
                  ti.screenwidth, ti.screenheight);
    leave(1, note);
}

// White on black, a cleared screen, and the end of the program with status 0.
void quit() { leave(0, nullptr); }

// Shades rows 2 to 24: each row is started with a plain newline and ln is then
// written in light grey on black, so columns 1-79 take the shade.
void shade() {
    textbackground(0);
    textcolor(7);
    gotoxy(1, 1);
    for (int i = 0; i < 23; ++i) {
        con_printf("\n");
        cprintf("%s", ln);
    }
}
