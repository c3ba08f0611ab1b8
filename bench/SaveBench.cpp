// One typed part saved into a mid-career file: the whole load, write and commit a funds change costs.
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Object/Archive.h"
#include "Engine/Object/JsonReader.h"
#include "Engine/Object/RecordJsonReader.h"
#include "Engine/Object/ObjectLifetime.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {
// Some weeks into a career: a fleet of eight with cargo, a few hundred book entries and transactions,
// three levels of bins.
USorvoSaveGame* MakeMidCareerSave()
{
    // The caller owns the result and must mark it as garbage when done with it.
    USorvoSaveGame* Save = Cast<USorvoSaveGame>(UGameplayStatics::CreateSaveGameObject(USorvoSaveGame::StaticClass()));
    for (int32 I = 0; I < 8; ++I)
    {
        FFleetVehicleData& Vehicle = Save->FleetVehicles.AddDefaulted_GetRef();
        // Fixed ids that differ only in the last part, from 1 to 8, so the trucks stay distinct
        // and the data is the same in every run.
        Vehicle.VehicleId = FGuid(1, 2, 3, uint32(I + 1));
        Vehicle.VehicleName = FString::Printf("Truck %d", I);
        Vehicle.CargoLoads.AddDefaulted(6);
    }
    for (int32 I = 0; I < 300; ++I)
    {
        FCompanyExpense& Expense = Save->ExpenseHistory.AddDefaulted_GetRef();
        Expense.Amount = float(I);
        // Ten expenses a day: entry 299 falls on day 29. The revenue entries added alongside keep
        // their default values.
        Expense.DayNumber = I / 10;
        Expense.Description = TEXT("Fuel at the harbour pumps");
        Save->RevenueHistory.AddDefaulted();
    }
    Save->RecordsData.Trades.AddDefaulted(400);
    for (int32 I = 0; I < 60; ++I)
        Save->ReachedMilestones.Add(FName(FString::Printf("Milestone_%d", I)));
    for (int32 Level = 0; Level < 3; ++Level)
    {
        // The reference is used only until the next level is looked up, since adding to the map
        // may move its entries. The bin names repeat from level to level and are kept apart by the
        // level's key, giving 900 bins in all.
        FLevelSaveState& State = Save->WorldData.Levels.FindOrAdd(FString::Printf("L_Region%d", Level));
        for (int32 Bin = 0; Bin < 300; ++Bin)
            State.Bins.Add(FName(FString::Printf("WheelieBin_%d", Bin)), FSavedBinState());
    }
    return Save;
}
} // namespace

static void BM_SaveFundsIntoMidCareerFile(benchmark::State& State)
{
    const FString Dir = FPaths::Combine(FPaths::ProjectDir(), TEXT("Saved/Bench/SaveBench"));
    // Clears what an earlier run left, so the file starts at the same size each time.
    IFileManager::Get().DeleteDirectory(*Dir, false, true);
    setenv("KP_SAVED_DIR", *Dir, 1);
    USorvoSaveGame* Career = MakeMidCareerSave();
    UGameplayStatics::SaveGameToSlot(Career, USorvoSaveSubsystem::PrimarySlotName, 0);
    // The object is no longer needed, as the loop works against the file just written.
    Career->MarkAsGarbage();
    // Taken before the loop, so it is the size of the file the first save meets.
    State.counters["FileBytes"] = double(IFileManager::Get().FileSize(*USorvoSaveSubsystem::GetPrimarySavePath()));

    USorvoSaveSubsystem* Save = NewObject<USorvoSaveSubsystem>();
    float Funds = 0.f;
    for (auto _ : State)
    {
        // The amount grows by one each time, 1 then 2 then 3, so no save repeats the value before
        // it.
        Save->SaveFunds(Funds += 1.f);
        // Collecting inside the loop keeps dead objects from piling up over the iterations, and
        // its cost is part of the measured time.
        FObjectLifetime::CollectGarbage();
    }
    Save->MarkAsGarbage();
    FObjectLifetime::CollectGarbage();
    IFileManager::Get().DeleteDirectory(*Dir, false, true);
}
BENCHMARK(BM_SaveFundsIntoMidCareerFile)->Unit(benchmark::kMillisecond);

// The two halves of that cost without the disk: the mid-career file read into a new save object (one pass,
// and through the JSON tree as before), and written back to text.
static std::string MidCareerPropertiesText()
{
    // The object is written to text and dropped before the caller's timing starts; only the string
    // lives on.
    USorvoSaveGame* Career = MakeMidCareerSave();
    std::string Text;
    FRecordArchive::WriteJson(Career, Text);
    Career->MarkAsGarbage();
    FObjectLifetime::CollectGarbage();
    // When the variable is set, the text is also written to that path. The temporary stream closes
    // at the end of the statement, and a path that cannot be opened is passed over without a
    // message.
    if (const char* DumpPath = std::getenv("KP_BENCH_DUMP")) std::ofstream(DumpPath) << Text;
    return Text;
}

static void BM_ReadMidCareerSaveOnePass(benchmark::State& State)
{
    const std::string Text = MidCareerPropertiesText();
    for (auto _ : State)
    {
        // A new object per iteration, so the read never lands in one that is already filled.
        // Creating and collecting it count towards the time.
        USorvoSaveGame* Loaded = NewObject<USorvoSaveGame>();
        benchmark::DoNotOptimize(FRecordJsonReader::Read(Loaded, Text));
        Loaded->MarkAsGarbage();
        FObjectLifetime::CollectGarbage();
    }
    // Gives a throughput figure: 100 iterations over a text of 500,000 bytes count as 50,000,000
    // bytes.
    State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(Text.size()));
}
BENCHMARK(BM_ReadMidCareerSaveOnePass)->Unit(benchmark::kMillisecond);

static void BM_ReadMidCareerSaveThroughTree(benchmark::State& State)
{
    const std::string Text = MidCareerPropertiesText();
    for (auto _ : State)
    {
        USorvoSaveGame* Loaded = NewObject<USorvoSaveGame>();
        // Declared inside the loop, so building and freeing the tree are both measured. A failed
        // parse skips the second step.
        nlohmann::ordered_json Json;
        benchmark::DoNotOptimize(FJsonReader::Parse(Text, Json) && FRecordArchive::FromJson(Loaded, Json));
        Loaded->MarkAsGarbage();
        FObjectLifetime::CollectGarbage();
    }
    State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(Text.size()));
}
BENCHMARK(BM_ReadMidCareerSaveThroughTree)->Unit(benchmark::kMillisecond);

static void BM_WriteMidCareerSave(benchmark::State& State)
{
    USorvoSaveGame* Career = MakeMidCareerSave();
    for (auto _ : State)
    {
        // Starts empty each time, so growing the string is part of the cost. The save object is
        // built once, outside the loop.
        std::string Text;
        FRecordArchive::WriteJson(Career, Text);
        benchmark::DoNotOptimize(Text);
    }
    Career->MarkAsGarbage();
    FObjectLifetime::CollectGarbage();
}
BENCHMARK(BM_WriteMidCareerSave)->Unit(benchmark::kMillisecond);
