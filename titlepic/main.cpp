// titlepic: shows TITLE.PCX until a key is pressed, from the current folder,
// else from the first folder that holds one of those lectern takes its books
// from: $LECTERN_DIR, ${XDG_DATA_HOME:-$HOME/.local/share}/versiculator, the
// installed data folder.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "display.h"
#include "pcx.h"

// Gives the terminal back, shows the failure's message on the normal screen
// (on a line of its own), waits for a key where the message asks for one,
// and ends with a failure status.
[[noreturn]] static void fail(int code) {
    setmode(3);
    const char* text = failtext(code);
    say(text);
    std::size_t n = std::strlen(text);
    if (n > 0 && text[n - 1] != '\n') say("\n");
    if (failwait(code)) waitkey();
    std::exit(1);
}

#ifndef VERSICULATOR_DATADIR
#define VERSICULATOR_DATADIR "/usr/local/share/versiculator"
#endif

// The value of an environment variable, or null when it is unset or empty.
static const char* env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && v[0] != '\0' ? v : nullptr;
}

// Where TITLE.PCX is: in the current folder when there is anything of that
// name (a FIFO or a folder is refused when it is opened), else in the first
// of LECTERN_DIR, the user's data folder and the installed data folder that
// holds one; else the current folder's name, which then does not open.
static std::string picturepath() {
    const char* name = "TITLE.PCX";
    struct stat st;
    if (stat(name, &st) == 0) return name;
    std::string folders[3];
    if (const char* dir = env("LECTERN_DIR")) folders[0] = dir;
    if (const char* xdg = env("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
        folders[1] = std::string(xdg) + "/versiculator";
    else if (const char* home = env("HOME"))
        folders[1] = std::string(home) + "/.local/share/versiculator";
    folders[2] = VERSICULATOR_DATADIR;
    for (const std::string& f : folders) {
        if (f.empty()) continue;
        const std::string path = f + "/" + name;
        if (stat(path.c_str(), &st) == 0) return path;
    }
    return name;
}

// Opens TITLE.PCX without waiting on it; only a regular file is a picture
// (a FIFO or a device could hold the program up, or never end). Gives the
// open stream, or null for anything else.
static FILE* openpicture() {
    int fd = open(picturepath().c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, O_RDONLY) != 0) {
        close(fd);
        return nullptr;
    }
    FILE* fp = fdopen(fd, "rb");
    if (!fp) close(fd);
    return fp;
}

// Opens and checks the picture file, then takes the display over, decodes the picture unseen under a black palette,
// shows it with its own palette, waits for a key and gives the display back.
int main() {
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
