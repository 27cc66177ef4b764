// A soak of the whole program on the scripted console: tens of thousands of
// random keys, seeded and repeatable, chosen for the screen that waits for
// them: lines of book names, references, search words and junk at the line
// prompts; arrows, page keys, Home, End, Enter, Esc, F1, F2, letters and
// control keys elsewhere; now and then a key during a scan. It runs in a
// scratch folder on invented books (all 66; or with one missing and one
// damaged) and on a copy of the imported KJV when there is one. Afterwards Esc,
// with Enter at the line prompts and the book pick list (which take no Esc),
// must lead back out of every screen and end the program with status 0.
//
// VERSICULATOR_SOAK_KEYS sets the number of random keys of each run and
// VERSICULATOR_SOAK_SEED its seed, for longer soaks by hand.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "book_folder.h"
#include "books/books.h"
#include "cli/cli.h"
#include "console/backend.h"
#include "console/keys.h"
#include "fixture_books.h"
#include "script_console.h"
#include "search/search.h"
#include "shell/shell.h"
#include "store/store.h"
#include "words/words.h"

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(SOAK_SANITIZED)
constexpr int DEFAULT_KEYS = 15000;  // the sanitizers slow every key down
#else
constexpr int DEFAULT_KEYS = 30000;
#endif
constexpr int LEAVING_KEYS = 2000;  // at most, to get out once the random keys are spent

int env_int(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::atoi(v) : fallback;
}

// Chooses keys for the screen that waits, then leads the program out.
class Monkey {
public:
    Monkey(unsigned seed, int budget) : rng_(seed), budget_(budget) {}

    // The next key (or 0, none now, at a look without waiting; -1, the end).
    int next(bool waiting) {
        if (used_ >= budget_) return leave(waiting);
        if (!waiting) return look();
        ++used_;

        if (!pending_.empty()) return typed();
        if (at_prompt()) {
            pending_ = line();
            return typed();
        }
        return single_key();
    }

    bool spent() const { return used_ >= budget_; }
    int used() const { return used_; }

private:
    int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
    bool chance(int percent) { return pick(100) < percent; }

    // A line prompt shows the cursor; every single-key wait hides it.
    static bool at_prompt() { return con_screen.y >= 1 && con_screen.y <= 25; }
    static bool at_pick_list() {
        std::string row1;
        for (int c = 1; c <= 80; ++c) row1 += static_cast<char>(con_screen.at(c, 1).ch);
        return row1.find("Choose the correct book") != std::string::npos;
    }
    static bool at_main_menu() { return con_screen.at(4, 25).ch == 24 && con_screen.at(5, 25).ch == 25; }

    // A look at the keyboard during a scan: seldom a key, often an Esc.
    int look() {
        if (pick(5000) != 0) return 0;
        ++used_;
        return chance(50) ? KEY_ESC : key_for_char(static_cast<std::uint8_t>('a' + pick(26)));
    }

    // The next key of the line being typed: its characters, now and then an
    // edit or a key that a line prompt ignores.
    int typed() {
        if (chance(3)) {
            static const int odd[] = {KEY_BACKSPACE, KEY_ESC, KEY_UP, KEY_LEFT, KEY_F1, KEY_TAB, 0x0001, 0x2C1A};
            return odd[pick(static_cast<int>(std::size(odd)))];
        }
        const unsigned char c = static_cast<unsigned char>(pending_.front());
        pending_.erase(0, 1);
        return key_for_char(c);
    }

