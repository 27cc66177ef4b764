// The search-mode flags, set by the main menu for the one search it starts.
#include "search.h"

int cross, cond, hybrid;
