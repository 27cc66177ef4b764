// The folder of an imported Bible for the benchmarks: $VERSICULATOR_KJV, else
// <repo>/data. A benchmark changes into it, or is skipped when there is none.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

// The folder holding the 66 book files, or "" when there is none.
inline std::string kjv_folder() {
    if (const char* env = std::getenv("VERSICULATOR_KJV"); env != nullptr && *env != '\0') return env;
    std::string here = __FILE__;  // <repo>/bench/kjv_folder.h
    std::string repo = here.substr(0, here.rfind("/bench/"));
    struct stat st;
    if (stat((repo + "/data/GEN.TXT").c_str(), &st) == 0 || stat((repo + "/data/GEN.txt").c_str(), &st) == 0)
        return repo + "/data";
    return "";
}

// Changes into the data folder for the run; false (and the benchmark skipped) when there is none.
inline bool enter_folder(benchmark::State& state) {
    std::string dir = kjv_folder();
    if (dir.empty() || chdir(dir.c_str()) != 0) {
        state.SkipWithError("no imported KJV: set VERSICULATOR_KJV or import into <repo>/data");
        return false;
    }
    return true;
}
