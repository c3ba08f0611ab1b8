#pragma once
// The scrap item types (appliances, car parts, metal odds and ends) and how long a collected one takes to
// come back.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Types/CargoRecords.h"

class UStaticMesh;

// One scrap item type as a row of Content/Data/DT_ScrapItems: its id, shown name, how many mesh variants
// it has and its weight; the rest is worked out from the weight (MakeItemType).
struct FScrapItemRow
{
    KP_STRUCT(FScrapItemRow)

    FName Id;
    FString DisplayName;
    int32 Variants = 1;
    float WeightKg = 20.f;
};

class UScrapItemSettings : public UDeveloperSettings
{
    KP_CLASS(UScrapItemSettings, UDeveloperSettings)

public:
    UScrapItemSettings();

    TArray<FScrapItemType> ItemTypes;
    float RespawnMinutesMin = 20.f;
    float RespawnMinutesMax = 40.f;
    float RespawnPlayerClearanceCm = 9000.f;

    const FScrapItemType* FindItemType(FName Id) const;
    // A type of the given weight with its derived value, experience and collect time, and Variants meshes
    // "SM_ScrapItem_<Id>_A", "_B", ...
    static FScrapItemType MakeItemType(const TCHAR* Id, const TCHAR* DisplayName, int32 Variants, float WeightKg);
};
