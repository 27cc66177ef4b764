// The search screens: the dialog that asks for a range of books and the
// words, the scan with its progress box, and the result browser.
#pragma once

// The four searches of the main menu: a range of books and the words asked for
// in a dialog, the books scanned with a running count that Esc stops, and the
// matches shown in the result browser.
void SearchWord();

// ---- the result browser ----------------------------------------------------------------
constexpr int PAGE = 23;  // matches on one page of the browser

void Redraw(int f);  // the browser's whole screen for the page starting at match f, no bar
void add(int i);     // the row of match i with the bar: white on red
void remov(int i);   // the row of match i plain: reference dark grey, excerpt white
void browse();       // the browser's key loop over the nomatches matches, until Esc
