// The reader: Go To Text, Read a Book, the paged reader and the verse printer.
#pragma once

extern int vpp;  // how many records PgUp goes back beyond the page's first

void SearchText();
void ReadBook();
void ReadScrip();  // the paged reader at book, chapter and verse

// Writes a verse record at the cursor: the reference in yellow, then the text;
// with search 1 word by word, the search words in green. A record that ends
// in its line break (and every record with search 1) leaves the cursor at
// column 1 of the row below the verse.
void Print(const char* lin);
