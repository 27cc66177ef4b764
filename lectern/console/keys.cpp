// Terminal input bytes to BIOS key codes.
//
// Bytes come in one at a time. Plain bytes become keys at once; an Esc, a
// CSI or SS3 sequence or a multi-byte UTF-8 character is held in a small
// buffer until it is complete, proves to be something else, or the caller
// reports that the Esc wait passed without a byte.
#include "keys.h"

#include "console.h"
#include "platform/cp437.h"

namespace {

constexpr std::uint8_t ESC = 0x1B;

// ---- the escape sequences of every terminal family -------------------------------
//
// One table for all terminals; a sequence a terminal does not send costs
// nothing. Where each family documents its keys:
//   xterm:   "PC-Style Function Keys" and "VT220-Style Function Keys" in
//            https://invisible-island.net/xterm/ctlseqs/ctlseqs.html
//            (ESC [ A..D cursor, ESC O A..D in application cursor mode,
//            ESC [ H / F and ESC O H / F Home and End, ESC O P..S F1-F4,
//            ESC [ 15 ~ .. 21 ~ F5-F10, ESC [ 2 ~ .. 6 ~ the editing keys)
//   VTE (GNOME Terminal and friends) sends the xterm forms; see
//            https://gitlab.gnome.org/GNOME/vte/-/blob/master/src/keymap.cc
//   Linux console: console_codes(4), https://man7.org/linux/man-pages/man4/console_codes.4.html,
//            and the kernel's default keymap (drivers/tty/vt/defkeymap.map, or
//            `dumpkeys`): ESC [ [ A .. E F1-F5, ESC [ 1 ~ Home, ESC [ 4 ~ End
//   rxvt / urxvt: "Key Codes" in rxvt(7), http://cvs.schmorp.de/rxvt-unicode/doc/rxvt.7.pod:
//            ESC [ 11 ~ .. 14 ~ F1-F4, ESC [ 7 ~ Home, ESC [ 8 ~ End
//   tmux and GNU screen: their terminfo entries (`infocmp tmux`, `infocmp screen`):
//            khome=\E[1~, kend=\E[4~, otherwise the xterm forms
//   VT100 keypad in application mode (DECKPAM), should a terminal be left in
//            it: ESC O M Enter, ESC O j..y the operators and digits (ctlseqs,
//            "VT100-Style Function Keys")
// Keys with modifiers (ESC [ 1 ; 5 A and the like) are not listed: they and
// every other unknown CSI sequence are read to their final byte and dropped.

}  // namespace

// clang-format off
const KeySequence key_sequences[] = {
    // xterm, VTE, tmux, screen: cursor keys, normal and application mode
    {"\x1b[A", KEY_UP}, {"\x1b[B", KEY_DOWN}, {"\x1b[C", KEY_RIGHT}, {"\x1b[D", KEY_LEFT},
    {"\x1bOA", KEY_UP}, {"\x1bOB", KEY_DOWN}, {"\x1bOC", KEY_RIGHT}, {"\x1bOD", KEY_LEFT},
    // xterm, VTE: Home and End
    {"\x1b[H", KEY_HOME}, {"\x1b[F", KEY_END}, {"\x1bOH", KEY_HOME}, {"\x1bOF", KEY_END},
    // Linux console, tmux, screen: Home and End
    {"\x1b[1~", KEY_HOME}, {"\x1b[4~", KEY_END},
    // rxvt: Home and End
    {"\x1b[7~", KEY_HOME}, {"\x1b[8~", KEY_END},
    // all: the editing keys
    {"\x1b[2~", KEY_INSERT}, {"\x1b[3~", KEY_DELETE}, {"\x1b[5~", KEY_PGUP}, {"\x1b[6~", KEY_PGDN},
    // xterm, VTE, tmux, screen: F1-F4
    {"\x1bOP", KEY_F1}, {"\x1bOQ", KEY_F2}, {"\x1bOR", KEY_F3}, {"\x1bOS", KEY_F4},
    // Linux console: F1-F5
    {"\x1b[[A", KEY_F1}, {"\x1b[[B", KEY_F2}, {"\x1b[[C", KEY_F3}, {"\x1b[[D", KEY_F4}, {"\x1b[[E", KEY_F5},
    // rxvt: F1-F4
    {"\x1b[11~", KEY_F1}, {"\x1b[12~", KEY_F2}, {"\x1b[13~", KEY_F3}, {"\x1b[14~", KEY_F4},
    // all: F5-F10
    {"\x1b[15~", KEY_F5}, {"\x1b[17~", KEY_F6}, {"\x1b[18~", KEY_F7},
    {"\x1b[19~", KEY_F8}, {"\x1b[20~", KEY_F9}, {"\x1b[21~", KEY_F10},
    // VT100 keypad in application mode: the keys a PC keypad gives with Num
    // Lock on (digit with the keypad's own scan code); Enter and / as the
    // BIOS keyboard read gives them, like the main keys.
    {"\x1bOM", KEY_ENTER},
    {"\x1bOj", 0x372A}, {"\x1bOk", 0x4E2B}, {"\x1bOl", 0x332C}, {"\x1bOm", 0x4A2D},
    {"\x1bOn", 0x532E}, {"\x1bOo", 0x352F},
    {"\x1bOp", 0x5230}, {"\x1bOq", 0x4F31}, {"\x1bOr", 0x5032}, {"\x1bOs", 0x5133}, {"\x1bOt", 0x4B34},
    {"\x1bOu", 0x4C35}, {"\x1bOv", 0x4D36}, {"\x1bOw", 0x4737}, {"\x1bOx", 0x4838}, {"\x1bOy", 0x4939},
};
// clang-format on
const int key_sequence_count = static_cast<int>(sizeof key_sequences / sizeof key_sequences[0]);

