// The word search is not built yet: its menu items come straight back.
#include "search/search.h"

void SearchWord() {}
