// One pass over the 66 book files: ReadVerse record by record, against a plain
// fread of the same files. The folder is $VERSICULATOR_KJV, else <repo>/data.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>


#include "bench_folder.h"
#include "store/store.h"

namespace {

// Each iteration reads every record of the 66 books and resets its counts first, so the counters
// report one pass, not a sum over iterations.
void BM_ReadVerseAllBooks(benchmark::State& state) {
    if (!enter_folder(state)) return;
    long records = 0, bytes = 0;
    for (auto _ : state) {
        records = 0;
        bytes = 0;
        for (int c = 0; c < NBOOKS; ++c) {
            BookFile* fp = OpenBook(booklist[c]);
            if (fp == nullptr) {
                state.SkipWithError("a book file is missing");
                return;
            }
            while (ReadVerse(fp) == 0) ++records;
            // The file size comes from seeking to the end, so the bytes cover the whole file even
            // where ReadVerse stopped early.
            bseekend(fp);
            bytes += btell(fp);
            CloseBook(fp);
        }
        benchmark::DoNotOptimize(line);
    }
    state.counters["records"] = static_cast<double>(records);
    // The total for one pass times the iteration count gives the throughput Google Benchmark
    // reports.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
}
BENCHMARK(BM_ReadVerseAllBooks)->Unit(benchmark::kMillisecond);

// The baseline reads the same files in 64 KiB pieces, trying the upper-case name before the
// lower-case one.
void BM_FreadAllBooks(benchmark::State& state) {
    if (!enter_folder(state)) return;
    // A static buffer keeps the 64 KiB off the stack and out of the timed loop's setup.
    static char buf[1 << 16];
    long bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (int c = 0; c < NBOOKS; ++c) {
            std::string name = std::string(booklist[c]) + ".TXT";
            FILE* fp = std::fopen(name.c_str(), "rb");
            if (fp == nullptr) {
                name = std::string(booklist[c]) + ".txt";
                fp = std::fopen(name.c_str(), "rb");
            }
            if (fp == nullptr) {
                state.SkipWithError("a book file is missing");
                return;
            }
            std::size_t got;
            while ((got = std::fread(buf, 1, sizeof buf, fp)) > 0) bytes += static_cast<long>(got);
            std::fclose(fp);
        }
        benchmark::DoNotOptimize(buf);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
}
BENCHMARK(BM_FreadAllBooks)->Unit(benchmark::kMillisecond);

}  // namespace
