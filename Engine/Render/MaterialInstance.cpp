#include "Engine/Render/MaterialInstance.h"

#include "Engine/Render/Material.h"

KP_IMPLEMENT_CLASS(UMaterialInstance)

UMaterial* UMaterialInstance::GetMaterial()
{
    // Guard against a parent loop (an instance made its own ancestor).
    int32 Depth = 0;
    for (UMaterialInterface* Walk = Parent; Walk && Depth < 64; ++Depth)
    {
        if (UMaterial* Base = Cast<UMaterial>(Walk))
            return Base;
        UMaterialInstance* Instance = Cast<UMaterialInstance>(Walk);
        Walk = Instance ? Instance->Parent : nullptr;
    }
    return nullptr;
}

namespace
{
template <typename TValue, typename TLookup>
bool FindAlongChain(const UMaterialInstance* Start, TLookup&& Lookup, TValue& OutValue)
{
    int32 Depth = 0;
    for (const UMaterialInterface* Walk = Start; Walk && Depth < 64; ++Depth)
    {
        const UMaterialInstance* Instance = Cast<UMaterialInstance>(Walk);
        if (!Instance)
            return Lookup(nullptr, Walk, OutValue);
        if (Lookup(Instance, nullptr, OutValue))
            return true;
        Walk = Instance->Parent;
    }
    return false;
}
} // namespace

bool UMaterialInstance::GetScalarParameterValue(FName ParameterName, float& OutValue) const
{
    return FindAlongChain(this,
                          [&](const UMaterialInstance* I, const UMaterialInterface* Base, float& Out)
                          {
                              if (!I)
                                  return Base->GetScalarParameterValue(ParameterName, Out);
                              const float* Found = I->ScalarParameterValues.Find(ParameterName);
                              if (Found)
                                  Out = *Found;
                              return Found != nullptr;
                          },
                          OutValue);
}

bool UMaterialInstance::GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const
{
    return FindAlongChain(this,
                          [&](const UMaterialInstance* I, const UMaterialInterface* Base, FLinearColor& Out)
                          {
                              if (!I)
                                  return Base->GetVectorParameterValue(ParameterName, Out);
                              const FLinearColor* Found = I->VectorParameterValues.Find(ParameterName);
                              if (Found)
                                  Out = *Found;
                              return Found != nullptr;
                          },
                          OutValue);
}

bool UMaterialInstance::GetTextureParameterValue(FName ParameterName, UTexture*& OutValue) const
{
    return FindAlongChain(this,
                          [&](const UMaterialInstance* I, const UMaterialInterface* Base, UTexture*& Out)
                          {
                              if (!I)
                                  return Base->GetTextureParameterValue(ParameterName, Out);
                              UTexture* const* Found = I->TextureParameterValues.Find(ParameterName);
                              if (Found)
                                  Out = *Found;
                              return Found != nullptr;
                          },
                          OutValue);
}
