// Whether a folder holds the books: the test that decides where lectern looks
// for its book files.
#pragma once

// True when the folder dir (the current folder when dir is null or empty)
// holds at least one of the 66 book files by the rule OpenBook finds them:
// CODE.TXT in any case of its letters, a regular file or a link to one.
// False for a folder that is missing or cannot be read.
bool HoldsBookFile(const char* dir);
