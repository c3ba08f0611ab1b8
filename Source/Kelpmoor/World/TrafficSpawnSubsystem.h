#pragma once
// Fills the town's roads with traffic once, when the world begins play (retrying while the roads are still
// missing), and on demand from the console; the cars drive and recover by themselves after that.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/TimerManager.h"
#include "Engine/Framework/WorldSubsystem.h"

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

    // Console: "Traffic.Spawn [count]".
    static void ConsoleSpawn(const TArray<FString>& Words, UWorld* World);

    // A request larger than this is taken as this many cars.
    static constexpr int32 MaxSpawnRequest = 1000;

    FTimerHandle TrafficSpawnRetryTimer;
    int32 TrafficSpawnRetriesLeft = 5;
    // Attempts the last SpawnTraffic made (for the console's log and the tests).
    int32 LastSpawnAttempts = 0;
};
