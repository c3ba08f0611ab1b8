#pragma once
// A 2D texture asset: its size as the manifest gives it and the PNG file of its pixels beside the
// manifest, which only the window reads; or a transient texture made at run time with its pixels
// (8-bit BGRA, rows from the top) and sampling settings.
#include "Engine/Core/Array.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Render/Texture.h"

enum TextureFilter : uint8
{
    TF_Nearest,
    TF_Bilinear,
    TF_Trilinear,
    TF_Default
};

enum TextureAddress : uint8
{
    TA_Wrap,
    TA_Clamp,
    TA_Mirror
};

class UTexture2D : public UTexture
{
    KP_CLASS(UTexture2D, UTexture)

public:
    int32 SizeX = 0;
    int32 SizeY = 0;
    // Transient textures only: SizeX * SizeY pixels, row by row from the top.
    TArray<FColor> Pixels;
    bool SRGB = true;
    TextureFilter Filter = TF_Default;
    TextureAddress AddressX = TA_Wrap;
    TextureAddress AddressY = TA_Wrap;
    // "Content/UI/WasteIcons/T_Glass.png" for /Game/UI/WasteIcons/T_Glass; empty when made in code.
    FString SourceFile;

    int32 GetSizeX() const { return SizeX; }
    int32 GetSizeY() const { return SizeY; }
    int32 GetSurfaceWidth() const override { return SizeX; }
    int32 GetSurfaceHeight() const override { return SizeY; }

    // A texture of that size with every pixel black, owned by no package; null for a size below 1.
    static UTexture2D* CreateTransient(int32 InSizeX, int32 InSizeY, FName InName = NAME_None);
};
