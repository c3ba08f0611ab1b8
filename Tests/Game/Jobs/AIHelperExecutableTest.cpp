// The real game on the town: a hired helper takes the parked truck out of the yard, drives the town's
// roads to bins, collects, unloads at the waste centre and is paid, and every charge lands in the save.
#include <gtest/gtest.h>

#include "Engine/Core/FileHelper.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/String.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"
#include "Support/GameProcess.h"
#include "Support/PlayTest.h"

#include <cstdlib>
#include <regex>
#include <string>

namespace {
// Runs the game for Seconds of game time with Arguments, the input script asking for "AIHelper.Dump" every
// two and a half seconds of it.
FString RunHelperGame(const FString& Saved, int32 Seconds, const FString& Arguments)
{
    FString Script;
    for (int32 Frame = 150; Frame < Seconds * 60; Frame += 150)
        Script += FString::Printf(TEXT("%d exec AIHelper.Dump\n"), Frame);
    const FString ScriptFile = FPaths::Combine(Saved, TEXT("Dumps.txt"));
    if (!FFileHelper::SaveStringToFile(Script, *ScriptFile))
        return FString();
    const FGameRun Run = RunGameProcess(
        KP_GAME_EXECUTABLE, FString::Printf(TEXT("%s -Seconds=%d -InputScript=%s"), *Arguments, Seconds, *ScriptFile), Saved, false);
    return Run.Output + FString::Printf(TEXT("\n[exit %d]"), Run.ExitStatus);
}

struct FHelperDumpLine
{
    std::string Phase;
    double X = 0.0;
    double Y = 0.0;
    double Earned = 0.0;
};

TArray<FHelperDumpLine> ReadHelperDumps(const FString& Output)
{
    TArray<FHelperDumpLine> Lines;
    const std::string Text(*Output);
    const std::regex Line(R"(#1 Alex \(AI\) \| ([^|]+) \| truck '[^']*' \| [^|]+ \| load [^|]+ \| fuel [^|]+ \| )"
                          R"(run: earned (-?\d+), costs -?\d+, fuel -?\d+ \| at \((-?\d+), (-?\d+)\))");
    for (std::sregex_iterator It(Text.begin(), Text.end(), Line), End; It != End; ++It)
    {
        FHelperDumpLine& Dump = Lines.AddDefaulted_GetRef();
        Dump.Phase = (*It)[1].str();
        Dump.Phase.erase(Dump.Phase.find_last_not_of(' ') + 1);
        Dump.Earned = std::stod((*It)[2].str());
        Dump.X = std::stod((*It)[3].str());
        Dump.Y = std::stod((*It)[4].str());
    }
    return Lines;
}
} // namespace

