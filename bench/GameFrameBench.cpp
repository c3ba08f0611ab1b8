// The whole game frame as the executable steps it: L_World headless, in clear weather and in a storm
// (rain, wind, splashes, spray, debris and the chimney smoke and tower steam all running). Each
// iteration is one 60 Hz frame; the counters give the mean and the 99th percentile of the frame cost.
#include "Engine/Config/ConfigCache.h"
#include "Engine/Console/ConsoleManager.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameLoop.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace
{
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
    for (auto _ : State)
    {
        const auto Start = std::chrono::steady_clock::now();
        Loop.Tick();
        Micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - Start).count());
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
