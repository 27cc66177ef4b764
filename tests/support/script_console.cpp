// The scripted console back end.
#include "script_console.h"

#include <cstdio>
#include <utility>

#include "console/keys.h"

ScriptConsole::ScriptConsole(int cols, int rows, int bios_mode) { con_attach(this, cols, rows, bios_mode); }

ScriptConsole::~ScriptConsole() { con_attach(nullptr, 80, 25, 3); }

void ScriptConsole::append(int key) {
    // A step is held only if after_polls ran since the last append; resetting hold_ to -1 means
    // after_polls(40).keys({KEY_ESC, 'a'}) holds Esc for 40 looks but queues 'a' normally.
    script_.push_back(Step{key, hold_ < 0 ? 0 : hold_, hold_ >= 0});
    hold_ = -1;
}

ScriptConsole& ScriptConsole::keys(std::initializer_list<int> codes) {
    for (int k : codes) append(k);
    return *this;
}

ScriptConsole& ScriptConsole::type(const char* text) {
    // Reading bytes as unsigned keeps characters above 127 from reaching key_for_char as negative
    // values.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) append(key_for_char(*p));
    return *this;
}

ScriptConsole& ScriptConsole::after_polls(int n) {
    hold_ = n < 0 ? 0 : n;
    return *this;
}

ScriptConsole& ScriptConsole::then(std::function<int(bool)> next) {
    then_ = std::move(next);
    return *this;
}

// Counts script keys not yet handed over plus those already in the keyboard queue.
int ScriptConsole::keys_left() const { return static_cast<int>(script_.size() - next_) + key_count(); }

Cell ScriptConsole::cell(int col, int row) const {
    if (col < 1 || row < 1 || col > SCREEN_COLS || row > SCREEN_ROWS)
        throw std::out_of_range("cell (" + std::to_string(col) + "," + std::to_string(row) + ") is off the screen");
    return con_screen.at(col, row);
}

std::string ScriptConsole::text(int row, int from, int to) const {
    std::string s;
    for (int c = from; c <= to; ++c) s += static_cast<char>(ch(c, row));
    return s;
}

std::string ScriptConsole::message() const {
    // Only a row 1 with background 4 counts as a message; column 80 is left out.
    if (bg(1, 1) != 4) return "";
    std::string t = text(1, 1, 79);
    std::size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
    // On an all-blank row both ends are npos, so an empty string is returned.
    return a == std::string::npos ? "" : t.substr(a, b - a + 1);
}

std::string ScriptConsole::dump() const {
    std::string s;
    for (int r = 1; r <= con_screen.rows; ++r) {
        char num[16];
        std::snprintf(num, sizeof num, "%2d|", r);
        s += num;
        for (int c = 1; c <= con_screen.cols; ++c) {
            unsigned char b = con_screen.at(c, r).ch;
            // Printable ASCII shows as itself, 176 as ':', other high bytes as '#', control bytes
            // as '.'.
            s += b >= 32 && b < 127 ? static_cast<char>(b) : b == 176 ? ':' : b >= 128 ? '#' : '.';
        }
        s += "|\n";
    }
    return s;
}

void ScriptConsole::poll_keys(bool wait) {
    // A held key waits for its looks to pass, then joins the queue.
    if (next_ < script_.size() && script_[next_].held) {
        Step& s = script_[next_];
        // Only looks without waiting count down; a wait hands the held key over at once.
        if (!wait && s.polls > 0) {
            --s.polls;
            return;
        }
        key_push(script_[next_++].key);
        return;
    }
    // Otherwise the keyboard hands over one key at a time, so that bioskey(1)
    // sees the script's next key and nothing beyond it.
    if (key_count() > 0) return;
    if (next_ < script_.size()) {
        key_push(script_[next_++].key);
        return;
    }
    // A positive answer is queued; 0 on a look returns with nothing; 0 on a wait, or -1, falls
    // through to the end of the script.
    if (then_) {
        const int k = then_(wait);
        if (k > 0) {
            key_push(k);
            return;
        }
        if (k == 0 && !wait) return;
    }
    if (wait)
        throw ScriptEnd("the program waits for a key, but all " + std::to_string(script_.size()) +
                        " keys of the script have been used\n" + dump());
}

void ScriptConsole::present(bool) { ++presents_; }

// A null note becomes "", so tests can compare note without checking for null.
void ScriptConsole::terminate(int status, const char* note) { throw ProgramExit{status, note ? note : ""}; }
