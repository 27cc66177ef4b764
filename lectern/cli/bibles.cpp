// The facts of the Bibles, for lectern --bibles: read from the stamp each
// import leaves in its folder, else counted from the book files.
#include "cli/bibles.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "store/bookdir.h"
#include "store/scan.h"
#include "store/store.h"

namespace {

constexpr std::size_t STAMPMAX = 1 << 16;  // a stamp is read no further than this
constexpr std::size_t VALUEMAX = 200;      // nor a value of it

// The number of verses in the book files of the store's folder: the records
// whose head reads as CODE C:V, up to the end of each book or a record too
// long for line.
long count_verses() {
    long n = 0;
    for (int b = 0; b < NBOOKS; ++b) {
        BookFile* fp = OpenBook(booklist[b]);
        if (fp == nullptr) continue;
        while (ReadVerse(fp) == 0) {
            char bk[8];
            std::int16_t ch = 0, vs = 0;
            if (scan_head(line, bk, 4, ch, vs) == 3) ++n;
        }
        CloseBook(fp);
    }
    return n;
}

// A value as the table shows it: blanks at its ends dropped, control bytes
// as their glyphs, at most VALUEMAX bytes (whole UTF-8 characters).
std::string tidy(const std::string& v) {
    std::size_t b = 0, e = v.size();
    while (b < e && (v[b] == ' ' || v[b] == '\t')) ++b;
    while (e > b && (v[e - 1] == ' ' || v[e - 1] == '\t' || v[e - 1] == '\r')) --e;
    std::string t = shown(v.substr(b, e - b).c_str());
    if (t.size() > VALUEMAX) {
        std::size_t cut = VALUEMAX;
        while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
        t.resize(cut);
    }
    return t;
}

// The width of a text on the screen: its UTF-8 characters.
std::size_t width(const std::string& s) {
    std::size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

}  // namespace

BibleFacts bible_facts(const Bible& b) {
    BibleFacts f;
    const std::string stamp = (b.folder.empty() ? std::string(".") : b.folder) + "/.import-stamp";
    if (FILE* in = std::fopen(stamp.c_str(), "rb")) {
        std::vector<char> text(STAMPMAX);
        const std::size_t n = std::fread(text.data(), 1, text.size(), in);
        std::fclose(in);
        std::size_t at = 0;
        while (at < n) {
            const char* nl = static_cast<const char*>(std::memchr(text.data() + at, '\n', n - at));
            const std::size_t end = nl != nullptr ? static_cast<std::size_t>(nl - text.data()) : n;
            const std::string entry(text.data() + at, end - at);
            at = end + 1;
            const std::size_t eq = entry.find('=');
            if (eq == std::string::npos) continue;
            const std::string key = entry.substr(0, eq), value = tidy(entry.substr(eq + 1));
            if (value.empty()) continue;
            if (key == "description") {
                f.description = value;
            } else if (key == "language") {
                f.language = value;
            } else if (key == "verses" && value.size() < 10 &&
                       value.find_first_not_of("0123456789") == std::string::npos) {
                f.verses = std::atol(value.c_str());
            }
        }
    }
    if (f.verses < 0 && SetBookFolder(b.folder.c_str()) == 0) f.verses = count_verses();
    return f;
}

std::string bible_table() {
    std::vector<Bible> rows = named_bibles();
    for (const std::string& data : data_folders())
        if (HoldsBookFile(data.c_str())) rows.push_back({"", data});
    if (rows.empty()) return "";
    std::vector<std::vector<std::string>> cells = {{"NAME", "LANGUAGE", "VERSES", "DESCRIPTION", "FOLDER"}};
    for (const Bible& b : rows) {
        const BibleFacts f = bible_facts(b);
        cells.push_back({b.name.empty() ? "-" : b.name, f.language, f.verses < 0 ? "?" : std::to_string(f.verses),
                         f.description, shown(b.folder.c_str())});
    }
    std::size_t w[4] = {};
    for (const auto& row : cells)
        for (int c = 0; c < 4; ++c) w[c] = width(row[c]) > w[c] ? width(row[c]) : w[c];
    std::string table;
    for (const auto& row : cells) {
        for (int c = 0; c < 4; ++c) table += row[c] + std::string(w[c] - width(row[c]) + 2, ' ');
        table += row[4] + "\n";
    }
    return table;
}
