// The real game: the Port Area's rail terminal answers the rail console, the Research Zone's dose command
// warns, and in the town every fast-travel place has a landing and a trip to the Truck Yard moves the van,
// charges the fee and passes the time.
#include <gtest/gtest.h>

#include "Engine/Core/FileHelper.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/String.h"

#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Types/CompanyRecords.h"
#include "Kelpmoor/Types/WorldSaveRecords.h"
#include "Support/PlayTest.h"
#include "Support/SteeredGame.h"

#include <cstdio>
#include <cstdlib>

namespace {
// A career with £1,000 that has seen the intro, in its own Saved folder.
void PrepareTravelCareer(const FString& Saved)
{
    IFileManager::Get().DeleteDirectory(*Saved, false, true);
    IFileManager::Get().MakeDirectory(*FPaths::Combine(Saved, TEXT("SaveGames")), true);
    setenv("KP_SAVED_DIR", *Saved, 1);
    FPlayTest Play;
    if (USorvoSaveSubsystem* Save = Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>())
    {
        Save->SaveIntroFlag(true);
        Save->SaveFunds(1000.f);
        Save->SaveClock(1, 8.f);
    }
}

// The career above played frame by frame from its first step (no screen holds a trip back).
bool StartTravelGame(FSteeredGame& Game, const std::string& Level, const FString& Saved)
{
    PrepareTravelCareer(Saved);
    return Game.Start(KP_GAME_EXECUTABLE, {Level, "-headless", "-Frames=100000"}, *Saved);
}

// Runs on until the van stands on its wheels (a trip needs it standing); false when it never settled.
bool SettleVan(FSteeredGame& Game)
{
    int32 Still = 0;
    for (int32 Looks = 0; Looks < 60 && Still < 3; ++Looks)
    {
        const FSteeredPlace Place = Game.Step(10);
        Still = Place.bValid && Place.Speed < 30.0 ? Still + 1 : 0;
    }
    return Still >= 3;
}

FString EndTravelGame(FSteeredGame& Game)
{
    Game.Step(2, {"exec quit"});
    EXPECT_TRUE(Game.Finish(60.0)) << Game.GetOutput();
    return FString(Game.GetOutput().c_str());
}

TEST(RailAndTravelExecutable, PortAreaTrainStandsThenDeparts)
{
    FSteeredGame Game;
    ASSERT_TRUE(StartTravelGame(Game, "/Game/Levels/Regions/L_PortArea", TEXT("build/TestSaved/RailExecutable")));
    ASSERT_TRUE(Game.Exec("Rail.Status", "Rail: ")) << Game.GetOutput();
    // The terminal sends the train away on its next update.
    ASSERT_TRUE(Game.Exec("Rail.Depart", "The Ruvozez freight has left")) << Game.GetOutput();
    ASSERT_TRUE(Game.Exec("Rail.Status", "departures 1")) << Game.GetOutput();
    const FString Output = EndTravelGame(Game);
    EXPECT_TRUE(Output.Contains(TEXT("Rail: Vivara Raverari train Standing, hall 0 kg, booked 0, loaded 0, departures 0"))) << *Output;
    EXPECT_TRUE(Output.Contains(TEXT("Rail: Vivara Raverari train Departing, hall 0 kg, booked 0, loaded 0, departures 1"))) << *Output;
}

TEST(RailAndTravelExecutable, TownPlacesHaveLandingsAndATripToTheTruckYardIsPaidAndTakesTime)
{
    FSteeredGame Game;
    ASSERT_TRUE(StartTravelGame(Game, "L_World", TEXT("build/TestSaved/TravelExecutable")));
    ASSERT_TRUE(SettleVan(Game)) << Game.GetOutput();
    ASSERT_TRUE(Game.Exec("FastTravel.Audit", "destinations have a clear landing")) << Game.GetOutput();
    ASSERT_TRUE(Game.Exec("FastTravel.To Lower Tipping", "Fast travelled to ")) << Game.GetOutput();
    ASSERT_TRUE(SettleVan(Game)) << Game.GetOutput();
    ASSERT_TRUE(Game.Exec("FastTravel.To Truck Yard", "Fast travelled to Truck Yard (")) << Game.GetOutput();
    const FString Output = EndTravelGame(Game);
    EXPECT_TRUE(Output.Contains(TEXT("FastTravel.Audit: 16 of 16 destinations have a clear landing (green boxes, 30 s)."))) << *Output;
    EXPECT_TRUE(Output.Contains(TEXT("Fast travelled to Lower Tipping Scrapyard ("))) << *Output;
    EXPECT_TRUE(Output.Contains(TEXT("Fast travelled to Truck Yard ("))) << *Output;
    EXPECT_TRUE(Output.Contains(TEXT(", 10 min)"))) << *Output;

    // The fees are booked and the clock moved on by the two trips (20 game minutes) beside the few seconds played.
    FPlayTest Play;
    USorvoSaveSubsystem* Save = Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>();
    ASSERT_NE(Save, nullptr);
    FCompanyRecordsSaveData Records;
    ASSERT_TRUE(Save->LoadRecords(Records));
    const FCompanyTransaction* Fee = Records.Transactions.FindByPredicate([](const FCompanyTransaction& T) {
        return T.Category == ECompanyTransactionCategory::FastTravel && T.Description == TEXT("Fast travel to Truck Yard");
    });
    ASSERT_NE(Fee, nullptr);
    EXPECT_LT(Fee->Amount, -25.f);
    float Funds = 0.f;
    ASSERT_TRUE(Save->LoadFunds(Funds));
    EXPECT_LT(Funds, 1000.f - 50.f);
    FSavedClock Clock;
    ASSERT_TRUE(Save->LoadClock(Clock));
    EXPECT_GT(Clock.TimeOfDay, 8.f + 20.f / 60.f);
}

TEST(RailAndTravelExecutable, F8OpensTheScreenAndAChosenPlaceIsTravelledToOnceItCloses)
{
    const FString Saved = TEXT("build/TestSaved/TravelScreenExecutable");
    PrepareTravelCareer(Saved);
    const FString Script = FPaths::Combine(Saved, TEXT("travel.txt"));
    // Once the van has settled on its wheels: F8, then a click on the TRAVEL button at the end of a place's card.
    FFileHelper::SaveStringToFile(TEXT("300 F8\n310 find \"FAST TRAVEL\"\n320 click \"General Waste Transfer Station\" 672 0\n"
                                       "330 find \"FAST TRAVEL\"\n"),
                                  *Script);
    const FString Command = FString::Printf(TEXT("KP_SAVED_DIR=%s %s L_World -headless -Frames=400 -InputScript=%s < /dev/null 2>&1"),
                                            *Saved, KP_GAME_EXECUTABLE, *Script);
    FILE* Pipe = popen(*Command, "r");
    ASSERT_NE(Pipe, nullptr);
    FString Output;
    char Buffer[4096];
    while (fgets(Buffer, sizeof(Buffer), Pipe)) Output += Buffer;
    EXPECT_EQ(pclose(Pipe), 0);
    EXPECT_TRUE(Output.Contains(TEXT("\"FAST TRAVEL\" at "))) << *Output;
    EXPECT_TRUE(Output.Contains(TEXT("Fast travelled to General Waste Transfer Station ("))) << *Output;
    EXPECT_TRUE(Output.Contains(TEXT("\"FAST TRAVEL\" is not on screen"))) << "the screen closed for the trip: " << *Output;
}

TEST(RailAndTravelExecutable, ResearchZoneDoseCommandWarnsAtHalfTheLimit)
{
    const FString Saved = TEXT("build/TestSaved/HotZoneExecutable");
    PrepareTravelCareer(Saved);
    const FString Command = FString::Printf(
        TEXT("KP_SAVED_DIR=%s %s /Game/Levels/Regions/L_ResearchZone -headless -Seconds=1 -ExecCmds=\"Contamination.SetDose\" "
             "< /dev/null 2>&1"),
        *Saved, KP_GAME_EXECUTABLE);
    FILE* Pipe = popen(*Command, "r");
    ASSERT_NE(Pipe, nullptr);
    FString Output;
    char Buffer[4096];
    while (fgets(Buffer, sizeof(Buffer), Pipe)) Output += Buffer;
    EXPECT_EQ(pclose(Pipe), 0);
    EXPECT_TRUE(Output.Contains(TEXT("Dose at half the safe limit. Get to a decontamination wash."))) << *Output;
    EXPECT_FALSE(Output.Contains(TEXT("not available yet"))) << *Output;
}

TEST(RailAndTravelExecutable, TheRegionMapOpensFastTravelWithItsKey)
{
    const FString Saved = TEXT("build/TestSaved/RegionMapTravelExecutable");
    PrepareTravelCareer(Saved);
    const FString Script = FPaths::Combine(Saved, TEXT("map.txt"));
    FFileHelper::SaveStringToFile(TEXT("100 M\n110 click \"FAST TRAVEL (F8)\"\n120 find \"FAST TRAVEL\"\n125 find \"REGIONS\"\n"), *Script);
    const FString Command = FString::Printf(TEXT("KP_SAVED_DIR=%s %s L_World -headless -Frames=150 -InputScript=%s < /dev/null 2>&1"),
                                            *Saved, KP_GAME_EXECUTABLE, *Script);
    FILE* Pipe = popen(*Command, "r");
    ASSERT_NE(Pipe, nullptr);
    FString Output;
    char Buffer[4096];
    while (fgets(Buffer, sizeof(Buffer), Pipe)) Output += Buffer;
    EXPECT_EQ(pclose(Pipe), 0);
    EXPECT_FALSE(Output.Contains(TEXT("\"FAST TRAVEL (F8)\" is not on screen"))) << *Output;
    EXPECT_TRUE(Output.Contains(TEXT("\"FAST TRAVEL\" at "))) << *Output;
    EXPECT_TRUE(Output.Contains(TEXT("\"REGIONS\" is not on screen"))) << "the map made way: " << *Output;
}
} // namespace
