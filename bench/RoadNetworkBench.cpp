// The road network: building the graph of the town, and route queries over it.
#include "Engine/Core/Math/RandomStream.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Object/ObjectLifetime.h"
#include "Engine/Render/SplineMeshComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace {
// Opens a level by name and hands out the road subsystem of its world, on which the benchmarks
// time either rebuilding the graph or running a fixed list of route queries. The level is either
// the real map or a grid registered under a name before the game is made and unregistered after it
// is gone. RoadBenchRoutes is shared by both levels, so their route figures are measured alike.
// The destructor collects garbage, so worlds do not pile up between benchmarks.
struct FRoadBenchGame
{
    explicit FRoadBenchGame(const FString& Level)
    {
        Instance = NewObject<UGameInstance>();
        Instance->Init();
        Instance->LoadMap(Level);
    }
    ~FRoadBenchGame()
    {
        Instance->Shutdown();
        Instance->MarkAsGarbage();
        FObjectLifetime::CollectGarbage();
    }
    URoadNetworkSubsystem* Roads() const { return URoadNetworkSubsystem::Get(Instance->GetWorld()); }
    UGameInstance* Instance = nullptr;
};

// A made-up town: a grid of 10 x 10 blocks of 80 m, one road piece per block side.
void RoadBenchBuildGrid(UWorld& World)
{
    UStaticMesh* Mesh = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Test/Roads/SM_Test_Road_Path.SM_Test_Road_Path"));
    auto Road = [&](const FVector& Start, const FVector& End) {
        AActor* Actor = World.SpawnActor<AActor>();
        auto* Spline = NewObject<USplineMeshComponent>(Actor, FName(TEXT("Road")));
        Actor->AddOwnedComponent(Spline);
        Actor->SetRootComponent(Spline);
        Spline->SetStaticMesh(Mesh);
        // With both tangents equal to End - Start, the Hermite curve is a straight line run
        // through at even speed.
        Spline->SetStartAndEnd(Start, End - Start, End, End - Start);
        Spline->RegisterComponent();
    };
    constexpr int32 Blocks = 10;
    constexpr double BlockCm = 8000.0;
    // Eleven lines of ten pieces in two directions make 220 pieces. Their ends are whole multiples
    // of 8000, so pieces that meet at a crossing share exactly the same point.
    for (int32 I = 0; I <= Blocks; ++I)
        for (int32 J = 0; J < Blocks; ++J)
        {
            Road(FVector(I * BlockCm, J * BlockCm, 0), FVector(I * BlockCm, (J + 1) * BlockCm, 0));
            // The same piece with X and Y swapped: for I = 2 and J = 3 the first call runs from
            // (16000, 24000) to (16000, 32000), this one from (24000, 16000) to (32000, 16000).
            Road(FVector(J * BlockCm, I * BlockCm, 0), FVector((J + 1) * BlockCm, I * BlockCm, 0));
        }
}

// 1,000 pairs of random road spots, the same every run.
std::vector<std::pair<FVector, FVector>> RoadBenchPairs(URoadNetworkSubsystem& Roads)
{
    std::vector<std::pair<FVector, FVector>> Pairs;
    FRandomStream Stream(23);
    FRotator Rotation;
    for (int32 Index = 0; Index < 1000; ++Index)
    {
        FVector From, To;
        // Both ends draw from the one stream, so adding or removing a draw changes the pairs after
        // it. If a pick fails the list stops short, and is empty when the first one fails.
        if (!Roads.PickRandomRoadSpot(Stream, From, Rotation) || !Roads.PickRandomRoadSpot(Stream, To, Rotation))
            break;
        Pairs.push_back({From, To});
    }
    return Pairs;
}

void RoadBenchRoutes(benchmark::State& State, URoadNetworkSubsystem& Roads)
{
    // The pairs are picked before the timed loop, so only the route queries are measured.
    const std::vector<std::pair<FVector, FVector>> Pairs = RoadBenchPairs(Roads);
    // One array serves all the queries, so the loop does not build a new one per route.
    TArray<FVector> Route;
    int64 Found = 0;
    for (auto _ : State)
        for (const auto& [From, To] : Pairs)
            Found += Roads.FindRoute(From, To, Route, 2000.f) ? 1 : 0;
    State.counters["pieces"] = Roads.Pieces.Num();
    // The number of pairs really used, which is below 1,000 if picking stopped early.
    State.counters["routes"] = static_cast<double>(Pairs.size());
    // Routes found per iteration, to be read against the number of pairs.
    State.counters["found"] = State.iterations() ? static_cast<double>(Found) / State.iterations() : 0.0;
    // The rate flag multiplies the pairs by the iterations and divides by the time, and the invert
    // flag turns that into seconds per route. With 1,000 pairs, an iteration of 5 ms shows as 5
    // microseconds.
    State.counters["per_route"] = benchmark::Counter(
        static_cast<double>(Pairs.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
} // namespace

static void BM_RoadNetworkBuildLWorld(benchmark::State& State)
{
    FRoadBenchGame Game(TEXT("L_World"));
    URoadNetworkSubsystem* Roads = Game.Roads();
    for (auto _ : State)
        Roads->BuildRoadNetwork();
    // Read after the loop, so these describe the graph left by the last build.
    State.counters["pieces"] = Roads->Pieces.Num();
    State.counters["nodes"] = Roads->Nodes.Num();
}
BENCHMARK(BM_RoadNetworkBuildLWorld)->Unit(benchmark::kMillisecond);

static void BM_RoadNetworkRoutesLWorld(benchmark::State& State)
{
    FRoadBenchGame Game(TEXT("L_World"));
    RoadBenchRoutes(State, *Game.Roads());
}
BENCHMARK(BM_RoadNetworkRoutesLWorld)->Unit(benchmark::kMillisecond);

static void BM_RoadNetworkRoutesGridTown(benchmark::State& State)
{
    UWorld::RegisterBuiltLevel(TEXT("RoadBenchGrid"), &RoadBenchBuildGrid);
    {
        FRoadBenchGame Game(TEXT("RoadBenchGrid"));
        RoadBenchRoutes(State, *Game.Roads());
    }
    UWorld::UnregisterBuiltLevel(TEXT("RoadBenchGrid"));
}
BENCHMARK(BM_RoadNetworkRoutesGridTown)->Unit(benchmark::kMillisecond);

static void BM_RoadNetworkBuildGridTown(benchmark::State& State)
{
    UWorld::RegisterBuiltLevel(TEXT("RoadBenchGrid"), &RoadBenchBuildGrid);
    {
        FRoadBenchGame Game(TEXT("RoadBenchGrid"));
        URoadNetworkSubsystem* Roads = Game.Roads();
        for (auto _ : State)
            Roads->BuildRoadNetwork();
        State.counters["pieces"] = Roads->Pieces.Num();
        State.counters["nodes"] = Roads->Nodes.Num();
    }
    UWorld::UnregisterBuiltLevel(TEXT("RoadBenchGrid"));
}
BENCHMARK(BM_RoadNetworkBuildGridTown)->Unit(benchmark::kMillisecond);
