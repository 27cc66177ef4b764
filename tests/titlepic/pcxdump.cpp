// pcxdump IN.PCX OUT.FB OUT.PAL: decodes a picture with titlepic's decoder
// and writes the 64,000 shown bytes of the frame buffer and the 768 palette
// bytes (0-63). Where titlepic would fail, prints its message on standard
// output and exits with status 1.
#include <cstdio>
#include <cstring>

#include "pcx.h"

namespace {

// Writes n bytes to a new file; gives 1 on success.
int dump(const char* path, const unsigned char* p, std::size_t n) {
    FILE* f = std::fopen(path, "wb");
    if (!f) return 0;
    int ok = std::fwrite(p, 1, n, f) == n;
    if (std::fclose(f) != 0) ok = 0;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: pcxdump IN.PCX OUT.FB OUT.PAL\n");
        return 2;
    }
    FILE* fp = std::fopen(argv[1], "rb");
    if (!fp) {
        std::fputs(failtext(PCX_NOFILE), stdout);
        return 1;
    }
    unsigned char black[768];
    std::memset(black, 0, sizeof black);
    set_256_palette(black);
    int r = load_pcx(fp);
    std::fclose(fp);
    if (r != PCX_OK) {
        std::fputs(failtext(r), stdout);
        return 1;
    }
    set_256_palette(palette);
    if (!dump(argv[2], vram, 64000) || !dump(argv[3], dac, 768)) {
        std::fprintf(stderr, "pcxdump: cannot write the output files\n");
        return 2;
    }
    return 0;
}
