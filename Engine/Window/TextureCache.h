#pragma once
// The textures the window has uploaded, by PNG file: read with stb_image on first use, with mipmaps and
// repeating (surfaces tile). A file that is not there or is no PNG is noted once as missing content and
// draws as nothing (the caller keeps its flat tint).
#include "Engine/Core/Array.h"
#include "Engine/Core/Map.h"
#include "Engine/Core/String.h"

class UTexture;

class FTextureCache
{
public:
    static FTextureCache& Get();

    // The GL texture of the file (0 for none).
    unsigned Find(const FString& File);
    // A texture asset's pixels (its PNG), or 0.
    unsigned Find(const UTexture* Texture);
    void ReleaseGpu();

    // Decodes a PNG to RGBA (four bytes a pixel, rows from the top); false when it is no readable PNG.
    static bool DecodePng(const FString& File, int32& OutWidth, int32& OutHeight, TArray<uint8>& OutPixels);

private:
    TMap<FString, unsigned> ByFile;
};
