#pragma once
// The town's waste areas: bin locations and loose litter, their refills, dirtiness and local reputation in
// game hours, the periodic bin reset, the daily reputation drift, the weekly bin rounds, the cleanup
// contracts offered for dirty locations, and the area questions of the HUD and the living world.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Map.h"
#include "Engine/Framework/TickableWorldSubsystem.h"
#include "Kelpmoor/Types/CargoRecords.h"
#include "Kelpmoor/Types/ContractRecords.h"

class AActor;
class ADayNightCycleManager;
class AWasteBin;
class AWasteLitter;
class UStaticMeshComponent;
class UFactoryContractSubsystem;
class URoadNetworkSubsystem;
class UWasteAreaSettings;
class UWorld;

// One marker of the area status: a counted bin or litter piece.
struct FAreaWasteMarker
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    float Fill = 0.f;
    bool bIsLitter = false;
};

// Where one round puts a property's bins away: the building face that looks towards them.
struct FPutAwayFrame
{
    FVector Centre = FVector(0.0, 0.0, 0.0);
    FVector Normal = FVector(0.0, 0.0, 0.0);
    FVector Lateral = FVector(0.0, 0.0, 0.0);
    float HalfDepth = 0.f;
    float HalfWidth = 0.f;
    double GroundZ = 0.0;
};

// A road mesh spilt litter may land on, and the ground it can count for: the points whose hit on it is
// taken for the road's surface (roads don't move, so this is worked out once).
struct FLitterRoadSurface
{
    TWeakObjectPtr<UStaticMeshComponent> Component;
    // Every such point lies in this box, seen from above.
    double MinX = 0.0;
    double MinY = 0.0;
    double MaxX = 0.0;
    double MaxY = 0.0;
    // A spline road counts only near its centreline: within Reach of the polyline through Centreline.
    bool bCentreline = false;
    FVector Centreline[9];
    double Reach = 0.0;
};

class UWasteAreaSubsystem : public UTickableWorldSubsystem
{
    KP_CLASS(UWasteAreaSubsystem, UTickableWorldSubsystem)

public:
    static UWasteAreaSubsystem* Get(const UObject* WorldContext);

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;
    void Tick(float DeltaTime) override;

    // The location anchors, in registration order.
    TArray<TWeakObjectPtr<AWasteBin>> Locations;
    // Every registered litter piece, in registration order.
    TArray<TWeakObjectPtr<AWasteLitter>> Litter;

    // Older name of the anchor list.
    const TArray<TWeakObjectPtr<AWasteBin>>& GetBins() const { return Locations; }

    // Game hours since 00:00 of day 1: (day - 1) x 24 + hour of the level's clock; without one, world
    // seconds x 24 / day length + 8.
    double GetGameHours() const;

    void RegisterLocation(AWasteBin* Bin);
    void UnregisterLocation(AWasteBin* Bin);
    void RegisterLitter(AWasteLitter* Piece);
    void UnregisterLitter(AWasteLitter* Piece);
    // Joins a stray litter piece to the nearest location within the association radius.
    void AssociateLitter(AWasteLitter* Piece);
    // A location's bins or litter gave up Kg: stamps the last emptying and reports cleanup progress.
    void NoteLocationCollected(AWasteBin* Anchor, float Kg);

    FAreaWasteStatus GetAreaWasteStatus(const FVector& Point, float Radius,
                                        TArray<FAreaWasteMarker>* OutMarkers = nullptr) const;
    float GetAreaDirtinessNear(const FVector& Point, float Radius) const;
    float GetAreaReputationNear(const FVector& Point, float Radius) const;
    // The area radius of the HUD from the user settings, cm.
    static float GetPlayerAreaRadiusCm();
    // The colour a rating is shown in (mood bubbles, area readouts).
    static FLinearColor GetRatingColor(EAreaWasteRating Rating);
    // The rating's name ("Spotless" .. "Filthy").
    static FText GetRatingText(EAreaWasteRating Rating);
    // A fill ramp over 0..100: green, through amber at 50, to red.
    static FLinearColor GetScoreColor(float Percent);

    // Every bin of the world is queued to go back to its spot (25 a frame).
    void QueueBinResets();

    // The waste-area update: refills, the location model, offers, drift and the bin reset.
    void UpdateLocations();
    void UpdateLocationModel(AWasteBin* Anchor, double Now, double ElapsedHours);
    void ApplyDailyReputationDrift(double Now);

    // ---- where spilt litter may land ----
    // The road surfaces that could hold a point within Radius of Centre (seen from above), as indices into
    // RoadSurfaces; valid until the next call.
    const TArray<int32>& GatherRoadSurfacesNear(const FVector& Centre, double Radius);
    // Whether a hit straight down at X, Y could be on one of the gathered surfaces; false means no line
    // trace there can meet a road surface.
    bool MayHitRoadSurface(const TArray<int32>& Near, double X, double Y) const;
    TArray<FLitterRoadSurface> RoadSurfaces;

