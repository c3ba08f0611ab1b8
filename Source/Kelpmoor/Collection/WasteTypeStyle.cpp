#include "Kelpmoor/Collection/WasteTypeStyle.h"

#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/Texture2D.h"

FLinearColor GetColorForWasteType(EWasteType WasteType)
{
    static const FLinearColor Colors[] = {
        FLinearColor(0.45f, 0.45f, 0.45f, 1.f), // MixedWaste
        FLinearColor(0.30f, 0.80f, 0.55f, 1.f), // Glass
        FLinearColor(1.00f, 0.85f, 0.20f, 1.f), // Plastic
        FLinearColor(0.70f, 0.52f, 0.32f, 1.f), // Cardboard
        FLinearColor(0.65f, 0.70f, 0.78f, 1.f), // Metal
        FLinearColor(0.35f, 0.70f, 0.25f, 1.f), // GreenWaste
        FLinearColor(0.85f, 0.55f, 0.30f, 1.f), // ConstructionWaste
        FLinearColor(0.25f, 0.55f, 0.95f, 1.f), // ElectronicWaste
        FLinearColor(0.95f, 0.25f, 0.20f, 1.f), // HazardousWaste
        FLinearColor(0.20f, 0.60f, 0.90f, 1.f), // Recycling
        FLinearColor(0.55f, 0.35f, 0.20f, 1.f), // FoodWaste
        FLinearColor(0.60f, 0.42f, 0.25f, 1.f), // WoodWaste
        FLinearColor(0.75f, 0.30f, 0.85f, 1.f), // ChemicalWaste
        FLinearColor(0.55f, 0.90f, 0.15f, 1.f), // ToxicWaste
        FLinearColor(0.95f, 0.95f, 0.10f, 1.f), // RadioactiveWaste
        FLinearColor(0.90f, 0.45f, 0.70f, 1.f), // Textiles
    };
    const int32 Index = int32(WasteType);
    return Index >= 0 && Index < int32(sizeof(Colors) / sizeof(Colors[0])) ? Colors[Index] : Colors[0];
}

UTexture2D* GetIconForWasteType(EWasteType WasteType)
{
    const FString Name = FString::Printf("T_WasteIcon_%s", *StaticEnum<EWasteType>()->GetNameStringByValue(int64(WasteType)));
    const FString Path = FString::Printf("/Game/UI/WasteIcons/%s.%s", *Name, *Name);
    return Cast<UTexture2D>(StaticLoadObject(UTexture2D::StaticClass(), nullptr, *Path));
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
    default:
        return false;
    }
}
