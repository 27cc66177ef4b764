// Finding a book file by its name in any case of its letters: GEN.TXT, GEN.txt
// and gen.txt are one name, as they were on the file system the books come from.
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/bookstream.h"
#include "store/letters.h"

namespace {

int folder = AT_FDCWD;  // the folder the book files are read from

// Opens name in the books' folder for reading when it is a regular file,
// its size in bytes into size; -1 otherwise (missing, a directory, a device).
// O_NONBLOCK keeps a FIFO from blocking the open; on a regular file it changes
// nothing, so it stays set.
int openregular(const char* name, long* size) {
    int fd = openat(folder, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    if (size != nullptr) *size = static_cast<long>(st.st_size);
    return fd;
}

// Copies src into dst (room for n) with its ASCII letters in upper or lower case.
void casecopy(char* dst, const char* src, std::size_t n, bool up) {
    std::size_t i = 0;
    for (; i + 1 < n && src[i] != '\0'; ++i) dst[i] = up ? upcase(src[i]) : lowcase(src[i]);
    dst[i] = '\0';
}

}  // namespace

// Reads the book files from dir from now on; null or empty is the current
// folder (whichever it is at each open). 0, or -1 with errno set when dir
// cannot be opened as a folder (the folder in use stays then).
int SetBookFolder(const char* dir) {
    int fd = AT_FDCWD;
    if (dir != nullptr && dir[0] != '\0') {
        fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return -1;
    }
    if (folder != AT_FDCWD) close(folder);
    folder = fd;
    return 0;
}

bool is_book_folder(const struct stat& st) {
    struct stat books;
    const int got = folder == AT_FDCWD ? stat(".", &books) : fstat(folder, &books);
    return got == 0 && books.st_dev == st.st_dev && books.st_ino == st.st_ino;
}

// Tries the name as given, then CODE.TXT, CODE.txt and code.txt, and at last
// every entry of the directory; the size of the file opened into size.
int open_any_case(const char* name, long* size) {
    int fd = openregular(name, size);
    if (fd >= 0) return fd;
    const std::size_t len = std::strlen(name);
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr || len >= 64) return -1;
    const std::size_t stemlen = static_cast<std::size_t>(dot - name);
    const bool cases[][2] = {{true, true}, {true, false}, {false, false}};  // stem, extension: upper?
    char tried[4][64];
    std::memcpy(tried[0], name, len + 1);
    for (int i = 0; i < 3; ++i) {
        char* t = tried[i + 1];
        casecopy(t, name, stemlen + 1, cases[i][0]);
        casecopy(t + stemlen, dot, sizeof tried[0] - stemlen, cases[i][1]);
        bool again = false;
        for (int j = 0; j <= i; ++j) again = again || std::strcmp(t, tried[j]) == 0;
        if (!again && (fd = openregular(t, size)) >= 0) return fd;
    }
    const int listfd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listfd >= 0 ? fdopendir(listfd) : nullptr;
    if (dir == nullptr) {
        if (listfd >= 0) close(listfd);
        return -1;
    }
    while (const dirent* e = readdir(dir)) {
        if (!same_icase(e->d_name, name)) continue;
        fd = openregular(e->d_name, size);
        if (fd >= 0) break;
    }
    closedir(dir);
    return fd;
}
