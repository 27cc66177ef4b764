// The scripted console: a back end for tests. Keys come from a script the test
// gives; the screen is read back cell by cell. Waiting for a key past the end
// of the script throws ScriptEnd (the test fails with that message instead of
// hanging), and the program's end (quit, con_exit) throws ProgramExit.
#pragma once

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
    int keys_left() const;

    // Reading the screen back.
    Cell cell(int col, int row) const;
    unsigned char ch(int col, int row) const { return cell(col, row).ch; }
    int fg(int col, int row) const { return cell(col, row).attr & 0x0F; }
    int bg(int col, int row) const { return (cell(col, row).attr >> 4) & 0x07; }
    // The characters of columns from..to of a row, as they stand.
    std::string text(int row, int from = 1, int to = 80) const;
    // The whole screen, one line a row, for failure messages.
    std::string dump() const;
    int presents() const { return presents_; }

    void poll_keys(bool wait) override;
    void present(bool force) override;
    [[noreturn]] void terminate(int status, const char* note) override;

private:
    std::vector<int> script_;
    std::size_t next_ = 0;
    int presents_ = 0;
};
