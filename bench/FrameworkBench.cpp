// Frame cost of a busy world, spawn/destroy churn, and save/load of a large save object.
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/SaveGame.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ObjectLifetime.h"
#include <benchmark/benchmark.h>

class AFwBenchTicker : public AActor
{
    KP_CLASS(AFwBenchTicker, AActor)
public:
    // Ticking is switched on in the constructor, so each spawned actor has it without a further
    // call.
    AFwBenchTicker() { PrimaryActorTick.bCanEverTick = true; }
    void Tick(float DeltaSeconds) override { Accumulated += DeltaSeconds; }
    double Accumulated = 0.0;
};

class UFwBenchSave : public USaveGame
{
    KP_CLASS(UFwBenchSave, USaveGame)
public:
    TArray<int32> Counters;
    TArray<FString> Names;
};

KP_IMPLEMENT_CLASS(AFwBenchTicker)
KP_BEGIN_CLASS(UFwBenchSave)
KP_PROPERTY(Counters, Plain)
KP_PROPERTY(Names, Plain)
KP_END_CLASS()

namespace
{
// A game instance with an empty level for the length of one benchmark: the constructor brings it
// up, the destructor takes it down again.
struct FBenchGame
{
    FBenchGame()
    {
        Instance = NewObject<UGameInstance>();
        Instance->Init();
        // The level must be registered under its name before LoadMap asks for that name. Its
        // builder adds nothing, so the benchmark's own spawns make up the load.
        UWorld::RegisterBuiltLevel(TEXT("FwBenchLevel"), [](UWorld&) {});
        Instance->LoadMap(TEXT("FwBenchLevel"));
    }
    ~FBenchGame()
    {
        // Shutdown comes first, while the instance is still in use; it is then marked and
        // collected at once, so that its clean-up doesn't fall into the next benchmark's time.
        Instance->Shutdown();
        Instance->MarkAsGarbage();
        FObjectLifetime::CollectGarbage();
    }
    UWorld* World() const { return Instance->GetWorld(); }
    UGameInstance* Instance = nullptr;
};
} // namespace

static void BM_FrameWithTickingActorsAndTimers(benchmark::State& State)
{
    FBenchGame Game;
    UWorld* World = Game.World();
    for (int32 i = 0; i < 10000; ++i) World->SpawnActor<AFwBenchTicker>();
    int64 Calls = 0;
    TArray<FTimerHandle> Handles;
    // Sized before the loop below, which hands SetTimer a reference to each element by index.
    Handles.SetNum(10000);
    // Rates spread so that a few hundred timers come due each frame.
    for (int32 i = 0; i < 10000; ++i)
        World->GetTimerManager().SetTimer(Handles[i], [&Calls] { ++Calls; }, 0.5f + 0.0001f * i, true);
    for (auto _ : State) Game.Instance->TickFrame(1.f / 60.f);
    // The looping rates run from 0.5 s to just under 1.5 s, which over a long run comes to about
    // 183 calls a frame at 60 frames a second. The shortest rate needs some 30 frames to come due,
    // so a run of few iterations reports less.
    State.counters["timer_calls_per_frame"] = benchmark::Counter(static_cast<double>(Calls) / State.iterations());
}
BENCHMARK(BM_FrameWithTickingActorsAndTimers)->Unit(benchmark::kMillisecond);

static void BM_SpawnAndDestroy10000Actors(benchmark::State& State)
{
    FBenchGame Game;
    UWorld* World = Game.World();
    TArray<AActor*> Actors;
    Actors.Reserve(10000);
    for (auto _ : State)
    {
        // The pointers still held here are to actors destroyed in the pass before, so they are
        // dropped before the list is filled again.
        Actors.Reset();
        for (int32 i = 0; i < 10000; ++i) Actors.Add(World->SpawnActor<AFwBenchTicker>());
        for (AActor* Actor : Actors) Actor->Destroy();
        // The frame after the mass destroy is inside the loop, so its cost counts towards each
        // pass.
        Game.Instance->TickFrame(1.f / 60.f);
    }
}
BENCHMARK(BM_SpawnAndDestroy10000Actors)->Unit(benchmark::kMillisecond);

namespace
{
// About 1 MB on disk.
UFwBenchSave* MakeBigSave()
{
    UFwBenchSave* Save = Cast<UFwBenchSave>(UGameplayStatics::CreateSaveGameObject(UFwBenchSave::StaticClass()));
    // The largest value is 39999 * 7919 = 316752081, well within int32.
    for (int32 i = 0; i < 40000; ++i) Save->Counters.Add(i * 7919);
    // The six-digit padding keeps each name at 31 characters, whatever its number.
    for (int32 i = 0; i < 13000; ++i) Save->Names.Add(FString::Printf("Customer %06d of Harbour Road", i));
    return Save;
}
} // namespace

static void BM_SaveGameToSlot1MB(benchmark::State& State)
{
    UFwBenchSave* Save = MakeBigSave();
    TArray<uint8> Bytes;
    // Written to memory once, outside the loop, only to learn the size reported in the counter.
    UGameplayStatics::SaveGameToMemory(Save, Bytes);
    for (auto _ : State) benchmark::DoNotOptimize(UGameplayStatics::SaveGameToSlot(Save, TEXT("FwBenchSave"), 0));
    State.counters["bytes"] = static_cast<double>(Bytes.Num());
}
BENCHMARK(BM_SaveGameToSlot1MB)->Unit(benchmark::kMillisecond);

static void BM_LoadGameFromSlot1MB(benchmark::State& State)
{
    // The slot is filled here, so this benchmark doesn't depend on the saving one having run
    // first.
    UGameplayStatics::SaveGameToSlot(MakeBigSave(), TEXT("FwBenchSave"), 0);
    for (auto _ : State)
    {
        USaveGame* Loaded = UGameplayStatics::LoadGameFromSlot(TEXT("FwBenchSave"), 0);
        benchmark::DoNotOptimize(Loaded);
        // Each loaded object is let go within its pass, or they would pile up over the iterations;
        // the measured time therefore includes a collection. A load that gives null skips only the
        // marking.
        if (Loaded) Loaded->MarkAsGarbage();
        FObjectLifetime::CollectGarbage();
    }
    UGameplayStatics::DeleteGameInSlot(TEXT("FwBenchSave"), 0);
}
BENCHMARK(BM_LoadGameFromSlot1MB)->Unit(benchmark::kMillisecond);
