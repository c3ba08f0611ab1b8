/*
 * Answers parameter lookups from the material's own default maps, which end the search that
 * material instances begin. On a miss OutValue is left untouched, so a caller's preset fallback
 * survives.
 */
#include "Engine/Render/Material.h"

KP_IMPLEMENT_CLASS(UMaterial)

bool UMaterial::GetScalarParameterValue(FName ParameterName, float& OutValue) const
{
    const float* Found = ScalarParameterDefaults.Find(ParameterName);
    if (Found)
        OutValue = *Found;
    return Found != nullptr;
}

bool UMaterial::GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const
{
    const FLinearColor* Found = VectorParameterDefaults.Find(ParameterName);
    if (Found)
        OutValue = *Found;
    return Found != nullptr;
}

bool UMaterial::GetTextureParameterValue(FName ParameterName, UTexture*& OutValue) const
{
    // Find returns a pointer to the map's entry, so a parameter whose default texture is nullptr
    // still counts as found.
    UTexture* const* Found = TextureParameterDefaults.Find(ParameterName);
    if (Found)
        OutValue = *Found;
    return Found != nullptr;
}
