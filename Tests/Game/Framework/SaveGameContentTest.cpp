// What the career file holds: a new save's defaults, each typed part landing in its own fields, parts
// that leave the rest of the file alone, and an older file that lacks fields or holds ones no longer kept.
#include "SaveTestFixture.h"

// Adds nothing to the base; it keeps the tests on file content in a suite of their own.
class SaveGameContent : public SaveTestBase
{
};

TEST_F(SaveGameContent, NewSaveReadsBackAsDefaults)
{
    Save->SaveNightHorn(2); // creates the file: defaults plus this part

    // The variables passed to the loads start with values that differ from the defaults: -1 here,
    // a valid id and a different yard tier below. A load that returned true without filling them
    // in would fail the checks.
    float Funds = -1.f;
    ASSERT_TRUE(Save->LoadFunds(Funds));
    EXPECT_EQ(Funds, 0.f);

    TArray<FFleetVehicleData> Vehicles;
    FGuid Active(1, 2, 3, 4);
    ETruckYardTier Tier = ETruckYardTier::LogisticsDepot;
    TArray<FCompanyExpense> Expenses;
    TArray<FCompanyRevenue> Revenue;
    ASSERT_TRUE(Save->LoadFleetData(Vehicles, Active, Tier, Expenses, Revenue));
    EXPECT_TRUE(Vehicles.IsEmpty());
    EXPECT_FALSE(Active.IsValid());
    EXPECT_EQ(Tier, ETruckYardTier::SmallYard);

    FSavedClock Clock;
    Clock.bValid = true;
    // The return value and bValid answer different questions. True means the save could be read;
    // bValid says whether a clock was ever stored in it, and stays false here with day 1 and 8.0
    // as the defaults.
    ASSERT_TRUE(Save->LoadClock(Clock));
    EXPECT_FALSE(Clock.bValid);
    EXPECT_EQ(Clock.DayNumber, 1);
    EXPECT_EQ(Clock.TimeOfDay, 8.0f);

    // Some parts are checked on the save object itself. The horn count of 2 confirms that this is
    // the file written above and not a new, empty one.
    const USorvoSaveGame* Loaded = Save->LoadSaveGameObject();
    ASSERT_NE(Loaded, nullptr);
    EXPECT_FALSE(Loaded->RandomEventData.bValid);
    EXPECT_TRUE(Loaded->WorldData.Levels.IsEmpty());
    EXPECT_EQ(Loaded->NightHornHonks, 2);
}

