#pragma once
// The bin the player empties: a fill level from which weight, value and experience follow, a sign, a home
// spot it returns to, put away and taken out by the bin rounds, and knocked over by vehicles, animals and wind.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Quat.h"
#include "Engine/Core/Math/RandomStream.h"
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/TimerManager.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Kelpmoor/UI/HUD/WasteSignComponent.h"

class AActor;
class AWasteLitter;
class UFXMeshParticles;
class UStaticMesh;
class UWasteAreaSettings;
class UWasteSignComponent;
class USplineMeshComponent;
struct FHitResult;

KP_ENUM(EWasteBinType, uint8, Wheelie, CommercialWheelie, IndustrialWheelie, Recycling, LargeContainer, Specialist,
        FreeStanding)
// The property a bin serves on the bin rounds.
KP_ENUM(EBinPropertyKind, uint8, None, House, Flats, Business)

class AWasteBin : public ACollectibleItem
{
    KP_CLASS(AWasteBin, ACollectibleItem)

public:
    AWasteBin();

    UWasteSignComponent* Sign = nullptr;

    EWasteBinType BinType = EWasteBinType::Wheelie;
    float MaxCapacityKg = 40.f;
    // Fill of an anchor bin at BeginPlay, % (clamped to 0..100).
    float InitialFillPercent = 75.f;
    // Refill timing of the location (the project's defaults, or the five values below).
    bool bUseProjectRefillDefaults = true;
    float RefillRateMultiplier = 1.f;
    float MinRefillIntervalHours = 3.f;
    float MaxRefillIntervalHours = 9.f;
    float RefillPercentPerEvent = 8.f;
    float RefillRandomness = 0.5f;
    bool bCanSpawnAdditionalBins = false;
    int32 MaxBinCount = 4;
    bool bSpillLitterWhenOverflowing = true;
    TSubclassOf<AActor> LitterClass;
    // Read by the waste-area simulation.
    float ReputationImpact = 1.f;
    bool bGenerateCleanupContracts = true;
    float ContractChanceMultiplier = 1.f;
    float ContractRewardMultiplier = 1.f;
    // Display name of the location.
    FString LocationName;
    EBinPropertyKind PropertyKind = EBinPropertyKind::None;
    // The property the bin serves; emptying the bin reports it as served.
    FName PropertyId;
    AActor* PropertyBuilding = nullptr;
    // Take mesh, scale, capacity and collect time from the bin-type table.
    bool bUseBinTypeMesh = false;
    EBinMeshType BinMeshType = EBinMeshType::Household;
    UStaticMesh* BinStaticMesh = nullptr;
    bool bApplyBinMeshScale = true;
    FVector BinMeshScale = FVector(0.6, 0.6, 1.1);
    bool bTintBySorvoType = true;
    bool bSimulatePhysics = true;
    // The physics mass (WeightKg is the fill instead).
    float PhysicsMassKg = 30.f;
    bool bTipOnCollect = true;
    float TipAngleDegrees = 12.f;
    // Kept for placed data; the tip animation's timing comes from its own settings.
    float TipSeconds = 0.5f;
    bool bShowSign = false;
    float SellValuePerKg = 0.3f;
    float ExpRewardAtFull = 5.f;
    // Less fill than this (and never less than 0.01 kg) cannot be collected.
    float MinCollectableFillKg = 1.f;
    // Runtime state.
    float CurrentFillKg = 0.f;
    bool bIsOverflowBin = false;
    TWeakObjectPtr<AWasteBin> OwnerLocation;
    float LocalDirtiness = 0.f;
    float LocalReputation = 0.f;
    bool bPutAway = false;

    // The bin's own random draws: when it refills and by how much, where an overflow bin or spilt litter
    // lands, when its clean-up contract is rolled. Seeded from its name on first use, so that another bin in
    // the town shifts nothing else the town draws at random.
    const FRandomStream& GetBinRandom() const;

