// Placeholder verse printer: the reference and the text as they stand.
#include "console/console.h"
#include "reader/reader.h"

void Print(const char* lin) {
    textcolor(14);
    textbackground(0);
    con_printf("%s", lin);
}
