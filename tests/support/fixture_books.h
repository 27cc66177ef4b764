// Small invented books for the search and the whole program: any of the 66
// books, or all of them, each a few verses of made-up text, ten verses a
// chapter, written into a scratch folder.
#pragma once

#include <functional>
#include <string>

#include "book_folder.h"
#include "store/store.h"

// The head of verse i (from 1) of book b: "GEN 1:1", ten verses a chapter.
inline std::string fixture_head(int b, int i) {
    return std::string(booklist[b]) + " " + std::to_string((i - 1) / 10 + 1) + ":" + std::to_string((i - 1) % 10 + 1);
}

// The text of verse i of book b, three kinds in turn: GRACE in the first and
// second, LAMP in the second, STONE in the third; each names its book's code.
inline std::string fixture_text(int b, int i) {
    std::string code = booklist[b];
    switch (i % 3) {
        case 1: return "Grace upon the people of " + code + ", and peace.";
        case 2: return "A lamp unto the feet,\nand grace to " + code + ".";
        default: return "Stone and water; the end of " + code + " verse " + std::to_string(i) + ".";
    }
}

using VerseText = std::function<std::string(int b, int i)>;

// Writes the file of book b ("GEN.TXT") with n verses whose texts text gives.
inline void put_book(const BookFolder& dir, int b, int n, const VerseText& text = fixture_text) {
    std::string all;
    for (int i = 1; i <= n; ++i) all += book_record(fixture_head(b, i), text(b, i));
    dir.put(std::string(booklist[b]) + ".TXT", all);
}

// Writes all 66 books, n verses each.
inline void put_all_books(const BookFolder& dir, int n = 3, const VerseText& text = fixture_text) {
    for (int b = 0; b < NBOOKS; ++b) put_book(dir, b, n, text);
}
