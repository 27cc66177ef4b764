// screenshots: drives lectern on the scripted console over a folder of book
// files and writes three of its screens as SVG pictures:
//
//   screenshots BOOKDIR OUTDIR
//
// main-menu.svg       the main menu as it first shows
// search-results.svg  the result browser after Search for Word "love" over all books
// reader-search.svg   the reader opened from the browser at 1 John 4:7, where the
//                     word stands many times, each in the search's colour
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "kjv_folder.h"
#include "script_console.h"
#include "shell/shell.h"
#include "svg.h"

namespace {

// One step of the run: when the program next waits for a key, first check
// that the screen shows want on row `row` (when want is set), write the
// screen as the picture `shot` (when set), then press key. A step with seek
// set is in the result browser: it moves the bar to the match whose row
// starts with seek, page by page, and then presses key.
struct Step {
    int key;
    const char* shot = nullptr;
    int row = 0;
    const char* want = nullptr;
    const char* seek = nullptr;
};

// The match the reader picture opens at, as the browser writes its reference.
constexpr const char* kReaderAt = "JO1  4:7 ";

std::vector<Step> steps() {
    std::vector<Step> s;
    s.push_back({KEY_DOWN, "main-menu", 25, "Enter to Select"});
    s.push_back({KEY_ENTER, nullptr, 12, "Search for Word"});                     // the bar on the item
    for (const char* p = "\r\rlove\r"; *p; ++p) s.push_back({key_for_char(*p)});  // GEN to REV, "love"
    s.push_back({key_for_char(' '), nullptr, 14, "Search complete"});             // Press a Key to Continue
    s.push_back({KEY_DOWN, "search-results", 25, "Enter To View"});               // the first move toward kReaderAt
    s.push_back({KEY_ENTER, nullptr, 25, "Enter To View", kReaderAt});
    s.push_back({KEY_ESC, "reader-search", 1, "Read Scriptures"});
    s.push_back({KEY_ESC, nullptr, 25, "Enter To View"});
    s.push_back({KEY_ESC, nullptr, 25, "Enter to Select"});  // quits
    return s;
}

std::string row_text(int row) {
    std::string t;
    for (int c = 1; c <= SCREEN_COLS; ++c) t += static_cast<char>(con_screen.at(c, row).ch);
    return t;
}

// In the result browser, the key that brings the bar nearer to the match
// whose row starts with ref: 0 when the bar is on it.
int seek_key(const char* ref) {
    int bar = 0, at = 0;
    for (int r = 2; r <= 24; ++r) {
        if (((con_screen.at(1, r).attr >> 4) & 7) == 4) bar = r;  // the red bar
        if (row_text(r).starts_with(ref)) at = r;
    }
    if (at == 0) return KEY_PGDN;
    if (at == bar) return 0;
    return at > bar ? KEY_DOWN : KEY_UP;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: screenshots BOOKDIR OUTDIR\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path out = fs::absolute(argv[2]);
    fs::create_directories(out);
    InFolder here(argv[1]);
    if (!here.ok()) {
        std::fprintf(stderr, "screenshots: cannot enter %s\n", argv[1]);
        return 1;
    }

    const std::vector<Step> script = steps();
    std::size_t next = 0;
    std::string failure;
    int written = 0, seeks = 0;
    ScriptConsole sc;
    sc.then([&](bool waiting) -> int {
        if (!waiting) return 0;  // the program only looks at the keyboard: no key now
        if (next == script.size() || !failure.empty()) return -1;
        if (const char* ref = script[next].seek) {
            if (++seeks > 1000) {
                failure = std::string("the result browser shows no match \"") + ref + "\"\n" + sc.dump();
                return -1;
            }
            if (int k = seek_key(ref)) return k;
        }
        const Step& step = script[next++];
        if (step.want != nullptr && row_text(step.row).find(step.want) == std::string::npos) {
            failure = "before key " + std::to_string(next) + ": row " + std::to_string(step.row) + " does not show \"" +
                      step.want + "\"\n" + sc.dump();
            return -1;
        }
        if (step.shot != nullptr) {
            const fs::path file = out / (std::string(step.shot) + ".svg");
            std::ofstream f(file, std::ios::binary);
            f << screen_svg(con_screen);
            if (!f.flush()) {
                failure = "cannot write " + file.string();
                return -1;
            }
            std::printf("screenshots: wrote %s\n", file.c_str());
            ++written;
        }
        return step.key;
    });
    try {
        lectern_main();
    } catch (const ProgramExit&) {
    } catch (const ScriptEnd&) {
    }
    if (failure.empty() && written != 3) failure = "the program ended after " + std::to_string(written) + " pictures";
    if (!failure.empty()) {
        std::fprintf(stderr, "screenshots: %s\n", failure.c_str());
        return 1;
    }
    return 0;
}
