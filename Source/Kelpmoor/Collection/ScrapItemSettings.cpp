#include "Kelpmoor/Collection/ScrapItemSettings.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Render/StaticMesh.h"

KP_BEGIN_CLASS(UScrapItemSettings)
KP_PROPERTY(ItemTypes, Editable)
KP_PROPERTY(RespawnMinutesMin, Editable)
KP_PROPERTY(RespawnMinutesMax, Editable)
KP_PROPERTY(RespawnPlayerClearanceCm, Editable)
KP_END_CLASS()

FScrapItemType UScrapItemSettings::MakeItemType(const TCHAR* Id, const TCHAR* DisplayName, int32 Variants, float WeightKg)
{
    FScrapItemType Type;
    Type.Id = FName(Id);
    Type.DisplayName = FText::FromString(DisplayName);
    for (int32 Index = 0; Index < Variants; ++Index)
    {
        const FString Name = FString::Printf(TEXT("SM_ScrapItem_%s_%c"), Id, TCHAR('A' + Index));
        Type.Variants.Add(
            TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(FString::Printf(TEXT("/Game/Meshes/ScrapItems/%s.%s"), *Name, *Name))));
    }
    Type.WeightKg = WeightKg;
    Type.SellValue = FMath::FloorToFloat(WeightKg * 0.57f + 0.5f);
    Type.ExpReward = FMath::Clamp(FMath::FloorToFloat(WeightKg * 0.2f + 0.5f), 2.f, 30.f);
    Type.CollectSeconds = FMath::Clamp(WeightKg * 0.03f + 1.f, 1.f, 5.f);
    return Type;
}

UScrapItemSettings::UScrapItemSettings()
{
    const struct
    {
        const TCHAR* Id;
        const TCHAR* Name;
        int32 Variants;
        float WeightKg;
    } Rows[] = {
        {TEXT("WashingMachine"), TEXT("Washing Machine"), 3, 70},
        {TEXT("TumbleDryer"), TEXT("Tumble Dryer"), 2, 40},
        {TEXT("Fridge"), TEXT("Fridge"), 3, 65},
        {TEXT("Freezer"), TEXT("Freezer"), 2, 55},
        {TEXT("Dishwasher"), TEXT("Dishwasher"), 2, 45},
        {TEXT("Radiator"), TEXT("Radiator"), 3, 24},
        {TEXT("Boiler"), TEXT("Boiler"), 2, 40},
        {TEXT("Furnace"), TEXT("Old Furnace"), 2, 120},
        {TEXT("Barrel"), TEXT("Metal Barrel"), 4, 18},
        {TEXT("FilingCabinet"), TEXT("Filing Cabinet"), 2, 40},
        {TEXT("Lockers"), TEXT("Metal Lockers"), 2, 55},
        {TEXT("Toolbox"), TEXT("Toolbox"), 2, 14},
        {TEXT("Safe"), TEXT("Old Safe"), 2, 160},
        {TEXT("Iron"), TEXT("Iron"), 4, 1.5f},
        {TEXT("IroningBoard"), TEXT("Ironing Board"), 4, 6},
        {TEXT("BrakeDisc"), TEXT("Brake Discs"), 2, 12},
        {TEXT("EngineBlock"), TEXT("Engine Block"), 2, 150},
        {TEXT("Alternator"), TEXT("Alternator"), 1, 6},
        {TEXT("WheelHub"), TEXT("Wheel Hub"), 2, 11},
        {TEXT("Gearbox"), TEXT("Gearbox"), 2, 45},
        {TEXT("Supercharger"), TEXT("Supercharger"), 1, 30},
        {TEXT("Motorbike"), TEXT("Motorbike"), 2, 130},
        {TEXT("CarDoor"), TEXT("Car Door"), 3, 25},
        {TEXT("Pipes"), TEXT("Metal Pipes"), 3, 35},
        {TEXT("DoorHandles"), TEXT("Door Handles"), 1, 12},
        {TEXT("Springs"), TEXT("Springs"), 2, 14},
        {TEXT("Taps"), TEXT("Taps"), 1, 14},
        {TEXT("Hinges"), TEXT("Hinges"), 1, 10},
        {TEXT("Chains"), TEXT("Chains"), 2, 22},
        {TEXT("PowerTools"), TEXT("Power Tools"), 3, 4},
        {TEXT("Trolley"), TEXT("Shopping Trolley"), 2, 25},
        {TEXT("CableReel"), TEXT("Cable Reel"), 2, 90},
    };
    for (const auto& Row : Rows)
    {
        ItemTypes.Add(MakeItemType(Row.Id, Row.Name, Row.Variants, Row.WeightKg));
    }
}

const FScrapItemType* UScrapItemSettings::FindItemType(FName Id) const
{
    return ItemTypes.FindByPredicate([Id](const FScrapItemType& Type) { return Type.Id == Id; });
}
