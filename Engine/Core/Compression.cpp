/*
 * Packs and unpacks memory blocks with zlib, checking the arguments before any work. The caller
 * has to keep the original size beside the packed bytes, because unpacking demands it and accepts
 * only an exact match.
 */
#include "Engine/Core/Compression.h"

#include <zlib.h>

bool FCompression::CompressMemory(FName FormatName, TArray<uint8>& Out, const void* Data, int64 Size)
{
    Out.Reset();
    if (FormatName != Zlib() || Size < 0 || (Size > 0 && !Data) || static_cast<uint64>(Size) > 0xffffffffull)
    {
        return false;
    }
    // Packed goes in as the worst-case room and comes back as the real length, to which Out is
    // then trimmed.
    uLongf Packed = compressBound(static_cast<uLong>(Size));
    Out.SetNumUninitialized(static_cast<int32>(Packed));
    const Bytef* Source = Size > 0 ? static_cast<const Bytef*>(Data) : reinterpret_cast<const Bytef*>("");
    if (compress2(Out.GetData(), &Packed, Source, static_cast<uLong>(Size), Z_DEFAULT_COMPRESSION) != Z_OK)
    {
        Out.Reset();
        return false;
    }
    Out.SetNum(static_cast<int32>(Packed));
    return true;
}

bool FCompression::UncompressMemory(FName FormatName, void* Uncompressed, int64 UncompressedSize, const void* Compressed,
                                    int64 CompressedSize)
{
    // zlib counts its buffers in 32 bits, so a larger size would be cut short.
    if (FormatName != Zlib() || UncompressedSize < 0 || CompressedSize <= 0 || !Compressed ||
        (UncompressedSize > 0 && !Uncompressed) || static_cast<uint64>(UncompressedSize) > 0xffffffffull ||
        static_cast<uint64>(CompressedSize) > 0xffffffffull)
    {
        return false;
    }
    z_stream Stream{};
    if (inflateInit(&Stream) != Z_OK)
    {
        return false;
    }
    Stream.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(Compressed));
    Stream.avail_in = static_cast<uInt>(CompressedSize);
    // inflate refuses a null output pointer, so an empty result still needs a real address.
    Bytef Spare = 0;
    Stream.next_out = UncompressedSize > 0 ? static_cast<Bytef*>(Uncompressed) : &Spare;
    Stream.avail_out = static_cast<uInt>(UncompressedSize);
    const int Result = inflate(&Stream, Z_FINISH);
    // If 10 bytes are asked for and the stream ends after 8, total_out is 8 and the call fails.
    const bool bExact = Result == Z_STREAM_END && Stream.total_out == static_cast<uLong>(UncompressedSize);
    inflateEnd(&Stream);
    return bExact;
}
