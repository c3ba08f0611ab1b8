/*
 * Declares the data asset behind vehicle damage: plain public members grouped by feature, with no
 * logic besides the constructor. Code reaches it through UVehicleDamageComponent, which hands out
 * a const pointer, so readers treat the values as fixed. Units are part of the member names and
 * they are mixed: impact and fine speeds are in km/h, driving limits in mph, distances in
 * centimetres.
 */
#pragma once
// Tunables of vehicle damage: impacts, handling faults, cargo spill and smoke, repairs, recovery and
// property fines. The class defaults are the built-in values; a shipped asset may override them.
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/DataAsset.h"
#include "Engine/Object/ObjectPtrTypes.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Types/CargoRecords.h"
#include "Kelpmoor/Types/VehicleType.h"

// Forward declarations are enough, because the members refer to these types only through soft
// pointers and TSubclassOf.
class UNiagaraSystem;
class USoundBase;
class UCommonActivatableWidget;

class UVehicleDamageSettings : public UDataAsset
{
    KP_CLASS(UVehicleDamageSettings, UDataAsset)

public:
    UVehicleDamageSettings();

    // Impacts
    bool bDamageEnabled;
    float MinorThresholdKmh;
    float ModerateThresholdKmh;
    float MajorThresholdKmh;
    float MaxImpactSpeedKmh;
    float DamageScale;
    float HitCooldownSeconds;
    float GroundNormalZThreshold;
    float IgnorePropMassKg;
    bool bIgnoreCollectibleItems;
    FName IgnoreDamageTag;
    // Also extends the damage suppression after a tow, beyond the black hold and the fade-in.
    float SettleGraceSeconds;
    float ImpactSideFullWidthCm;

    // Steering faults (Moderate damage)
    float SteeringDamageResponseExponent;
    float SteeringTurnRateMultiplierAtFull;
    float SteeringResponseMultiplierAtFull;
    float MaxSteeringPullDegrees;
    float MinSteeringPullSide;
    float SteeringFaultStartModerateDamage;
    float SteeringLagAtStart;
    float SteeringLagAtFull;
    float SteeringWobbleDegreesAtFull;
    float SteeringWobbleFrequency;
    float SteeringDeadSpotIntervalAtStart;
    float SteeringDeadSpotIntervalAtFull;
    float SteeringDeadSpotDurationAtStart;
    float SteeringDeadSpotDurationAtFull;
    float SteeringLockStartModerateDamage;
    float SteeringLockIntervalAtStart;
    float SteeringLockIntervalAtFull;
    float SteeringLockDurationAtStart;
    float SteeringLockDurationAtFull;
    float SteeringLockAmountAtStart;
    float SteeringLockAmountAtFull;
    float SteeringLockBlendAtStart;
    float SteeringLockBlendAtFull;

    // Engine (Major damage, partly Moderate)
    float ModerateTopSpeedMultiplierAtFull;
    float ModerateEnginePowerMultiplierAtFull;
    float EngineDamageResponseExponent;
    float TopSpeedMultiplierAtFull;
    float EnginePowerMultiplierAtFull;
    // A share of major damage from 0 to 1, paired with the cap that follows it. The engine cuts
    // out at 0.999, so a threshold must lie below that to matter while the van still runs.
    float HeavyEngineDamage;
    float HeavyEngineTopSpeedMph;
    float CriticalEngineDamage;
    float CriticalEngineTopSpeedMph;
    float OverspeedDecelCmPerSec2;
    float DamagedMinimumTopSpeedMph;
    float SputterStartMajorDamage;
    float SputterIntervalAtStart;
    float SputterIntervalAtFull;
    float SputterDurationAtStart;
    float SputterDurationAtFull;

    // Cargo and looks
    bool bSpillCargoOnMajorHit;
    float CargoSpillFractionAtFullHit;
    FName MinorMaterialParameter;
    TSoftObjectPtr<UNiagaraSystem> EngineSmokeSystem;
    FName EngineSmokeIntensityParameter;
    float SmokeStartMajorDamage;
    float SmokeMinScale;
    float SmokeMaxScale;
    FName EngineSmokeAnchorTag;
    FVector EngineSmokeOffset;

    // Repairs, recovery and screen fades
    float MaxRepairCostMinor;
    float MaxRepairCostModerate;
    float MaxRepairCostMajor;
    // Multiplies the parts but not the call-out fee; the vehicle type's multiplier covers both.
    float RoadsideRepairCostMultiplier;
    float RoadsideRepairCallOutFee;
    float RecoveryFee;
    // Counted from the moment the prompt is shown. A fresh engine cut-out ignores it.
    float RecoveryPromptCooldownSeconds;
    float RecoveryPromptModerateDamage;
    bool bOpenRepairScreenAfterRecovery;
    float RecoveryPromptDelaySeconds;
    // The subsystem raises each of the three phases to at least 0.01 seconds, so zero gives a
    // nearly instant step.
    float FadeOutSeconds;
    float HoldBlackSeconds;
    float FadeInSeconds;
    // The type added to the fleet when no stored vehicle is fit to take over from a broken one.
    EVehicleType RescueVehicleType;

    // Property fines
    bool bFinesEnabled;
    float FineMinorSpeedKmh;
    float FineModerateSpeedKmh;
    float FineMajorSpeedKmh;
    // Played in 2D as a fine is booked, beside the money-spent cue; may be unset.
    TSoftObjectPtr<USoundBase> FineSound;
    FPropertyFineRates LamppostFines;
    FPropertyFineRates CarFines;
    FPropertyFineRates BuildingFines;
    FPropertyFineRates StreetPropFines;
    float StreetPropMinFineSpeedKmh;
    float FinePerObjectCooldownSeconds;
    TArray<FString> LamppostMeshPathKeywords;
    TArray<FString> CarMeshPathKeywords;
    TArray<FString> BuildingMeshPathKeywords;
    FName FineLamppostTag;
    FName FineCarTag;
    FName FineBuildingTag;
    FName FineCategoryNoneTag;

    // Screens; none means the default recovery prompt and repair screen.
    TSubclassOf<UCommonActivatableWidget> RecoveryPromptWidgetClass;
    // Should derive from UVehicleRepairWidget, because the subsystem casts the pushed screen to
    // that type before it calls InitRepair. The prompt class above is tied to
    // UVehicleRecoveryPromptWidget in the same way.
    TSubclassOf<UCommonActivatableWidget> RepairWidgetClass;
};
