// Search from the command line on the imported King James Version: the counts
// any whole-word search gives, checked against a tokenizer of this test's own
// in every mode; and the built program at the end of a closed pipe.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "books/books.h"
#include "cli/cli.h"
#include "kjv_fixture.h"
#include "model_verses.h"
#include "shell/shell.h"
#include "store/store.h"

namespace {

// Every verse of the 66 files as the set of its words (model_verses.h).
std::vector<std::set<std::string>> verse_words(const std::string& dir) {
    std::vector<std::set<std::string>> verses;
    for (const ModelVerse& v : model_verses(dir)) verses.emplace_back(v.words.begin(), v.words.end());
    return verses;
}

// The number of verses that hold every word of all and, when any is not
// empty, at least one word of any.
long count(const std::vector<std::set<std::string>>& verses, const std::vector<std::string>& all,
           const std::vector<std::string>& any) {
    long n = 0;
    for (const auto& v : verses) {
        bool ok = true;
        for (const auto& w : all) ok = ok && v.count(w) > 0;
        if (ok && !any.empty()) {
            bool one = false;
            for (const auto& w : any) one = one || v.count(w) > 0;
            ok = one;
        }
        n += ok ? 1 : 0;
    }
    return n;
}

// lectern --count with these arguments over the KJV folder: the number it prints and its status.
std::pair<long, int> cli_count(const std::string& dir, std::vector<std::string> args) {
    args.insert(args.begin(), {"lectern", "--count", "--dir", dir});
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    const int status = lectern_cli(static_cast<int>(args.size()), argv.data(), out, err);
    std::rewind(out);
    long n = -1;
    if (std::fscanf(out, "%ld", &n) != 1) n = -1;
    std::fclose(out);
    std::fclose(err);
    return {n, status};
}

class CliKjv : public KjvFixture {};

TEST_F(CliKjv, KnownCounts) {
    EXPECT_EQ(cli_count(dir, {"--search", "love"}), std::make_pair(281L, 0));
    EXPECT_EQ(cli_count(dir, {"--search", "selah"}), std::make_pair(75L, 0));
    EXPECT_GT(cli_count(dir, {"--search", "lord"}).first, 500);  // no cap of 500 here
    EXPECT_EQ(cli_count(dir, {"--search", "xyzzy"}), std::make_pair(0L, 1));
    EXPECT_EQ(cli_count(dir, {"--search", "love", "--books", "old"}).first +
                  cli_count(dir, {"--search", "love", "--books", "new"}).first,
              281);
}

TEST_F(CliKjv, SameCountsAsAnIndependentWholeWordSearch) {
    const auto verses = verse_words(dir);
    ASSERT_EQ(verses.size(), 31102u);
    struct Case {
        std::vector<std::string> all, any;  // upper-case, as the tokenizer gives them
    };
    const Case cases[] = {
        {{"LOVE"}, {}},
        {{"SELAH"}, {}},
        {{"LORD"}, {}},
        {{"A"}, {}},
        {{"FAITH", "HOPE", "CHARITY"}, {}},
        {{"LORD", "GOD", "ISRAEL"}, {}},
        {{"JESUS", "WEPT"}, {}},
        {{}, {"LOVE", "HOPE", "FAITH"}},
        {{}, {"SELAH", "AMEN"}},
        {{}, {"DAVID", "SAUL", "JONATHAN"}},
        {{"LORD"}, {"MERCY", "GRACE", "TRUTH"}},
        {{"GOD", "HEAVEN"}, {"EARTH"}},
    };
    for (const Case& c : cases) {
        std::string all, any;
        for (const auto& w : c.all) all += w + " ";
        for (const auto& w : c.any) any += w + " ";
        std::vector<std::string> args;
        if (!all.empty()) args.insert(args.end(), {"--search", all});
        if (!any.empty()) args.insert(args.end(), {"--any", any});
        const long want = count(verses, c.all, c.any);
        SCOPED_TRACE(all + "| " + any);
        EXPECT_EQ(cli_count(dir, args), std::make_pair(want, want > 0 ? 0 : 1));
    }
}

TEST_F(CliKjv, BuiltProgramAtTheHeadOfAClosedPipe) {
    // No terminal and no standard input; head leaves after one line.
    const std::string cmd = "cd '" + dir +
                            "' && '" LECTERN_BIN "' --search lord </dev/null 2>/tmp/lectern-cli-err.$$ | head -1; " +
                            "cat /tmp/lectern-cli-err.$$; rm -f /tmp/lectern-cli-err.$$";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[4096];
    std::string out;
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    EXPECT_EQ(pclose(p), 0);
    EXPECT_EQ(out,
              "GEN 2:4 These are the generations of the heavens and of the earth when they were created, in the day "
              "that the LORD God made the earth and the heavens,\n");
}

}  // namespace
