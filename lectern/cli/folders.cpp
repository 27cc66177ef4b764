// The search for the book files: --dir, a Bible by name (--bible,
// LECTERN_BIBLE), the current folder, LECTERN_DIR, the user's data folder,
// the Bibles by name in the data folders, the system's and the installed
// data folder.
#include "cli/folders.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/cp437.h"
#include "store/bookdir.h"
#include "store/letters.h"
#include "store/store.h"

#ifndef VERSICULATOR_DATADIR
#define VERSICULATOR_DATADIR "/usr/local/share/versiculator"
#endif
#ifndef VERSICULATOR_STATEDIR
#define VERSICULATOR_STATEDIR "/usr/local/var/lib/versiculator"
#endif
#ifndef VERSICULATOR_BINDIR
#define VERSICULATOR_BINDIR "/usr/local/bin"
#endif

const char* system_data_folder = VERSICULATOR_STATEDIR;
const char* installed_data_folder = VERSICULATOR_DATADIR;
const char* installed_bin_folder = VERSICULATOR_BINDIR;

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

}  // namespace

std::string user_data_folder() {
    const char* xdg = env("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/versiculator";
    const char* home = env("HOME");
    if (home != nullptr) return std::string(home) + "/.local/share/versiculator";
    return "";
}

std::vector<std::string> data_folders() {
    std::vector<std::string> v;
    for (const std::string& f :
         {user_data_folder(), std::string(system_data_folder != nullptr ? system_data_folder : ""),
          std::string(installed_data_folder != nullptr ? installed_data_folder : "")})
        if (!f.empty()) v.push_back(f);
    return v;
}

bool bible_name(const char* name) {
    const std::size_t n = std::strlen(name);
    if (n == 0 || n > 32) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool alnum = is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum && ((c != '-' && c != '_') || i == 0 || i == n - 1)) return false;
    }
    return true;
}

std::vector<Bible> named_bibles() {
    std::vector<Bible> found;
    for (const std::string& data : data_folders()) {
        DIR* d = opendir(data.c_str());
        if (d == nullptr) continue;
        std::vector<Bible> here;
        while (const dirent* e = readdir(d)) {
            if (!bible_name(e->d_name)) continue;
            bool hidden = false;
            for (const Bible& b : found) hidden = hidden || b.name == e->d_name;
            const std::string folder = data + "/" + e->d_name;
            struct stat st;
            if (hidden || stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !HoldsBookFile(folder.c_str()))
                continue;
            here.push_back({e->d_name, folder});
        }
        closedir(d);
        found.insert(found.end(), here.begin(), here.end());
    }
    std::sort(found.begin(), found.end(), [](const Bible& a, const Bible& b) { return a.name < b.name; });
    return found;
}

const char* import_advice() {
    bool installed = true;  // when it cannot be told: the advice that needs no source folder
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0 && installed_bin_folder != nullptr) {
        exe[n] = '\0';
        char* slash = std::strrchr(exe, '/');
        if (slash != nullptr) *slash = '\0';
        char bin[PATH_MAX], own[PATH_MAX];
        const bool known = realpath(installed_bin_folder, bin) != nullptr;
        installed = known && realpath(exe[0] != '\0' ? exe : "/", own) != nullptr && std::strcmp(bin, own) == 0;
    }
    if (installed)
        return "lectern: import the King James Version with versiculator-import, or name the folder of the books "
               "with --dir DIR or LECTERN_DIR\n";
    return "lectern: import the King James Version with bash tools/import-bible.sh in the source folder (it writes "
           "data/, read with --dir data), or name the folder of the books with --dir DIR or LECTERN_DIR\n";
}

namespace {

// The current folder as a message names it.
std::string current_folder() {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr) return "the current folder";
    return std::string("the current folder (") + shown(cwd) + ")";
}

// Folders joined as "a, b or c".
std::string joined(const std::vector<std::string>& folders) {
    std::string list;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (i > 0) list += i + 1 == folders.size() ? " or " : ", ";
        list += folders[i];
    }
    return list;
}

// The two lines that say no folder looked at holds a book file: the folders,
// and the data folders whose Bibles were looked for (or none), then how to
// get a Bible.
void no_books(const std::vector<std::string>& folders, const std::vector<std::string>& data, FILE* err) {
    std::string line = "lectern: no book files (GEN.TXT ... REV.TXT) in " + joined(folders);
    static const char* const last[] = {"", "one", "two", "three"};
    if (!data.empty() && data.size() < 4)
        line += std::string(", nor a Bible's folder in the last ") + last[data.size()];
    std::fprintf(err, "%s\n", line.c_str());
    std::fputs(import_advice(), err);
}

// The data folders as a message names them.
std::vector<std::string> data_named() {
    std::vector<std::string> v;
    for (const std::string& f : data_folders()) v.push_back(shown(f.c_str()));
    return v;
}

// Makes the store read from dir, which must be a folder holding a book file;
// var is the environment variable that named it, or null for --dir, and
// before the folder already looked at, or null. 0, or 2 after a message.
int use_named(const char* dir, const char* var, const std::string* before, std::vector<Bible>& chosen, FILE* err) {
    if (SetBookFolder(dir) != 0) {
        const int e = errno;
        std::fprintf(err, "lectern: cannot use the folder '%s'%s%s: %s\n", shown(dir),
                     var != nullptr ? " named by " : "", var != nullptr ? var : "", std::strerror(e));
        return 2;
    }
    if (!HoldsBookFile(dir)) {
        SetBookFolder(nullptr);
        std::vector<std::string> folders;
        if (before != nullptr) folders.push_back(*before);
        folders.push_back(shown(dir));
        if (var != nullptr) folders.back() += std::string(" (") + var + ")";
        no_books(folders, {}, err);
        return 2;
    }
    chosen.push_back({"", dir});
    return 0;
}

