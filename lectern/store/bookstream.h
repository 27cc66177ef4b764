// The inside of an open book file, shared by the stream (bookstream.cpp) and
// the record reader (bookfile.cpp).
#pragma once

#include <vector>

#include <sys/stat.h>

#include "store/store.h"

// A book file held in memory: the bytes as stored, up to the first Ctrl-Z.
struct BookFile {
    bool used = false;
    std::vector<char> data;  // kept between opens, so a slot allocates once for its largest book
    long size = 0;           // bytes before the first Ctrl-Z (or the end of the file)
    long pos = 0;            // the next byte to read
    bool eof = false;        // a read has met the end
    bool err = false;        // the file could not be read whole: the text stops where the error came
    bool errseen = false;    // the error indicator: a read has reached that place
};

// Finds a regular file of this name in the books' folder in any case of its
// letters and opens it for reading, its size as the system gives it into
// size (unless size is null); -1 when there is none.
int open_any_case(const char* name, long* size);

// Whether st is the books' folder (the current folder when no other is set).
bool is_book_folder(const struct stat& st);
