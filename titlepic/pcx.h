// The title-picture decoder: a PCX file with 8 bits per pixel and a
// 256-colour palette, decoded into a 64 KB frame buffer of which the first
// 64,000 bytes (320 x 200) are shown.
#pragma once

#include <cstdio>

// Frame buffer: pixel (x, y) sits at offset y * 320 + x, modulo 65536.
extern unsigned char vram[65536];
// Colour registers: 256 entries of red, green, blue, each 0-63.
extern unsigned char dac[768];
// The file's palette, red, green, blue per entry.
extern unsigned char palette[768];
// The first 128 bytes of the file.
extern unsigned char header[128];
// The header fields in use, as signed 16-bit numbers.
extern int xmin, ymin, xmax, ymax, bytesperscan;

// Results of load_pcx and the failures main reports.
enum {
    PCX_OK = 0,
    PCX_NOFILE = 1,  // the file cannot be opened
    PCX_SEEK = 2,    // the seek to 769 bytes before the end fails
    PCX_NOPAL = 3,   // no palette marker 12 there
    PCX_BIG = 4      // the picture is larger than 321 x 201
};

// The text printed for failure code, and whether a key is awaited after it.
const char* failtext(int code);
int failwait(int code);

// Reads the signed 16-bit little-endian field at byte at of header.
int hword(int at);

// Decodes the run-length pixel data at the file position into vram.
void read_data(FILE* fptr, int bytesperln, int x_offset, int ymin, int ymax);

// Divides the 768 bytes at palptr by 4 in place and loads them into dac.
void set_256_palette(unsigned char* palptr);

// Reads the palette, the header and the pixel data of an open picture file;
// gives PCX_OK or the failure code. The display's palette is not touched.
int load_pcx(FILE* fp);
