// Running the command line in this process: its output, messages and status;
// and environment variables set for one test and put back after it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"

// What one run of the command line gave.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// The whole contents of a temporary file, which is closed.
inline std::string slurp(FILE* f) {
    std::string s;
    std::rewind(f);
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
    return s;
}

// Runs lectern with these arguments (the program name is put in front); its
// output goes to out when one is given (and is not read back), else to a
// temporary file.
inline Outcome cli(std::vector<std::string> args, FILE* out = nullptr) {
    args.insert(args.begin(), "lectern");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    const bool own = out == nullptr;
    if (own) out = std::tmpfile();
    FILE* err = std::tmpfile();
    Outcome r;
    r.status = lectern_cli(static_cast<int>(args.size()), argv.data(), out, err);
    r.out = own ? slurp(out) : "";
    r.err = slurp(err);
    return r;
}

// The lines of a text.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> v;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t nl = text.find('\n', at);
        if (nl == std::string::npos) nl = text.size();
        v.push_back(text.substr(at, nl - at));
        at = nl + 1;
    }
    return v;
}

// Environment variables changed for a scope: each one set or unset here is
// put back as it was when the scope ends.
class EnvScope {
public:
    EnvScope() = default;
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;
    ~EnvScope() {
        for (const auto& [name, old] : saved_) {
            if (old)
                setenv(name.c_str(), old->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    void set(const std::string& name, const std::string& value) {
        keep(name);
        setenv(name.c_str(), value.c_str(), 1);
    }
    void unset(const std::string& name) {
        keep(name);
        unsetenv(name.c_str());
    }

private:
    void keep(const std::string& name) {
        if (saved_.count(name) > 0) return;
        const char* v = std::getenv(name.c_str());
        saved_[name] = v != nullptr ? std::optional<std::string>(v) : std::nullopt;
    }
    std::map<std::string, std::optional<std::string>> saved_;
};
