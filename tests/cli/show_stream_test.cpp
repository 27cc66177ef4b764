// --show writes verse by verse: the built program's peak memory does not grow
// with the size of its output, it runs under a small address-space limit, and
// a reader that leaves after the first line ends it quietly. An allocation
// that fails anyway is one line and status 2. On an invented Psalms of 900
// verses, shown 300 times over (80 MB of output).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "book_folder.h"
#include "cli_run.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STREAM_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(STREAM_SANITIZED)
constexpr bool SANITIZED = true;  // the sanitizers reserve far more address space than any limit here
#else
constexpr bool SANITIZED = false;
#endif

namespace {

// Verse v of psalm c: about 300 characters of invented words.
std::string psalm_text(int c, int v) {
    std::string t = "Song " + std::to_string(c) + " line " + std::to_string(v) + ":";
    while (t.size() < 300) t += " the lanterns hum over the quiet harbour";
    return t;
}

// What a run of the built program gave.
struct Ran {
    int status = -1;  // as waitpid gives it
    long peak_kb = 0;
    std::string err;
    std::string first;  // the first line of its output, when it was read from a pipe
};

// Runs the built lectern with these arguments, its output to /dev/null, or
// to a pipe of which only the first line is read before it is closed; with
// an address-space limit in bytes when limit is not 0.
Ran run_lectern(const std::vector<std::string>& args, rlim_t limit, bool first_line_only) {
    std::vector<const char*> argv = {LECTERN_BIN};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    int err[2], out[2] = {-1, -1};
    EXPECT_EQ(pipe(err), 0);
    if (first_line_only) {
        EXPECT_EQ(pipe(out), 0);
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(err[0]);
        if (first_line_only) close(out[0]);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(first_line_only ? out[1] : null, 1);
        dup2(err[1], 2);
        if (limit != 0) {
            const rlimit rl = {limit, limit};
            setrlimit(RLIMIT_AS, &rl);
        }
        execv(LECTERN_BIN, const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    close(err[1]);
    Ran r;
    if (first_line_only) {
        close(out[1]);
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n') r.first += c;
        close(out[0]);
    }
    char buf[4096];
    ssize_t n;
    while ((n = read(err[0], buf, sizeof buf)) > 0) r.err.append(buf, static_cast<std::size_t>(n));
    close(err[0]);
    rusage ru{};
    wait4(pid, &r.status, 0, &ru);
    r.peak_kb = ru.ru_maxrss;
    return r;
}

class ShowStream : public ::testing::Test {
protected:
    void SetUp() override {
        std::string psalms;
        for (int c = 1; c <= 150; ++c)
            for (int v = 1; v <= 6; ++v)
                psalms += book_record("PSA " + std::to_string(c) + ":" + std::to_string(v), psalm_text(c, v));
        books.put("PSA.TXT", psalms);
    }
    // --dir, then --show psa this many times.
    std::vector<std::string> psalters(int times) const {
        std::vector<std::string> args = {"--dir", books.path()};
        for (int i = 0; i < times; ++i) args.insert(args.end(), {"--show", "psa"});
        return args;
    }
    BookFolder books;
};

TEST_F(ShowStream, PeakMemoryDoesNotGrowWithTheOutput) {
    const Ran once = run_lectern(psalters(1), 0, false);
    const Ran many = run_lectern(psalters(300), 0, false);
    EXPECT_EQ(once.status, 0);
    EXPECT_EQ(many.status, 0);
    EXPECT_EQ(many.err, "");
    // 300 times the output, 80 MB of it, in less than 1 MB more.
    EXPECT_LT(many.peak_kb - once.peak_kb, 1024) << once.peak_kb << " KB once, " << many.peak_kb << " KB 300 times";
}

TEST_F(ShowStream, UnderAnAddressSpaceLimit) {
    if (SANITIZED) GTEST_SKIP() << "the sanitizers need more address space than the limit";
    const Ran r = run_lectern(psalters(300), 100000 * 1024, false);  // ulimit -v 100000
    EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << r.status;
    EXPECT_EQ(r.err, "");
}

TEST_F(ShowStream, AReaderThatLeavesAfterTheFirstLineEndsItQuietly) {
    const Ran r = run_lectern(psalters(300), 0, true);
    EXPECT_EQ(r.first, "PSA 1:1 " + psalm_text(1, 1));
    EXPECT_TRUE((WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) ||
                (WIFSIGNALED(r.status) && WTERMSIG(r.status) == SIGPIPE))
        << r.status;
    EXPECT_EQ(r.err, "");
    // A bad reference behind 299 good ones still prints nothing at all.
    std::vector<std::string> args = psalters(299);
    args.insert(args.end(), {"--show", "psa 151"});
    const Ran bad = run_lectern(args, 0, true);
    EXPECT_EQ(bad.first, "");
    EXPECT_TRUE(WIFEXITED(bad.status) && WEXITSTATUS(bad.status) == 2);
    EXPECT_EQ(bad.err, "lectern: --show 'psa 151': Psalms has no chapter 151\n");
}

// The address space of the built program at work: VmSize of a run of
// psalters that has begun to write, in KB; 0 when it cannot be read.
long working_size_kb(const std::vector<std::string>& args) {
    std::vector<const char*> argv = {LECTERN_BIN};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return 0;
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        dup2(out[1], 1);
        execv(LECTERN_BIN, const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    close(out[1]);
    char c;
    long kb = 0;
    if (read(out[0], &c, 1) == 1) {  // it writes: what it needs is in place
        FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
        char line[256];
        while (f != nullptr && std::fgets(line, sizeof line, f) != nullptr)
            if (std::sscanf(line, "VmSize: %ld", &kb) == 1) break;
        if (f != nullptr) std::fclose(f);
    }
    kill(pid, SIGKILL);
    close(out[0]);
    waitpid(pid, nullptr, 0);
    return kb;
}

// A book the program cannot find room for: the message and status 2, with
// the address space held to what the program takes at work and 8 MB more,
// so that a book of 12 MB cannot be read.
TEST_F(ShowStream, NoRoomForABookIsOneLineAndStatus2) {
    if (SANITIZED) GTEST_SKIP() << "the sanitizers need more address space than the limit";
    const long kb = working_size_kb(psalters(300));
    ASSERT_GT(kb, 0);
    std::string big;
    for (int v = 1; big.size() < (12u << 20); ++v) big += book_record("EST 1:" + std::to_string(v), psalm_text(1, v));
    books.put("EST.TXT", big);
    const Ran r =
        run_lectern({"--dir", books.path(), "--show", "esther 1:2"}, static_cast<rlim_t>(kb + 8 * 1024) * 1024, false);
    EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 2) << r.status;
    EXPECT_EQ(r.err, "lectern: out of memory\n");
    // With room enough, the same verse.
    const Ran roomy = run_lectern({"--dir", books.path(), "--show", "esther 1:2"}, 0, true);
    EXPECT_EQ(roomy.first, "EST 1:2 " + psalm_text(1, 2));
}

}  // namespace
