// Scratch folders for book files.
#include "book_folder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

#include "store/store.h"

// A record is the byte 0x1f, the head, a blank, the text with a carriage return put before each
// newline, and a closing "\r\n\r\n". Head "GEN 1:1" with text "a\nb" gives "\x1fGEN 1:1
// a\r\nb\r\n\r\n".
std::string book_record(const std::string& head, const std::string& text) {
    std::string r(1, '\x1f');
    r += head + " ";
    for (char c : text) {
        if (c == '\n') r += '\r';
        r += c;
    }
    return r + "\r\n\r\n";
}

// The held form adds no marker and no carriage returns: head, blank, text, newline.
std::string held_record(const std::string& head, const std::string& text) { return head + " " + text + "\n"; }

// Saves the working directory, creates a unique folder under /tmp and changes into it, so books
// opened by relative name land there. Any failure throws.
BookFolder::BookFolder() {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr) throw std::runtime_error("getcwd");
    olddir_ = cwd;
    char tmpl[] = "/tmp/versiculator-test-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) throw std::runtime_error("mkdtemp");
    dir_ = tmpl;
    if (chdir(dir_.c_str()) != 0) throw std::runtime_error("chdir");
}

// Closes the books before leaving the folder and removing it. Failures are only reported, since an
// exception leaving a destructor would end the program.
BookFolder::~BookFolder() {
    CloseBooks();
    if (chdir(olddir_.c_str()) != 0) std::perror("chdir");
    // The path comes from the mkdtemp template, which holds no quote, so the single quotes keep it
    // one shell word.
    std::string cmd = "rm -rf '" + dir_ + "'";
    if (std::system(cmd.c_str()) != 0) std::perror("rm");
}

// Binary mode writes the given bytes unchanged, \r\n included. The state check after writing turns
// a failed open or write into an exception.
void BookFolder::put(const std::string& name, const std::string& bytes) const {
    std::ofstream f(dir_ + "/" + name, std::ios::binary);
    f << bytes;
    if (!f) throw std::runtime_error("cannot write " + name);
}

// A missing file yields an empty string rather than an error.
std::string BookFolder::get(const std::string& name) const {
    std::ifstream f(dir_ + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Any existing entry counts, folder or file.
bool BookFolder::exists(const std::string& name) const {
    struct stat st;
    return stat((dir_ + "/" + name).c_str(), &st) == 0;
}
