// The whole game frame as the executable steps it: L_World headless (no window, the widgets ticking four
// times a second), in clear weather and in a storm (rain, wind, splashes, spray, debris and the chimney
// smoke and tower steam all running). Each iteration is one 60 Hz frame; the counters give the mean and
// the 99th percentile of the frame cost and the heap allocations a frame makes (every operator new of the
// process is counted).
#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/CommandLine.h"
#include "Engine/Console/ConsoleManager.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameLoop.h"
#include "Engine/Launch/EngineLoop.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

namespace
{
std::atomic<uint64_t> GHeapAllocations{0};

void* CountedAlloc(std::size_t Size)
{
    GHeapAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* P = std::malloc(Size ? Size : 1))
        return P;
    throw std::bad_alloc();
}

void* CountedAlignedAlloc(std::size_t Size, std::align_val_t Align)
{
    GHeapAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t A = std::max(std::size_t(Align), sizeof(void*));
    void* P = nullptr;
    if (posix_memalign(&P, A, Size ? Size : 1) == 0)
        return P;
    throw std::bad_alloc();
}
} // namespace

// The whole bench binary counts its allocations through these; only the frames measured below read them.
void* operator new(std::size_t Size) { return CountedAlloc(Size); }
void* operator new[](std::size_t Size) { return CountedAlloc(Size); }
void* operator new(std::size_t Size, std::align_val_t Align) { return CountedAlignedAlloc(Size, Align); }
void* operator new[](std::size_t Size, std::align_val_t Align) { return CountedAlignedAlloc(Size, Align); }
void operator delete(void* P) noexcept { std::free(P); }
void operator delete[](void* P) noexcept { std::free(P); }
void operator delete(void* P, std::size_t) noexcept { std::free(P); }
void operator delete[](void* P, std::size_t) noexcept { std::free(P); }
void operator delete(void* P, std::align_val_t) noexcept { std::free(P); }
void operator delete[](void* P, std::align_val_t) noexcept { std::free(P); }
void operator delete(void* P, std::size_t, std::align_val_t) noexcept { std::free(P); }
void operator delete[](void* P, std::size_t, std::align_val_t) noexcept { std::free(P); }

namespace
{
// Every benchmark here runs without a window, as `-headless` does. The game reads that switch once, at the
// first benchmark that starts one (no screen may pause a headless game, nobody being there to close it), so
// the command line says so before any of them runs.
const bool GHeadlessCommandLine = (FCommandLine::Set(TEXT("L_World -headless")), true);

// Frames before measuring: the level settles and a storm blows up to full strength.
constexpr int32 GameFrameWarmUpFrames = 1200;
// Three minutes of game time at 60 Hz, shorter than a storm's spell.
constexpr int32 GameFrameMeasuredFrames = 10800;

void RunWorldFrames(benchmark::State& State, const TCHAR* Commands)
{
    // A fresh career every run, away from the player's saves.
    const FString Dir = FPaths::Combine(FPaths::ProjectDir(), TEXT("Saved/Bench/GameFrameBench"));
    IFileManager::Get().DeleteDirectory(*Dir, false, true);
    setenv("KP_SAVED_DIR", *Dir, 1);
    FConfigCache::Get().LoadGameConfig();
    FGameLoop::ClearExitRequest();

    // Stepped as the headless game steps it: no window (and its command line, set below).
    FEngineLoop::SetRunningWithoutWindow(true);
    struct FRestore
    {
        ~FRestore() { FEngineLoop::SetRunningWithoutWindow(false); }
    } Restore;
    FGameLoopOptions Options;
    Options.Map = TEXT("L_World");
    FGameLoop Loop;
    if (!Loop.Init(Options) || !Loop.GetGameInstance() || !Loop.GetGameInstance()->GetWorld())
    {
        State.SkipWithError("L_World did not open");
        return;
    }
    if (Commands)
        IConsoleManager::Get().ProcessUserConsoleInput(Commands, Loop.GetGameInstance()->GetWorld());
    for (int32 I = 0; I < GameFrameWarmUpFrames; ++I)
        Loop.Tick();

    std::vector<double> Micros;
    Micros.reserve(size_t(GameFrameMeasuredFrames));
    uint64_t Allocations = 0;
    uint64_t FramesAllocating = 0;
    for (auto _ : State)
    {
        const uint64_t AllocationsBefore = GHeapAllocations.load(std::memory_order_relaxed);
        const auto Start = std::chrono::steady_clock::now();
        Loop.Tick();
        Micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - Start).count());
        const uint64_t Made = GHeapAllocations.load(std::memory_order_relaxed) - AllocationsBefore;
        Allocations += Made;
        FramesAllocating += Made > 0 ? 1 : 0;
    }
    Loop.Exit();

    if (Micros.empty())
        return;
    double Sum = 0.0;
    for (double M : Micros)
        Sum += M;
    std::sort(Micros.begin(), Micros.end());
    State.counters["mean_us"] = Sum / double(Micros.size());
    State.counters["p99_us"] = Micros[std::min(Micros.size() - 1, size_t(double(Micros.size()) * 0.99))];
    State.counters["max_us"] = Micros.back();
    // Goal: none in a steady frame. The mean counts the rare frames that do allocate (a gather of
    // obstacles, a widget tick four times a second); the share says how rare they are.
    State.counters["allocs_per_frame"] = double(Allocations) / double(Micros.size());
    State.counters["frames_allocating"] = double(FramesAllocating) / double(Micros.size());
    // One game day is 108,000 frames at 60 Hz.
    State.counters["day_s"] = Sum / double(Micros.size()) * 108000.0 / 1.0e6;
}

void BM_WorldFrameClear(benchmark::State& State)
{
    RunWorldFrames(State, nullptr);
}

void BM_WorldFrameStorm(benchmark::State& State)
{
    RunWorldFrames(State, TEXT("Weather.Set Storm"));
}
} // namespace

BENCHMARK(BM_WorldFrameClear)->Iterations(GameFrameMeasuredFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldFrameStorm)->Iterations(GameFrameMeasuredFrames)->Unit(benchmark::kMicrosecond);