namespace {

// ---- character keys ---------------------------------------------------------------

// US-layout scan codes of the printable ASCII characters 0x20..0x7E (the
// shifted characters share their key's scan code).
// clang-format off
constexpr std::uint8_t kAsciiScan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //   ! " # $ % & '
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ( ) * + , - . /
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 0 1 2 3 4 5 6 7
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 8 9 : ; < = > ?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ A B C D E F G
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // H I J K L M N O
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // P Q R S T U V W
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // X Y Z [ \ ] ^ _
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // ` a b c d e f g
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // h i j k l m n o
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // p q r s t u v w
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // x y z { | } ~
};
// clang-format on

// True for the bytes that continue a CSI sequence: parameters and intermediates.
bool csi_middle(std::uint8_t b) { return b >= 0x20 && b <= 0x3F; }

// True for the bytes that end a CSI sequence.
bool csi_final(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }

// The number of bytes of the UTF-8 character that lead byte b starts, or 0
// when b cannot start one.
int utf8_length(std::uint8_t b) {
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 0;
}

}  // namespace

// Gives the BIOS key code of the character byte c.
int key_for_char(std::uint8_t c) {
    switch (c) {
        case 0x00: return 0x0300;  // Ctrl+@ (Ctrl+2)
        case 0x08: return KEY_BACKSPACE;
        case 0x09: return KEY_TAB;
        case 0x0A: return KEY_CTRL_ENTER;
        case 0x0D: return KEY_ENTER;
        case 0x1B: return KEY_ESC;
        case 0x1C: return 0x2B1C;  // Ctrl+backslash
        case 0x1D: return 0x1B1D;  // Ctrl+]
        case 0x1E: return 0x071E;  // Ctrl+^ (Ctrl+6)
        case 0x1F: return 0x0C1F;  // Ctrl+_ (Ctrl+-)
        case 0x7F: return KEY_BACKSPACE;
        default: break;
    }
    if (c >= 0x01 && c <= 0x1A) return kAsciiScan['a' - 0x20 + c - 1] << 8 | c;  // Ctrl+letter
    if (c >= 0x20 && c <= 0x7E) return kAsciiScan[c - 0x20] << 8 | c;
    return c;  // code page 437 above 127: no key of its own
}

// Gives the BIOS code of Alt with the key that types c, or 0.
int alt_key_for_char(std::uint8_t c) {
    if (c < 0x20 || c > 0x7E) return 0;
    int scan = kAsciiScan[c - 0x20];
    // The top row (scan codes 2-13: 1..9, 0, -, =) has Alt codes of its own, 0x78-0x83.
    if (scan >= 0x02 && scan <= 0x0D) return (scan - 0x02 + 0x78) << 8;
    return scan << 8;
}

// ---- the Esc wait ----------------------------------------------------------------

// Reads ESCDELAY's text: digits only; a longer wait than kEscTimeoutMaxMs is cut to it.
int esc_delay_ms(const char* text) {
    if (text == nullptr || *text == '\0') return kEscTimeoutMs;
    int ms = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return kEscTimeoutMs;
        ms = ms * 10 + (*p - '0');
        if (ms > kEscTimeoutMaxMs) ms = kEscTimeoutMaxMs + 1;  // keeps the number small
    }
    return ms > kEscTimeoutMaxMs ? kEscTimeoutMaxMs : ms;
}

// ---- the decoder ----------------------------------------------------------------

// Feeds one byte; a byte that ended something else is read again afresh.
int KeyDecoder::add(std::uint8_t byte, int* out) {
    int n = 0;
    bool again = true;
    while (again) {
        again = false;
        n += step(byte, out + n, &again);
    }
    return n;
}

