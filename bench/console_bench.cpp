// Bytes sent to the terminal: a full paint of the main screen, and one move of
// the main menu's bar after it.
#include <benchmark/benchmark.h>

#include "console/render.h"
#include "render_change.h"
#include "script_console.h"
#include "books/books.h"
#include "cli/cli.h"
#include "shell/shell.h"

namespace {

// The screen as the program leaves it waiting at the main menu after these keys.
Screen main_screen_after(std::initializer_list<int> keys) {
    ScriptConsole sc;
    sc.keys(keys);
    run_until_waiting(lectern_main);
    return con_screen;
}

// The argument is the colour form: 0 24-bit, 1 the 256-colour palette, 2 the 16 colours.
void BM_FullPaintOfTheMainScreen(benchmark::State& state) {
    static const Screen screen = main_screen_after({});
    auto form = static_cast<ColourForm>(state.range(0));
    std::string out;
    for (auto _ : state) {
        Shown shown;
        out.clear();
        render_frame(screen, shown, 80, 25, form, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_FullPaintOfTheMainScreen)->Arg(0)->Arg(1)->Arg(2);

void BM_OneMoveOfTheMenuBar(benchmark::State& state) {
    static const Screen before = main_screen_after({});
    static const Screen after = main_screen_after({KEY_DOWN});
    time_change(state, before, after);
}
BENCHMARK(BM_OneMoveOfTheMenuBar);

}  // namespace
