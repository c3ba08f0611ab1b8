#pragma once
// Turns the vehicle's collisions into damage in three tiers (bodywork, steering and chassis, engine), the
// handling faults the driving model applies, cargo spill, body tint, engine smoke and property fines.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/RandomStream.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/ActorComponent.h"
#include "Engine/Object/ObjectPtrTypes.h"
#include "Kelpmoor/Types/FleetRecords.h"
#include "Kelpmoor/Types/VehicleDamageTypes.h"

class AActor;
class UFXMeshParticles;
class UMaterialInstanceDynamic;
class UNiagaraComponent;
class UPrimitiveComponent;
class USceneComponent;
class USorvoVanMovementComponent;
class UVehicleDamageSettings;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FOnVehicleDamageApplied, const FVehicleDamageState&, NewState,
                                               const FVehicleDamageState&, Added, float, ImpactSpeedKmh);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnVehicleMajorDamage, float, MajorDamage, bool, bEngineCutOut);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnVehicleDamageChanged);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(FOnVehiclePropertyFineIssued, EPropertyFineCategory, Category,
                                              EVehicleDamageTier, Tier, float, AmountCharged, float, ImpactSpeedKmh);

// The handling values last handed to the driving model.
struct FVehicleDamageDriveEffects
{
    float TurnRateMultiplier = 1.f;
    float ResponseMultiplier = 1.f;
    float PullDegrees = 0.f;
    float TopSpeedMultiplier = 1.f;
    float PowerMultiplier = 1.f;
    bool bEngineCutOut = false;
    float TopSpeedCapMph = -1.f;
    float DamagedMinimumTopSpeedMph = -1.f;
    float SteeringLagSeconds = 0.f;
    bool bDeadSpot = false;
    float LockAmount = 0.f;
    float LockBlend = 0.f;
    float WobbleDegrees = 0.f;
};

class UVehicleDamageComponent : public UActorComponent
{
    KP_CLASS(UVehicleDamageComponent, UActorComponent)

public:
    static constexpr const TCHAR* DefaultSettingsPath = TEXT("/Game/Data/DA_VehicleDamageSettings.DA_VehicleDamageSettings");

    UVehicleDamageComponent();

    // Optional; see GetSettings.
    UVehicleDamageSettings* Settings = nullptr;

    FOnVehicleDamageApplied OnDamageApplied;
    FOnVehicleMajorDamage OnMajorDamage;
    FOnVehicleDamageChanged OnDamageChanged;
    FOnVehiclePropertyFineIssued OnFineIssued;

    FVehicleDamageState DamageState;
    UNiagaraComponent* SmokeComponent = nullptr;
    // The puffs the smoke is drawn with while it is active.
    UFXMeshParticles* SmokePuffs = nullptr;
    static constexpr int32 EngineSmokePuffPool = 48;
    TArray<UMaterialInstanceDynamic*> BodyMaterials;

    // Premium variants take less damage (0..1).
    float DamageTakenMultiplier = 1.f;

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type Reason) override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

    // The component's settings, else the shipped asset, else the class defaults.
    const UVehicleDamageSettings* GetSettings() const;
    // The shipped asset, else the class defaults.
    static const UVehicleDamageSettings* GetDefaultSettings();

    // Adds the damage of one impact; false when it adds nothing. No cooldown, suppression or switch applies.
    bool ApplyImpactSpeed(float ImpactSpeedKmh, float ImpactSide);
    const FVehicleDamageState& GetDamageState() const { return DamageState; }
    float GetMinorDamage() const { return DamageState.Minor; }
    float GetModerateDamage() const { return DamageState.Moderate; }
    float GetMajorDamage() const { return DamageState.Major; }
    FVehicleRepairCost GetRepairCost() const;
    bool HasAnyDamage() const;
    bool IsEngineCutOut() const { return DamageState.Major >= 0.999f; }
    void RepairScope(EVehicleRepairScope Scope);
    void ResetDamage();
    void SetDamageState(const FVehicleDamageState& NewState);

    // The pawn's hit notification: the damage path, then the fine path.
    void HandleVehicleHit(AActor* Other, UPrimitiveComponent* OtherComp, const FVector& HitLocation, const FVector& HitNormal);
    void HandleFineHit(AActor* Other, UPrimitiveComponent* OtherComp, const FVector& HitNormal);
    EPropertyFineCategory ClassifyFineTarget(const AActor* Actor, const UPrimitiveComponent* Component) const;
    // No damage and no fines for this long (teleports, recovery, restores); forgets the velocity samples.
    void SuppressDamageFor(float Seconds);
    // The impact speed (km/h) against a hit with this normal, from the last three velocity samples.
    float ComputeImpactSpeedKmh(const UPrimitiveComponent* OtherComp, const FVector& HitNormal) const;
    // Adds one velocity sample of the body (cm/s), as the tick does before each physics step.
    void AddVelocitySample(const FVector& Velocity);

    // Handling faults: recomputed after every change of the state.
    void RefreshDamageEffects();
    void UpdateSteeringFaults(float DeltaSeconds);
    float GetSputterStrength() const;
    float GetSteeringFaultStrength() const;
    const FVehicleDamageDriveEffects& GetDriveEffects() const { return DriveEffects; }
    bool IsSputtering() const { return bSputterActive; }
    float GetPullSide() const;
    float GetRandomPullSide() const { return RandomPullSide; }
    void SetRandomPullSide(float Side) { RandomPullSide = Side < 0.f ? -1.f : 1.f; }
    // The damage added to one tier by an impact at this speed (before the damage-taken multiplier).
    static float ComputeTierDamage(float ImpactSpeedKmh, float ThresholdKmh, const UVehicleDamageSettings& Settings);
    double GetDamageSuppressedUntil() const { return DamageSuppressedUntil; }

private:
    void RefreshEffects();
    void UpdateBodyTint();
    void UpdateEngineSmoke();
    void EmitEngineSmoke(float DeltaSeconds);
    USceneComponent* FindEngineSmokeAnchor() const;
    void SpillCargoOnImpact(float AddedMajor);
    void CollectBodyMaterials();
    void UpdateSputter(float DeltaSeconds);
    bool IsPlayerDriven() const;
    static float DrawUniform(float A, float B);

    TWeakObjectPtr<USorvoVanMovementComponent> Movement;
    TWeakObjectPtr<UPrimitiveComponent> BodyMesh;
    FVector VelocitySamples[3];
    int32 VelocitySampleCount = 0;
    int32 NextVelocitySample = 0;
    double LastDamageTime = -1000.0;
    double DamageSuppressedUntil = 0.0;
    double NextEngineDeadCheckTime = 0.0;
    FVehicleDamageDriveEffects DriveEffects;

    bool bSputterActive = false;
    float SputterTimeLeft = 0.f;
    float TimeToNextSputter = -1.f;
    float WobbleClock = 0.f;
    float DeadSpotTimeLeft = 0.f;
    float TimeToNextDeadSpot = -1.f;
    float LockTimeLeft = 0.f;
    float TimeToNextLock = -1.f;
    float RandomPullSide = 1.f;
    float SmokePuffAccumulator = 0.f;
    // The puffs' own draws, apart from the game's random numbers.
    FRandomStream SmokeRandom = FRandomStream(0x5A0E);

    // Each hit object is fined at most once until its time.
    TMap<TWeakObjectPtr<AActor>, double> FineCooldowns;
};
