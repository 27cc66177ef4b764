// Phrases, word beginnings and context on the imported King James Version,
// against a model of this test's own: the verses read straight from the
// files, each as its reference and its sequence of words (model_verses.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "cli_run.h"
#include "kjv_fixture.h"
#include "model_verses.h"
#include "store/store.h"

namespace {

using Verse = ModelVerse;

// A search word of the model: the word, or with a '*' behind it its beginning.
bool answers(const std::string& word, const std::string& want) {
    if (!want.empty() && want.back() == '*') return word.compare(0, want.size() - 1, want, 0, want.size() - 1) == 0;
    return word == want;
}

// The words of a typed line, upper-cased, '*' kept behind a word.
std::vector<std::string> split(const std::string& typed) {
    std::vector<std::string> out;
    std::string w;
    for (char ch : typed + " ") {
        if (std::isalnum(static_cast<unsigned char>(ch)) || ch == '*')
            w += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        else if (!w.empty()) {
            out.push_back(w);
            w.clear();
        }
    }
    return out;
}

// True when the verse holds the phrase, word after word.
bool holds_phrase(const Verse& v, const std::vector<std::string>& ph) {
    for (std::size_t k = 0; k + ph.size() <= v.words.size(); ++k) {
        std::size_t j = 0;
        while (j < ph.size() && answers(v.words[k + j], ph[j])) ++j;
        if (j == ph.size()) return true;
    }
    return false;
}

// True when the verse holds a word that answers want.
bool holds(const Verse& v, const std::string& want) {
    for (const std::string& w : v.words)
        if (answers(w, want)) return true;
    return false;
}

// The references lectern writes for these arguments.
std::vector<std::string> lectern_refs(std::vector<std::string> args) {
    const Outcome r = cli(args);
    std::vector<std::string> refs;
    for (const std::string& l : lines(r.out)) refs.push_back(l == "--" ? l : l.substr(0, l.find(' ', 4)));
    return refs;
}

class SearchKjv : public KjvFixture {
protected:
    void SetUp() override {
        KjvFixture::SetUp();
        if (IsSkipped()) return;
        verses = model_verses(dir);
        ASSERT_EQ(verses.size(), 31102u);
    }
    std::vector<Verse> verses;
};

TEST_F(SearchKjv, PhrasesAsTheModelFindsThem) {
    const char* const cases[] = {"in the beginning", "the lord is my shepherd", "lord's house",
                                 "jesus wept",       "and it came to pass",     "god so loved",
                                 "lov* one another", "the son of man*",         "lord, lord"};
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        const std::vector<std::string> ph = split(c);
        std::vector<std::string> want;
        for (const Verse& v : verses)
            if (holds_phrase(v, ph)) want.push_back(v.ref);
        EXPECT_EQ(lectern_refs({"--phrase", c}), want);
    }
    // The phrase that finds Genesis 1:1 and John 1:1, and the one of Psalm 23:1.
    const std::vector<std::string> beginning = lectern_refs({"--phrase", "in the beginning"});
    EXPECT_NE(std::find(beginning.begin(), beginning.end(), "GEN 1:1"), beginning.end());
    EXPECT_NE(std::find(beginning.begin(), beginning.end(), "JOH 1:1"), beginning.end());
    EXPECT_EQ(lectern_refs({"--phrase", "the lord is my shepherd"}), std::vector<std::string>{"PSA 23:1"});
}

TEST_F(SearchKjv, BeginningsAsTheModelFindsThem) {
    struct Case {
        const char* all;
        const char* any;
    };
    const Case cases[] = {{"love*", nullptr},        {"begat*", nullptr},    {"lord* mercy*", nullptr},
                          {nullptr, "faith* hope*"}, {"god", "merc* grac*"}, {"a*", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.all ? c.all : "") + " | " + (c.any ? c.any : ""));
        const std::vector<std::string> all = c.all ? split(c.all) : std::vector<std::string>{};
        const std::vector<std::string> any = c.any ? split(c.any) : std::vector<std::string>{};
        std::vector<std::string> want;
        for (const Verse& v : verses) {
            bool ok = true;
            for (const std::string& w : all) ok = ok && holds(v, w);
            if (ok && !any.empty()) {
                bool one = false;
                for (const std::string& w : any) one = one || holds(v, w);
                ok = one;
            }
            if (ok) want.push_back(v.ref);
        }
        std::vector<std::string> args;
        if (c.all) args.insert(args.end(), {"--search", c.all});
        if (c.any) args.insert(args.end(), {"--any", c.any});
        EXPECT_EQ(lectern_refs(args), want);
    }
}

TEST_F(SearchKjv, ContextGroupsAsTheModelMakesThem) {
    for (int n : {0, 1, 3}) {
        for (const char* word : {"wept", "selah", "amen"}) {
            SCOPED_TRACE(std::string(word) + " " + std::to_string(n));
            // The model: each verse found with n before and after it in its book, groups
            // joined where they meet or follow on, "--" between the others.
            std::vector<std::string> want;
            long last = -1;
            for (long i = 0; i < static_cast<long>(verses.size()); ++i) {
                if (!holds(verses[i], split(word)[0])) continue;
                long lo = i, hi = i;
                while (lo > i - n && lo > 0 && verses[lo - 1].book == verses[i].book) --lo;
                while (hi < i + n && hi + 1 < static_cast<long>(verses.size()) && verses[hi + 1].book == verses[i].book)
                    ++hi;
                if (hi <= last) continue;
                if (lo <= last) lo = last + 1;
                if (last >= 0 && (lo > last + 1 || verses[lo].book != verses[last].book)) want.push_back("--");
                for (long k = lo; k <= hi; ++k) want.push_back(verses[k].ref);
                last = hi;
            }
            EXPECT_EQ(lectern_refs({"--search", word, "--context", std::to_string(n)}), want);
        }
    }
}

}  // namespace
