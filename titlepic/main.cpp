// titlepic: shows TITLE.PCX from the current folder until a key is pressed.
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// Opens TITLE.PCX without waiting on it; only a regular file is a picture
// (a FIFO or a device could hold the program up, or never end). Gives the
// open stream, or null for anything else.
static FILE* openpicture() {
    int fd = open("TITLE.PCX", O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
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
