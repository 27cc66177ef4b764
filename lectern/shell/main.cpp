// lectern: the scripture reader and word search. With arguments it works
// from the command line and needs no terminal; without, or with nothing but
// --dir DIR or --bible NAME, it is the full-screen program, on the books of
// the folder found before it takes the terminal.
#include <cstdio>

#include "cli/cli.h"
#include "console/terminal.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
    const char* dir = nullptr;
    const char* bible = nullptr;
    if (!lectern_wants_screen(argc, argv, &dir, &bible)) return lectern_cli(argc, argv, stdout, stderr);
    if (lectern_screen_folder(dir, bible, stderr) != 0) return 2;
    con_start();
    lectern_main();
}
