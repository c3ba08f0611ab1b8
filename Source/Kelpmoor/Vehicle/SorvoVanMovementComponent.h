#pragma once
// The vehicle's driving model: pushes the simulated body with drive or brake force, rolling resistance and
// drag along its heading and turns it with a yaw torque, all shaped by the weight it carries. Engine speed
// and gears are worked out for the engine sound and the HUD.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/PawnMovementComponent.h"

class UCurveFloat;
class UPrimitiveComponent;
class UVehicleSuspensionComponent;

KP_ENUM(ESorvoVanWeightCategory, uint8, Empty, LightLoad, MediumLoad, HeavyLoad, MaximumLoad)

class USorvoVanMovementComponent : public UPawnMovementComponent
{
    KP_CLASS(USorvoVanMovementComponent, UPawnMovementComponent)

public:
    USorvoVanMovementComponent();

    float LoadedSteeringLagSeconds = 0.12f;
    float VehicleMassKg = 2200.f;
    float MaxGrossVehicleWeightKg = 6500.f;
    float MaxAllowedSorvoWeightKg = 50000.f;
    float LightLoadThreshold = 0.1f;
    float MediumLoadThreshold = 0.35f;
    float HeavyLoadThreshold = 0.7f;
    UCurveFloat* WeightToAccelerationMultiplierCurve = nullptr;
    float DefaultMinAccelerationMultiplier = 0.85f;
    UCurveFloat* WeightToTopSpeedMultiplierCurve = nullptr;
    float DefaultMinTopSpeedMultiplier = 0.9f;
    float OverweightAccelerationPenaltyMultiplier = 0.9f;
    float EngineForce = 1400000.f;
    float BaseThrottleRampUpSeconds = 2.8f;
    float MinimumTopSpeedMph = 15.f;
    float SecondsToReachMinimumSpeed = 6.f;
    float StandstillSpeedThreshold = 25.f;
    float ReferenceMassForRampKg = 2200.f;
    float ReverseEngineForce = 500000.f;
    float BrakeForce = 2600000.f;
    float RollingResistanceForce = 220000.f;
    float AeroDragCoefficient = 0.37f;
    float MaxForwardSpeed = 1790.f;
    float MaxReverseSpeed = 300.f;
    TArray<float> GearRatios = {3.9f, 2.5f, 1.7f, 1.2f, 0.9f, 0.7f};
    float FinalDriveRatio = 4.1f;
    float RPMPerSpeedUnit = 0.352f;
    float IdleRPM = 650.f;
    float MaxRPM = 2500.f;
    float UpshiftRPM = 2100.f;
    float DownshiftRPM = 1100.f;
    float RPMResponseSpeed = 6.f;
    float ShiftCooldownSeconds = 0.4f;
    float KickdownThrottleThreshold = 0.85f;
    bool bUseSpeedBandGearing = true;
    float SpeedBandWidthMph = 10.f;
    float SpeedBandMinShiftIntervalSeconds = 0.2f;
    float SpeedBandDownshiftHysteresisMph = 1.f;
    float WheelBaseLength = 304.63f;
    float MaxSteerAngleDegrees = 38.f;
    float SteeringSpeedFalloff = 500.f;
    float SteeringTorqueGain = 6.f;
    // The largest sideways acceleration the steering asks for, cm/s² (0: no limit).
    float MaxCorneringAcceleration = 600.f;
    bool bShowDebugInfo = false;

    // Written directly by the damage, wear and tool components and by the pawn.
    float DamagedMinimumTopSpeedMph = -1.f;
    bool bSputterCut = false;
    float DamageTopSpeedCapMph = -1.f;
    float DamageOverspeedDecelerationCmS2 = 0.f;
    float WearPowerMultiplier = 1.f;
    bool bStalled = false;
    float ToolSpeedCapMph = -1.f;
    float ToolSpeedCapDecelerationCmS2 = 300.f;
    bool bLeftParked = false;

    void BeginPlay() override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

