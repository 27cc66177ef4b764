// titlepic: shows TITLE.PCX until a key is pressed, from the current folder,
// else from the first folder that holds one of those lectern takes its books
// from: $LECTERN_DIR, ${XDG_DATA_HOME:-$HOME/.local/share}/versiculator, the
// installed data folder; and last from the data folder beside the program,
// where an install into another prefix (cmake --install --prefix) put the
// picture that comes with it.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "display.h"
#include "pcx.h"

#ifndef VERSICULATOR_DATADIR
#define VERSICULATOR_DATADIR "/usr/local/share/versiculator"
#endif
#ifndef VERSICULATOR_DATA_FROM_BIN
#define VERSICULATOR_DATA_FROM_BIN "../share/versiculator"
#endif
#ifndef VERSICULATOR_VERSION
#define VERSICULATOR_VERSION "1.0"
#endif

static const char picname[] = "TITLE.PCX";

// The folders TITLE.PCX is looked for in, in order, each with what it is;
// an empty path is a folder not in use (LECTERN_DIR unset, no data folder
// beside the program).
struct Folder {
    std::string path;
    const char* what;
};
static Folder folders[5];

// The picture's path once found, and why it did not open: errno, or 0 when
// it is not a regular file.
static std::string picpath;
static int openerr;

// The value of an environment variable, or null when it is unset or empty.
static const char* env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && v[0] != '\0' ? v : nullptr;
}

// The text s with every control byte shown as "?", so that a name from the
// command line or the environment cannot drive the terminal.
static std::string printable(const char* s) {
    std::string t(s);
    for (char& c : t)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return t;
}

// The folder's real path, or "" when it does not exist.
static std::string real(const std::string& path) {
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) != nullptr ? std::string(buf) : std::string();
}

// The data folder beside the program (<bin>/../share/versiculator), when it
// exists and is not the installed data folder itself.
static std::string besideprogram() {
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "";
    exe[n] = '\0';
    char* slash = std::strrchr(exe, '/');
    if (slash == nullptr) return "";
    *slash = '\0';
    std::string dir = real(std::string(exe) + "/" + VERSICULATOR_DATA_FROM_BIN);
    if (dir.empty() || dir == real(VERSICULATOR_DATADIR)) return "";
    return dir;
}

