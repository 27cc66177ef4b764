// The imported King James Version for the tests that read real books: its
// folder, and a scope that works inside it. The folder is $VERSICULATOR_KJV,
// else <repo>/data; without either the tests that need it are skipped.
#pragma once

#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

// The folder holding the 66 book files, or "" when there is none.
inline std::string kjv_folder() {
    if (const char* env = std::getenv("VERSICULATOR_KJV"); env != nullptr && *env != '\0') return env;
    std::string here = __FILE__;  // <repo>/tests/support/kjv_folder.h
    std::string repo = here.substr(0, here.rfind("/tests/support/"));
    struct stat st;
    if (stat((repo + "/data/GEN.TXT").c_str(), &st) == 0 || stat((repo + "/data/GEN.txt").c_str(), &st) == 0)
        return repo + "/data";
    return "";
}

// Makes dir the current directory for its lifetime, then goes back.
class InFolder {
public:
    explicit InFolder(const std::string& dir) { ok_ = getcwd(old_, sizeof old_) != nullptr && chdir(dir.c_str()) == 0; }
    ~InFolder() {
        if (ok_ && chdir(old_) != 0) std::abort();
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;
    bool ok() const { return ok_; }

private:
    char old_[4096];
    bool ok_ = false;
};