    // Waste-area bookkeeping, game hours.
    double NextRefillHours = -1.0;
    double NextContractRollHours = -1.0;
    double ContractCooldownUntilHours = 0.0;
    double LastEmptiedHours = -1.0;
    bool bSpawnBlocked = false;
    // The location's overflow bins, in the order they were spawned, and its litter.
    TArray<TWeakObjectPtr<AWasteBin>> SpawnedBins;
    TArray<TWeakObjectPtr<AWasteLitter>> LocationLitter;
    // Litter spilled by the last knock-over, kg.
    float LastSpilledKg = 0.f;

    void OnConstruction(const FTransform& Transform) override;
    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;

    // Fill.
    float AddFill(float Kg);
    void SetFillFraction(float Fraction);
    float GetFillFraction() const;
    bool IsFull() const;

    // The collectible interface.
    bool CanBeCollected() const override;
    bool SupportsPartialCollection() const override { return true; }
    void Collect() override;
    void ApplyPartialCollection(float Fraction) override;
    bool GetBinMeshType(EBinMeshType& OutType) const override;
    float GetCollectSeconds() const override;
    void OnCollectedBy(AActor* Collector) override;

    // Pushes the bin over along the horizontal part of Direction and spills Strength (0..1) of its fill.
    bool KnockOver(const FVector& Direction, float Strength);
    // Bin rounds.
    void PutAway(const FVector& Location, const FRotator& Rotation, bool bVisible);
    void SetHome(const FVector& Location, const FRotator& Rotation);
    void TakeOut();
    bool IsAwayFromHome() const;
    void ResetBin();
    // Spills Kg of the bin's waste as litter pieces on the nearest road around the location.
    void SpillLitter(float Kg, bool bForce);

    // ---- the location: the anchor followed by its living overflow bins ----
    bool IsLocationAnchor() const { return !bIsOverflowBin; }
    AWasteBin* GetLocationAnchor() const;
    void GetLocationBins(TArray<AWasteBin*>& OutBins) const;
    int32 GetLocationBinCount() const;
    float GetLocationTotalFillKg() const;
    // Every bin full and the location unable to grow.
    bool IsLocationOverflowing() const;
    // Refills due by NowHours (at most the catch-up budget), the first one staggered.
    void SimulateRefills(double NowHours);
    // One refill now, into the fullest bins first; the surplus spawns a bin or spills litter.
    void RefillEvent();
    void ScheduleNextRefill(double FromHours);
    AWasteBin* SpawnOverflowBin();
    // A ground spot around the home position for a box of HalfExtent; with bRequireRoad only on a road
    // (bOutSawRoad: whether any try met a road, clear or not).
    bool FindGroundSpot(const FVector& HalfExtent, float MinRadius, float MaxRadius, FVector& OutLocation,
                        bool bRequireRoad, bool* bOutSawRoad = nullptr) const;
    // Until when (world seconds) overflow spills skip the road search that last met no road.
    double NoRoadNearbyUntil = -1.0;
    static constexpr double NoRoadRetrySeconds = 60.0;
    static bool IsRoadSurfaceHit(const FHitResult& Hit, const UWasteAreaSettings& Settings);
    // A spline road's centreline in the world (9 points along it) and how far from it a hit counts as on
    // the road's surface.
    static void GetRoadCentreline(const USplineMeshComponent& Spline, const UWasteAreaSettings& Settings,
                                  FVector (&OutPoints)[9], double& OutReach);
    // The distance from the centreline to a point, seen from above.
    static double DistanceToCentreline(const FVector (&Points)[9], const FVector& Point);
    // The first non-empty keyword the name contains (ignoring case); empty when none.
    static FString FindRoadKeyword(const FString& Name, const TArray<FString>& Keywords);

