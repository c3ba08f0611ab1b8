#pragma once
// A 2D texture asset: its size as the manifest gives it, and the PNG file of its pixels beside the
// manifest, which only the window reads.
#include "Engine/Render/Texture.h"

class UTexture2D : public UTexture
{
    KP_CLASS(UTexture2D, UTexture)

public:
    int32 SizeX = 0;
    int32 SizeY = 0;
    // "Content/UI/WasteIcons/T_Glass.png" for /Game/UI/WasteIcons/T_Glass; empty when made in code.
    FString SourceFile;

    int32 GetSizeX() const { return SizeX; }
    int32 GetSizeY() const { return SizeY; }
    int32 GetSurfaceWidth() const override { return SizeX; }
    int32 GetSurfaceHeight() const override { return SizeY; }
};
