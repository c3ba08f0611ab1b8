/*
 * Gives each waste type its colour and icons and tints mesh components. Colours come from a table
 * indexed by the enum's number, with a computed hue for numbers outside it. Both icon getters only
 * choose a prefix and suffix; LoadWasteIcon builds the asset name and keeps the cache they share.
 */
#include "Kelpmoor/Collection/WasteTypeStyle.h"

#include "Engine/Core/Map.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/MaterialInterface.h"
#include "Engine/Render/MeshComponent.h"
#include "Engine/Render/Texture2D.h"

FLinearColor GetColorForWasteType(EWasteType WasteType)
{
    // Indexed by the enum's numeric value, so the rows must stay in the enum's order; a type
    // inserted in the middle needs its row at the same place, or the later types take their
    // neighbour's colour.
    static const FLinearColor Colors[] = {
        FLinearColor(0.2f, 0.2f, 0.22f, 1.f),   // MixedWaste
        FLinearColor(0.2f, 0.7f, 0.8f, 1.f),    // Glass
        FLinearColor(0.95f, 0.75f, 0.1f, 1.f),  // Plastic
        FLinearColor(0.6f, 0.4f, 0.2f, 1.f),    // Cardboard
        FLinearColor(0.65f, 0.68f, 0.72f, 1.f), // Metal
        FLinearColor(0.42f, 0.58f, 0.12f, 1.f), // GreenWaste
        FLinearColor(0.85f, 0.45f, 0.1f, 1.f),  // ConstructionWaste
        FLinearColor(0.3f, 0.35f, 0.85f, 1.f),  // ElectronicWaste
        FLinearColor(0.9f, 0.1f, 0.1f, 1.f),    // HazardousWaste
        FLinearColor(0.12f, 0.62f, 0.22f, 1.f), // Recycling
        FLinearColor(0.55f, 0.32f, 0.08f, 1.f), // FoodWaste
        FLinearColor(0.7f, 0.5f, 0.28f, 1.f),   // WoodWaste
        FLinearColor(0.95f, 0.5f, 0.05f, 1.f),  // ChemicalWaste
        FLinearColor(0.55f, 0.85f, 0.1f, 1.f),  // ToxicWaste
        FLinearColor(0.98f, 0.85f, 0.05f, 1.f), // RadioactiveWaste
        FLinearColor(0.9f, 0.25f, 0.62f, 1.f),  // Textiles
    };
    const int32 Index = int32(WasteType);
    if (Index >= 0 && Index < int32(sizeof(Colors) / sizeof(Colors[0])))
    {
        return Colors[Index];
    }
    // Other values get a hue of their own: byte (value x 47) mod 256 of the circle.
    const float Hue = float((Index * 47) % 256) * 360.f / 256.f;
    // Only the hue varies; saturation and brightness are fixed. Value 16 gives 752 mod 256 = 240,
    // so a hue of 337.5 degrees. As 47 is odd, 256 values in a row get different hues.
    return FLinearColor(Hue, 170.f / 255.f, 230.f / 255.f, 1.f).HSVToLinearRGB();
}

UTexture2D* LoadWasteIcon(EWasteType WasteType, const FString& Prefix, const FString& Suffix)
{
    // Icons stay loaded for the rest of the process; a missing one is looked up again next time.
    static TMap<FString, TWeakObjectPtr<UTexture2D>> IconCache;
    const FString Name = Prefix + StaticEnum<EWasteType>()->GetNameStringByValue(int64(WasteType)) + Suffix;
    // The key is lower-cased here and in the Add below; both must match or the lookup would miss.
    if (const TWeakObjectPtr<UTexture2D>* Cached = IconCache.Find(Name.ToLower()))
    {
        if (UTexture2D* Texture = Cached->Get())
        {
            return Texture;
        }
    }
    // Package and object share the name, as in
    // "/Game/UI/WasteIcons/T_WasteIcon_Glass.T_WasteIcon_Glass".
    const FString Path = FString::Printf("/Game/UI/WasteIcons/%s.%s", *Name, *Name);
    UTexture2D* Texture = Cast<UTexture2D>(
        StaticLoadObject(UTexture2D::StaticClass(), nullptr, *Path, nullptr, LOAD_Quiet | LOAD_NoWarn));
    if (Texture)
    {
        // The cache holds weak pointers, which keep nothing alive; this flag is what stops garbage
        // collection from unloading the icon.
        Texture->SetFlags(RF_Standalone);
    }
    IconCache.Add(Name.ToLower(), Texture);
    return Texture;
}

UTexture2D* GetIconForWasteType(EWasteType WasteType)
{
    return LoadWasteIcon(WasteType, TEXT("T_WasteIcon_"), FString());
}

UTexture2D* GetContainerIconForWasteType(EWasteType WasteType, bool bLarge)
{
    return LoadWasteIcon(WasteType, TEXT("T_ContainerIcon_"), bLarge ? TEXT("_Large") : TEXT("_Small"));
}

UMaterialInstanceDynamic* ApplyColorMaterial(UMeshComponent* Component, const FLinearColor& Color)
{
    if (!Component)
    {
        return nullptr;
    }
    UMaterialInterface* Base = Cast<UMaterialInterface>(StaticLoadObject(
        UMaterialInterface::StaticClass(), nullptr, TEXT("/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial")));
    if (!Base)
    {
        return nullptr;
    }
    // The instance belongs to Component, and each call makes a new one. To change the colour
    // later, set the parameter on the returned instance. On a null return the component's slot 0
    // is left as it was.
    UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(Base, Component);
    if (!Instance)
    {
        return nullptr;
    }
    Instance->SetVectorParameterValue(FName("Color"), Color);
    Component->SetMaterial(0, Instance);
    return Instance;
}

bool IsSweepableWasteType(EWasteType WasteType)
{
    switch (WasteType)
    {
    case EWasteType::MixedWaste:
    case EWasteType::Glass:
    case EWasteType::Plastic:
    case EWasteType::GreenWaste:
    case EWasteType::Recycling:
    case EWasteType::FoodWaste:
        return true;
    // A type added to the enum is not sweepable until it is listed above.
    default:
        return false;
    }
}