TEST_F(SaveGameContent, EachTypedPartWritesItsOwnFields)
{
    // One row per saved part: how to write it, how to read it back and compare, and a label that
    // names the part when a check fails. The subsystem comes in as a parameter, so rows hold no
    // pointer to it.
    struct FPart
    {
        const char* Label;
        TFunction<void(USorvoSaveSubsystem&)> Write;
        TFunction<bool(USorvoSaveSubsystem&)> ReadsBack;
    };
    // Several rows capture these two by reference. They are declared before the table and
    // therefore outlive it.
    const FName Alpha(TEXT("Alpha"));
    const FGuid Id(7, 7, 7, 7);
    // Sample values differ from what an empty save would give, so a part that was not written
    // cannot pass. The fractions, such as 17.5, 0.75 and 2.5, are exact in binary, which lets the
    // float comparisons use plain equality after the trip through the file.
    const TArray<FPart> Parts = {
        {"AI helper data",
         [](USorvoSaveSubsystem& S) {
             // Two default slots are enough, as the check is on how many come back.
             S.SaveAIHelperData({FAIHelperSavedSlot(), FAIHelperSavedSlot()});
         },
         [](USorvoSaveSubsystem& S) {
             TArray<FAIHelperSavedSlot> V;
             return S.LoadAIHelperData(V) && V.Num() == 2;
         }},
        {"bought vehicle types", [&](USorvoSaveSubsystem& S) { S.SaveBoughtVehicleTypes({Alpha}); },
         [&](USorvoSaveSubsystem& S) {
             TArray<FName> V;
             return S.LoadBoughtVehicleTypes(V) && V == TArray<FName>{Alpha};
         }},
        {"cards",
         [&](USorvoSaveSubsystem& S) {
             FCardSaveData D;
             D.HeldCardIds.Add(Alpha);
             S.SaveCards(D);
         },
         [&](USorvoSaveSubsystem& S) {
             FCardSaveData D;
             return S.LoadCards(D) && D.HeldCardIds == TArray<FName>{Alpha};
         }},
        {"the clock", [](USorvoSaveSubsystem& S) { S.SaveClock(33, 17.5f); },
         [](USorvoSaveSubsystem& S) {
             // SaveClock takes no validity flag, so bValid being true shows that saving a clock
             // sets it.
             FSavedClock C;
             return S.LoadClock(C) && C.bValid && C.DayNumber == 33 && C.TimeOfDay == 17.5f;
         }},
        {"contracts",
         [](USorvoSaveSubsystem& S) {
             FContractBoardSaveData D;
             // Here the flag is part of the data handed over, so the caller sets it before saving;
             // haulage and market work the same way.
             D.bValid = true;
             S.SaveContracts(D);
         },
         [](USorvoSaveSubsystem& S) {
             FContractBoardSaveData D;
             return S.LoadContracts(D) && D.bValid;
         }},
        {"day tally",
         [](USorvoSaveSubsystem& S) {
             FDaySummarySaveData D;
             D.Bins = 41;
             S.SaveDayTally(D);
         },
         [](USorvoSaveSubsystem& S) {
             FDaySummarySaveData D;
             return S.LoadDayTally(D) && D.Bins == 41;
         }},
        {"fleet data",
         [&](USorvoSaveSubsystem& S) {
             FCompanyExpense Fuel;
             Fuel.Amount = 200.f;
             // This part covers five values in one call. The revenue list is passed empty and its
             // content is not compared, while the single expense is checked down to its amount.
             S.SaveFleetData({FFleetVehicleData()}, Id, ETruckYardTier::IndustrialYard, {Fuel}, {});
         },
         [&](USorvoSaveSubsystem& S) {
             TArray<FFleetVehicleData> V;
             FGuid A;
             ETruckYardTier T;
             TArray<FCompanyExpense> E;
             TArray<FCompanyRevenue> R;
             return S.LoadFleetData(V, A, T, E, R) && V.Num() == 1 && A == Id && T == ETruckYardTier::IndustrialYard &&
                    E.Num() == 1 && E[0].Amount == 200.f;
         }},
        {"fleet trailers", [](USorvoSaveSubsystem& S) { S.SaveFleetTrailers({FFleetTrailerData()}); },
         [](USorvoSaveSubsystem& S) {
             // Trailers are saved apart from the vehicles, so this list must survive next to the
             // fleet data written by the row before.
             TArray<FFleetTrailerData> V;
             return S.LoadFleetTrailers(V) && V.Num() == 1;
         }},
        {"funds", [](USorvoSaveSubsystem& S) { S.SaveFunds(1234.5f); },
         [](USorvoSaveSubsystem& S) {
             float F = 0.f;
             return S.LoadFunds(F) && F == 1234.5f;
         }},
        {"golden bins",
         [&](USorvoSaveSubsystem& S) {
             FGoldenBinSaveData D;
             D.CollectedBinIds.Add(Id);
             S.SaveGoldenBins(D);
         },
         [&](USorvoSaveSubsystem& S) {
             FGoldenBinSaveData D;
             return S.LoadGoldenBins(D) && D.CollectedBinIds == TArray<FGuid>{Id};
         }},
        {"haulage",
         [](USorvoSaveSubsystem& S) {
             FHaulageSaveData D;
             D.bValid = true;
             S.SaveHaulage(D);
         },
         [](USorvoSaveSubsystem& S) {
             FHaulageSaveData D;
             return S.LoadHaulage(D) && D.bValid;
         }},
        {"the intro flag", [](USorvoSaveSubsystem& S) { S.SaveIntroFlag(true); },
         [](USorvoSaveSubsystem& S) {
             bool B = false;
             return S.LoadIntroFlag(B) && B;
         }},
        {"launch counts",
         [&](USorvoSaveSubsystem& S) {
             TMap<FName, int32> M;
             M.Add(Alpha, 3);
             S.SaveLaunchCounts(M);
         },
         [&](USorvoSaveSubsystem& S) {
             TMap<FName, int32> M;
             // FindRef gives 0 for a key that is not in the map, so a lost entry fails the
             // comparison without a separate lookup.
             return S.LoadLaunchCounts(M) && M.FindRef(Alpha) == 3;
         }},
        {"lucky find count", [](USorvoSaveSubsystem& S) { S.SaveLuckyFindCount(12); },
         [](USorvoSaveSubsystem& S) {
             int32 N = 0;
             return S.LoadLuckyFindCount(N) && N == 12;
         }},
        {"market",
         [](USorvoSaveSubsystem& S) {
             FMarketSaveData D;
             D.bValid = true;
             S.SaveMarket(D);
         },
         [](USorvoSaveSubsystem& S) {
             FMarketSaveData D;
             return S.LoadMarket(D) && D.bValid;
         }},
        {"milestones",
         [&](USorvoSaveSubsystem& S) {
             // The empty name is passed on purpose: a count of 2 on reading shows that the list is
             // kept as given, with nothing filtered out.
             S.SaveMilestones({Alpha, NAME_None});
         },
         [&](USorvoSaveSubsystem& S) {
             TArray<FName> V;
             return S.LoadMilestones(V) && V.Num() == 2 && V[0] == Alpha;
         }},
        {"night horn", [](USorvoSaveSubsystem& S) { S.SaveNightHorn(6); },
         [](USorvoSaveSubsystem& S) {
             int32 N = 0;
             return S.LoadNightHorn(N) && N == 6;
         }},
        {"production",
         [](USorvoSaveSubsystem& S) {
             FProductionSaveData D;
             D.Inventory.Add(TEXT("Glass"), 2.5f);
             S.SaveProduction(D);
         },
         [](USorvoSaveSubsystem& S) {
             FProductionSaveData D;
             return S.LoadProduction(D) && D.Inventory.FindRef(TEXT("Glass")) == 2.5f;
         }},
        {"progression", [](USorvoSaveSubsystem& S) { S.SaveProgression(300.f, 45.f); },
         [](USorvoSaveSubsystem& S) {
             // The two amounts differ, so writing them into each other's fields would be noticed.
             float X = 0.f, R = 0.f;
             return S.LoadProgression(X, R) && X == 300.f && R == 45.f;
         }},
        {"company records",
         [](USorvoSaveSubsystem& S) {
             FCompanyRecordsSaveData D;
             D.Trades.AddDefaulted(3);
             S.SaveRecords(D);
         },
         [](USorvoSaveSubsystem& S) {
             FCompanyRecordsSaveData D;
             return S.LoadRecords(D) && D.Trades.Num() == 3;
         }},
        {"region data",
         [&](USorvoSaveSubsystem& S) {
             FRegionSaveData D;
             D.UnlockedRegions.Add(Alpha);
             S.SaveRegionData(D);
         },
         [&](USorvoSaveSubsystem& S) {
             FRegionSaveData D;
             return S.LoadRegionData(D) && D.UnlockedRegions == TArray<FName>{Alpha};
         }},
        {"tiredness data", [](USorvoSaveSubsystem& S) { S.SaveTirednessData(0.75f, 2, 19); },
         [](USorvoSaveSubsystem& S) {
             float T = 0.f;
             int32 N = 0, D = 0;
             // Three distinct numbers again, so the two integers cannot be swapped without
             // failing.
             return S.LoadTirednessData(T, N, D) && T == 0.75f && N == 2 && D == 19;
         }},
        {"truck upgrades",
         [](USorvoSaveSubsystem& S) {
             TMap<EUpgradeCategory, int32> M;
             M.Add(EUpgradeCategory::FuelTank, 2);
             S.SaveTruckUpgrades(M);
         },
         [](USorvoSaveSubsystem& S) {
             TMap<EUpgradeCategory, int32> A, B;
             // One save has to satisfy both loads. Each fills its own map and both must report
             // level 2 for the fuel tank, so dropping either destination from SaveTruckUpgrades
             // fails this row.
             return S.LoadTruckUpgrades(A) && S.LoadLegacyTruckUpgrades(B) &&
                    A.FindRef(EUpgradeCategory::FuelTank) == 2 && B.FindRef(EUpgradeCategory::FuelTank) == 2;
         }},
    };

    // All parts into one file, each into its own fields: any part that wrote over another shows here.
    for (const FPart& Part : Parts)
        Part.Write(*Save);
    // Reading starts only after the last part has been written. Checking each part right after its
    // own write would miss a later part that overwrites an earlier one.
    for (const FPart& Part : Parts)
        EXPECT_TRUE(Part.ReadsBack(*Save)) << Part.Label;

    // Writing one part leaves the others as the file had them.
    Save->SaveFunds(1.f);
    // Funds are left out because they now hold 1 and the row still expects 1234.5.
    for (const FPart& Part : Parts)
        if (FString(Part.Label) != TEXT("funds"))
        {
            // The added words tell a failure in this second pass from one in the first, where the
            // same labels are used.
            EXPECT_TRUE(Part.ReadsBack(*Save)) << Part.Label << " after funds";
        }
}

