// Two real Bibles side by side: the imported King James Version
// ($VERSICULATOR_KJV) and the Spanish Reina-Valera 1909 ($VERSICULATOR_RV1909,
// whose import skips 18 empty verses) as the Bibles kjv and rv1909 of a
// made-up data folder. What --show prints for both is held to what it prints
// for each alone. Skipped without both.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "book_folder.h"
#include "cli/folders.h"
#include "cli_run.h"
#include "store/store.h"

namespace {

using Lines = std::vector<std::string>;

const std::string GAP = " (not in this Bible)";

class BiblesKjv : public ::testing::Test {
protected:
    void SetUp() override {
        const char* kjv = std::getenv("VERSICULATOR_KJV");
        const char* rv = std::getenv("VERSICULATOR_RV1909");
        if (kjv == nullptr || kjv[0] == '\0' || rv == nullptr || rv[0] == '\0')
            GTEST_SKIP() << "set VERSICULATOR_KJV and VERSICULATOR_RV1909 to the imported Bibles";
        const std::string data = scratch.path() + "/xdg/versiculator";
        ASSERT_EQ(mkdir((scratch.path() + "/xdg").c_str(), 0755), 0);
        ASSERT_EQ(mkdir(data.c_str(), 0755), 0);
        ASSERT_EQ(symlink(kjv, (data + "/kjv").c_str()), 0);
        ASSERT_EQ(symlink(rv, (data + "/rv1909").c_str()), 0);
        env.set("XDG_DATA_HOME", scratch.path() + "/xdg");
        env.unset("LECTERN_DIR");
        env.unset("LECTERN_BIBLE");
        none = scratch.path() + "/none";
        saved[0] = system_data_folder;
        saved[1] = installed_data_folder;
        system_data_folder = installed_data_folder = none.c_str();
    }
    void TearDown() override {
        if (saved[0] == nullptr) return;
        system_data_folder = saved[0];
        installed_data_folder = saved[1];
    }

    // The lines of --show REF for one Bible alone; none when it lacks the
    // range's first verse (which alone is an error).
    static Lines alone(const std::string& bible, const std::string& ref) {
        const Outcome r = cli({"--show", ref, "--bible", bible});
        EXPECT_TRUE(r.status == 0 ||
                    (r.status == 2 && r.out.empty() && r.err.find(" has no verse ") != std::string::npos))
            << bible << " " << ref << ": " << r.err;
        return lines(r.out);
    }

    // Holds the lines of --show REF for kjv and rv1909 side by side to those
    // of each alone: in pairs of the same reference, kjv first; each Bible's
    // verses those it prints alone, in order; a verse it lacks marked. The
    // references rv1909 lacks go into missing.
    static void side_by_side(const std::string& ref, std::set<std::string>& missing) {
        const Outcome r = cli({"--show", ref, "--bible", "kjv", "--bible", "rv1909"});
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.err, "");
        const Lines both = lines(r.out);
        ASSERT_EQ(both.size() % 2, 0u);
        Lines kjv, rv;
        for (std::size_t i = 0; i < both.size(); i += 2) {
            ASSERT_EQ(both[i].rfind("kjv ", 0), 0u) << both[i];
            ASSERT_EQ(both[i + 1].rfind("rv1909 ", 0), 0u) << both[i + 1];
            const std::string k = both[i].substr(4), s = both[i + 1].substr(7);
            const std::string kref = k.substr(0, k.find(' ', 4)), sref = s.substr(0, s.find(' ', 4));
            ASSERT_EQ(kref, sref) << both[i] << "\n" << both[i + 1];
            ASSERT_FALSE(k == kref + GAP && s == sref + GAP) << kref << " is in neither";
            if (k != kref + GAP) kjv.push_back(k);
            if (s != sref + GAP)
                rv.push_back(s);
            else
                missing.insert(sref);
        }
        EXPECT_EQ(kjv, alone("kjv", ref));
        EXPECT_EQ(rv, alone("rv1909", ref));
    }

    BookFolder scratch;
    EnvScope env;
    std::string none;
    const char* saved[2]{};
};

TEST_F(BiblesKjv, OneVerseInBoth) {
    const Outcome r = cli({"--show", "john 3:16", "--bible", "kjv", "--bible", "rv1909"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(lines(r.out),
              (Lines{"kjv " + alone("kjv", "john 3:16")[0], "rv1909 " + alone("rv1909", "john 3:16")[0]}));
    EXPECT_EQ(alone("kjv", "john 3:16")[0].rfind("JOH 3:16 For God so loved the world", 0), 0u);
}

TEST_F(BiblesKjv, TheVersesTheSpanishImportSkipsAreMarkedMissing) {
    std::set<std::string> missing;
    side_by_side("job", missing);
    EXPECT_EQ(missing, (std::set<std::string>{"JOB 35:16", "JOB 38:39", "JOB 38:40", "JOB 38:41", "JOB 40:20",
                                              "JOB 40:21", "JOB 40:22", "JOB 40:23", "JOB 40:24"}));
    // A range that starts at a verse the Spanish Bible lacks.
    missing.clear();
    side_by_side("job 38:39-41", missing);
    EXPECT_EQ(missing, (std::set<std::string>{"JOB 38:39", "JOB 38:40", "JOB 38:41"}));
}

TEST_F(BiblesKjv, EveryBookSideBySide) {
    std::set<std::string> missing;
    for (int b = 0; b < NBOOKS; ++b) {
        SCOPED_TRACE(booknames[b]);
        side_by_side(booklist[b], missing);
    }
    // At least the 18 empty verses the import skips.
    for (const char* ref : {"NUM 12:16", "NUM 29:40", "SA1 23:29", "SA2 20:26", "CH2 33:25", "HOS 11:12", "JON 1:17",
                            "ACT 19:41", "CO2 13:14"})
        EXPECT_EQ(missing.count(ref), 1u) << ref;
    EXPECT_GE(missing.size(), 18u);
}

TEST_F(BiblesKjv, EachBiblesSearchAsAlone) {
    const Outcome both = cli({"--any", "god dios", "--count", "--bible", "kjv", "--bible", "rv1909"});
    const Outcome kjv = cli({"--any", "god dios", "--count", "--bible", "kjv"});
    const Outcome rv = cli({"--any", "god dios", "--count", "--bible", "rv1909"});
    EXPECT_EQ(both.out, "kjv " + kjv.out + "rv1909 " + rv.out);
    EXPECT_NE(kjv.out, "0\n");
    EXPECT_NE(rv.out, "0\n");
}

}  // namespace
