/*
 * Creates run-time textures whose pixel array matches their size: 4 x 2 gives 8 opaque black
 * pixels, stored row by row.
 */
#include "Engine/Render/Texture2D.h"

KP_IMPLEMENT_CLASS(UTexture2D)

UTexture2D* UTexture2D::CreateTransient(int32 InSizeX, int32 InSizeY, FName InName)
{
    if (InSizeX < 1 || InSizeY < 1) return nullptr;
    UTexture2D* Texture = NewObject<UTexture2D>(nullptr, UTexture2D::StaticClass(), InName);
    if (!Texture) return nullptr;
    Texture->SizeX = InSizeX;
    Texture->SizeY = InSizeY;
    Texture->Pixels.Init(FColor(0, 0, 0, 255), InSizeX * InSizeY);
    return Texture;
}