    float GetThrottleInput() const { return ThrottleInput; }
    float GetSteeringInput() const { return SteeringInput; }
    void SetThrottleInput(float InThrottle);
    void SetSteeringInput(float InSteering);
    float GetForwardSpeed() const { return ForwardSpeed; }
    float GetForwardSpeedMph() const { return ForwardSpeed * 0.0223694f; }
    bool GetIsBraking() const { return bIsBraking; }
    bool GetIsReversing() const { return ForwardSpeed < -0.0001f; }
    float GetSorvoWeightKg() const { return CargoWeightKg; }
    float GetTowedLoadWeightKg() const { return TowedLoadWeightKg; }
    float GetBaseVehicleWeightKg() const { return VehicleMassKg; }
    float GetCurrentVehicleWeightKg() const { return VehicleMassKg + CargoWeightKg + TowedLoadWeightKg; }
    float GetTotalMassKg() const { return GetCurrentVehicleWeightKg(); }
    float GetMaxGrossVehicleWeightKg() const { return CapacityMultiplier * MaxGrossVehicleWeightKg; }
    float GetBaseMaxGrossVehicleWeightKg() const { return bHasBaseMaxGross ? BaseMaxGrossVehicleWeightKg : MaxGrossVehicleWeightKg; }
    float GetPayloadFraction() const;
    float GetAccelerationMultiplier() const { return AccelerationMultiplier; }
    float GetTopSpeedMultiplier() const { return TopSpeedMultiplier; }
    ESorvoVanWeightCategory GetWeightCategory() const { return WeightCategory; }
    bool IsOverweight() const { return bOverweight; }
    float GetBaseMaxForwardSpeedMph() const { return MaxForwardSpeed * 0.0223694f; }
    float GetEngineRPM() const { return bUseSpeedBandGearing ? BandEngineRPM : EngineRPM; }
    int32 GetCurrentGear() const { return (bUseSpeedBandGearing ? BandGearIndex : GearIndex) + 1; }
    float GetIdleRPM() const { return IdleRPM; }
    float GetMaxRPM() const { return MaxRPM; }
    float GetEngineUpgradeForceMultiplier() const { return EngineForceMultiplier; }
    float GetEngineUpgradeTopSpeedMultiplier() const { return EngineTopSpeedMultiplier; }
    float GetTyreBrakeForceMultiplier() const { return TyreBrakeForceMultiplier; }
    bool IsEngineDisabled() const { return bEngineDisabled; }
    bool IsEngineCutOutByDamage() const { return bEngineCutOut; }
    FString GetDebugInfoString() const;
    // The physical gear (0 = first), which scales the drive force.
    int32 GetPhysicalGearIndex() const { return GearIndex; }
    float GetRampedThrottle() const { return RampedThrottle; }
    float GetSmoothedSteering() const { return SmoothedSteering; }
    float GetCapacityMultiplier() const { return CapacityMultiplier; }
    // The longitudinal force of the last tick (drive or brake, before rolling resistance), engine units.
    float GetLastLongitudinalForce() const { return LastLongitudinalForce; }

    void SetCargoWeightKg(float InCargoWeightKg);
    void AddSorvoWeightKg(float WeightKgToAdd);
    void RemoveSorvoWeightKg(float WeightKgToRemove);
    void SetTowedLoadWeightKg(float InTowedLoadWeightKg);
    void SetMaxGrossVehicleWeightKg(float NewMaxGrossVehicleWeightKg);
    void SetEngineUpgradeMultipliers(float ForceMultiplier, float TopSpeedMultiplier);
    void SetEngineDisabled(bool bNewEngineDisabled) { bEngineDisabled = bNewEngineDisabled; }
    void SetTyreBrakeForceMultiplier(float NewMultiplier);

    void SetDamageDriveEffects(float TurnRateMultiplier, float ResponseMultiplier, float PullDegrees, float TopSpeedMultiplier,
                               float PowerMultiplier, bool bEngineCutOutIn);
    void SetDamageSteeringFaults(float LagSeconds, bool bDeadSpot, float LockAmount, float LockBlend, float WobbleDegrees);

    // The weight model: multipliers, category and overweight from own mass, cargo and towed load.
    void RecalculateWeight();

    // Forward drive force below the top speed (engine units, kg cm/s^2) for a ramped throttle, the raw
    // throttle input, the card performance factor P, the crawl speed and the forward speed: the engine's
    // pull in the current physical gear, raised to the crawl guarantee below the crawl speed.
    float ComputeForwardDriveForce(float Ramped, float Throttle, float P, float CrawlSpeedCmS, float ForwardSpeedCmS) const;
    // The crawl guarantee's force for the same inputs.
    float ComputeCrawlForce(float Ramped, float Throttle, float CrawlSpeedCmS) const;

private:
    UPrimitiveComponent* GetBody() const;

    float ThrottleInput = 0.f;
    float SteeringInput = 0.f;
    float RampedThrottle = 0.f;
    float SmoothedSteering = 0.f;
    float ForwardSpeed = 0.f;
    bool bIsBraking = false;
    float LastLongitudinalForce = 0.f;

    float CargoWeightKg = 0.f;
    float TowedLoadWeightKg = 0.f;
    float AccelerationMultiplier = 1.f;
    float TopSpeedMultiplier = 1.f;
    ESorvoVanWeightCategory WeightCategory = ESorvoVanWeightCategory::Empty;
    bool bOverweight = false;
    float CapacityMultiplier = 1.f;
    float BaseMaxGrossVehicleWeightKg = 0.f;
    bool bHasBaseMaxGross = false;

    int32 GearIndex = 0;
    float EngineRPM = 650.f;
    float ShiftTimer = 0.f;
    int32 BandGearIndex = 0;
    float BandEngineRPM = 650.f;
    float BandShiftTimer = 0.f;

    float EngineForceMultiplier = 1.f;
    float EngineTopSpeedMultiplier = 1.f;
    float TyreBrakeForceMultiplier = 1.f;

    bool bEngineDisabled = false;
    bool bEngineCutOut = false;
    float DamageTurnRateMultiplier = 1.f;
    float DamageSteeringResponseMultiplier = 1.f;
    float DamagePullDegrees = 0.f;
    float DamageTopSpeedMultiplier = 1.f;
    float DamagePowerMultiplier = 1.f;
    float DamageSteeringLagSeconds = 0.f;
    bool bSteeringDeadSpot = false;
    float SteeringLockAmount = 0.f;
    float SteeringLockBlend = 0.f;
    float SteeringWobbleDegrees = 0.f;

    // Seconds the van has stood still without input (it is put to sleep after one).
    float RestSeconds = 0.f;
    TWeakObjectPtr<UVehicleSuspensionComponent> Suspension;
    bool bSuspensionLookedUp = false;
};
