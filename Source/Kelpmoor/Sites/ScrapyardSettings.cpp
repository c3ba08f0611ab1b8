#include "Kelpmoor/Sites/ScrapyardSettings.h"

#include "Engine/Render/StaticMesh.h"

KP_BEGIN_CLASS(UScrapyardSettings)
KP_PROPERTY(StockItemCount, Editable)
KP_PROPERTY(InitialSpawnPerSecond, Editable)
KP_PROPERTY(RestockIntervalSeconds, Editable)
KP_PROPERTY(RestockBatch, Editable)
KP_PROPERTY(ItemScale, Editable)
KP_PROPERTY(ItemCollectSeconds, Editable)
KP_PROPERTY(ItemTypes, Editable)
KP_PROPERTY(ScrapPriceFraction, Editable)
KP_END_CLASS()

UScrapyardSettings::UScrapyardSettings()
{
    struct FRow
    {
        const TCHAR* Name;
        float WeightKg;
        float SpawnWeight;
    };
    // The first eleven are the yard's own scrap, the rest scrapped household and workshop items.
    const FRow Rows[] = {{TEXT("CarDoor"), 25.f, 3.f},         {TEXT("Wheel"), 20.f, 3.f},
                         {TEXT("Radiator"), 12.f, 2.f},        {TEXT("OilDrum"), 30.f, 2.f},
                         {TEXT("EngineBlock"), 140.f, 2.f},    {TEXT("IBeam"), 180.f, 2.f},
                         {TEXT("PipeBundle"), 90.f, 2.f},      {TEXT("SheetStack"), 70.f, 2.f},
                         {TEXT("CopperTank"), 35.f, 1.f},      {TEXT("Bale"), 250.f, 1.f},
                         {TEXT("FlatCar"), 350.f, 1.f},        {TEXT("WashingMachine_C"), 70.f, 2.f},
                         {TEXT("Fridge_C"), 65.f, 2.f},        {TEXT("Freezer_B"), 55.f, 1.f},
                         {TEXT("Radiator_B"), 24.f, 2.f},      {TEXT("Furnace_A"), 120.f, 1.f},
                         {TEXT("Barrel_B"), 18.f, 2.f},        {TEXT("Barrel_D"), 18.f, 2.f},
                         {TEXT("FilingCabinet_B"), 40.f, 1.f}, {TEXT("Lockers_B"), 55.f, 1.f},
                         {TEXT("Safe_B"), 160.f, 0.5f},        {TEXT("EngineBlock_B"), 150.f, 2.f},
                         {TEXT("Gearbox_B"), 45.f, 2.f},       {TEXT("WheelHub_B"), 11.f, 2.f},
                         {TEXT("Motorbike_B"), 130.f, 1.f},    {TEXT("CarDoor_B"), 25.f, 2.f},
                         {TEXT("Pipes_C"), 35.f, 2.f},         {TEXT("Trolley_B"), 25.f, 2.f},
                         {TEXT("CableReel_A"), 90.f, 1.f}};
    int32 Index = 0;
    for (const FRow& Row : Rows)
    {
        FScrapyardItemType Type;
        const TCHAR* Pattern = Index++ < 11 ? TEXT("/Game/Meshes/Scrapyard/SM_Scrap_%s.SM_Scrap_%s")
                                            : TEXT("/Game/Meshes/ScrapItems/SM_ScrapItem_%s.SM_ScrapItem_%s");
        Type.Mesh = TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(FString::Printf(Pattern, Row.Name, Row.Name)));
        Type.WeightKg = Row.WeightKg;
        Type.SpawnWeight = Row.SpawnWeight;
        ItemTypes.Add(Type);
    }
}
