/*
 * Times a record of 1000 entries on its way to JSON text and back. Both benchmarks build the same
 * record before their loop, so only the conversion is measured, and FRecordArchive is handed the
 * record's StaticStruct() with a plain pointer to the data.
 */
#include "Engine/Object/Archive.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

KP_ENUM(EBenchWaste, uint8, MixedWaste, Glass, Plastic, Metal)

struct FBenchEntry
{
    KP_STRUCT(FBenchEntry)
    FName Id;
    EBenchWaste Waste = EBenchWaste::Glass;
    float WeightKg = 0.f;
    int32 Count = 0;
    FString Note;
};
KP_BEGIN_STRUCT(FBenchEntry)
KP_PROPERTY(Id, Plain)
KP_PROPERTY(Waste, Plain)
KP_PROPERTY(WeightKg, Plain)
KP_PROPERTY(Count, Plain)
KP_PROPERTY(Note, Plain)
KP_END_STRUCT()

struct FBenchRecord
{
    KP_STRUCT(FBenchRecord)
    FString Name = "Ledger";
    TArray<FBenchEntry> Entries;
};
KP_BEGIN_STRUCT(FBenchRecord)
KP_PROPERTY(Name, Plain)
KP_PROPERTY(Entries, Plain)
KP_END_STRUCT()

static FBenchRecord MakeBenchRecord()
{
    FBenchRecord R;
    // Names repeat every 50 entries and waste kinds every 4, while weight and count keep growing:
    // entry 57 is Bin_7 with waste value 1, 28.5 kg and a count of 57.
    for (int32 I = 0; I < 1000; ++I)
        R.Entries.Add({FName(FString::Printf("Bin_%d", I % 50)), EBenchWaste(I % 4), float(I) * 0.5f, I, "collected"});
    return R;
}

static void BM_ArchiveWriteJson1000(benchmark::State& State)
{
    const FBenchRecord R = MakeBenchRecord();
    for (auto _ : State)
    {
        std::string Text = FRecordArchive::ToJson(FBenchRecord::StaticStruct(), &R).dump();
        benchmark::DoNotOptimize(Text);
    }
}
BENCHMARK(BM_ArchiveWriteJson1000);

static void BM_ArchiveReadJson1000(benchmark::State& State)
{
    const FBenchRecord R = MakeBenchRecord();
    const std::string Text = FRecordArchive::ToJson(FBenchRecord::StaticStruct(), &R).dump();
    for (auto _ : State)
    {
        // A new record for each pass, so no pass reads into entries left by the one before.
        // Parsing the text is part of the measured time.
        FBenchRecord Loaded;
        const bool bOk = FRecordArchive::FromJson(FBenchRecord::StaticStruct(), &Loaded, nlohmann::ordered_json::parse(Text));
        benchmark::DoNotOptimize(bOk);
    }
}
BENCHMARK(BM_ArchiveReadJson1000);
