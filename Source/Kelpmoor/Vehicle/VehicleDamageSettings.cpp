/*
 * Registers the damage tunables as editable properties and gives them the values that hold when no
 * asset overrides them. The constructor fills them group by group in the order the header declares
 * them, from impacts and steering through engine, cargo and repairs to fines. Repair prices are
 * stated for a fully damaged tier, and the damage subsystem scales them down by the actual damage.
 * The smoke system, the fine sound and the two widget classes get no value here, so they stay
 * empty until an asset names them.
 */
#include "Kelpmoor/Vehicle/VehicleDamageSettings.h"
#include "Engine/UI/CommonActivatableWidget.h"
#include "Engine/Render/NiagaraSystem.h"

// A tunable lives in three places that must be kept in step: the declaration in the header, the
// entry here and the default in the constructor. The numbers and flags have no initializers in the
// header, so one forgotten in the constructor has no default of its own.
KP_BEGIN_CLASS(UVehicleDamageSettings)
KP_PROPERTY(bDamageEnabled, Editable)
KP_PROPERTY(MinorThresholdKmh, Editable)
KP_PROPERTY(ModerateThresholdKmh, Editable)
KP_PROPERTY(MajorThresholdKmh, Editable)
KP_PROPERTY(MaxImpactSpeedKmh, Editable)
KP_PROPERTY(DamageScale, Editable)
KP_PROPERTY(HitCooldownSeconds, Editable)
KP_PROPERTY(GroundNormalZThreshold, Editable)
KP_PROPERTY(IgnorePropMassKg, Editable)
KP_PROPERTY(bIgnoreCollectibleItems, Editable)
KP_PROPERTY(IgnoreDamageTag, Editable)
KP_PROPERTY(SettleGraceSeconds, Editable)
KP_PROPERTY(ImpactSideFullWidthCm, Editable)
KP_PROPERTY(SteeringDamageResponseExponent, Editable)
KP_PROPERTY(SteeringTurnRateMultiplierAtFull, Editable)
KP_PROPERTY(SteeringResponseMultiplierAtFull, Editable)
KP_PROPERTY(MaxSteeringPullDegrees, Editable)
KP_PROPERTY(MinSteeringPullSide, Editable)
KP_PROPERTY(SteeringFaultStartModerateDamage, Editable)
KP_PROPERTY(SteeringLagAtStart, Editable)
KP_PROPERTY(SteeringLagAtFull, Editable)
KP_PROPERTY(SteeringWobbleDegreesAtFull, Editable)
KP_PROPERTY(SteeringWobbleFrequency, Editable)
KP_PROPERTY(SteeringDeadSpotIntervalAtStart, Editable)
KP_PROPERTY(SteeringDeadSpotIntervalAtFull, Editable)
KP_PROPERTY(SteeringDeadSpotDurationAtStart, Editable)
KP_PROPERTY(SteeringDeadSpotDurationAtFull, Editable)
KP_PROPERTY(SteeringLockStartModerateDamage, Editable)
KP_PROPERTY(SteeringLockIntervalAtStart, Editable)
KP_PROPERTY(SteeringLockIntervalAtFull, Editable)
KP_PROPERTY(SteeringLockDurationAtStart, Editable)
KP_PROPERTY(SteeringLockDurationAtFull, Editable)
KP_PROPERTY(SteeringLockAmountAtStart, Editable)
KP_PROPERTY(SteeringLockAmountAtFull, Editable)
KP_PROPERTY(SteeringLockBlendAtStart, Editable)
KP_PROPERTY(SteeringLockBlendAtFull, Editable)
KP_PROPERTY(ModerateTopSpeedMultiplierAtFull, Editable)
KP_PROPERTY(ModerateEnginePowerMultiplierAtFull, Editable)
KP_PROPERTY(EngineDamageResponseExponent, Editable)
KP_PROPERTY(TopSpeedMultiplierAtFull, Editable)
KP_PROPERTY(EnginePowerMultiplierAtFull, Editable)
KP_PROPERTY(HeavyEngineDamage, Editable)
KP_PROPERTY(HeavyEngineTopSpeedMph, Editable)
KP_PROPERTY(CriticalEngineDamage, Editable)
KP_PROPERTY(CriticalEngineTopSpeedMph, Editable)
KP_PROPERTY(OverspeedDecelCmPerSec2, Editable)
KP_PROPERTY(DamagedMinimumTopSpeedMph, Editable)
KP_PROPERTY(SputterStartMajorDamage, Editable)
KP_PROPERTY(SputterIntervalAtStart, Editable)
KP_PROPERTY(SputterIntervalAtFull, Editable)
KP_PROPERTY(SputterDurationAtStart, Editable)
KP_PROPERTY(SputterDurationAtFull, Editable)
KP_PROPERTY(bSpillCargoOnMajorHit, Editable)
KP_PROPERTY(CargoSpillFractionAtFullHit, Editable)
KP_PROPERTY(MinorMaterialParameter, Editable)
KP_PROPERTY(EngineSmokeSystem, Editable)
KP_PROPERTY(EngineSmokeIntensityParameter, Editable)
KP_PROPERTY(SmokeStartMajorDamage, Editable)
KP_PROPERTY(SmokeMinScale, Editable)
KP_PROPERTY(SmokeMaxScale, Editable)
KP_PROPERTY(EngineSmokeAnchorTag, Editable)
KP_PROPERTY(EngineSmokeOffset, Editable)
KP_PROPERTY(MaxRepairCostMinor, Editable)
KP_PROPERTY(MaxRepairCostModerate, Editable)
KP_PROPERTY(MaxRepairCostMajor, Editable)
KP_PROPERTY(RoadsideRepairCostMultiplier, Editable)
KP_PROPERTY(RoadsideRepairCallOutFee, Editable)
KP_PROPERTY(RecoveryFee, Editable)
KP_PROPERTY(RecoveryPromptCooldownSeconds, Editable)
KP_PROPERTY(RecoveryPromptModerateDamage, Editable)
KP_PROPERTY(bOpenRepairScreenAfterRecovery, Editable)
KP_PROPERTY(RecoveryPromptDelaySeconds, Editable)
KP_PROPERTY(FadeOutSeconds, Editable)
KP_PROPERTY(HoldBlackSeconds, Editable)
KP_PROPERTY(FadeInSeconds, Editable)
KP_PROPERTY(RescueVehicleType, Editable)
KP_PROPERTY(bFinesEnabled, Editable)
KP_PROPERTY(FineMinorSpeedKmh, Editable)
KP_PROPERTY(FineModerateSpeedKmh, Editable)
KP_PROPERTY(FineMajorSpeedKmh, Editable)
KP_PROPERTY(FineSound, Editable)
KP_PROPERTY(LamppostFines, Editable)
KP_PROPERTY(CarFines, Editable)
KP_PROPERTY(BuildingFines, Editable)
KP_PROPERTY(StreetPropFines, Editable)
KP_PROPERTY(StreetPropMinFineSpeedKmh, Editable)
KP_PROPERTY(FinePerObjectCooldownSeconds, Editable)
KP_PROPERTY(LamppostMeshPathKeywords, Editable)
KP_PROPERTY(CarMeshPathKeywords, Editable)
KP_PROPERTY(BuildingMeshPathKeywords, Editable)
KP_PROPERTY(FineLamppostTag, Editable)
KP_PROPERTY(FineCarTag, Editable)
KP_PROPERTY(FineBuildingTag, Editable)
KP_PROPERTY(FineCategoryNoneTag, Editable)
KP_PROPERTY(RecoveryPromptWidgetClass, Editable)
KP_PROPERTY(RepairWidgetClass, Editable)
KP_END_CLASS()

