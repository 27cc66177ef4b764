// --show on the imported King James Version: the verses it prints compared
// with the records of the book files, read by this test on its own.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "book_folder.h"
#include "cli_run.h"
#include "kjv_fixture.h"
#include "platform/cp437.h"
#include "store/store.h"

namespace {

using Lines = std::vector<std::string>;

// Every verse of a book as --show prints it, in the file's order: the
// records split at 0x1F up to a Ctrl-Z, carriage returns dropped, the last
// character (the record's closing line break) left off, line feeds and tabs
// as blanks, blanks at the end dropped, code page 437 as UTF-8.
Lines records(const std::string& dir, const char* code) {
    std::ifstream f(dir + "/" + code + ".TXT", std::ios::binary);
    if (!f) f.open(dir + "/" + code + ".txt", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    all = all.substr(0, all.find('\x1a'));
    Lines out;
    std::size_t at = all.find('\x1f');
    while (at != std::string::npos) {
        const std::size_t next = all.find('\x1f', at + 1);
        std::string rec = all.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        at = next;
        std::string text;
        for (char c : rec)
            if (c != '\r') text += c;
        if (!text.empty()) text.pop_back();
        std::string line;
        for (char c : text) {
            const unsigned char b = static_cast<unsigned char>(c);
            if (c == '\n' || c == '\t') {
                line += ' ';
            } else if (b >= 0x20 && b < 0x7F) {
                line += c;
            } else {
                char u[4];
                line.append(u, static_cast<std::size_t>(utf8_encode(cp437_unicode[b], u)));
            }
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (!line.empty()) out.push_back(line);
    }
    return out;
}

// The verses of a book from the one whose line starts with "CODE first " to
// the one that starts with "CODE last ", both included.
Lines between(const Lines& book, const std::string& first, const std::string& last) {
    Lines out;
    bool in = false;
    for (const std::string& l : book) {
        if (l.rfind(first + " ", 0) == 0) in = true;
        if (in) out.push_back(l);
        if (in && l.rfind(last + " ", 0) == 0) break;
    }
    return out;
}

class ShowKjv : public KjvFixture {};

TEST_F(ShowKjv, TheVersesAsTheBookFilesHoldThem) {
    const Lines gen = records(dir, "GEN"), psa = records(dir, "PSA"), joh = records(dir, "JOH"),
                jud = records(dir, "JUD"), jo3 = records(dir, "JO3"), rev = records(dir, "REV");
    ASSERT_EQ(psa.size(), 2461u);
    ASSERT_EQ(jud.size(), 25u);
    struct Case {
        const char* ref;
        Lines want;
    };
    const Case cases[] = {
        {"John 3:16", between(joh, "JOH 3:16", "JOH 3:16")},
        {"Psalm 23", between(psa, "PSA 23:1", "PSA 23:6")},
        {"Jude", jud},
        {"Genesis 1:31-2:3", between(gen, "GEN 1:31", "GEN 2:3")},
        {"ps 23-24", between(psa, "PSA 23:1", "PSA 24:10")},
        {"ps 118:28-119:2", between(psa, "PSA 118:28", "PSA 119:2")},
        {"ps 119", between(psa, "PSA 119:1", "PSA 119:176")},
        {"ps", psa},
        {"3 john 1:14", between(jo3, "JO3 1:14", "JO3 1:14")},
        {"rev 22:20-23:1", between(rev, "REV 22:20", "REV 22:21")},
        {"gen 50:26-51", between(gen, "GEN 50:26", "GEN 50:26")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        Outcome r = cli({"--show", c.ref});
        ASSERT_FALSE(c.want.empty());
        EXPECT_EQ(lines(r.out), c.want);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
    }
    EXPECT_EQ(cli({"--show", "john 3:16"}).out.rfind("JOH 3:16 For God so loved the world, that he gave", 0), 0u);
    EXPECT_EQ(lines(cli({"--show", "ps 119"}).out).size(), 176u);
    // The two ends of a range across chapters.
    const Lines across = lines(cli({"--show", "gen 1:31-2:3"}).out);
    ASSERT_EQ(across.size(), 4u);
    EXPECT_EQ(across.front().rfind("GEN 1:31 And God saw every thing that he had made", 0), 0u);
    EXPECT_EQ(across.back().rfind("GEN 2:3 And God blessed the seventh day", 0), 0u);
}

TEST_F(ShowKjv, VersesThatAreNotThere) {
    const std::pair<const char*, const char*> cases[] = {
        {"john 3:37", "lectern: --show 'john 3:37': John 3 has no verse 37\n"},
        {"jude 2", "lectern: --show 'jude 2': Jude has no chapter 2\n"},
        {"ps 151", "lectern: --show 'ps 151': Psalms has no chapter 151\n"},
        {"mal 4:7-5:1", "lectern: --show 'mal 4:7-5:1': Malachi 4 has no verse 7\n"},
    };
    for (const auto& [ref, message] : cases) {
        Outcome r = cli({"--show", "john 3:16", "--show", ref});
        EXPECT_EQ(r.status, 2) << ref;
        EXPECT_EQ(r.out, "") << ref;
        EXPECT_EQ(r.err, message);
    }
}

TEST_F(ShowKjv, FromAnEmptyFolderThroughLecternDir) {
    BookFolder empty;
    EnvScope env;
    env.set("LECTERN_DIR", dir);
    Outcome r = cli({"--show", "john 11:35"});
    EXPECT_EQ(r.out, "JOH 11:35 Jesus wept.\n");
    EXPECT_EQ(r.status, 0);
}

}  // namespace
