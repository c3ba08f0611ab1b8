#pragma once
// FCompression: memory compression in the zlib format (a zlib header, deflate data and the Adler-32 check).
#include "Engine/Core/Array.h"
#include "Engine/Core/CoreTypes.h"
#include "Engine/Core/Name.h"

struct FCompression
{
    // The one format there is: NAME_Zlib ("Zlib").
    static FName Zlib() { return FName(TEXT("Zlib")); }

    // Compresses Size bytes of Data into Out (replaced); false for an unknown format or a failure.
    static bool CompressMemory(FName FormatName, TArray<uint8>& Out, const void* Data, int64 Size);
    // Decompresses exactly UncompressedSize bytes into Uncompressed (which must hold them); false for an
    // unknown format, damaged data, or data that does not unpack to exactly that many bytes.
    static bool UncompressMemory(FName FormatName, void* Uncompressed, int64 UncompressedSize, const void* Compressed,
                                 int64 CompressedSize);
};
