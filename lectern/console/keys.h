// Terminal input bytes to BIOS key codes. Pure: no I/O and no clock; the
// caller feeds bytes as they arrive and says when time has passed without one.
#pragma once

#include <cstdint>

// How long a lone Esc may wait for the rest of an escape sequence, in milliseconds.
constexpr int kEscTimeoutMs = 50;

class KeyDecoder {
public:
    // Feeds one byte read from the terminal. Keys it completes are written to
    // out (room for at least 8) and their number is returned.
    int add(std::uint8_t byte, int* out);
    // kEscTimeoutMs passed with no byte: what is pending is decided now
    // (a lone Esc becomes the Esc key; an unfinished sequence is dropped).
    int timeout(int* out);
    // True while bytes of an unfinished sequence are held.
    bool pending() const { return len_ > 0; }

private:
    std::uint8_t buf_[32] = {};
    int len_ = 0;
    bool skipping_ = false;  // inside an over-long CSI sequence, dropping up to its final byte
};

// The BIOS key code of a byte typed as a character: the US-layout scan code
// with the character for ASCII (CR gives Enter, 0x7F and 0x08 Backspace), and
// scan code 0 with the byte for code page 437 characters above 127.
int key_for_char(std::uint8_t c);
