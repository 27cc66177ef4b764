// lectern: the scripture reader and word search. With arguments it searches
// from the command line and needs no terminal; without, it is the full-screen
// program.
#include <cstdio>

#include "cli/cli.h"
#include "console/terminal.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
    if (argc > 1) return lectern_cli(argc, argv, stdout, stderr);
    con_start();
    lectern_main();
}
