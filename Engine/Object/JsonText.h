#pragma once
// FJsonText: the lexing both JSON readers share (the tree reader and the one-pass record reader),
// so they accept exactly the same bytes.
#include <cstdint>
#include <string>

class FJsonText
{
public:
    // One UTF-8 sequence starting at a byte >= 0x80 (the ranges of RFC 3629); moves P past it.
    static bool Utf8Sequence(const char*& P, const char* End);
    // Four hex digits of a \u escape; moves P past them.
    static bool Hex4(const char*& P, const char* End, uint32_t& Out);
    static void AppendUtf8(std::string& S, uint32_t Code);
};
