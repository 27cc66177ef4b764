// The reader: Go To Text, Read a Book, the paged reader and the verse printer.
#pragma once

extern int vpp;  // how many records PgUp goes back beyond the page's first

void SearchText();
void ReadBook();
void ReadScrip();
void Print(const char* lin);
