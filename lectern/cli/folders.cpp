// The search for the folder of the book files: --dir, the current folder,
// LECTERN_DIR, the user's data folder, the installed data folder.
#include "cli/folders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "platform/cp437.h"
#include "store/bookdir.h"
#include "store/store.h"

#ifndef VERSICULATOR_DATADIR
#define VERSICULATOR_DATADIR "/usr/local/share/versiculator"
#endif

const char* const installed_data_folder = VERSICULATOR_DATADIR;

const char* shown(const char* arg) {
    static char buf[2][512];
    static int which;
    char* out = buf[which];
    which ^= 1;
    std::size_t n = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(arg); *p != 0; ++p) {
        char glyph8[4];
        const bool control = *p < 0x20 || *p == 0x7F;
        const int len = control ? utf8_encode(cp437_unicode[*p], glyph8) : 1;
        if (!control) glyph8[0] = static_cast<char>(*p);
        if (n + static_cast<std::size_t>(len) >= sizeof buf[0]) break;
        std::memcpy(out + n, glyph8, static_cast<std::size_t>(len));
        n += static_cast<std::size_t>(len);
    }
    out[n] = '\0';
    return out;
}

namespace {

// The value of an environment variable, or null when it is unset or empty.
const char* env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && v[0] != '\0' ? v : nullptr;
}

// ${XDG_DATA_HOME:-$HOME/.local/share}/versiculator; "" when neither is set.
// A relative XDG_DATA_HOME counts as unset, as the XDG rules say.
std::string user_data_folder() {
    const char* xdg = env("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/versiculator";
    const char* home = env("HOME");
    if (home != nullptr) return std::string(home) + "/.local/share/versiculator";
    return "";
}

// The current folder as a message names it.
std::string current_folder() {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr) return "the current folder";
    return std::string("the current folder (") + shown(cwd) + ")";
}

// The two lines that say no folder looked at holds a book file: the folders,
// joined as "a, b or c", then how to get a Bible.
void no_books(const std::string* folders, int n, FILE* err) {
    std::string list;
    for (int i = 0; i < n; ++i) {
        if (i > 0) list += i == n - 1 ? " or " : ", ";
        list += folders[i];
    }
    std::fprintf(err, "lectern: no book files (GEN.TXT ... REV.TXT) in %s\n", list.c_str());
    std::fputs(
        "lectern: import the King James Version with versiculator-import (in the source folder: "
        "bash tools/import-bible.sh), or name the folder of the books with --dir DIR or LECTERN_DIR\n",
        err);
}

// Makes the store read from dir, which must be a folder holding a book file;
// var is the environment variable that named it, or null for --dir, and
// before the folder already looked at, or null. 0, or 2 after a message.
int use_named(const char* dir, const char* var, const std::string* before, std::string& chosen, FILE* err) {
    if (SetBookFolder(dir) != 0) {
        const int e = errno;
        std::fprintf(err, "lectern: cannot use the folder '%s'%s%s: %s\n", shown(dir),
                     var != nullptr ? " named by " : "", var != nullptr ? var : "", std::strerror(e));
        return 2;
    }
    if (!HoldsBookFile(dir)) {
        SetBookFolder(nullptr);
        std::string folders[2];
        int n = 0;
        if (before != nullptr) folders[n++] = *before;
        folders[n] = shown(dir);
        if (var != nullptr) folders[n] += std::string(" (") + var + ")";
        no_books(folders, n + 1, err);
        return 2;
    }
    chosen = dir;
    return 0;
}

}  // namespace

int use_book_folder(const char* dir, const char* datadir, std::string& chosen, FILE* err) {
    chosen.clear();
    if (dir != nullptr) {
        if (dir[0] == '\0') {
            std::fputs("lectern: --dir names no folder\n", err);
            return 2;
        }
        return use_named(dir, nullptr, nullptr, chosen, err);
    }
    if (HoldsBookFile(nullptr)) {
        SetBookFolder(nullptr);
        return 0;
    }
    const std::string here = current_folder();
    if (const char* named = env("LECTERN_DIR")) return use_named(named, "LECTERN_DIR", &here, chosen, err);
    std::string looked[3] = {here};
    int n = 1;
    for (const std::string& f : {user_data_folder(), std::string(datadir != nullptr ? datadir : "")}) {
        if (f.empty()) continue;
        if (HoldsBookFile(f.c_str()) && SetBookFolder(f.c_str()) == 0) {
            chosen = f;
            return 0;
        }
        looked[n++] = shown(f.c_str());
    }
    SetBookFolder(nullptr);
    no_books(looked, n, err);
    return 2;
}