TEST(AIHelperExecutable, HelperRoundDrivesTheRoadsCollectsUnloadsAndIsBooked)
{
    const FString Saved = TEXT("build/TestSaved/AIHelperExecutable");
    IFileManager::Get().DeleteDirectory(*Saved, false, true);
    IFileManager::Get().MakeDirectory(*FPaths::Combine(Saved, TEXT("SaveGames")), true);
    setenv("KP_SAVED_DIR", *Saved, 1);
    {
        // A career in the town with 100,000 in funds and a second truck parked in the yard.
        FPlayTest Play;
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(120); // the van is placed and settled
        UFleetManagementSubsystem* Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
        ASSERT_EQ(Fleet->Vehicles.Num(), 1);
        const FGuid Truck = Fleet->AddStoredVehicle(EVehicleType::MediumRecyclingTruck);
        FFleetVehicleData Record;
        ASSERT_TRUE(Fleet->GetVehicleData(Truck, Record));
        Fleet->SetVehicleFuel(Truck, Record.MaxFuel);
        Fleet->SaveFleet();
        Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>()->SaveIntroFlag(true);
        Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>()->FundsGBP = 100000.f;
        Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>()->SaveFunds(100000.f);
    }

    const FString Output = RunHelperGame(
        Saved, 1500, TEXT("L_World -headless -ExecCmds=\"Waste.Fill 100;AIHelper.Hire;AIHelper.Assign 1;AIHelper.Go 1;AIHelper.Dump\""));
    ASSERT_TRUE(Output.Contains(TEXT("[exit 0]"))) << *Output.Right(4000);
    EXPECT_TRUE(Output.Contains(TEXT("AI helpers: 1/10 slot(s)"))) << *Output.Right(4000);
    EXPECT_TRUE(Output.Contains(TEXT("#1 Alex (AI) | Driving to waste | truck '"))) << *Output.Right(4000);

    const TArray<FHelperDumpLine> Dumps = ReadHelperDumps(Output);
    ASSERT_GT(Dumps.Num(), 20) << *Output.Right(4000);
    bool bCollecting = false, bToCentre = false, bEarned = false, bMoved = false;
    for (const FHelperDumpLine& Dump : Dumps)
    {
        bCollecting |= Dump.Phase == "Collecting";
        bToCentre |= Dump.Phase == "Driving to waste center";
        bEarned |= Dump.Earned > 0.0;
        bMoved |= Dump.X != Dumps[0].X || Dump.Y != Dumps[0].Y;
    }
    EXPECT_TRUE(bCollecting) << *Output.Right(4000);
    EXPECT_TRUE(bToCentre) << *Output.Right(4000);
    EXPECT_TRUE(bEarned) << *Output.Right(4000);
    EXPECT_TRUE(bMoved);

    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(Play.World());
    ASSERT_NE(Roads, nullptr);
    // While it drives between stops the helper is on the town's roads: most of the positions seen are
    // within a lane's reach of a road's centreline (the legs off the road to a bin or into a site are short).
    int32 Driving = 0, OnRoad = 0;
    for (const FHelperDumpLine& Dump : Dumps)
    {
        if (Dump.Phase != "Driving to waste" && Dump.Phase != "Driving to waste center" &&
            Dump.Phase != "Returning to yard")
            continue;
        ++Driving;
        FVector Point;
        OnRoad += Roads->FindNearestRoadPoint(FVector(Dump.X, Dump.Y, 0.0), Point, 1500.f) ? 1 : 0;
    }
    ASSERT_GT(Driving, 5);
    EXPECT_GE(OnRoad * 10, Driving * 7) << OnRoad << " of " << Driving;

    USorvoSaveSubsystem* Save = Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>();
    FCompanyRecordsSaveData Records;
    ASSERT_TRUE(Save->LoadRecords(Records));
    const auto Booked = [&](const TCHAR* Description) {
        return Records.Transactions.FindByPredicate(
            [Description](const FCompanyTransaction& T) { return T.Description.Equals(Description); });
    };
    const FCompanyTransaction* Hire = Booked(TEXT("Hired an AI helper slot"));
    ASSERT_NE(Hire, nullptr);
    EXPECT_FLOAT_EQ(Hire->Amount, -25000.f);
    EXPECT_EQ(Hire->Category, ECompanyTransactionCategory::AIHelper);
    const FCompanyTransaction* Activation = Booked(TEXT("AI helper activation: Alex (AI)"));
    ASSERT_NE(Activation, nullptr);
    EXPECT_FLOAT_EQ(Activation->Amount, -150.f);
    const FCompanyTransaction* Fee = Booked(TEXT("AI helper running fee: Alex (AI)"));
    ASSERT_NE(Fee, nullptr);
    EXPECT_LT(Fee->Amount, 0.f);
    const FCompanyTransaction* Fuel = Booked(TEXT("AI helper fuel: Alex (AI)"));
    ASSERT_NE(Fuel, nullptr);
    EXPECT_EQ(Fuel->Category, ECompanyTransactionCategory::Fuel);
    float CollectedKg = 0.f;
    for (const FWasteCollectionStat& Stat : Records.Collection)
        CollectedKg += Stat.WeightKg;
    EXPECT_GT(CollectedKg, 0.f);

    TArray<FFleetVehicleData> Vehicles;
    FGuid Active;
    ETruckYardTier Tier;
    TArray<FCompanyExpense> Expenses;
    TArray<FCompanyRevenue> Revenue;
    ASSERT_TRUE(Save->LoadFleetData(Vehicles, Active, Tier, Expenses, Revenue));
    EXPECT_TRUE(Revenue.ContainsByPredicate([](const FCompanyRevenue& R) {
        return R.Description.Equals(TEXT("AI helper Alex (AI)")) && R.Type == ERevenueType::WasteCollection &&
               R.Amount > 0.f;
    }));
    // Nobody drove the player's van in this run: what was collected is the helper's.
    ASSERT_EQ(Vehicles.Num(), 2);

    TArray<FAIHelperSavedSlot> Helpers;
    ASSERT_TRUE(Save->LoadAIHelperData(Helpers));
    ASSERT_EQ(Helpers.Num(), 1);
    EXPECT_EQ(Helpers[0].DriverName, FString(TEXT("Alex (AI)")));
    EXPECT_EQ(Helpers[0].VehicleId, Vehicles[1].VehicleId);
}