    // ---- the tip into the truck ----
    void TipTick();
    void TumbleContents();
    void PuffDust();
    void PlayTipSound(const FSoftObjectPath& Sound, const FVector& Location);
    bool IsTipping() const;
    // Stops a tip and puts the bin back in its start pose.
    void StopTip();
    float GetTipElapsedSeconds() const { return TipElapsedSeconds; }
    const FVector& GetTipTarget() const { return TipTarget; }
    UFXMeshParticles* GetTumbleFX() const { return TumbleFX.Get(); }
    UFXMeshParticles* GetDustFX() const { return DustFX.Get(); }

    // Script events: every fill refresh, and an anchor spawning an overflow bin.
    virtual void OnFillChanged(float NewFillFraction) {}
    virtual void OnBinSpawned(AWasteBin* NewBin) {}

    // The sign's state: 0 outside a game world, 1 not collectable, 2 collectable, 3 full.
    ESignFillStatus GetSignStatus() const;
    void RefreshFill();
    void RefreshSign();
    bool ApplyBinTypeMesh();
    bool TryReturnHome();

    // The sign title of a bin type (namespace "Wayfinding").
    static FText GetBinTypeTitle(EWasteBinType Type);
    // The bins' model a bin of this type wears when it names none of its own ("SM_Bin_Wheelie" ...).
    static const TCHAR* BinLookMesh(EWasteBinType Type);
    // The anchor's LocationName, or the anchor's object name when it has none.
    FText GetLocationDisplayName() const;
    const FVector& GetHomeLocation() const { return HomeLocation; }
    const FRotator& GetHomeRotation() const { return HomeRotation; }
    const FVector& GetPlacedLocation() const { return PlacedLocation; }
    const FRotator& GetPlacedRotation() const { return PlacedRotation; }
    bool IsBinTypeMeshApplied() const { return bBinTypeMeshApplied; }

protected:
    static bool IsAnyPawnNear(const UWorld* World, const FVector& Point, double RadiusCm);

    FVector HomeLocation = FVector(0.0, 0.0, 0.0);
    FRotator HomeRotation = FRotator(0.0, 0.0, 0.0);
    FVector PlacedLocation = FVector(0.0, 0.0, 0.0);
    FRotator PlacedRotation = FRotator(0.0, 0.0, 0.0);
    ESignFillStatus CachedSignStatus = ESignFillStatus::None;
    // The sign's place in the column of its neighbours' signs (0 lowest), so that the signs of bins standing
    // together read one above the other; -1 until the bin begins play.
    int32 SignStackLevel = -1;
    // The bins whose signs stand in the same column (each knows the others).
    TArray<TWeakObjectPtr<AWasteBin>> SignNeighbours;
    void PlaceSignInStack();
    // How high over the bin's foot its own sign stands, alone.
    double GetSignBaseHeight() const;
    bool bBinTypeMeshApplied = false;
    bool bFillInitialised = false;
    float RowCollectSeconds = 0.f;
    FTimerHandle ReturnHomeTimer;
    // With a pawn within the clearance of home: Retry runs again after the wait, and true; else the pending
    // retry is dropped, and false.
    bool DeferWhileHomeBlocked(UWorld& World, void (*Retry)(AWasteBin& Bin));
    mutable FRandomStream BinRandom;
    mutable bool bBinRandomSeeded = false;

    // The tip animation's state (reset at each start).
    FTimerHandle TipTimer;
    FVector TipStartLocation = FVector(0.0, 0.0, 0.0);
    FQuat TipStartRotation = FQuat::Identity;
    FVector TipAxis = FVector(0.0, 0.0, 0.0);
    float TipElapsedSeconds = 0.f;
    bool bTipRestorePhysics = false;
    TWeakObjectPtr<AActor> TipCollector;
    float TipFillFraction = 0.f;
    bool bTipTumbled = false;
    bool bTipThumped = false;
    bool bTipCrunched = false;
    FVector TipTarget = FVector(0.0, 0.0, 0.0);
    TWeakObjectPtr<UFXMeshParticles> TumbleFX;
    TWeakObjectPtr<UFXMeshParticles> DustFX;
};
