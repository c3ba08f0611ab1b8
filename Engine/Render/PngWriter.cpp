/*
 * Builds a complete PNG in memory and, for WriteFile, saves it. Encode emits the signature, a
 * header chunk, one data chunk with all rows compressed together, and an end chunk, in the order
 * the format demands. PutChunk frames each chunk with its length, type and checksum. WriteFile
 * touches the disk only once encoding has succeeded, so bad input creates neither folder nor file.
 */
#include "Engine/Render/PngWriter.h"

#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"

#include <cstdio>
#include <zlib.h>

namespace
{
// PNG integers are stored most significant byte first, and shifting gives that order on any
// machine: 0x01020304 becomes 01 02 03 04.
void PutU32(TArray<uint8>& Out, uint32 V)
{
    Out.Add(uint8(V >> 24));
    Out.Add(uint8(V >> 16));
    Out.Add(uint8(V >> 8));
    Out.Add(uint8(V));
}

void PutChunk(TArray<uint8>& Out, const char Type[4], const uint8* Data, size_t Size)
{
    // The length counts the data alone, without the type or the checksum.
    PutU32(Out, uint32(Size));
    // An index is kept, not a pointer, because the inserts below may reallocate the array.
    const size_t TypeAt = Out.size();
    Out.insert(Out.end(), Type, Type + 4);
    if (Size > 0)
        Out.insert(Out.end(), Data, Data + Size);
    // The chunk CRC covers the type and the data.
    const uint32 Crc = uint32(crc32(0L, Out.data() + TypeAt, uInt(Size + 4)));
    PutU32(Out, Crc);
}
} // namespace

bool FPngWriter::Encode(int32 Width, int32 Height, const TArray<FColor>& Pixels, TArray<uint8>& OutBytes)
{
    OutBytes.Reset();
    // The product is taken in 64 bits because, for example, 65536 by 65536 does not fit in 32.
    if (Width <= 0 || Height <= 0 || int64(Pixels.Num()) != int64(Width) * int64(Height))
        return false;

    static const uint8 Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    OutBytes.assign(std::begin(Signature), std::end(Signature));

    uint8 Header[13];
    const uint32 W = uint32(Width), H = uint32(Height);
    Header[0] = uint8(W >> 24); Header[1] = uint8(W >> 16); Header[2] = uint8(W >> 8); Header[3] = uint8(W);
    Header[4] = uint8(H >> 24); Header[5] = uint8(H >> 16); Header[6] = uint8(H >> 8); Header[7] = uint8(H);
    Header[8] = 8;  // bit depth
    Header[9] = 6;  // colour type: RGBA
    Header[10] = 0; // deflate
    Header[11] = 0; // adaptive filtering (every row uses filter 0)
    Header[12] = 0; // no interlace
    PutChunk(OutBytes, "IHDR", Header, sizeof(Header));

    // Raw scanlines: a filter byte, then RGBA per pixel.
    const size_t RowBytes = size_t(Width) * 4 + 1;
    // A 2 by 3 image has rows of 2 * 4 + 1 = 9 bytes, 27 in total.
    std::vector<uint8> Raw(RowBytes * size_t(Height));
    for (int32 Y = 0; Y < Height; ++Y)
    {
        uint8* Row = Raw.data() + RowBytes * size_t(Y);
        Row[0] = 0;
        for (int32 X = 0; X < Width; ++X)
        {
            const FColor& C = Pixels[size_t(Y) * size_t(Width) + size_t(X)];
            Row[1 + X * 4 + 0] = C.R;
            Row[1 + X * 4 + 1] = C.G;
            Row[1 + X * 4 + 2] = C.B;
            Row[1 + X * 4 + 3] = C.A;
        }
    }
    // compressBound gives the worst-case size for the buffer. compress2 then overwrites Packed
    // with the real length, which is the one the chunk must use.
    uLongf Packed = compressBound(uLong(Raw.size()));
    std::vector<uint8> Deflated(Packed);
    if (compress2(Deflated.data(), &Packed, Raw.data(), uLong(Raw.size()), 6) != Z_OK)
    {
        // The signature and header are already in the output, so it is emptied again to avoid
        // returning half an image.
        OutBytes.Reset();
        return false;
    }
    PutChunk(OutBytes, "IDAT", Deflated.data(), Packed);
    PutChunk(OutBytes, "IEND", nullptr, 0);
    return true;
}

bool FPngWriter::WriteFile(const FString& Filename, int32 Width, int32 Height, const TArray<FColor>& Pixels)
{
    TArray<uint8> Bytes;
    if (!Encode(Width, Height, Pixels, Bytes))
        return false;
    // A bare file name has no folder to make.
    const FString Folder = FPaths::GetPath(Filename);
    if (!Folder.IsEmpty())
        IFileManager::Get().MakeDirectory(*Folder, true);
    FILE* File = std::fopen(*Filename, "wb");
    if (!File)
        return false;
    const bool bWritten = std::fwrite(Bytes.data(), 1, Bytes.size(), File) == Bytes.size();
    // fclose comes first in the expression so that the file is closed even after a short write.
    // Its result matters too, since buffered bytes may only fail to reach the disk at this point.
    return std::fclose(File) == 0 && bWritten;
}
