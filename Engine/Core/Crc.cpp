/*
 * Computes CRC-32 a byte at a time from a table built at compile time. The memory and string paths
 * both go through Feed, and both invert the running value on entry and again on return, which is
 * what lets a returned CRC be passed back in to continue.
 */
#include "Engine/Core/Crc.h"
#include <array>

namespace {
// Table for the reflected zlib polynomial 0xEDB88320.
constexpr std::array<uint32, 256> MakeCrcTable()
{
    std::array<uint32, 256> Table{};
    for (uint32 I = 0; I < 256; ++I)
    {
        uint32 C = I;
        for (int32 K = 0; K < 8; ++K)
        {
            // One step for each bit of the index; a set low bit folds in the polynomial.
            C = (C & 1u) ? (0xEDB88320u ^ (C >> 1)) : (C >> 1);
        }
        Table[I] = C;
    }
    return Table;
}

constexpr std::array<uint32, 256> CrcTable = MakeCrcTable();

inline uint32 Feed(uint32 Crc, uint8 Byte)
{
    return CrcTable[(Crc ^ Byte) & 0xFFu] ^ (Crc >> 8);
}

// Each character as the four little-endian bytes of its code unit.
uint32 FeedChars(const char* Data, uint32 Crc, bool bUpper)
{
    Crc = ~Crc;
    // A null Data counts as an empty string and gives Crc back unchanged.
    for (; Data && *Data; ++Data)
    {
        uint8 C = static_cast<uint8>(*Data);
        if (bUpper && C >= 'a' && C <= 'z')
        {
            C = static_cast<uint8>(C - 32);
        }
        Crc = Feed(Crc, C);
        Crc = Feed(Crc, 0);
        Crc = Feed(Crc, 0);
        Crc = Feed(Crc, 0);
    }
    return ~Crc;
}
} // namespace

uint32 FCrc::MemCrc32(const void* Data, int32 Length, uint32 Crc)
{
    const uint8* Bytes = static_cast<const uint8*>(Data);
    Crc = ~Crc;
    for (int32 I = 0; I < Length; ++I)
    {
        Crc = Feed(Crc, Bytes[I]);
    }
    return ~Crc;
}

uint32 FCrc::StrCrc32(const char* Data, uint32 Crc)
{
    return FeedChars(Data, Crc, false);
}

uint32 FCrc::Strihash_DEPRECATED(const char* Data)
{
    return FeedChars(Data, 0, true);
}