namespace
{
// Assigns by member name, so the calls below do not depend on the order in which
// FPropertyFineRates declares its fields. The arguments run from the mildest tier to the worst.
FPropertyFineRates MakeFineRates(float Minor, float Moderate, float Major)
{
    FPropertyFineRates Rates;
    Rates.Minor = Minor;
    Rates.Moderate = Moderate;
    Rates.Major = Major;
    return Rates;
}
} // namespace

UVehicleDamageSettings::UVehicleDamageSettings()
{
    bDamageEnabled = true;
    // The three thresholds rise with the tier and stay below the 85 km/h maximum. Keep that order
    // when tuning: a threshold at or above the maximum leaves no speed range between the two.
    MinorThresholdKmh = 15.f;
    ModerateThresholdKmh = 28.f;
    MajorThresholdKmh = 45.f;
    MaxImpactSpeedKmh = 85.f;
    DamageScale = 1.f;
    HitCooldownSeconds = 0.5f;
    // For a unit normal, a Z of 0.7 means a surface tilted about 46 degrees from level.
    GroundNormalZThreshold = 0.7f;
    IgnorePropMassKg = 150.f;
    bIgnoreCollectibleItems = true;
    IgnoreDamageTag = FName(TEXT("IgnoreVehicleDamage"));
    // A tow adds this to the black hold and the fade-in, which gives 0.5 + 0.9 + 2 = 3.4 seconds
    // without damage.
    SettleGraceSeconds = 2.f;
    ImpactSideFullWidthCm = 100.f;

    // An exponent below 1 lifts small values and leaves 0 and 1 where they are: 0.2 raised to 0.6
    // is about 0.38.
    SteeringDamageResponseExponent = 0.6f;
    SteeringTurnRateMultiplierAtFull = 0.3f;
    SteeringResponseMultiplierAtFull = 0.55f;
    MaxSteeringPullDegrees = 11.f;
    MinSteeringPullSide = 0.5f;
    SteeringFaultStartModerateDamage = 0.1f;
    SteeringLagAtStart = 0.12f;
    SteeringLagAtFull = 0.7f;
    SteeringWobbleDegreesAtFull = 7.f;
    SteeringWobbleFrequency = 0.8f;
    // Within such a pair the interval shrinks, 9 to 2.5 seconds, while the duration grows, 0.3 to
    // 1.2. Keep the directions opposed when retuning, or heavier damage would give rarer faults.
    SteeringDeadSpotIntervalAtStart = 9.f;
    SteeringDeadSpotIntervalAtFull = 2.5f;
    SteeringDeadSpotDurationAtStart = 0.3f;
    SteeringDeadSpotDurationAtFull = 1.2f;
    SteeringLockStartModerateDamage = 0.35f;
    SteeringLockIntervalAtStart = 14.f;
    SteeringLockIntervalAtFull = 4.f;
    SteeringLockDurationAtStart = 0.8f;
    SteeringLockDurationAtFull = 2.5f;
    SteeringLockAmountAtStart = 0.35f;
    SteeringLockAmountAtFull = 0.9f;
    SteeringLockBlendAtStart = 0.6f;
    SteeringLockBlendAtFull = 0.95f;

    ModerateTopSpeedMultiplierAtFull = 0.7f;
    ModerateEnginePowerMultiplierAtFull = 0.7f;
    EngineDamageResponseExponent = 0.7f;
    TopSpeedMultiplierAtFull = 0.25f;
    EnginePowerMultiplierAtFull = 0.15f;
    // The caps tighten with damage, 15 mph from 0.5 and 5 mph from 0.8, so the heavy threshold has
    // to stay below the critical one.
    HeavyEngineDamage = 0.5f;
    HeavyEngineTopSpeedMph = 15.f;
    CriticalEngineDamage = 0.8f;
    CriticalEngineTopSpeedMph = 5.f;
    // Equals about 5.6 mph per second, so dropping from 30 to 15 mph at this rate takes roughly
    // 2.7 seconds.
    OverspeedDecelCmPerSec2 = 250.f;
    DamagedMinimumTopSpeedMph = 6.f;
    SputterStartMajorDamage = 0.3f;
    SputterIntervalAtStart = 6.f;
    SputterIntervalAtFull = 1.5f;
    SputterDurationAtStart = 0.25f;
    SputterDurationAtFull = 0.8f;

    bSpillCargoOnMajorHit = true;
    CargoSpillFractionAtFullHit = 0.25f;
    MinorMaterialParameter = FName(TEXT("DamageMinor"));
    EngineSmokeIntensityParameter = FName(TEXT("SmokeIntensity"));
    SmokeStartMajorDamage = 0.05f;
    SmokeMinScale = 0.4f;
    SmokeMaxScale = 1.5f;
    EngineSmokeAnchorTag = FName(TEXT("EngineSmokeAnchor"));
    EngineSmokeOffset = FVector(150.0, 0.0, 120.0);

    // Full-damage prices: a vehicle wrecked in all three tiers costs 150 + 500 + 1500 = 2150 at a
    // workshop, before the multiplier of its type.
    MaxRepairCostMinor = 150.f;
    MaxRepairCostModerate = 500.f;
    MaxRepairCostMajor = 1500.f;
    // The multiplier applies to the parts and the call-out fee is added afterwards, so parts worth
    // 100 cost 100 * 2.5 + 250 = 500 at the roadside.
    RoadsideRepairCostMultiplier = 2.5f;
    RoadsideRepairCallOutFee = 250.f;
    RecoveryFee = 500.f;
    RecoveryPromptCooldownSeconds = 30.f;
    RecoveryPromptModerateDamage = 0.6f;
    bOpenRepairScreenAfterRecovery = true;
    RecoveryPromptDelaySeconds = 0.75f;
    // Together the three phases last 0.7 + 0.5 + 0.9 = 2.1 seconds, during which the subsystem
    // refuses another repair, tow or swap that needs the fade.
    FadeOutSeconds = 0.7f;
    HoldBlackSeconds = 0.5f;
    FadeInSeconds = 0.9f;
    RescueVehicleType = EVehicleType::StarterCollectionTruck;

    bFinesEnabled = true;
    // These speeds are independent of the damage thresholds above and start lower, at 5 km/h
    // against 15.
    FineMinorSpeedKmh = 5.f;
    FineModerateSpeedKmh = 25.f;
    FineMajorSpeedKmh = 50.f;
    // Amounts are written as positive numbers. ApplyPropertyFine negates them itself and books
    // nothing for zero or less.
    LamppostFines = MakeFineRates(25.f, 75.f, 200.f);
    CarFines = MakeFineRates(150.f, 500.f, 1200.f);
    BuildingFines = MakeFineRates(500.f, 2000.f, 5000.f);
    StreetPropFines = MakeFineRates(10.f, 25.f, 60.f);
    StreetPropMinFineSpeedKmh = 15.f;
    FinePerObjectCooldownSeconds = 3.f;
    LamppostMeshPathKeywords = {TEXT("/Game/Meshes/Lamppost/")};
    // The closing slash keeps the folders apart: the first path does not match inside the second,
    // so both are listed.
    CarMeshPathKeywords = {TEXT("/Game/Meshes/Cars/"), TEXT("/Game/Meshes/Cars2/")};
    BuildingMeshPathKeywords = {TEXT("/Game/Meshes/Houses/")};
    FineLamppostTag = FName(TEXT("FineLamppost"));
    FineCarTag = FName(TEXT("FineCar"));
    FineBuildingTag = FName(TEXT("FineBuilding"));
    FineCategoryNoneTag = FName(TEXT("NoFine"));
}
