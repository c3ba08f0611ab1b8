#pragma once
// Records of the hired AI helper drivers: a helper's live slot and its saved form.
#include "Engine/Core/Array.h"
#include "Engine/Core/Guid.h"
#include "Engine/Core/Map.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Name.h"
#include "Engine/Core/String.h"
#include "Engine/Object/Object.h" // object handles: weak, soft and plain pointers
#include "Engine/Object/Reflection.h"
#include "Kelpmoor/Types/CargoRecords.h"

class AActor;

// Whether a helper collects every waste type or only its preferred one.
KP_ENUM(EAIHelperPreference, uint8, AllTypes, OnlyType)

KP_ENUM(EAIHelperPhase, uint8, Inactive, DrivingToWaste, Collecting, WaitingForWaste, DrivingToWasteCenter, Unloading,
        AwaitingStopChoice, ReturningToYard)

// How a helper shows on the management screen.
KP_ENUM(EAIHelperStatus, uint8, Stopped, Active, Returning)

// What a stopped helper is told to do.
KP_ENUM(EAIHelperStopOption, uint8, UnloadAtWasteCenter, ReturnImmediately)

// One hired AI helper and the state of its run. Members from Target on are runtime only.
struct FAIHelperSlot
{
    KP_STRUCT(FAIHelperSlot)

    static constexpr const TCHAR* ParkedTaskText = TEXT("Parked at the yard");
    static constexpr const TCHAR* ParkedWithLoadTaskText = TEXT("Parked at the yard (still carrying its load)");
    static constexpr float ParkedWithLoadMinKg = 0.5f;
    static constexpr float MinRouteLengthCm = 0.0001f;

    int32 SlotId = 0;
    FString DriverName;
    FName RegionId;
    FGuid VehicleId;
    FString VehicleName;
    EAIHelperPreference Preference = EAIHelperPreference::AllTypes;
    EWasteType PreferredType = EWasteType::MixedWaste;
    EAIHelperPhase Phase = EAIHelperPhase::Inactive;
    FString TaskText = ParkedTaskText;
    bool bOnCourierRun = false;
    FVector Location = FVector(0.0, 0.0, 0.0);
    FVector Destination = FVector(0.0, 0.0, 0.0);
    FString DestinationName;
    bool bHasDestination = false;
    float RouteProgress = 0.f;
    TArray<FWasteCargoLoad> Cargo;
    float Fuel = 0.f;
    float MaxFuel = 0.f;
    float FuelBurnPerMinute = 0.f;
    float RunOperatingCost = 0.f;
    float RunFuelCost = 0.f;
    float RunEarnings = 0.f;
    float LifetimeEarnings = 0.f;
    float LifetimeCosts = 0.f;

    TWeakObjectPtr<AActor> Target;
    TWeakObjectPtr<AActor> WasteCenter;
    TWeakObjectPtr<AActor> TruckProxy;
    TArray<FVector> RoutePoints;
    int32 RouteIndex = 0;
    float RouteLength = 0.f;
    float RouteTravelled = 0.f;
    float Heading = 0.f;
    float PhaseTimer = 0.f;
    float PhaseDuration = 0.f;
    float IdleSeconds = 0.f;
    float WaitRetryTimer = 0.f;
    float LoadKg = 0.f;
    bool bStopAfterJob = false;
    bool bReturnAfterUnload = false;
    bool bFullNoticeShown = false;
    float FuelAtStart = 0.f;
    float PendingRunningFee = 0.f;
    float PendingFuelCost = 0.f;
    float PendingFuelLitres = 0.f;
    float DrivingBurnPerMinute = 1.f;
    float IdleBurnPerMinute = 0.1f;
    float LoadBurnMultiplier = 1.5f;
    TMap<EWasteType, float> CapacityByType;
    TSet<EWasteType> PooledTypes;
    float PoolCapacityKg = 0.f;
    bool bSweeper = false;
    TArray<EBinMeshType> AllowedBinSizes;
    TMap<TWeakObjectPtr<AActor>, double> SkippedTargets;

    float GetCargoWeightKg() const;
    // Share of the route driven: travelled / length within 0..1, and 1 for a route of no length.
    float ComputeRouteProgress() const;
    // Clears the run's books, waits, skipped targets and route, and starts out with the truck's fuel.
    void BeginRun(float TruckFuel, const FVector& YardLocation);
    // Back at the yard: parked, no trip, the task line tells whether it still carries a load, and the fuel
    // of the run is given back. The caller destroys the truck model before this clears it.
    void Park(const FVector& YardLocation);
};

// A helper as saved.
struct FAIHelperSavedSlot
{
    KP_STRUCT(FAIHelperSavedSlot)

    int32 SlotId = 0;
    FString DriverName;
    FGuid VehicleId;
    EAIHelperPreference Preference = EAIHelperPreference::AllTypes;
    EWasteType PreferredType = EWasteType::MixedWaste;
    float LifetimeEarnings = 0.f;
    float LifetimeCosts = 0.f;
    FName RegionId;
};
