#pragma once
// A texture a scene capture draws into.
#include "Engine/Core/Math/Color.h"
#include "Engine/Render/Texture.h"

class UTextureRenderTarget2D : public UTexture
{
    KP_CLASS(UTextureRenderTarget2D, UTexture)

public:
    int32 SizeX = 256;
    int32 SizeY = 256;
    FLinearColor ClearColor = FLinearColor(0.f, 1.f, 0.f, 1.f);
    // Bumped by every capture into this target (tests and the back end read it).
    int32 CaptureCount = 0;

    void InitAutoFormat(uint32 InSizeX, uint32 InSizeY);
    void ResizeTarget(uint32 InSizeX, uint32 InSizeY) { InitAutoFormat(InSizeX, InSizeY); }
    int32 GetSurfaceWidth() const override { return SizeX; }
    int32 GetSurfaceHeight() const override { return SizeY; }
};