// Fills in the folders to look in, from the environment.
static void findfolders() {
    char cwd[PATH_MAX];
    folders[0] = {getcwd(cwd, sizeof cwd) != nullptr ? cwd : ".", "the current folder"};
    folders[1] = {"", "$LECTERN_DIR"};
    if (const char* dir = env("LECTERN_DIR")) folders[1].path = dir;
    folders[2] = {"", "the user's data folder"};
    if (const char* xdg = env("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
        folders[2].path = std::string(xdg) + "/versiculator";
    else if (const char* home = env("HOME"))
        folders[2].path = std::string(home) + "/.local/share/versiculator";
    folders[3] = {VERSICULATOR_DATADIR, "the installed data folder"};
    folders[4] = {besideprogram(), "the data folder beside the program"};
}

// Where TITLE.PCX is: in the current folder when there is anything of that
// name (a FIFO or a folder is refused when it is opened), else in the first
// of the other folders that holds one; else the current folder's name,
// which then does not open.
static std::string picturepath() {
    struct stat st;
    if (stat(picname, &st) == 0) return picname;
    for (int i = 1; i < 5; i++) {
        if (folders[i].path.empty()) continue;
        const std::string path = folders[i].path + "/" + picname;
        if (stat(path.c_str(), &st) == 0) return path;
    }
    return picname;
}

// Opens TITLE.PCX without waiting on it; only a regular file is a picture
// (a FIFO or a device could hold the program up, or never end). Gives the
// open stream, or null for anything else (openerr says why).
static FILE* openpicture() {
    picpath = picturepath();
    int fd = open(picpath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        openerr = errno;
        return nullptr;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, O_RDONLY) != 0) {
        openerr = 0;
        close(fd);
        return nullptr;
    }
    FILE* fp = fdopen(fd, "rb");
    if (!fp) {
        openerr = errno;
        close(fd);
    }
    return fp;
}

// Says on standard error why the picture did not open: the folders looked
// in when none holds one, else which file and what is wrong with it.
static void saywhy() {
    if (openerr == ENOENT && picpath == picname) {
        std::fprintf(stderr, "titlepic: %s is in none of these folders:\n", picname);
        for (const Folder& f : folders)
            if (!f.path.empty()) std::fprintf(stderr, "  %s (%s)\n", printable(f.path.c_str()).c_str(), f.what);
        if (folders[1].path.empty()) std::fprintf(stderr, "  ($LECTERN_DIR is not set)\n");
        return;
    }
    std::string shown = picpath[0] == '/' ? picpath : folders[0].path + "/" + picpath;
    std::fprintf(stderr, "titlepic: cannot open %s: %s\n", printable(shown.c_str()).c_str(),
                 openerr == 0 ? "not a regular file" : std::strerror(openerr));
}

// Gives the terminal back, shows the failure's message on the normal screen
// (on a line of its own), waits for a key where the message asks for one,
// and ends with a failure status. A picture that does not open is followed
// by why, on standard error.
[[noreturn]] static void fail(int code) {
    setmode(3);
    const char* text = failtext(code);
    say(text);
    std::size_t n = std::strlen(text);
    if (n > 0 && text[n - 1] != '\n') say("\n");
    if (code == PCX_NOFILE) saywhy();
    if (failwait(code)) waitkey();
    std::exit(1);
}

// Prints the help, with the folders as they are now.
static void help() {
    std::printf(
        "Usage: titlepic\n"
        "       titlepic --help | --version\n"
        "Shows the title picture %s (320x200 pixels, 256 colours) on the\n"
        "terminal until a key is pressed, then gives the terminal back as it was.\n"
        "\n"
        "  --help          print this help\n"
        "  --version       print the version\n"
        "\n"
        "%s is taken from the first of these folders that holds one:\n"
        "  the current folder\n"
        "  $LECTERN_DIR, when it is set\n"
        "  ${XDG_DATA_HOME:-$HOME/.local/share}/versiculator\n"
        "  %s, the installed data folder\n",
        picname, picname, VERSICULATOR_DATADIR);
    if (!folders[4].path.empty())
        std::printf("  %s, %s\n", printable(folders[4].path.c_str()).c_str(), folders[4].what);
    std::printf(
        "\n"
        "Exit status: 0 when the picture was shown, 1 when it could not be (no\n"
        "terminal, or %s missing, damaged or too large), 2 on an unknown option.\n",
        picname);
}

// Reads the options, then opens and checks the picture file, takes the
// display over, decodes the picture unseen under a black palette, shows it
// with its own palette, waits for a key and gives the display back.
int main(int argc, char** argv) {
    findfolders();
    bool wanthelp = false, wantversion = false;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0) {
            wanthelp = true;
        } else if (std::strcmp(argv[i], "--version") == 0) {
            wantversion = true;
        } else {
            std::fprintf(stderr, "titlepic: unknown option '%s' (see titlepic --help)\n", printable(argv[i]).c_str());
            return 2;
        }
    }
    if (wanthelp || wantversion) {
        if (wanthelp) {
            help();
        } else {
            std::printf("titlepic %s\n", VERSICULATOR_VERSION);
        }
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    FILE* fp = openpicture();
    setmode(0x13);
    if (!getmode(0x13)) {
        if (fp) std::fclose(fp);
        setmode(3);
        return 1;
    }
    if (!fp) fail(PCX_NOFILE);
    static unsigned char black[768];
    std::memset(black, 0, sizeof black);
    set_256_palette(black);
    int r = load_pcx(fp);
    std::fclose(fp);
    if (r != PCX_OK) fail(r);
    set_256_palette(palette);
    paint();
    waitkey();
    setmode(3);
    return 0;
}
