#pragma once
// FCrc: CRC-32 (the zlib polynomial) over memory and strings, and the fixed case-insensitive string hash.
#include "Engine/Core/CoreTypes.h"
#include "Engine/Core/String.h"

struct FCrc
{
    // CRC-32 of Length bytes, continuing from Crc (0 to start): MemCrc32(B, n, MemCrc32(A, m)) is the CRC of A then B.
    static uint32 MemCrc32(const void* Data, int32 Length, uint32 Crc = 0);
    // CRC-32 of the string with each character fed as four little-endian bytes (c, 0, 0, 0).
    static uint32 StrCrc32(const char* Data, uint32 Crc = 0);
    static uint32 StrCrc32(const FString& Data, uint32 Crc = 0) { return StrCrc32(*Data, Crc); }
    // A fixed, case-insensitive string hash: the StrCrc32 of the string with ASCII letters upper-cased.
    static uint32 Strihash_DEPRECATED(const char* Data);
    static uint32 Strihash_DEPRECATED(const FString& Data) { return Strihash_DEPRECATED(*Data); }
};
