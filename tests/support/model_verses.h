// The verses of a folder of book files read straight from the files, for the
// tests that hold the command line to a model of their own: records split at
// 0x1F, carriage returns dropped, the end at a Ctrl-Z, words as runs of ASCII
// letters and digits cut into pieces of 28 and upper-cased, the first three
// (the reference) taken apart from the rest.
#pragma once

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "store/store.h"

struct ModelVerse {
    int book;                        // table index
    std::string ref;                 // "GEN 1:1"
    std::vector<std::string> words;  // the words of the text, the reference left out
};

inline std::vector<ModelVerse> model_verses(const std::string& dir) {
    std::vector<ModelVerse> verses;
    for (int c = 0; c < NBOOKS; ++c) {
        std::ifstream f(dir + "/" + booklist[c] + ".TXT", std::ios::binary);
        if (!f) f.open(dir + "/" + booklist[c] + ".txt", std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        all = all.substr(0, all.find('\x1a'));
        std::stringstream records(all);
        std::string rec;
        while (std::getline(records, rec, '\x1f')) {
            if (rec.find_first_not_of("\r\n") == std::string::npos) continue;
            ModelVerse v{c, "", {}};
            std::string w;
            auto take = [&] {
                if (!w.empty()) v.words.push_back(w);
                w.clear();
            };
            for (char ch : rec) {
                const bool alnum = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
                if (!alnum || w.size() == 28) take();
                if (alnum) w += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
            }
            take();
            if (v.words.size() >= 3) {
                v.ref = v.words[0] + " " + v.words[1] + ":" + v.words[2];
                v.words.erase(v.words.begin(), v.words.begin() + 3);
            } else {
                v.words.clear();
            }
            verses.push_back(v);
        }
    }
    return verses;
}