    // Some of a text: its first 1 to all of its characters, in random case.
    std::string some(const std::string& s) {
        std::string out = s.substr(0, static_cast<std::size_t>(1 + pick(static_cast<int>(s.size()))));
        const int how = pick(3);
        for (char& ch : out) {
            if (how == 1) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            if (how == 2) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
        return out;
    }

    // A line to type, ended by Enter. It never holds '/' or '\', so a name typed
    // at Copy to File stays in the current folder.
    std::string line() {
        static const char* const vocab[] = {"grace", "lamp", "stone", "water", "peace", "the",  "and",   "of",
                                            "love",  "lord", "god",   "selah", "jesus", "wept", "light", "x"};
        std::string s;
        const int kind = pick(100);
        if (kind < 12) {
            s = "";
        } else if (kind < 35) {
            s = some(booknames[pick(NBOOKS)]);
        } else if (kind < 50) {
            s = std::string(booknames[pick(NBOOKS)]) + " " + std::to_string(1 + pick(30)) + ":" +
                std::to_string(1 + pick(40));
        } else if (kind < 55) {
            s = chance(50) ? "old" : "NEW";
        } else if (kind < 88) {
            for (int n = 1 + pick(4); n > 0; --n) s += std::string(s.empty() ? "" : " ") + vocab[pick(16)];
            if (chance(5)) s += ", " + std::string(30 + pick(20), 'q');
        } else {
            for (int n = chance(10) ? 60 + pick(20) : pick(12); n > 0; --n) {
                char c = static_cast<char>(32 + pick(95));
                if (c == '/' || c == '\\') c = '-';
                s += c;
            }
        }
        for (char c : s)
            if (c == '/' || c == '\\') ADD_FAILURE() << "a typed line with a path: " << s;
        return s + "\r";
    }

    // A key for a screen that waits for one key.
    int single_key() {
        struct Weighted {
            int key;
            int weight;
        };
        static const Weighted keys[] = {
            {KEY_UP, 14},    {KEY_DOWN, 14}, {KEY_PGUP, 8}, {KEY_PGDN, 8}, {KEY_HOME, 5},       {KEY_END, 5},
            {KEY_ENTER, 16}, {KEY_ESC, 6},   {KEY_F1, 4},   {KEY_F2, 4},   {KEY_LEFT, 2},       {KEY_RIGHT, 2},
            {KEY_F5, 1},     {KEY_TAB, 1},   {0x1E61, 2},   {0x0003, 1},   {KEY_CTRL_ENTER, 1}, {0x4838, 1},
        };
        int total = 0;
        for (const Weighted& w : keys) total += w.weight;
        for (;;) {
            int r = pick(total);
            for (const Weighted& w : keys) {
                if (r < w.weight) {
                    if (w.key == KEY_ESC && at_main_menu() && !chance(20)) break;  // stay in more often
                    return w.key;
                }
                r -= w.weight;
            }
        }
    }

    // Leading out: Enter where Esc does nothing, Esc everywhere else.
    int leave(bool waiting) {
        if (!waiting) return 0;
        if (++leaving_ > LEAVING_KEYS) return -1;
        if (at_prompt()) {
            pending_.clear();
            return KEY_ENTER;
        }
        return at_pick_list() ? KEY_ENTER : KEY_ESC;
    }

    std::mt19937 rng_;
    int budget_;
    int used_ = 0;
    int leaving_ = 0;
    std::string pending_;
};

// Runs the program until it ends; its exit status, or -1 when the script ran out.
int run_program(std::string& screen) {
    try {
        lectern_main();
    } catch (const ProgramExit& e) {
        return e.status;
    } catch (const ScriptEnd& e) {
        screen = e.what();
    }
    return -1;
}

// Soaks the program in the current folder, restarting it whenever the random
// keys end it, until they are spent and it has been led out.
void soak(unsigned seed) {
    const int budget = env_int("VERSICULATOR_SOAK_KEYS", DEFAULT_KEYS);
    seed = static_cast<unsigned>(env_int("VERSICULATOR_SOAK_SEED", static_cast<int>(seed)));
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    Monkey monkey(seed, budget);
    ScriptConsole sc;
    sc.then([&](bool waiting) { return monkey.next(waiting); });
    int runs = 0;
    for (;;) {
        std::string screen;
        ++runs;
        const int status = run_program(screen);
        ASSERT_EQ(status, 0) << "seed " << seed << ", after " << monkey.used() << " keys, run " << runs << ":\n"
                             << screen;
        if (monkey.spent()) break;
    }
    EXPECT_EQ(search, 0);
    EXPECT_EQ(cross + cond + hybrid, 0);
    char after[4096];
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(after, here);
    ::testing::Test::RecordProperty("runs", runs);
}

TEST(Soak, InventedBooks) {
    BookFolder dir;
    put_all_books(dir, 40);
    soak(1);
}

TEST(Soak, InventedBooksWithOneMissingAndOneDamaged) {
    BookFolder dir;
    put_all_books(dir, 40);
    ASSERT_EQ(std::remove("OBA.TXT"), 0);
    std::string junk = "no separator first\x1fJOB x:y\x1f\x1f\n\x1a";
    junk += "\x1f" + std::string(2500, 'z') + "\x1fJOB 1:2 lamp\x07\x1b[2J\xff end";
    dir.put("JOB.TXT", junk);
    dir.put("PSA.TXT", "");
    soak(2);
}

// The folder of the imported KJV, or "" (as the store's KJV tests find it).
std::string kjv_folder() {
    if (const char* env = std::getenv("VERSICULATOR_KJV"); env != nullptr && *env != '\0') return env;
    std::string here = __FILE__;  // <repo>/tests/shell/soak_test.cpp
    std::string repo = here.substr(0, here.rfind("/tests/shell/"));
    struct stat st;
    if (stat((repo + "/data/GEN.TXT").c_str(), &st) == 0) return repo + "/data";
    return "";
}

TEST(Soak, KingJamesVersion) {
    const std::string kjv = kjv_folder();
    if (kjv.empty()) GTEST_SKIP() << "no imported KJV: set VERSICULATOR_KJV or import into <repo>/data";
    BookFolder dir;  // a copy, so that Copy to File writes only into the scratch folder
    for (int b = 0; b < NBOOKS; ++b) {
        const std::string name = std::string(booklist[b]) + ".TXT";
        std::ifstream in(kjv + "/" + name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        dir.put(name, bytes.str());
    }
    soak(3);
}

}  // namespace
