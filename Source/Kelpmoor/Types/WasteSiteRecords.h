#pragma once
// Records of the waste sites: facilities, regional rules, sign styles, weighbridge bands, readouts and
// fee quotes, and the results of weighing and of deliveries.
#include "Engine/Core/Array.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Name.h"
#include "Engine/Core/String.h"
#include "Engine/Core/Text.h"
#include "Engine/Object/Object.h" // object handles: weak, soft and plain pointers
#include "Engine/Object/Reflection.h"
#include "Kelpmoor/Types/WasteType.h"

class UStaticMesh;

KP_ENUM(EWasteFacilityKind, uint8, DropOff, Processing, Factory, ExportTerminal, Disposal)

KP_ENUM(EWasteFacilityStatus, uint8, Available, Planned, NotImplemented)

// How a weighing ended: a normal charge, a free weigh-in, an overcharge, or a failure of the bridge.
KP_ENUM(EWeighbridgeOutcome, uint8, Normal, Free, Overcharge, Failure)

// One waste facility of the world. Note: Planned by default, and a zero mesh scale.
struct FWasteFacilityDefinition
{
    KP_STRUCT(FWasteFacilityDefinition)

    FName FacilityId;
    FText DisplayName;
    FText Description;
    EWasteFacilityKind Kind = EWasteFacilityKind::DropOff;
    EWasteFacilityStatus Status = EWasteFacilityStatus::Planned;
    FName RegionId;
    TArray<EWasteType> AcceptedWasteTypes;
    FName RequiredFeature;
    FName OutputCommodityId;
    TSoftObjectPtr<UStaticMesh> Mesh;
    FVector MeshScale = FVector(0.0, 0.0, 0.0);
    float DisposalFeePerTon = 0.f;
    float StorageCapacityKg = 200000.f;
    float ProcessingKgPerSecond = 50.f;
};

// Ties a waste type to the region it may be taken to.
struct FWasteTypeRegionRule
{
    KP_STRUCT(FWasteTypeRegionRule)

    EWasteType WasteType = EWasteType::MixedWaste;
    FName RegionId;
};

// How signs name and mark one waste type.
struct FWasteSignStyle
{
    KP_STRUCT(FWasteSignStyle)

    EWasteType WasteType = EWasteType::MixedWaste;
    // Empty: the type's display name is used.
    FText Name;
    FString Symbol;
};

// One band of the weighbridge's base fee.
struct FWeighbridgeWeightCategory
{
    KP_STRUCT(FWeighbridgeWeightCategory)

    float UpToKg = 2000.f;
    float Fee = 75.f;

    // The band for a weight: the first in list order whose limit reaches it, else the last band;
    // INDEX_NONE when there are no bands.
    static int32 FindBandIndex(const TArray<FWeighbridgeWeightCategory>& Bands, float WeightKg);
    // That band's fee, or 0 with no bands.
    static float GetBandFee(const TArray<FWeighbridgeWeightCategory>& Bands, float WeightKg);
};

// What the weighbridge display shows at a moment.
struct FWeighbridgeReadout
{
    KP_STRUCT(FWeighbridgeReadout)

    bool bActive = false;
    float DisplayWeightKg = 0.f;
    float DisplayFee = 0.f;
    bool bWeightSettled = false;
    bool bShowFee = false;
    bool bGlitching = false;
    bool bShowResult = false;
    bool bSucceeded = false;
    EWeighbridgeOutcome Outcome = EWeighbridgeOutcome::Normal;
    FString ResultTitle;
    FString ResultDetail;
    float ResultAge = 0.f;
};

// What a weighbridge checkpoint needs to price a truck.
struct FWeighbridgeFeeInputs
{
    FString CheckpointName;
    float UnloadedWeightKg = 0.f;
    float TrashWeightKg = 0.f;
    // Over the truck's loads: tonnes x today's market price of the load's commodity.
    float TrashPotentialEarnings = 0.f;
    float TrashFeeFraction = 0.f;
    bool bElectricTruck = false;
    float ElectricDiscountFraction = 0.f;
};

// The fee a weighbridge checkpoint asks of a truck.
struct FWeighbridgeFeeQuote
{
    KP_STRUCT(FWeighbridgeFeeQuote)

    FString CheckpointName;
    float MeasuredWeightKg = 0.f;
    float UnloadedWeightKg = 0.f;
    float TrashWeightKg = 0.f;
    FString WeightCategoryLabel;
    float BaseTruckFee = 0.f;
    float TrashPotentialEarnings = 0.f;
    float TrashFeeFraction = 0.f;
    float TrashFee = 0.f;
    float TotalFee = 0.f;
    FString FeeBreakdown;
    float ElectricDiscountAmount = 0.f;
    float ElectricDiscountFraction = 0.f;

    // Fills the weights and fees. The band goes by the truck's own weight, not the measured one; an
    // electric discount comes off the base fee only. Label and breakdown texts are left to the checkpoint.
    static FWeighbridgeFeeQuote Calculate(const TArray<FWeighbridgeWeightCategory>& Bands,
                                          const FWeighbridgeFeeInputs& Inputs);
};

// The result of weighing a vehicle at a waste site.
struct FWasteSiteWeighingResult
{
    KP_STRUCT(FWasteSiteWeighingResult)

    FString SiteName;
    float MeasuredWeightKg = 0.f;
    float BaseDisposalCost = 0.f;
    float WeightSurcharge = 0.f;
    float TotalSiteCost = 0.f;
    bool bWasOverweight = false;
};

// The result of one delivery of one waste type at a drop-off point.
struct FWasteDropOffTransactionResult
{
    KP_STRUCT(FWasteDropOffTransactionResult)

    FString DropOffName;
    EWasteType WasteType = EWasteType::MixedWaste;
    float WeightKg = 0.f;
    // Negative when the fees are larger than the pay.
    float NetCredits = 0.f;
    float EXPAwarded = 0.f;
};
