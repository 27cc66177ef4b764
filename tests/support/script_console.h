// The scripted console: a back end for tests. Keys come from a script the test
// gives; the screen is read back cell by cell. Waiting for a key past the end
// of the script throws ScriptEnd (the test fails with that message instead of
// hanging), and the program's end (quit, con_exit) throws ProgramExit.
#pragma once

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/backend.h"

struct ScriptEnd : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ProgramExit {
    int status;
    std::string note;  // what the program leaves on the normal screen, "" for nothing
};

// Runs f until it returns or waits for a key past the end of the script, and
// leaves the screen as it then stands; true when it was left waiting.
template <class F>
bool run_until_waiting(F&& f) {
    try {
        f();
        return false;
    } catch (const ScriptEnd&) {
        return true;
    }
}

class ScriptConsole : public ConsoleBackend {
public:
    // Attaches itself as the console, a fresh cols x rows display in BIOS mode `mode`.
    explicit ScriptConsole(int cols = 80, int rows = 25, int bios_mode = 3);
    ~ScriptConsole() override;

    // Appends BIOS key codes to the script.
    ScriptConsole& keys(std::initializer_list<int> codes);
    // Appends the keys that typing this text gives ('\r' is Enter).
    ScriptConsole& type(const char* text);
    // Holds the next key appended back until the program has looked at the
    // keyboard without waiting (bioskey(1)) n times after it became the
    // script's next key: the look after those n hands it over, behind any key
    // still queued, as a key pressed while the program works would arrive. A
    // wait for a key (bioskey(0), getch, a line read) hands it over at once.
    // sc.after_polls(40).keys({KEY_ESC}) presses Esc during a scan, before the
    // 41st verse is read.
    ScriptConsole& after_polls(int n);
    // Keys after the script's own: next(waiting) is asked for each further key,
    // one at a time, when none is queued: with waiting true when the program
    // waits for a key, false when it only looks (bioskey(1)). It answers a key
    // code, 0 for no key now (a wait takes 0 as the end), or -1 for the end of
    // the script. It may read the screen to choose.
    ScriptConsole& then(std::function<int(bool waiting)> next);
    int keys_left() const;

    // Reading the screen back.
    Cell cell(int col, int row) const;
    unsigned char ch(int col, int row) const { return cell(col, row).ch; }
    int fg(int col, int row) const { return cell(col, row).attr & 0x0F; }
    int bg(int col, int row) const { return (cell(col, row).attr >> 4) & 0x07; }
    // The characters of columns from..to of a row, as they stand.
    std::string text(int row, int from = 1, int to = 80) const;
    // The text of a message as error() shows it on row 1 (a red bar), blanks
    // around it left out; "" when row 1 is not a message.
    std::string message() const;
    // The whole screen, one line a row, for failure messages.
    std::string dump() const;
    int presents() const { return presents_; }

    void poll_keys(bool wait) override;
    void present(bool force) override;
    [[noreturn]] void terminate(int status, const char* note) override;

private:
    struct Step {
        int key;
        int polls;  // looks without waiting still to pass before the key is handed over
        bool held;  // given with after_polls: it joins the queue behind keys still there
    };
    void append(int key);
    std::vector<Step> script_;
    std::size_t next_ = 0;
    int hold_ = -1;  // the polls for the next key appended, or -1
    std::function<int(bool)> then_;
    int presents_ = 0;
};
