#include "Engine/Core/Name.h"
#include "Engine/Core/String.h"
#include "Engine/Core/Text.h"
#include <benchmark/benchmark.h>

// Making an FName from text that is already in the name table: the cost of every FName("...") in game code.
static void BM_FNameLookupExisting(benchmark::State& State)
{
    TArray<FString> Words;
    for (int32 i = 0; i < 1000; ++i)
        Words.Add(FString::Printf("BinCollectionPoint_%d", i));
    for (const FString& W : Words)
        FName Warm(W);
    int32 i = 0;
    for (auto _ : State)
    {
        FName N(Words[i]);
        benchmark::DoNotOptimize(N);
        i = (i + 1) % Words.Num();
    }
}
BENCHMARK(BM_FNameLookupExisting);

// The same from a literal, in another case than the stored spelling.
static void BM_FNameLookupLiteral(benchmark::State& State)
{
    FName Warm("DepotGate");
    for (auto _ : State)
    {
        FName N("depotgate");
        benchmark::DoNotOptimize(N);
    }
}
BENCHMARK(BM_FNameLookupLiteral);

static void BM_FNameCompare(benchmark::State& State)
{
    const FName A("RecyclingCentre");
    const FName B("recyclingcentre");
    for (auto _ : State)
        benchmark::DoNotOptimize(A == B);
}
BENCHMARK(BM_FNameCompare);

static void BM_FStringPrintf(benchmark::State& State)
{
    const FString Name("Ana");
    int32 i = 0;
    for (auto _ : State)
    {
        FString S = FString::Printf("%s emptied %d bins for %.2f", *Name, i++, 12.5);
        benchmark::DoNotOptimize(S);
    }
}
BENCHMARK(BM_FStringPrintf);

static void BM_FTextAsNumber(benchmark::State& State)
{
    double V = 1234.5;
    for (auto _ : State)
    {
        FText T = FText::AsNumber(V);
        benchmark::DoNotOptimize(T);
        V += 1.25;
    }
}
BENCHMARK(BM_FTextAsNumber);
