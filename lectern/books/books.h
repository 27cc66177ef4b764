// The books on screen: the pick list that settles a typed book name, and the
// list of all the book names.
#pragma once

// Finds the book whose full name starts with input (any case) and returns its
// code; 2 to 10 books that fit show a pick list of them. When none fits (or
// more than 10, after "Cannot identify book") input is emptied and returned.
const char* Getbookfile(char* input);

// The names of the 66 books in four columns, until a key: with tp non-zero on a
// cleared screen under a title, with tp 0 drawn over the screen as it stands.
void ShowBooks(int tp);
