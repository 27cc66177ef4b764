// lectern from the command line: searching the books without the screen.
#pragma once

#include <cstdio>

// lectern with arguments: a search from the command line whose verses go to
// out and whose messages go to err, or the help or the version. Needs no
// terminal. Returns the exit status: 0 when a verse matched, 1 when none did,
// 2 on an error.
int lectern_cli(int argc, const char* const* argv, FILE* out, FILE* err);