// Decides what is held when the wait for the next byte ran out.
int KeyDecoder::timeout(int* out) {
    int n = 0;
    if (len_ == 1 && buf_[0] == ESC) {
        out[n++] = KEY_ESC;
    } else if (len_ == 2 && buf_[0] == ESC) {
        out[n++] = alt_key_for_char(buf_[1]);  // Alt+[ or Alt+O
    }
    len_ = 0;
    skipping_ = false;
    return n;
}

// Takes one byte in the current state. Sets *again when the byte was not used
// and must be read again from the empty state.
int KeyDecoder::step(std::uint8_t byte, int* out, bool* again) {
    if (skipping_) {
        if (csi_middle(byte)) return 0;
        skipping_ = false;
        if (csi_final(byte)) return 0;
        *again = true;  // a sequence cut short: the byte is a key of its own
        return 0;
    }
    if (len_ > 0) return buf_[0] == ESC ? step_escape(byte, out, again) : step_utf8(byte, out, again);
    if (byte == ESC || utf8_length(byte) > 0) {
        buf_[0] = byte;
        len_ = 1;
        return 0;
    }
    if (byte >= 0x80) return 0;  // a stray continuation or a byte UTF-8 never uses
    out[0] = key_for_char(byte);
    return 1;
}

// Takes one byte after a held Esc.
int KeyDecoder::step_escape(std::uint8_t byte, int* out, bool* again) {
    if (len_ == 1) {
        if (byte == '[' || byte == 'O') {
            buf_[len_++] = byte;
            return 0;
        }
        len_ = 0;
        if (byte >= 0x20 && byte <= 0x7E) {
            out[0] = alt_key_for_char(byte);
            return 1;
        }
        out[0] = KEY_ESC;  // Esc Esc, Esc Enter and the like: the first Esc stands alone
        *again = true;
        return 1;
    }
    if (byte < 0x20 || byte > 0x7E) {
        // Not part of any sequence. Esc [ or Esc O alone was Alt+[ or Alt+O;
        // a longer start is dropped.
        int n = 0;
        if (len_ == 2) out[n++] = alt_key_for_char(buf_[1]);
        len_ = 0;
        *again = true;
        return n;
    }
    buf_[len_++] = byte;

    bool prefix = false;
    for (int i = 0; i < key_sequence_count; ++i) {
        const char* s = key_sequences[i].bytes;
        int k = 0;
        while (k < len_ && s[k] != '\0' && static_cast<std::uint8_t>(s[k]) == buf_[k]) ++k;
        if (k < len_) continue;
        if (s[k] == '\0') {
            len_ = 0;
            out[0] = key_sequences[i].key;
            return 1;
        }
        prefix = true;
    }
    if (prefix) return 0;

    // Unknown. The Linux console's Esc [ [ takes exactly one byte more; other
    // sequences run through parameters and intermediates to a final byte.
    bool ended = (buf_[1] == '[' && len_ >= 4 && buf_[2] == '[') || csi_final(byte);
    if (ended) {
        len_ = 0;
    } else if (len_ == static_cast<int>(sizeof buf_)) {
        len_ = 0;
        skipping_ = true;  // longer than the buffer: drop the rest up to the final byte
    }
    return 0;
}

// Takes one byte after the held start of a UTF-8 character.
int KeyDecoder::step_utf8(std::uint8_t byte, int* out, bool* again) {
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (len_ == 1) {
        // Refuse overlong forms, surrogates and values past U+10FFFF early.
        switch (buf_[0]) {
            case 0xE0: lo = 0xA0; break;
            case 0xED: hi = 0x9F; break;
            case 0xF0: lo = 0x90; break;
            case 0xF4: hi = 0x8F; break;
            default: break;
        }
    }
    if (byte < lo || byte > hi) {
        len_ = 0;  // broken character: drop it, keep the byte that broke it
        *again = true;
        return 0;
    }
    buf_[len_++] = byte;
    int need = utf8_length(buf_[0]);
    if (len_ < need) return 0;

    char32_t cp = buf_[0] & (0x7F >> need);
    for (int i = 1; i < need; ++i) cp = cp << 6 | (buf_[i] & 0x3Fu);
    len_ = 0;
    int b = unicode_cp437(cp);
    if (b >= 0x80) {
        out[0] = key_for_char(static_cast<std::uint8_t>(b));
        return 1;
    }
    // A Latin letter the page lacks types its letters without accents (Ó
    // types O, Œ types O and E), as the Bible import writes it; any other
    // character off the page, or a control glyph, types nothing.
    const char* base = latin_base(cp);
    int n = 0;
    for (; base != nullptr && base[n] != '\0'; ++n) out[n] = key_for_char(static_cast<std::uint8_t>(base[n]));
    return n;
}
