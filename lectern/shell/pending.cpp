// Commands whose screens are not built yet: their menu items come straight
// back to the main menu. Each goes when its command is written.
#include "export/export.h"
#include "reader/reader.h"
#include "search/search.h"

void SearchText() {}
void ReadBook() {}
void SearchWord() {}
void SaveData() {}
