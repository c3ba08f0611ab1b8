#pragma once
// What each kind of haulage destination takes and pays, which trucks can haul and how well, how the waste
// centre rents out its trucks, and how reputation, business demand and requests behave.
#include "Engine/Config/DeveloperSettings.h"
#include "Kelpmoor/Types/HaulageRecords.h"
#include "Kelpmoor/Types/WasteType.h"

// A waste type's material value per tonne, a row of Content/Data/DT_HaulWasteValues.
struct FHaulWasteValueRow
{
    KP_STRUCT(FHaulWasteValueRow)

    EWasteType WasteType = EWasteType::MixedWaste;
    float ValuePerTon = 10.f;
};

// The level a waste type sells from, a row of Content/Data/DT_HaulWasteUnlockLevels.
struct FHaulWasteUnlockRow
{
    KP_STRUCT(FHaulWasteUnlockRow)

    EWasteType WasteType = EWasteType::MixedWaste;
    int32 Level = 1;
};

class UContainerHaulageSettings : public UDeveloperSettings
{
    KP_CLASS(UContainerHaulageSettings, UDeveloperSettings)

public:
    UContainerHaulageSettings();

    TArray<FHaulDestinationProfile> DestinationProfiles;
    TArray<FHaulTruckProfile> HaulTruckProfiles;
    // Material value per tonne; 10 for a type not listed.
    TMap<EWasteType, float> HaulValuePerTon;
    // Level needed to sell a type anywhere but a landfill or waste centre; 1 when not listed.
    TMap<EWasteType, int32> WasteTypeUnlockLevel;
    float MinMarketRatio = 0.6f;
    float MaxMarketRatio = 2.0f;
    int32 MaxActiveHaulJobs = 2;
    float DistanceBonusPerKm = 1500.f;
    float BorrowedRigRentalFeeBase = 150.f;
    float BorrowedRigRentalFeePerKm = 400.f;
    // Towed-mass factor of a truck without a haul truck profile.
    float BorrowedRigTowedMassFactor = 0.06f;
    // Truck multiplier of a lent or unsuited truck.
    float BorrowedRigPayoutMultiplier = 1.0f;
    FBorrowedHaulerProfile BorrowedSmallHauler;
    FBorrowedHaulerProfile BorrowedLargeHauler;
    // A bay with a larger capacity gets the large hauler.
    float BorrowLargeHaulerAboveCapacityKg = 20000.f;
    float BorrowedTruckSearchRadiusCm = 4500.f;
    float BorrowedTruckReturnDelaySeconds = 2.0f;
    float BusinessReputationPayoutBonusPerPoint = 0.004f;
    float MaxBusinessReputationPayoutBonus = 0.4f;
    float PreferredPartnerReputation = 50.f;
    float PreferredPartnerPayoutBonus = 0.15f;
    FName DefaultCityId = FName(TEXT("City.Main"));
    FText DefaultCityName;
    float MinDemand = 0.6f;
    float MaxDemand = 2.2f;
    float InitialDemandSpread = 0.25f;
    float DemandDriftToBaselinePerDay = 0.3f;
    float DemandDailyVolatility = 0.18f;
    float DemandReliefPerTon = 0.015f;
    int32 RequestsUnlockLevel = 3;
    float RequestChancePerDayPerBusiness = 0.3f;
    float RequestDemandMultiplierMin = 1.4f;
    float RequestDemandMultiplierMax = 2.0f;
    int32 RequestDurationDaysMin = 3;
    int32 RequestDurationDaysMax = 6;

    // The first profile of that type, null when none.
    const FHaulDestinationProfile* FindDestinationProfile(EHaulageDestinationType Type) const;
    // "Landfill", "Train Terminal", "Foundry / Smelter", ...; empty for an unknown value.
    static FText GetDestinationTypeName(EHaulageDestinationType Type);
};