    // ---- bin rounds ----
    void RefreshBinRounds();
    int32 GetCollectionDayIndex() const;
    void UpdateBinRound(TArray<AWasteBin*> Bins, int32 Row);
    static bool ComputeKerbPull(UWorld* World, URoadNetworkSubsystem* Roads, const AWasteBin* Bin, FVector& OutOffset,
                                double& OutDistance);
    static bool FindPutAwayFrame(const AActor* Building, const FVector& GroupCentre, FPutAwayFrame& OutFrame);
    void SetPropertyVacant(FName PropertyId, bool bVacant);
    void SetRivalProperties(const TSet<FName>& Properties);
    // The four lines of "Collection.Status".
    TArray<FString> GetCollectionStatusLines() const;

    // ---- cleanup contracts ----
    void OfferCleanupContracts(double Now);
    void RemoveStaleCleanupContracts(UFactoryContractSubsystem* Contracts);
    ECleanupProblem ClassifyCleanupProblem(const AWasteBin* Anchor) const;
    bool CreateCleanupContract(UFactoryContractSubsystem* Contracts, AWasteBin* Anchor);
    void HandleContractCompleted(const FFactoryContract& Contract);
    void HandleContractExpired(const FFactoryContract& Contract);
    float GetLocationWasteKg(const AWasteBin* Anchor) const;
    // The chance that a roll offers a contract, and the kilograms a contract asks for.
    static float GetCleanupContractChance(float LocalDirtiness, float ChanceMultiplier);
    static float GetCleanupRequirementKg(float WasteKg);
    UFactoryContractSubsystem* GetContractSubsystem() const;

    // ---- console ----
    static void ConsoleAdvance(const TArray<FString>& Words, UWorld* World);
    static void ConsoleFill(const TArray<FString>& Words, UWorld* World);
    static void ConsoleRefill(const TArray<FString>& Words, UWorld* World);
    static void ConsoleResetBins(const TArray<FString>& Words, UWorld* World);
    static void ConsoleDump(const TArray<FString>& Words, UWorld* World);
    static void ConsoleContract(const TArray<FString>& Words, UWorld* World);
    static void ConsoleCollectionDay(const TArray<FString>& Words, UWorld* World);
    static void ConsoleCollectionStatus(const TArray<FString>& Words, UWorld* World);
    // A command that changes the shared world does nothing on a crew member's machine: true (and a
    // message) there.
    static bool RefuseOnCrewClient(UWorld* World, const TCHAR* Command);

    // Waste-area state.
    TWeakObjectPtr<ADayNightCycleManager> DayNightManager;
    mutable double LastManagerLookupSeconds = -100.0;
    float SimulationAccumulatorSeconds = 0.f;
    double LastUpdateGameHours = -1.0;
    int32 UpdateCount = 0;
    int32 LastReputationDay = -1;
    int64 LastBinResetPeriod = -1;
    TArray<TWeakObjectPtr<AWasteBin>> BinResetQueue;

    // Bin-round state.
    int32 LastCollectionDayIndex = -1;
    bool bBinRoundsDirty = true;
    bool bRoadNetworkReady = false;
    int32 ForcedCollectionDay = -1;
    TSet<FName> VacantProperties;
    TSet<FName> RivalTakenProperties;

protected:
    ADayNightCycleManager* FindDayNightManager() const;
    static void ShowMessage(const FString& Message, const FColor& Colour, float Seconds);

    TWeakObjectPtr<UFactoryContractSubsystem> BoundContracts;
    TWeakObjectPtr<URoadNetworkSubsystem> CachedRoads;
    // The lists an update walks, copied into kept storage (a refill may add litter as it goes).
    TArray<TWeakObjectPtr<AWasteBin>> LocationScan;
    TArray<TWeakObjectPtr<AWasteLitter>> LitterScan;

    // The road surfaces are gathered from the whole world once, then from each actor spawned since, and
    // anew when the road network is rebuilt (a level came or went) or the road settings change.
    void RefreshRoadSurfaces();
    void AddRoadSurfaces(const AActor* Actor);
    bool bRoadSurfacesKnown = false;
    int32 RoadSurfacesRevision = -1;
    TArray<FString> RoadSurfaceKeywords;
    float RoadSurfaceFraction = 0.f;
    TArray<TWeakObjectPtr<AActor>> ActorsSpawnedSinceRoadScan;
    TArray<int32> NearRoadSurfaces;
    FDelegateHandle ActorSpawnedHandle;
};
