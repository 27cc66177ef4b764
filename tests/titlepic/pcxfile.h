// Small helpers that build PCX files byte by byte for the tests.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pcxtest {

using Bytes = std::vector<std::uint8_t>;

// A picture file to build: header fields, the encoded pixel data and the
// trailer (marker byte and palette).
struct Pcx {
    int xmin = 0, ymin = 0, xmax = 319, ymax = 199, bps = 320;
    Bytes data;
    int marker = 12;
    Bytes pal = defaultpal();

    // A palette where entry i is (i, 255 - i, i * 7 mod 256).
    static Bytes defaultpal() {
        Bytes p(768);
        for (int i = 0; i < 256; i++) {
            p[i * 3] = static_cast<std::uint8_t>(i);
            p[i * 3 + 1] = static_cast<std::uint8_t>(255 - i);
            p[i * 3 + 2] = static_cast<std::uint8_t>(i * 7 % 256);
        }
        return p;
    }

    Bytes bytes() const {
        // Sized once and filled by index.
        Bytes b(128 + data.size() + 1 + pal.size(), 0);
        auto put16 = [&](int at, int v) {
            b[at] = static_cast<std::uint8_t>(v & 0xFF);
            b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
        };
        b[0] = 10;
        b[1] = 5;
        b[2] = 1;
        b[3] = 8;
        put16(4, xmin);
        put16(6, ymin);
        put16(8, xmax);
        put16(10, ymax);
        b[65] = 1;
        put16(66, bps);
        std::size_t at = 128;
        for (std::uint8_t v : data) b[at++] = v;
        b[at++] = static_cast<std::uint8_t>(marker);
        for (std::uint8_t v : pal) b[at++] = v;
        return b;
    }
};

// Appends one pixel value the way an encoder does: as itself when below
// 0xC0, else as a run of one.
inline void lit(Bytes& d, int v) {
    if (v >= 0xC0) d.push_back(0xC1);
    d.push_back(static_cast<std::uint8_t>(v));
}

// Appends a run: the count byte 0xC0 | n and the value.
inline void run(Bytes& d, int n, int v) {
    d.push_back(static_cast<std::uint8_t>(0xC0 | n));
    d.push_back(static_cast<std::uint8_t>(v));
}

// Writes bytes to a file.
inline void writefile(const std::filesystem::path& p, const Bytes& b) {
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Reads a whole file.
inline Bytes readfile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// A fresh folder under the system's temporary folder, removed on destruction.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "titlepic-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) path = buf.data();
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace pcxtest
