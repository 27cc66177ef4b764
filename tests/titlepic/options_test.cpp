// The built titlepic's options, without a terminal: --help and --version
// print and end with status 0, anything else is refused with status 2; and,
// on a pseudo-terminal, the message for a picture found nowhere, which names
// the file and the folders looked in.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "pcxfile.h"

using namespace pcxtest;

namespace {

// The status stays -1 when the pipes cannot be made; a child killed by a signal gets 128 plus the
// signal number, as shells report it.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Reads fd to its end.
std::string slurp(int fd) {
    std::string s;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<std::size_t>(n));
    return s;
}

// Runs titlepic with args, standard input from /dev/null and its output into
// pipes.
Outcome run(const std::vector<const char*>& args) {
    Outcome r;
    int out[2], err[2];
    // If either pipe fails, run gives back status -1 with empty output, and no child is started.
    if (pipe(out) != 0 || pipe(err) != 0) return r;
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDONLY);
        dup2(null, 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        // argv[0] is the program's path, followed by the test's arguments and the null pointer
        // that execv needs at the end.
        std::vector<char*> argv{const_cast<char*>(TITLEPIC)};
        for (const char* a : args) argv.push_back(const_cast<char*>(a));
        argv.push_back(nullptr);
        execv(TITLEPIC, argv.data());
        // Reached only if execv fails; _exit ends the child with 127 so that it never goes on to
        // run the rest of the test binary.
        _exit(127);
    }
    // The parent must close its copies of the write ends, or slurp would never see end of file
    // after the child exits.
    close(out[1]);
    close(err[1]);
    r.out = slurp(out[0]);
    r.err = slurp(err[0]);
    close(out[0]);
    close(err[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return r;
}

TEST(Options, HelpAndVersionPrintAndEndWithStatus0) {
    struct Case {
        std::vector<const char*> args;
        const char* says;
    };
    for (const Case& c : {Case{{"--help"}, "Usage: titlepic\n"}, Case{{"--version"}, "titlepic "},
                          Case{{"--version", "--help"}, "Usage: titlepic\n"}}) {
        SCOPED_TRACE(c.args[0]);
        Outcome r = run(c.args);
        EXPECT_EQ(r.status, 0);
        // rfind with position 0 matches only at the start, so this checks that the output begins
        // with the expected text.
        EXPECT_EQ(r.out.rfind(c.says, 0), 0u) << r.out;
        EXPECT_EQ(r.err, "");
    }
    Outcome help = run({"--help"});
    EXPECT_NE(help.out.find("the current folder\n  $LECTERN_DIR, when it is set\n"
                            "  ${XDG_DATA_HOME:-$HOME/.local/share}/versiculator\n"),
              std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find(", the installed data folder\n"), std::string::npos) << help.out;
    Outcome version = run({"--version"});
    // The first newline being the last byte means the version is exactly one line.
    EXPECT_EQ(version.out.find('\n'), version.out.size() - 1) << "one line";
}

TEST(Options, AnythingElseIsRefusedWithStatus2) {
    for (const std::vector<const char*>& args : std::vector<std::vector<const char*>>{
             {"-x"}, {"TITLE.PCX"}, {"--help", "--bogus"}, {"--versio"}, {"\x1b[31mred"}}) {
        SCOPED_TRACE(args.back());
        Outcome r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("titlepic: unknown option '", 0), 0u) << r.err;
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "a control byte reached the terminal";
    }
}

// No TITLE.PCX in the current folder, in LECTERN_DIR or in the user's data
// folder: after the old message, the folders looked in, on the normal screen.
TEST(Options, APictureFoundNowhereNamesTheFoldersLookedIn) {
    TempDir dir;
    std::filesystem::create_directories(dir.path / "cwd");
    std::filesystem::create_directories(dir.path / "books");
    std::filesystem::create_directories(dir.path / "xdg");
    struct stat st;
    // If an installed data folder already holds TITLE.PCX, the program would find it there, and
    // the message under test would never appear.
    if (stat("/usr/local/share/versiculator/TITLE.PCX", &st) == 0 || stat(VERSICULATOR_DATADIR "/TITLE.PCX", &st) == 0)
        GTEST_SKIP() << "the installed data folder holds a TITLE.PCX here";
    int fd = -1;
    winsize ws{25, 80, 0, 0};
    // forkpty gives the child a pseudo-terminal of 25 rows by 80 columns as its controlling
    // terminal, so the program behaves as it would on a real screen.
    pid_t pid = forkpty(&fd, nullptr, nullptr, &ws);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Status 126 marks a failed chdir, which the test can tell apart from the program's own
        // status 1.
        if (chdir((dir.path / "cwd").c_str()) != 0) _exit(126);
        setenv("TERM", "xterm", 1);
        setenv("LECTERN_DIR", (dir.path / "books").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir.path / "xdg").c_str(), 1);
        execl(TITLEPIC, TITLEPIC, static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string out;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // Reading stops after five seconds without output, or when read fails or ends once the
        // child has closed the terminal.
        if (poll(&p, 1, 5000) <= 0) break;
        char buf[4096];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(fd);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // The text after the last leave of the alternate screen is what stays on the normal screen;
    // that sequence is 8 bytes long, hence back + 8.
    std::size_t back = out.rfind("\x1b[?1049l");
    ASSERT_NE(back, std::string::npos);
    std::string said = out.substr(back + 8);
    // The current folder is expected in resolved form, while the other folders are expected
    // exactly as they were passed in the environment.
    std::string root = std::filesystem::canonical(dir.path).string();
    // The terminal turns each "\n" into "\r\n".
    std::string want =
        "\r\n\r\nError in opening file 0 \r\n"
        "titlepic: TITLE.PCX is in none of these folders:\r\n"
        "  " +
        root + "/cwd (the current folder)\r\n" + "  " + dir.path.string() + "/books ($LECTERN_DIR)\r\n" + "  " +
        dir.path.string() + "/xdg/versiculator (the user's data folder)\r\n" +
        "  " VERSICULATOR_DATADIR " (the installed data folder)\r\n";
    EXPECT_EQ(said, want);
}

}  // namespace
