// The reader: Go To Text, Read a Book and the paged reader.
#pragma once

void SearchText();
void ReadBook();
