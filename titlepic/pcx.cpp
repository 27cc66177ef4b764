#include "pcx.h"

#include <cstring>

unsigned char vram[65536];
unsigned char dac[768];
unsigned char palette[768];
unsigned char header[128];
int xmin, ymin, xmax, ymax, bytesperscan;

namespace {

// Failure texts by code, with the key-wait flag of each.
const char* const texts[] = {
    "", "\n\nError in opening file 0 \n", "\n** seek error 1 **\n", "\n\n256 colour palette not found", "File too big",
};
const int waits[] = {0, 0, 1, 0, 1};

}  // namespace

// Gives the message printed for a failure code ("" for anything else).
const char* failtext(int code) {
    if (code < PCX_NOFILE || code > PCX_BIG) return texts[0];
    return texts[code];
}

// Gives 1 when a key is awaited after the failure's message.
int failwait(int code) {
    if (code < PCX_NOFILE || code > PCX_BIG) return 0;
    return waits[code];
}

// Builds low byte + 256 * high byte and takes it as a signed 16-bit number.
int hword(int at) {
    int v = header[at] + 256 * header[at + 1];
    return v >= 32768 ? v - 65536 : v;
}

// Reads one byte of pixel data; the end of the file reads as 255.
static int pixbyte(FILE* fptr) {
    int c = std::getc(fptr);
    return c == EOF ? 255 : c;
}

// Decodes rows ymin..ymax, each bytesperln pixels counted; runs may spill
// into the next row; every offset is taken modulo 65536.
void read_data(FILE* fptr, int bytesperln, int x_offset, int ymin_, int ymax_) {
    for (int y = ymin_; y <= ymax_; y++) {
        int base = x_offset + y * 320;
        int count = 0;
        while (count < bytesperln) {
            int c = pixbyte(fptr);
            if ((c & 0xC0) == 0xC0) {
                int run = c & 0x3F;
                int d = pixbyte(fptr);
                for (int i = 0; i < run; i++)
                    vram[static_cast<unsigned>(base + count + i) & 0xFFFFu] = static_cast<unsigned char>(d);
                count += run;
            } else {
                vram[static_cast<unsigned>(base + count) & 0xFFFFu] = static_cast<unsigned char>(c);
                count++;
            }
        }
    }
}

// Divides every palette byte by 4 and loads all 256 colour registers.
void set_256_palette(unsigned char* palptr) {
    for (int i = 0; i < 768; i++) palptr[i] = static_cast<unsigned char>(palptr[i] / 4);
    std::memcpy(dac, palptr, 768);
}

// Seeks the palette, reads it and the header, applies the size test and
// decodes the pixel data.
int load_pcx(FILE* fp) {
    if (std::fseek(fp, -769L, SEEK_END) != 0) return PCX_SEEK;
    if (std::getc(fp) != 12) return PCX_NOPAL;
    std::memset(palette, 0, sizeof palette);
    if (std::fread(palette, 1, 768, fp) != 768) {
        // A short read leaves the rest of the palette black.
    }
    std::memset(header, 0, sizeof header);
    if (std::fseek(fp, 0L, SEEK_SET) == 0 && std::fread(header, 1, 128, fp) != 128) {
        // A short read leaves the rest of the header zero.
    }
    xmin = hword(4);
    ymin = hword(6);
    xmax = hword(8);
    ymax = hword(10);
    bytesperscan = hword(66);
    if (xmax - xmin > 320 || ymax - ymin > 200) return PCX_BIG;
    read_data(fp, bytesperscan, xmin, ymin, ymax);
    return PCX_OK;
}
