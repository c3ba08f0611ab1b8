// Scene queries against a level of 5,000 static boxes (1,000 line traces, 1,000 sphere overlaps per
// iteration), and a frame with 200 simulating bodies.
#include "Engine/Core/Math/RandomStream.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ObjectLifetime.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Physics/CollisionProfile.h"
#include "Engine/Physics/OverlapResult.h"
#include "Engine/Physics/SphereComponent.h"
#include <benchmark/benchmark.h>

namespace
{
// Owns a game instance with an empty level, into which the benchmarks put boxes before timing
// queries or world ticks. Add builds an actor around one collision component, and BuildTown uses
// it to lay out the static grid that both query benchmarks share. The destructor shuts the
// instance down, marks it and collects garbage, so a benchmark function that is entered again
// starts from a new world. Setup and teardown both lie outside the timed loops.
struct FPhysicsBenchGame
{
    FPhysicsBenchGame()
    {
        Instance = NewObject<UGameInstance>();
        Instance->Init();
        UWorld::RegisterBuiltLevel(TEXT("PhysicsBenchLevel"), [](UWorld&) {});
        Instance->LoadMap(TEXT("PhysicsBenchLevel"));
    }
    ~FPhysicsBenchGame()
    {
        Instance->Shutdown();
        Instance->MarkAsGarbage();
        FObjectLifetime::CollectGarbage();
    }
    UWorld* World() const { return Instance->GetWorld(); }

    template <typename T>
    T* Add(const FVector& Location, FName Profile)
    {
        AActor* A = World()->SpawnActor<AActor>();
        T* C = NewObject<T>(A);
        // The profile, the root and the location are all set before the component is registered.
        // Callers set the box extent afterwards, on the registered component.
        C->SetCollisionProfileName(Profile, false);
        A->SetRootComponent(C);
        C->SetWorldLocation(Location);
        C->RegisterComponent();
        return C;
    }
    // 5,000 boxes on a 100 x 50 grid, 400 cm apart, of varied heights.
    void BuildTown()
    {
        for (int32 X = 0; X < 100; ++X)
            for (int32 Y = 0; Y < 50; ++Y)
            {
                UBoxComponent* Box = Add<UBoxComponent>(FVector(X * 400.0, Y * 400.0, 0), UCollisionProfile::BlockAll_ProfileName);
                // The half height runs from 50 to 249 cm: for X = 99 and Y = 49 the sum is 840,
                // the remainder 40 and the half height 90. The boxes are centred on Z = 0, so half
                // of each lies below it.
                Box->SetBoxExtent(FVector(100, 100, 50 + (X * 7 + Y * 3) % 200), false);
            }
        World()->Tick(1.f / 60.f);
    }
    UGameInstance* Instance = nullptr;
};
} // namespace

static void BM_LineTraces1000Against5000Boxes(benchmark::State& State)
{
    FPhysicsBenchGame Game;
    Game.BuildTown();
    UWorld* World = Game.World();
    // A fixed seed keeps the rays the same from run to run, so timings can be compared.
    FRandomStream Random(7);
    TArray<TPair<FVector, FVector>> Rays;
    for (int32 I = 0; I < 1000; ++I)
    {
        const FVector Start(Random.FRandRange(0, 40000), Random.FRandRange(0, 20000), Random.FRandRange(50, 400));
        // Starts lie at 50 to 400 cm and rays drop 500 cm, so each one ends below Z = 0. A ray can
        // still miss by passing through the 200 cm gaps between boxes.
        Rays.Add({Start, Start + FVector(Random.FRandRange(-2000, 2000), Random.FRandRange(-2000, 2000), -500)});
    }
    int32 Hits = 0;
    for (auto _ : State)
    {
        for (const auto& Ray : Rays)
        {
            FHitResult Hit;
            Hits += World->LineTraceSingleByChannel(Hit, Ray.Key, Ray.Value, ECC_Visibility) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(Hits);
    // The share of rays that hit, averaged over the iterations. A jump in it means that the scene
    // or the query changed, not just the speed.
    State.counters["hit_share"] = double(Hits) / (1000.0 * State.iterations());
}
BENCHMARK(BM_LineTraces1000Against5000Boxes)->Unit(benchmark::kMicrosecond);

static void BM_SphereOverlaps1000Against5000Boxes(benchmark::State& State)
{
    FPhysicsBenchGame Game;
    Game.BuildTown();
    UWorld* World = Game.World();
    FRandomStream Random(11);
    TArray<FVector> Points;
    for (int32 I = 0; I < 1000; ++I)
        Points.Add(FVector(Random.FRandRange(0, 40000), Random.FRandRange(0, 20000), Random.FRandRange(0, 300)));
    // In the middle of a gap the nearest box corners are about 141 cm away sideways, so within the
    // grid a sphere of 150 cm misses only by lying too high above the boxes, or in the margin past
    // the last row.
    const FCollisionShape Sphere = FCollisionShape::MakeSphere(150.f);
    int32 Found = 0;
    for (auto _ : State)
    {
        for (const FVector& P : Points)
            Found += World->OverlapAnyTestByObjectType(P, FQuat::Identity, FCollisionObjectQueryParams(ECC_WorldStatic), Sphere) ? 1 : 0;
    }
    benchmark::DoNotOptimize(Found);
    State.counters["hit_share"] = double(Found) / (1000.0 * State.iterations());
}
BENCHMARK(BM_SphereOverlaps1000Against5000Boxes)->Unit(benchmark::kMicrosecond);

static void BM_FrameWith200SimulatingBodies(benchmark::State& State)
{
    FPhysicsBenchGame Game;
    // The floor's centre is at -50 with a half height of 50, so its top is at Z = 0.
    Game.Add<UBoxComponent>(FVector(0, 0, -50), UCollisionProfile::BlockAll_ProfileName)->SetBoxExtent(FVector(5000, 5000, 50), false);
    TArray<UPrimitiveComponent*> Bodies;
    for (int32 I = 0; I < 200; ++I)
    {
        // Twenty columns by ten rows, 120 cm apart, leave 40 cm between boxes 80 cm wide. The
        // heights step from 100 to 460 cm, so the boxes land at different times.
        UBoxComponent* Box = Game.Add<UBoxComponent>(FVector((I % 20) * 120.0, (I / 20) * 120.0, 100 + (I % 7) * 60.0),
                                                     UCollisionProfile::PhysicsActor_ProfileName);
        Box->SetBoxExtent(FVector(40), false);
        Box->SetSimulatePhysics(true);
        Bodies.Add(Box);
    }
    UWorld* World = Game.World();
    // Counts frames across the timed loop; the impulse comes on every 30th, half a second of game
    // time apart.
    int32 Frame = 0;
    for (auto _ : State)
    {
        // Keep them moving so nothing sleeps.
        if (++Frame % 30 == 0)
            for (UPrimitiveComponent* B : Bodies) B->AddImpulse(FVector(0, 0, 300), NAME_None, true);
        World->Tick(1.f / 60.f);
    }
}
BENCHMARK(BM_FrameWith200SimulatingBodies)->Unit(benchmark::kMicrosecond);
