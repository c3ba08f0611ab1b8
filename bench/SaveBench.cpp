// One typed part saved into a mid-career file: the whole load, write and commit a funds change costs.
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Object/ObjectLifetime.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {
// Some weeks into a career: a fleet of eight with cargo, a few hundred book entries and transactions,
// three levels of bins.
USorvoSaveGame* MakeMidCareerSave()
{
    USorvoSaveGame* Save = Cast<USorvoSaveGame>(UGameplayStatics::CreateSaveGameObject(USorvoSaveGame::StaticClass()));
    for (int32 I = 0; I < 8; ++I)
    {
        FFleetVehicleData& Vehicle = Save->FleetVehicles.AddDefaulted_GetRef();
        Vehicle.VehicleId = FGuid(1, 2, 3, uint32(I + 1));
        Vehicle.VehicleName = FString::Printf("Truck %d", I);
        Vehicle.CargoLoads.AddDefaulted(6);
    }
    for (int32 I = 0; I < 300; ++I)
    {
        FCompanyExpense& Expense = Save->ExpenseHistory.AddDefaulted_GetRef();
        Expense.Amount = float(I);
        Expense.DayNumber = I / 10;
        Expense.Description = TEXT("Fuel at the harbour pumps");
        Save->RevenueHistory.AddDefaulted();
    }
    Save->RecordsData.Trades.AddDefaulted(400);
    for (int32 I = 0; I < 60; ++I)
        Save->ReachedMilestones.Add(FName(FString::Printf("Milestone_%d", I)));
    for (int32 Level = 0; Level < 3; ++Level)
    {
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
    IFileManager::Get().DeleteDirectory(*Dir, false, true);
    setenv("KP_SAVED_DIR", *Dir, 1);
    USorvoSaveGame* Career = MakeMidCareerSave();
    UGameplayStatics::SaveGameToSlot(Career, USorvoSaveSubsystem::PrimarySlotName, 0);
    Career->MarkAsGarbage();
    State.counters["FileBytes"] = double(IFileManager::Get().FileSize(*USorvoSaveSubsystem::GetPrimarySavePath()));

    USorvoSaveSubsystem* Save = NewObject<USorvoSaveSubsystem>();
    float Funds = 0.f;
    for (auto _ : State)
    {
        Save->SaveFunds(Funds += 1.f);
        FObjectLifetime::CollectGarbage();
    }
    Save->MarkAsGarbage();
    FObjectLifetime::CollectGarbage();
    IFileManager::Get().DeleteDirectory(*Dir, false, true);
}
BENCHMARK(BM_SaveFundsIntoMidCareerFile)->Unit(benchmark::kMillisecond);
