#pragma once
// Fills the town's roads with traffic once, when the world begins play (retrying while the roads are still
// missing), and on demand from the console; the cars drive and recover by themselves after that.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Map.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/TimerManager.h"
#include "Engine/Framework/WorldSubsystem.h"
#include "Engine/Object/ObjectPtrTypes.h"

class ATrafficCar;
class URoadNetworkSubsystem;
class UWorld;

class UTrafficSpawnSubsystem : public UWorldSubsystem
{
    KP_CLASS(UTrafficSpawnSubsystem, UWorldSubsystem)

public:
    static UTrafficSpawnSubsystem* Get(const UObject* WorldContext);

    // Game worlds only (play-in-editor included).
    bool ShouldCreateSubsystem(UObject* Outer) const override;
    void OnWorldBeginPlay(UWorld& InWorld) override;

    // The first batch, retried every 2 s (five times) while the road network is still empty.
    void TrySpawnBatch();
    // Spawns up to Count cars on random lane points clear of players and other cars; how many it spawned.
    int32 SpawnTraffic(int32 Count);

    // Every traffic car of the world that has begun play, spawned here or placed in a level; the cars add
    // and remove themselves, so readers (the minimap's markers each frame) walk this list, not the actors.
    const TArray<TWeakObjectPtr<ATrafficCar>>& GetCars() const { return Cars; }
    void RegisterCar(ATrafficCar* Car);
    void UnregisterCar(ATrafficCar* Car);

    // Console: "Traffic.Spawn [count]".
    static void ConsoleSpawn(const TArray<FString>& Words, UWorld* World);

    // A request larger than this is taken as this many cars.
    static constexpr int32 MaxSpawnRequest = 1000;

    FTimerHandle TrafficSpawnRetryTimer;
    int32 TrafficSpawnRetriesLeft = 5;
    // Attempts the last SpawnTraffic made (for the console's log and the tests).
    int32 LastSpawnAttempts = 0;

    // The ground under a point of the cars' routes: the first world-static surface from 4 m above it to 8 m
    // below, traced once and kept while the road network stays as built (the road does not move). False
    // where nothing is there or what is there may move (a lift bridge's deck): a car traces for itself then.
    bool FindRouteGround(const FVector& RoutePoint, float& OutZ);
    // How many route points have their ground kept (or are known to need a car's own trace).
    int32 GetRouteGroundCount() const { return RouteGround.Num(); }
    // Routes through junctions seldom pass the same points twice, so the kept heights are let go when
    // this many have gathered (and traced again as cars come by): a long session's memory stays flat.
    static constexpr int32 MaxRouteGround = 16384;

private:
    TArray<TWeakObjectPtr<ATrafficCar>> Cars;
    // Route point -> ground height, NaN where a car must trace for itself; for the network of RouteGroundRevision.
    TMap<FVector, float> RouteGround;
    int32 RouteGroundRevision = -1;
    URoadNetworkSubsystem* GroundRoads = nullptr;
};
