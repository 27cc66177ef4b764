// Bytes sent to the terminal: a full paint of the main screen, and one move of
// the main menu's bar after it.
#include <benchmark/benchmark.h>

#include "console/render.h"
#include "script_console.h"
#include "shell/shell.h"

namespace {

// The screen as the program leaves it waiting at the main menu after these keys.
Screen main_screen_after(std::initializer_list<int> keys) {
    ScriptConsole sc;
    sc.keys(keys);
    run_until_waiting(lectern_main);
    return con_screen;
}

void BM_FullPaintOfTheMainScreen(benchmark::State& state) {
    static const Screen screen = main_screen_after({});
    std::string out;
    for (auto _ : state) {
        Shown shown;
        out.clear();
        render_frame(screen, shown, 80, 25, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_FullPaintOfTheMainScreen);

void BM_OneMoveOfTheMenuBar(benchmark::State& state) {
    static const Screen before = main_screen_after({});
    static const Screen after = main_screen_after({KEY_DOWN});
    std::string out;
    for (auto _ : state) {
        state.PauseTiming();
        Shown shown;
        out.clear();
        render_frame(before, shown, 80, 25, out);
        out.clear();
        state.ResumeTiming();
        render_frame(after, shown, 80, 25, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_OneMoveOfTheMenuBar);

}  // namespace
