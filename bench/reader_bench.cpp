// The reader on the imported KJV: opening it at a verse (found by reading the
// book from its start), turning a page, and the bytes a page turn sends to the
// terminal.
#include <benchmark/benchmark.h>

#include <cstring>

#include "console/render.h"
#include "render_change.h"
#include "bench_folder.h"
#include "reader/reader.h"
#include "script_console.h"
#include "store/store.h"

namespace {

// Opens the reader at code ch:vs, presses the keys and leaves it waiting.
void open_at(const char* code, int ch, int vs, std::initializer_list<int> keys) {
    ScriptConsole sc;
    sc.keys(keys);
    std::strcpy(book, code);
    chapter = static_cast<std::int16_t>(ch);
    verse = static_cast<std::int16_t>(vs);
    run_until_waiting(ReadScrip);
    CloseBooks();
}

struct Place {
    const char* code;
    int ch, vs;
};
const Place places[] = {{"PSA", 119, 176}, {"REV", 22, 21}, {"JOH", 3, 16}};

void BM_OpenTheReaderAt(benchmark::State& state) {
    if (!enter_folder(state)) return;
    const Place& p = places[state.range(0)];
    state.SetLabel(std::string(p.code) + " " + std::to_string(p.ch) + ":" + std::to_string(p.vs));
    for (auto _ : state) open_at(p.code, p.ch, p.vs, {});
}
BENCHMARK(BM_OpenTheReaderAt)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Opening at JOH 3:16 and one PgDn: less the time of opening alone, a page turn.
void BM_OpenTheReaderAndTurnAPage(benchmark::State& state) {
    if (!enter_folder(state)) return;
    for (auto _ : state) open_at("JOH", 3, 16, {KEY_PGDN});
}
BENCHMARK(BM_OpenTheReaderAndTurnAPage)->Unit(benchmark::kMillisecond);

// The screen after opening at JOH 3:16 and pressing these keys.
Screen page_after(std::initializer_list<int> keys) {
    ScriptConsole sc;
    sc.keys(keys);
    std::strcpy(book, "JOH");
    chapter = 3;
    verse = 16;
    run_until_waiting(ReadScrip);
    CloseBooks();
    return con_screen;
}

void BM_BytesOfAPageTurn(benchmark::State& state) {
    if (!enter_folder(state)) return;
    static const Screen before = page_after({});
    static const Screen after = page_after({KEY_PGDN});
    time_change(state, before, after);
}
BENCHMARK(BM_BytesOfAPageTurn);

}  // namespace
