// Fuzz target for the key decoder: random bytes and timeouts in, and every key
// out must be a code the decoder can legitimately give.
//
// Input: each byte is fed to the decoder, except that 0xF8 escapes the byte
// after it: 0xF8 0x00 is a timeout, 0xF8 x feeds x.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "console/console.h"
#include "console/keys.h"

namespace {

// Every key code the decoder may give, built once.
struct KnownKeys {
    bool known[0x10000] = {};
    KnownKeys() {
        for (int c = 0; c < 256; ++c) {
            known[key_for_char(static_cast<std::uint8_t>(c))] = true;
            if (c >= 0x20 && c <= 0x7E) known[alt_key_for_char(static_cast<std::uint8_t>(c))] = true;
        }
        for (int i = 0; i < key_sequence_count; ++i) known[key_sequences[i].key] = true;
    }
};
const KnownKeys known_keys;

// Stops the run when a decoder call gave something it never should.
void check(int n, const int* out) {
    if (n < 0 || n > kKeysPerByteMax) std::abort();
    for (int i = 0; i < n; ++i) {
        if (out[i] < 0 || out[i] >= 0x10000 || !known_keys.known[out[i]]) std::abort();
    }
}

// After a timeout nothing is held, so a known sequence decodes cleanly.
void check_reset(KeyDecoder& d) {
    if (d.pending()) std::abort();
    int out[kKeysPerByteMax];
    int n = 0;
    for (const char* p = "\x1b[A"; *p != '\0'; ++p) n += d.add(static_cast<std::uint8_t>(*p), out + n);
    if (n != 1 || out[0] != KEY_UP || d.pending()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KeyDecoder d;
    int out[kKeysPerByteMax];
    for (std::size_t i = 0; i < size; ++i) {
        std::uint8_t b = data[i];
        if (b == 0xF8 && i + 1 < size) {
            b = data[++i];
            if (b == 0x00) {
                check(d.timeout(out), out);
                check_reset(d);
                continue;
            }
        }
        check(d.add(b, out), out);
    }
    check(d.timeout(out), out);
    check_reset(d);
    return 0;
}
