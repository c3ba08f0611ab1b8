#pragma once
// The collection route: while the player has it on, a short ordered list of nearby stops (groups of
// bins, scrap, litter and waste piles) the current vehicle can usefully collect, rebuilt every few
// seconds and at once after a collection, with the first stop marked on the ground.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Delegates.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/TickableWorldSubsystem.h"
#include "Engine/Object/Reflection.h"
#include "Kelpmoor/Types/WasteType.h"

class AActor;
class ACollectibleItem;
class ALitterPatch;
class ARouteStopMarker;
class ASorvoVanPawn;
class AScrapItem;
class AWasteBin;
class AWastePile;
class UCollectionComponent;

KP_ENUM(ERouteStopKind, uint8, Bins, Litter, Scrap)

// One target found during a rebuild.
struct FRouteCandidate
{
    ERouteStopKind Kind = ERouteStopKind::Bins;
    FVector Location = FVector::ZeroVector;
    EWasteType WasteType = EWasteType::MixedWaste;
    float Amount = 0.f;
    float DistSq = 0.f;
    TWeakObjectPtr<AActor> Item;
    FString Name;
};

// A published stop of the route.
struct FRouteStop
{
    ERouteStopKind Kind = ERouteStopKind::Bins;
    FVector Location = FVector::ZeroVector;
    EWasteType WasteType = EWasteType::MixedWaste;
    int32 ItemCount = 1;
    float TotalAmount = 0.f;
    FText Label;
    TWeakObjectPtr<AActor> FirstItem;
};

class UCollectionRouteSubsystem : public UTickableWorldSubsystem
{
    KP_CLASS(UCollectionRouteSubsystem, UTickableWorldSubsystem)

public:
    static UCollectionRouteSubsystem* Get(const UObject* WorldContext);

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;
    bool DoesSupportWorldType(const EWorldType::Type WorldType) const override;
    void Tick(float DeltaTime) override;

    // The user setting; false without the game's user settings object.
    bool IsRouteEnabled() const;
    // Stores and saves the switch; switching on rebuilds at once, both report in the message log.
    void SetRouteEnabled(bool bEnabled);
    void ToggleRoute();
    // For the map filters screen: whether the player's vehicle can take the type (true without one).
    bool CanVehicleCollect(EWasteType WasteType) const;
    // Each waste type among the world's bins, once, in type order.
    TArray<EWasteType> GetCountsByWasteType();
    void HandleItemCollected(ACollectibleItem* Item, float SellValue, float WeightKg);

    const TArray<FRouteStop>& GetStops() const { return Stops; }
    // Builds the route for the vehicle (empty without its collection component).
    void RebuildRoute(ASorvoVanPawn* Vehicle);
    void RefreshActorCache();
    // The ring radius of a stop of that kind, cm.
    static float GetStopRadiusCm(ERouteStopKind Kind);

    TArray<TWeakObjectPtr<AWasteBin>> CachedBins;
    TArray<TWeakObjectPtr<AScrapItem>> CachedScrap;
    TArray<TWeakObjectPtr<ALitterPatch>> CachedLitter;
    TArray<TWeakObjectPtr<AWastePile>> CachedPiles;
    TArray<FRouteStop> Stops;
    double LastActorCacheTime = -1.0e9;
    double LastRouteBuildTime = -1.0e9;
    // Force a cache refresh or a route rebuild on the next tick (the map filters screen sets the second).
    bool bActorCacheDirty = true;
    bool bRouteDirty = true;
    TWeakObjectPtr<UCollectionComponent> TrackedCollection;
    ARouteStopMarker* Marker = nullptr;

private:
    void HandleActorSpawned(AActor* Actor);
    void UpdateStopMarker();
    void Report(const FString& Message) const;

    FDelegateHandle ActorSpawnedHandle;
};
