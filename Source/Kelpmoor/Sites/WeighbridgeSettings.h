#pragma once
// Tunables of the weighbridges: the fee by the vehicle's own weight, the levy on the load, the electric
// discount, and the weighing show with its rare free weigh-ins, overcharges and faults.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Types/WasteSiteRecords.h"

class USoundBase;

class UWeighbridgeSettings : public UDeveloperSettings
{
    KP_CLASS(UWeighbridgeSettings, UDeveloperSettings)

public:
    UWeighbridgeSettings();

    // Fee by the vehicle's own mass, in rising order of UpToKg.
    TArray<FWeighbridgeWeightCategory> WeightCategories;
    // Levy: the share of the load's market value charged at a checkpoint.
    float TrashFeeFraction = 0.125f;
    // Share taken off an electric vehicle's category fee (0..1; 0 or less: none).
    float ElectricVehicleDiscount = 0.3f;
    // The weighing show: its shortest length, the shares spent counting the weight and the fee, the overshoot
    // of the weight and the spacing of the digit ticks.
    float MinSequenceSeconds = 3.6f;
    float WeightPhaseFraction = 0.5f;
    float FeePhaseFraction = 0.3f;
    float WeightOvershoot = 0.05f;
    float TickSoundInterval = 0.06f;
    // One-in-N chances of a free weigh-in, an overcharge and a fault.
    int32 FreeWeighInOneIn = 1000;
    int32 OverchargeOneIn = 750;
    float OverchargeMultiplier = 1.5f;
    int32 FailureOneIn = 40;
    bool bNoBackToBackFailures = true;
    // Seed of the outcome stream; 0 draws one at start.
    int32 RandomSeed = 0;
    TSoftObjectPtr<USoundBase> DigitTickSound;
    TSoftObjectPtr<USoundBase> WeightSettleSound;
    TSoftObjectPtr<USoundBase> FreeWeighInSound;
    TSoftObjectPtr<USoundBase> OverchargeSound;
    TSoftObjectPtr<USoundBase> FailureSound;

    // The category fee for a weight, with its label ("up to 2,000 kg", "2,001 - 3,000 kg", "over 20,000 kg").
    float GetCategoryFee(float WeightKg, FString& OutLabel) const;
};
