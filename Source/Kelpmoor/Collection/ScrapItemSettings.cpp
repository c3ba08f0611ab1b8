/*
 * Builds the list of scrap item types from the DT_ScrapItems table. The constructor turns each row
 * into a type through MakeItemType, which derives mesh paths, value, experience and collect time
 * from the id, variant count and weight. The row check runs the same function, so the meshes it
 * looks for are those the game would load.
 */
#include "Kelpmoor/Collection/ScrapItemSettings.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/SettingsTable.h"
#include "Engine/Render/StaticMesh.h"

KP_BEGIN_CLASS(UScrapItemSettings)
KP_PROPERTY(ItemTypes, Editable)
KP_PROPERTY(RespawnMinutesMin, Editable)
KP_PROPERTY(RespawnMinutesMax, Editable)
KP_PROPERTY(RespawnPlayerClearanceCm, Editable)
KP_END_CLASS()

KP_BEGIN_STRUCT(FScrapItemRow)
KP_PROPERTY(Id, Editable)
KP_PROPERTY(DisplayName, Editable)
KP_PROPERTY(Variants, Editable)
KP_PROPERTY(WeightKg, Editable)
KP_END_STRUCT()

namespace {
// Making the default settings object runs the constructor, which is what reads the table.
const FSettingsTable::FRegistrar GScrapItemsTable(TEXT("DT_ScrapItems"), [] { GetDefault<UScrapItemSettings>(); });

// A row's meshes are named after its id, so the check makes the type and looks for them.
FString ScrapItemCheckRow(const FScrapItemRow& Row)
{
    const FScrapItemType Type =
        UScrapItemSettings::MakeItemType(*Row.Id.ToString(), *Row.DisplayName, Row.Variants, Row.WeightKg);
    const TArray<FString> Missing = FSettingsTable::FindMissingReferences(FScrapItemType::StaticStruct(), &Type);
    return Missing.Num() > 0 ? Missing[0] : FString();
}
} // namespace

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
    // Adding 0.5 before the floor rounds to the nearest whole number. A 70 kg item sells for 40
    // (39.9 rounded), gives 14 experience and takes 3.1 seconds; the clamps keep experience within
    // 2 to 30 and the time within 1 to 5 seconds.
    Type.SellValue = FMath::FloorToFloat(WeightKg * 0.57f + 0.5f);
    Type.ExpReward = FMath::Clamp(FMath::FloorToFloat(WeightKg * 0.2f + 0.5f), 2.f, 30.f);
    Type.CollectSeconds = FMath::Clamp(WeightKg * 0.03f + 1.f, 1.f, 5.f);
    return Type;
}

UScrapItemSettings::UScrapItemSettings()
{
    // The types live in Content/Data (DT_ScrapItems).
    for (const FScrapItemRow& Row : FSettingsTable::Read<FScrapItemRow>(TEXT("DT_ScrapItems"), "Id", ScrapItemCheckRow))
        ItemTypes.Add(MakeItemType(*Row.Id.ToString(), *Row.DisplayName, Row.Variants, Row.WeightKg));
}

const FScrapItemType* UScrapItemSettings::FindItemType(FName Id) const
{
    // The result points into ItemTypes, so it holds until that array changes; an unknown id gives
    // null.
    return ItemTypes.FindByPredicate([Id](const FScrapItemType& Type) { return Type.Id == Id; });
}
