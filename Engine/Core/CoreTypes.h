#pragma once
// Fixed-width integer names and the small macros every file of the layer and the game uses.
#include <cstdint>
#include <cstddef>
#include <cassert>

using int8 = std::int8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
using int64 = std::int64_t;
using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
using uint64 = std::uint64_t;
using TCHAR = char;
using ANSICHAR = char;
using UTF8CHAR = char;
using SIZE_T = std::size_t;

#ifndef TEXT
#define TEXT(x) x
#endif

constexpr int32 INDEX_NONE = -1;

// check() stops a debug build on a broken invariant; ensure() reports and carries on.
#define check(expr) assert(expr)
#define checkf(expr, ...) assert(expr)
#define checkNoEntry() assert(false)
#define verify(expr) ((void)(expr))
#define ensure(expr) (!!(expr))
#define ensureMsgf(expr, ...) (!!(expr))
#define ensureAlways(expr) (!!(expr))

enum class ESearchCase : uint8
{
    CaseSensitive,
    IgnoreCase
};

enum class ESearchDir : uint8
{
    FromStart,
    FromEnd
};

enum EForceInit
{
    ForceInit,
    ForceInitToZero
};

enum ENoInit
{
    NoInit
};
