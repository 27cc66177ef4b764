// The folder of an imported Bible for the benchmarks: $VERSICULATOR_KJV, else
// <repo>/data. A benchmark changes into it, or is skipped when there is none.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include <unistd.h>

#include "kjv_folder.h"

// Changes into the data folder for the run; false (and the benchmark skipped) when there is none.
inline bool enter_folder(benchmark::State& state) {
    std::string dir = kjv_folder();
    if (dir.empty() || chdir(dir.c_str()) != 0) {
        state.SkipWithError("no imported KJV: set VERSICULATOR_KJV or import into <repo>/data");
        return false;
    }
    return true;
}
