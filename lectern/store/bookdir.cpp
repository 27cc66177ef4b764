// Whether a folder holds any book file: one look through its entries.
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/bookdir.h"
#include "store/letters.h"
#include "store/store.h"

namespace {

// True when name is a book file's name, CODE.TXT in any case ("gen.txt").
bool book_file_name(const char* name) {
    if (std::strlen(name) != 7 || !same_icase(name + 3, ".txt")) return false;
    char code[4] = {name[0], name[1], name[2], '\0'};
    return GetBookNo(code) != 999;
}

}  // namespace

bool HoldsBookFile(const char* dir) {
    const int fd = open(dir != nullptr && dir[0] != '\0' ? dir : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    DIR* d = fdopendir(fd);
    if (d == nullptr) {
        close(fd);
        return false;
    }
    bool found = false;
    while (const dirent* e = readdir(d)) {
        if (!book_file_name(e->d_name)) continue;
        struct stat st;
        if (fstatat(fd, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode)) {
            found = true;
            break;
        }
    }
    closedir(d);
    return found;
}
