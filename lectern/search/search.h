// The word search.
#pragma once

extern int cross, cond, hybrid;  // the kind of search: all 0 for one word

void SearchWord();
