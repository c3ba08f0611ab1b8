// Traffic: one frame of 50 cars driving on the town's roads (their ticks alone).
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ObjectLifetime.h"
#include "Kelpmoor/World/TrafficCar.h"
#include "Kelpmoor/World/TrafficSpawnSubsystem.h"
#include <benchmark/benchmark.h>

namespace {
// L_World with its first batch topped up to 50 cars, driven for 20 s so that they are under way.
struct FTrafficBenchGame
{
    FTrafficBenchGame()
    {
        Instance = NewObject<UGameInstance>();
        Instance->Init();
        Instance->LoadMap(TEXT("L_World"));
        UWorld* World = Instance->GetWorld();
        int32 Count = 0;
        for (TActorIterator<ATrafficCar> It(World); It; ++It) ++Count;
        if (Count < 50) UTrafficSpawnSubsystem::Get(World)->SpawnTraffic(50 - Count);
        for (int32 Frame = 0; Frame < 1200; ++Frame) World->Tick(1.f / 60.f);
        for (TActorIterator<ATrafficCar> It(World); It; ++It) Cars.Add(*It);
    }
    ~FTrafficBenchGame()
    {
        Instance->Shutdown();
        Instance->MarkAsGarbage();
        FObjectLifetime::CollectGarbage();
    }
    UGameInstance* Instance = nullptr;
    TArray<ATrafficCar*> Cars;
};

// Every car's own tick at 60 Hz, as if all were near the player.
void BM_TrafficFiftyCarsFrame(benchmark::State& State)
{
    FTrafficBenchGame Game;
    for (auto _ : State)
        for (ATrafficCar* Car : Game.Cars) Car->Tick(1.f / 60.f);
    State.counters["cars"] = Game.Cars.Num();
}
BENCHMARK(BM_TrafficFiftyCarsFrame)->Unit(benchmark::kMicrosecond);
} // namespace
