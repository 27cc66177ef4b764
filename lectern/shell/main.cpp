// lectern: the scripture reader and word search.
#include "console/terminal.h"
#include "shell/shell.h"

int main() {
    con_start();
    lectern_main();
}
