#pragma once
// Writes 8-bit RGBA images as PNG files (zlib-compressed, no filtering).
#include "Engine/Core/Array.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/String.h"

class FPngWriter
{
public:
    // Pixels are row-major from the top-left, Width * Height of them; false on a size mismatch.
    static bool Encode(int32 Width, int32 Height, const TArray<FColor>& Pixels, TArray<uint8>& OutBytes);
    // Encodes and writes the file, making its folder; false when either fails.
    static bool WriteFile(const FString& Filename, int32 Width, int32 Height, const TArray<FColor>& Pixels);
};
