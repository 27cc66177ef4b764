// A book file past the 16 MB a book is read to, for the tests of what the
// reader and Copy to File do at that limit: records "GEN c:v" of a hundred
// verses a chapter, numbered from 0, and some more behind the limit.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "book_folder.h"

constexpr std::size_t LONGBOOK_LIMIT = 16u << 20;  // a book file is read no further

// The head and the text of record i of the long book.
inline std::string long_head(std::size_t i) {
    return "GEN " + std::to_string(i / 100 + 1) + ":" + std::to_string(i % 100 + 1);
}
inline std::string long_text(std::size_t i) {
    return "Verse " + std::to_string(i) + " of the long book,\nits second line.";
}

// The bytes of the long book; last is the last record read whole: the one
// after it starts before the limit and runs past it.
inline std::string long_book(std::size_t& last) {
    std::string bytes;
    bytes.reserve(LONGBOOK_LIMIT + 4096);
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; bytes.size() < LONGBOOK_LIMIT + 2000; ++i) {
        starts.push_back(bytes.size());
        bytes += book_record(long_head(i), long_text(i));
    }
    last = 0;
    while (starts[last + 2] < LONGBOOK_LIMIT) ++last;
    return bytes;
}
