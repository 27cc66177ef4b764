// A fresh folder under /tmp for a test's book files and exports, made the
// current directory for the test and removed afterwards; and the helpers that
// write verse records the way the book files store them.
#pragma once

#include <string>
#include <vector>

// A verse record as a book file stores it: separator, head, blank, the text
// with CR LF line breaks, and the closing empty line.
std::string book_record(const std::string& head, const std::string& text);
// What line holds after ReadVerse has read book_record(head, text).
std::string held_record(const std::string& head, const std::string& text);

class BookFolder {
public:
    BookFolder();
    ~BookFolder();
    BookFolder(const BookFolder&) = delete;
    BookFolder& operator=(const BookFolder&) = delete;

    const std::string& path() const { return dir_; }
    // Writes a file of these bytes into the folder.
    void put(const std::string& name, const std::string& bytes) const;
    // The whole contents of a file in the folder ("" when it is missing).
    std::string get(const std::string& name) const;
    bool exists(const std::string& name) const;

private:
    std::string dir_;
    std::string olddir_;
};
