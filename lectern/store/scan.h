// Reading typed references and record heads by the rules of formatted input:
// %d skips white space and reads an optionally signed decimal number, %Ns
// skips white space and reads at most N characters up to the next white space,
// a literal character must match itself. Each call advances p past what it
// read and returns false, storing nothing, when its text is not there.
#pragma once

#include <cstdint>

void skipws(const char*& p);
// The number is taken modulo 2^16 and stored as a 16-bit int stores it, so a
// number of any length is defined.
bool scan_int(const char*& p, std::int16_t& out);
bool scan_word(const char*& p, char* out, int width);  // out holds width + 1
bool scan_char(const char*& p, char c);
// The head of a verse record by the pattern "%Ns%d:%d" (width N): the code
// into bk, then chapter and verse. Returns how many of the three were read;
// those after the first that fails keep their values.
int scan_head(const char* s, char* bk, int width, std::int16_t& ch, std::int16_t& vs);
