// Terminal input bytes to BIOS key codes. Pure: no I/O and no clock; the
// caller feeds bytes as they arrive and says when time has passed without one.
#pragma once

#include <cstdint>

// How long a lone Esc waits for the rest of an escape sequence, in
// milliseconds, unless ESCDELAY says otherwise; and the longest ESCDELAY taken.
constexpr int kEscTimeoutMs = 50;
constexpr int kEscTimeoutMaxMs = 10'000;

// The Esc wait in milliseconds that the ESCDELAY environment value text asks
// for, as curses reads it: a whole number of milliseconds, at most
// kEscTimeoutMaxMs. No value, or anything but digits, gives kEscTimeoutMs.
int esc_delay_ms(const char* text);

// The most keys one call of add or timeout can give.
constexpr int kKeysPerByteMax = 8;

class KeyDecoder {
public:
    // Feeds one byte read from the terminal. Keys it completes are written to
    // out (room for kKeysPerByteMax) and their number is returned.
    int add(std::uint8_t byte, int* out);
    // The Esc wait (esc_timeout_ms) passed with no byte: what is pending is decided now
    // (a lone Esc becomes the Esc key, Esc [ and Esc O become Alt+[ and Alt+O;
    // an unfinished sequence or character is dropped). Nothing is pending after.
    int timeout(int* out);
    // True while bytes of an unfinished sequence are held; the caller should
    // then wait at most esc_timeout_ms for the next byte before calling timeout.
    bool pending() const { return len_ > 0 || skipping_; }
    // How long the caller waits for the rest of a sequence, in milliseconds.
    int esc_timeout_ms() const { return esc_timeout_ms_; }
    void set_esc_timeout_ms(int ms) { esc_timeout_ms_ = ms; }

private:
    // Decides what the held bytes plus byte make; may hand byte back to be
    // read afresh by setting *again.
    int step(std::uint8_t byte, int* out, bool* again);
    int step_escape(std::uint8_t byte, int* out, bool* again);
    int step_utf8(std::uint8_t byte, int* out, bool* again);

    std::uint8_t buf_[32] = {};
    int len_ = 0;
    bool skipping_ = false;  // inside an over-long CSI sequence, dropping up to its final byte
    int esc_timeout_ms_ = kEscTimeoutMs;
};

// One known escape sequence and the key it stands for.
struct KeySequence {
    const char* bytes;  // from the Esc on, NUL-terminated
    int key;            // BIOS key code
};
// Every escape sequence the decoder knows, from all the terminal families.
extern const KeySequence key_sequences[];
extern const int key_sequence_count;

// The BIOS key code of a byte typed as a character: the US-layout scan code
// with the character for ASCII (CR gives Enter, LF Ctrl+Enter, 0x7F and 0x08
// Backspace, 1-26 Ctrl+letter), and scan code 0 with the byte for code page
// 437 characters above 127.
int key_for_char(std::uint8_t c);

// The BIOS key code of Alt held with the printable ASCII character c: the
// key's scan code with character 0 (the top row has its own Alt codes).
// Returns 0 when c is not printable ASCII.
int alt_key_for_char(std::uint8_t c);