TEST_F(SaveGameContent, AnOlderFileLoadsMissingFieldsAsDefaultsAndSkipsRetiredOnes)
{
    // An older file: the fleet's books with the lifetime totals it used to keep beside them, which this
    // build no longer reads, and no clock.
    WriteText(Primary(), FString::Printf("{\"SaveGameClass\": \"%s\", \"Properties\": {\"ExpenseHistory\": [{\"Amount\": 12.5}], "
                                         "\"RevenueHistory\": [], \"LifetimeRevenue\": 500.0, \"LifetimeExpenses\": 12.5, "
                                         "\"Tiredness\": 7.0, \"PlayerFunds\": 42}}",
                                         *USorvoSaveGame::StaticClass()->GetPathName()));
    float Funds = 0.f;
    ASSERT_TRUE(Save->LoadFunds(Funds));
    // The amount is written as the whole number 42 in the text and must still read into a float
    // field.
    EXPECT_EQ(Funds, 42.f);
    const USorvoSaveGame* Loaded = Save->LoadSaveGameObject();
    ASSERT_NE(Loaded, nullptr);
    // The expense entry names just its amount, so fields missing inside a nested record must be
    // accepted as well.
    ASSERT_EQ(Loaded->ExpenseHistory.Num(), 1);
    EXPECT_EQ(Loaded->ExpenseHistory[0].Amount, 12.5f);
    EXPECT_EQ(Loaded->Tiredness, 7.f) << "the fields after the old totals still read";
    FSavedClock Clock;
    // The load succeeds although the file has no clock at all: the fields keep their defaults and
    // bValid reports that nothing was stored.
    ASSERT_TRUE(Save->LoadClock(Clock));
    EXPECT_FALSE(Clock.bValid);
    EXPECT_EQ(Clock.DayNumber, 1);
    // Starts as true, so the load has to clear it. False means the primary was accepted: missing
    // and unknown fields do not count as damage that would send the loader to the backup.
    bool bFromBackup = true;
    EXPECT_NE(Save->LoadSaveGameObject(&bFromBackup), nullptr);
    EXPECT_FALSE(bFromBackup);
}
