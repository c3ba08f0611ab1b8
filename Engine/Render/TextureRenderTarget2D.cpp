/*
 * Sizes a render target, raising a zero width or height to 1.
 */
#include "Engine/Render/TextureRenderTarget2D.h"

KP_IMPLEMENT_CLASS(UTextureRenderTarget2D)

void UTextureRenderTarget2D::InitAutoFormat(uint32 InSizeX, uint32 InSizeY)
{
    SizeX = int32(InSizeX > 0 ? InSizeX : 1);
    SizeY = int32(InSizeY > 0 ? InSizeY : 1);
}