// The Bible of this name among those there: the one of exactly that name,
// else the only one of that name in another case; null when none is.
const Bible* find_bible(const std::vector<Bible>& bibles, const char* name) {
    const Bible* other = nullptr;
    int others = 0;
    for (const Bible& b : bibles) {
        if (b.name == name) return &b;
        if (same_icase(b.name.c_str(), name)) {
            other = &b;
            ++others;
        }
    }
    return others == 1 ? other : nullptr;
}

// The names of the Bibles, joined by commas.
std::string names_of(const std::vector<Bible>& bibles) {
    std::string s;
    for (const Bible& b : bibles) s += (s.empty() ? "" : ", ") + b.name;
    return s;
}

// The Bibles names gives, var being the environment variable that gave the
// name, or null for --bible. 0, or 2 after a message.
int use_bibles(const std::vector<const char*>& names, const char* var, std::vector<Bible>& chosen, FILE* err) {
    const std::vector<Bible> bibles = named_bibles();
    for (const char* name : names) {
        if (name[0] == '\0') {
            std::fputs("lectern: --bible names no Bible (lectern --bibles lists them)\n", err);
            return 2;
        }
        const Bible* b = find_bible(bibles, name);
        if (b != nullptr) {
            chosen.push_back(*b);
            continue;
        }
        const std::string by = var != nullptr ? std::string(" (") + var + ")" : "";
        if (!bibles.empty()) {
            std::fprintf(err, "lectern: no Bible named '%s'%s; the Bibles are: %s\n", shown(name), by.c_str(),
                         names_of(bibles).c_str());
        } else {
            std::fprintf(err, "lectern: no Bible named '%s'%s: no Bible's folder in %s\n", shown(name), by.c_str(),
                         joined(data_named()).c_str());
            std::fputs(import_advice(), err);
        }
        return 2;
    }
    if (SetBookFolder(chosen[0].folder.c_str()) != 0) {
        std::fprintf(err, "lectern: cannot use the folder '%s' of the Bible %s: %s\n", shown(chosen[0].folder.c_str()),
                     chosen[0].name.c_str(), std::strerror(errno));
        return 2;
    }
    return 0;
}

}  // namespace

int choose_bibles(const char* dir, const std::vector<const char*>& names, std::vector<Bible>& chosen, FILE* err) {
    chosen.clear();
    if (dir != nullptr && !names.empty()) {
        std::fputs(
            "lectern: --dir and --bible do not go together: --dir names a folder of book files, --bible a Bible\n",
            err);
        return 2;
    }
    if (dir != nullptr) {
        if (dir[0] == '\0') {
            std::fputs("lectern: --dir names no folder\n", err);
            return 2;
        }
        return use_named(dir, nullptr, nullptr, chosen, err);
    }
    if (!names.empty()) return use_bibles(names, nullptr, chosen, err);
    if (const char* name = env("LECTERN_BIBLE")) return use_bibles({name}, "LECTERN_BIBLE", chosen, err);
    if (HoldsBookFile(nullptr)) {
        SetBookFolder(nullptr);
        chosen.push_back({"", ""});
        return 0;
    }
    const std::string here = current_folder();
    if (const char* named = env("LECTERN_DIR")) return use_named(named, "LECTERN_DIR", &here, chosen, err);
    // Books straight in the user's data folder, then the Bibles by name, then
    // books straight in the system's and the installed data folder.
    const std::string user = user_data_folder();
    if (!user.empty() && HoldsBookFile(user.c_str()) && SetBookFolder(user.c_str()) == 0) {
        chosen.push_back({"", user});
        return 0;
    }
    const std::vector<Bible> bibles = named_bibles();
    const Bible* pick = find_bible(bibles, "kjv");
    if (pick == nullptr && bibles.size() == 1) pick = &bibles[0];
    if (pick == nullptr && !bibles.empty()) {
        std::fprintf(err,
                     "lectern: there are several Bibles and none is named kjv: choose one with --bible NAME or "
                     "LECTERN_BIBLE; the Bibles are: %s\n",
                     names_of(bibles).c_str());
        return 2;
    }
    if (pick != nullptr && SetBookFolder(pick->folder.c_str()) == 0) {
        chosen.push_back(*pick);
        return 0;
    }
    for (const char* f : {system_data_folder, installed_data_folder}) {
        if (f != nullptr && f[0] != '\0' && HoldsBookFile(f) && SetBookFolder(f) == 0) {
            chosen.push_back({"", f});
            return 0;
        }
    }
    SetBookFolder(nullptr);
    std::vector<std::string> looked = {here};
    const std::vector<std::string> data = data_named();
    looked.insert(looked.end(), data.begin(), data.end());
    no_books(looked, data, err);
    return 2;
}

int use_book_folder(const char* dir, const char* bible, std::string& chosen, FILE* err) {
    std::vector<Bible> bibles;
    std::vector<const char*> names;
    if (bible != nullptr) names.push_back(bible);
    const int status = choose_bibles(dir, names, bibles, err);
    chosen = status == 0 ? bibles[0].folder : "";
    return status;
}
