// The book scan of a search over all 66 books: ScanBooks as the search screen
// and the command line run it (the words looked for in each book's bytes,
// only the records that hold them read); the record walk it replaces
// (ReadVerse, the pre-test and SearchLine for each record); the plain
// ReadVerse pass over the same files; SearchLine on every record without the
// pre-test; and SearchLine alone on the records of a search. The folder is
// $VERSICULATOR_KJV, else <repo>/data.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "bench_folder.h"
#include "search/search.h"
#include "store/store.h"
#include "words/words.h"

namespace {

// Sets a search as the menu and the dialog do: the flags, the words (or the
// required words) and, for a hybrid search, the optional ones.
void set_search(int c, int d, int h, const char* first, const char* optional) {
    cross = c;
    cond = d;
    hybrid = h;
    ctr = 0;
    std::snprintf(lne, sizeof lne, "%s", first);
    AddWords();
    divisor = ctr;
    if (optional != nullptr) {
        std::snprintf(lne, sizeof lne, "%s", optional);
        AddWords();
    }
    words = ctr;
    PrepareMatch();
}

// One pass over the 66 books; with pre 1 a record goes to SearchLine only when
// MayMatch lets it, with pre 0 every record does, with pre -1 none does.
// Returns the matches, or -1 when a book file is missing.
long scan(int pre) {
    long found = 0;
    for (int c = 0; c < NBOOKS; ++c) {
        BookFile* fp = OpenBook(booklist[c]);
        if (fp == nullptr) return -1;
        while (ReadVerse(fp) == 0) {
            if (pre < 0) continue;
            if (pre == 1 && MayMatch() == 0) continue;
            found += SearchLine();
        }
        CloseBook(fp);
    }
    return found;
}

long counted;  // the matches ScanBooks handed over

// ScanBooks' found hook for the benchmarks: counts.
int count_found(int) {
    ++counted;
    return 0;
}

// One ScanBooks over the 66 books. Returns the matches, or -1 when a book
// file is missing.
long scan_books() {
    const ScanHooks hooks = {nullptr, nullptr, count_found, [](int, int) { return 1; }};
    counted = 0;
    return ScanBooks(0, NBOOKS - 1, hooks) != 0 ? -1 : counted;
}

// Runs scan(pre) for the search set up by setup, counting its matches; pre 2
// is scan_books().
template <class Setup>
void run(benchmark::State& state, int pre, Setup setup) {
    if (!enter_folder(state)) return;
    setup();
    long found = 0;
    for (auto _ : state) {
        found = pre == 2 ? scan_books() : scan(pre);
        if (found < 0) {
            state.SkipWithError("a book file is missing");
            return;
        }
        benchmark::DoNotOptimize(line);
    }
    state.counters["matches"] = static_cast<double>(found);
}

void BM_ScanBooksLove(benchmark::State& state) {
    run(state, 2, [] { set_search(0, 0, 0, "love", nullptr); });
}
void BM_ScanBooksLord(benchmark::State& state) {
    run(state, 2, [] { set_search(0, 0, 0, "lord", nullptr); });
}
void BM_ScanBooksCrossThree(benchmark::State& state) {
    run(state, 2, [] { set_search(1, 0, 0, "faith hope charity", nullptr); });
}
void BM_ScanBooksAnyThree(benchmark::State& state) {
    run(state, 2, [] { set_search(1, 1, 0, "faith hope charity", nullptr); });
}
void BM_ScanBooksHybrid(benchmark::State& state) {
    run(state, 2, [] { set_search(0, 0, 1, "lord", "mercy grace"); });
}
void BM_ScanBooksSelah(benchmark::State& state) {
    run(state, 2, [] { set_search(0, 0, 0, "selah", nullptr); });
}
void BM_ScanBooksThe(benchmark::State& state) {
    run(state, 2, [] { set_search(0, 0, 0, "the", nullptr); });
}

// Only opening and reading the 66 books whole, the floor of any scan.
void BM_OpenBooks(benchmark::State& state) {
    if (!enter_folder(state)) return;
    for (auto _ : state)
        for (int c = 0; c < NBOOKS; ++c) {
            BookFile* fp = OpenBook(booklist[c]);
            if (fp == nullptr) {
                state.SkipWithError("a book file is missing");
                return;
            }
            CloseBook(fp);
        }
}

void BM_ReadVersePass(benchmark::State& state) {
    run(state, -1, [] { set_search(0, 0, 0, "love", nullptr); });
}
void BM_ScanLove(benchmark::State& state) {
    run(state, 1, [] { set_search(0, 0, 0, "love", nullptr); });
}
void BM_ScanLoveWithoutPretest(benchmark::State& state) {
    run(state, 0, [] { set_search(0, 0, 0, "love", nullptr); });
}
void BM_ScanLord(benchmark::State& state) {
    run(state, 1, [] { set_search(0, 0, 0, "lord", nullptr); });
}
void BM_ScanCrossThree(benchmark::State& state) {
    run(state, 1, [] { set_search(1, 0, 0, "faith hope charity", nullptr); });
}
void BM_ScanAnyThree(benchmark::State& state) {
    run(state, 1, [] { set_search(1, 1, 0, "faith hope charity", nullptr); });
}
void BM_ScanHybrid(benchmark::State& state) {
    run(state, 1, [] { set_search(0, 0, 1, "lord", "mercy grace"); });
}

BENCHMARK(BM_OpenBooks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanBooksLove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanBooksSelah)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanBooksLord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanBooksThe)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanBooksCrossThree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanBooksAnyThree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanBooksHybrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadVersePass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanLove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanLoveWithoutPretest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanLord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanCrossThree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanAnyThree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanHybrid)->Unit(benchmark::kMillisecond);

}  // namespace
