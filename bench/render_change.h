// Timing the renderer over one change of the screen, and the bytes it sends.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "console/render.h"

// Times render_frame bringing a terminal that shows `before` up to `after`
// (24-bit colour, the heaviest form) and reports the bytes sent as "bytes".
inline void time_change(benchmark::State& state, const Screen& before, const Screen& after) {
    std::string out;
    for (auto _ : state) {
        state.PauseTiming();
        Shown shown;
        out.clear();
        render_frame(before, shown, 80, 25, ColourForm::Direct, out);
        out.clear();
        state.ResumeTiming();
        render_frame(after, shown, 80, 25, ColourForm::Direct, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
