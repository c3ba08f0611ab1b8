// The company records, fast travel and the end-of-day summary in the game's window at 1280x720 and at
// 1920x1080, as a player meets them on a new game with 1,000 in the bank: in the truck yard F opens the hub,
// whose RECORDS tile opens the records, and their tabs switch by mouse and by keys; F8 lists the places with
// their TRAVEL buttons and closes again, Enter on a card travels there; with waste on board the card asks
// first and Cancel leaves the screen as it was; "DaySummary.Show" counts the day up, Enter skips and Enter
// again starts the next day. Every screen checked is laid out without clipped or overlapping texts,
// and the screenshots are read back as text. Skips without a display.
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/GameProcess.h"
#include "Support/NewGameIntroConfig.h"
#include "Support/PlayTest.h"
#include "Window/WindowTestGame.h"
#include "Window/WindowTestLog.h"
#include "Window/WindowTestPng.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {
class CompanyScreensWindowTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        if (!WindowTestDisplayOpens())
            GTEST_SKIP() << "no display can be opened";
        Saved = FString(std::getenv("KP_SAVED_DIR"));
    }

    // A new career with 1,000 in the bank, its van left still where it starts (or in the middle of the truck
    // yard) with Kg of garbage on board.
    void MakeCareer(bool bInYard, float Kg)
    {
        IFileManager::Get().DeleteDirectory(*Saved, false, true);
        IFileManager::Get().MakeDirectory(*FPaths::Combine(Saved, TEXT("SaveGames")), true);
        SkipNewGameIntroIn(Saved);
        FPlayTest Play;
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.StepSeconds(1.5);
        ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_NE(Van, nullptr);
        if (bInYard)
        {
            ATruckYardBase* Yard = ATruckYardBase::FindYard(Play.World());
            ASSERT_NE(Yard, nullptr);
            FTransform Frame = Yard->YardArea->GetComponentTransform();
            Frame.SetScale3D(FVector(1, 1, 1));
            FVector Where = Frame.TransformPosition(FVector(4500.0, -4000.0, 0.0));
            Where.Z = 150.0;
            Van->SetActorLocationAndRotation(Where, FRotator(0, 0, 0), false, nullptr, ETeleportType::ResetPhysics);
            Van->GetVanMesh()->SetPhysicsLinearVelocity(FVector(0, 0, 0));
            Play.StepSeconds(1.0);
        }
        if (Kg > 0.f)
        {
            FWasteCargoLoad Load;
            Load.WeightKg = Kg;
            Van->GetCollectionComponent()->RestoreCargoLoads({Load});
        }
        USorvoEconomySubsystem* Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        Economy->AddCreditsWithCategory(1000.f - Economy->GetFunds(), ECompanyTransactionCategory::Other, TEXT("Savings"));
        Economy->FlushPendingSave();
        Play.Step(1);
    }

    // Plays Script in the window at the test's size on the career; what the game printed.
    std::string Run(const std::string& Script)
    {
        const int Width = GetParam(), Height = Width * 9 / 16;
        const FString ScriptFile = Saved + TEXT("/Input.txt");
        std::ofstream(*ScriptFile) << Script;
        const FGameRun Game = RunGameProcess(
            KP_GAME_EXECUTABLE,
            FString::Printf(TEXT("L_World -ResX=%d -ResY=%d -MaxFPS=0 -NoVSync -NoSound -KPReducedMotion "
                                 "-FixedDt=0.0333333 -Frames=100000 -InputScript=%s"),
                            Width, Height, *ScriptFile),
            Saved, false);
        EXPECT_EQ(Game.ExitStatus, 0) << *Game.Output;
        return std::string(*Game.Output);
    }

    std::string Shot(const char* Name) const
    {
        return std::string(*Saved) + "/" + Name + "_" + std::to_string(GetParam()) + ".png";
    }

    FString Saved;
};

// How often the text was found drawn ("at") or missed ("is not on screen").
long Count(const std::string& Output, const std::string& Text, bool bDrawn)
{
    const std::regex Re("InputScript: (Warning: )?\"" + Text + (bDrawn ? "\" at " : "\" is not on screen"));
    return std::distance(std::sregex_iterator(Output.begin(), Output.end(), Re), std::sregex_iterator());
}

bool Found(const std::string& Output, const std::string& Text)
{
    return Count(Output, Text, true) > 0;
}

bool HasTesseract()
{
    return std::system("command -v tesseract >/dev/null 2>&1") == 0;
}

TEST_P(CompanyScreensWindowTest, TheHubOpensTheRecordsF8ListsThePlacesAndTheDaySummaryCountsUpSkipsAndCloses)
{
    MakeCareer(true, 0.f);
    if (HasFatalFailure())
        return;
    const std::string Output = Run(
        "120 F\n150 click \"RECORDS\"\n"
        "170 find \"COMPANY RECORDS\"\n170 find \"No contracts completed yet.\"\n170 find \"CONTRACTS\"\n"
        "171 exec UI.CheckLayout\n172 shot " + Shot("Records") + "\n"
        "175 click \"INCOME & OUTGOINGS\"\n185 find \"Lifetime income *\"\n186 exec UI.CheckLayout\n"
        // The keys: the focus is on the tab shown; Right opens WASTE COLLECTED, and Enter on the tab shown
        // changes nothing.
        "190 Right\n192 Enter\n"
        "202 find \"STUNTS  --  best jumps in any vehicle\"\n203 exec UI.CheckLayout\n204 shot " + Shot("RecordsWaste") + "\n"
        "210 Escape\n220 find \"COMPANY RECORDS\"\n222 Escape\n"
        // Out of the hub, at the wheel again.
        "240 F8\n"
        "254 find \"FAST TRAVEL\"\n254 find \"Vehicle empty - ready to travel.     Funds: £1,000\"\n"
        "254 find \"TRAVEL\"\n254 find \"Close (F8)\"\n"
        "255 exec UI.CheckLayout\n256 shot " + Shot("FastTravel") + "\n"
        "260 F8\n270 find \"FAST TRAVEL\"\n"
        "280 exec DaySummary.Show\n"
        "304 find \"END OF DAY 1\"\n304 find \"Bins emptied\"\n304 find \"Waste collected\"\n304 find \"Earnings\"\n"
        "304 find \"Fines\"\n304 find \"Best streak\"\n304 find \"START NEXT DAY\"\n"
        "305 exec UI.CheckLayout\n"
        "306 Enter\n"
        "310 find \"ZEDIV IVA\"\n310 find \"S\"\n310 find \"A\"\n310 find \"B\"\n310 find \"C\"\n310 find \"D\"\n310 find \"F\"\n"
        "311 exec UI.CheckLayout\n312 shot " + Shot("DaySummary") + "\n"
        "316 Enter\n326 find \"START NEXT DAY\"\n"
        // The game runs on: F8 opens the list again, and Enter travels to the first place the van can reach.
        "330 F8\n342 find \"FAST TRAVEL\"\n344 Enter\n360 find \"FAST TRAVEL\"\n"
        "390 exec quit\n");
    for (const char* Text : {"COMPANY RECORDS", "No contracts completed yet.", "CONTRACTS", "Lifetime income .*",
                             "STUNTS  --  best jumps in any vehicle"})
        EXPECT_TRUE(Found(Output, Text)) << Text << "\n" << Output;
    EXPECT_EQ(Count(Output, "COMPANY RECORDS", false), 1) << "Escape closes the records: " << Output;
    for (const char* Text : {"Vehicle empty - ready to travel.     Funds: £1,000", "TRAVEL", "Close \\(F8\\)", "END OF DAY 1",
                             "Bins emptied", "Waste collected", "Earnings", "Fines", "Best streak", "ZEDIV IVA"})
        EXPECT_TRUE(Found(Output, Text)) << Text << "\n" << Output;
    // The grade's letter stamped beside the figures (the savings put in the bank count as the day's earnings).
    // (the minimap's compass may show its "S" under the dim as well)
    EXPECT_GE(Count(Output, "[SABCDF]", true), 2) << "the letter and its shadow: " << Output;
    EXPECT_EQ(Count(Output, "FAST TRAVEL", true), 2) << Output;
    EXPECT_EQ(Count(Output, "FAST TRAVEL", false), 2) << "F8 closes it, and so does the trip: " << Output;
    EXPECT_EQ(Count(Output, "START NEXT DAY", true), 1) << Output;
    EXPECT_EQ(Count(Output, "START NEXT DAY", false), 1) << "the second Enter closes the summary: " << Output;
    EXPECT_TRUE(Output.find("Fast travelled to ") != std::string::npos) << Output;
    const std::vector<std::string> Checks = Layouts(Output);
    ASSERT_EQ(Checks.size(), 6u) << Output;
    for (int Index = 0; Index < 3; ++Index)
        EXPECT_EQ(Checks[Index], "CompanyRecordsWidget ok");
    EXPECT_EQ(Checks[3], "FastTravelWidget ok");
    EXPECT_EQ(Checks[4], "DaySummaryWidget ok");
    EXPECT_EQ(Checks[5], "DaySummaryWidget ok");

    if (!HasTesseract())
        GTEST_SKIP() << "tesseract-ocr is not installed";
    const std::string Seen = ReadWindowTestPngText(Shot("Records"), 0.05, 0.0, 0.95, 0.3, "Top", false);
    for (const char* Word : {"company records", "waste collected", "no contracts completed yet"})
        EXPECT_NE(Seen.find(Word), std::string::npos) << Word << "\n" << Seen;
    const std::string Waste = ReadWindowTestPngText(Shot("RecordsWaste"), 0.05, 0.0, 0.95, 0.6, "Tab", false);
    for (const char* Word : {"stunts", "best jumps", "longest air time"})
        EXPECT_NE(Waste.find(Word), std::string::npos) << Word << "\n" << Waste;
    const std::string Travel = ReadWindowTestPngText(Shot("FastTravel"), 0.2, 0.1, 0.8, 0.9, "Panel", false);
    for (const char* Word : {"fast travel", "vehicle empty", "travel", "close"})
        EXPECT_NE(Travel.find(Word), std::string::npos) << Word << "\n" << Travel;
    const std::string Summary = ReadWindowTestPngText(Shot("DaySummary"), 0.25, 0.2, 0.75, 0.8, "Panel", false);
    // (The buttons' white on gold does not read back; their labels were found drawn above.)
    for (const char* Word : {"end of day 1", "bins emptied", "waste collected", "earnings", "best streak", "zediv iva",
                             "screen off in options"})
        EXPECT_NE(Summary.find(Word), std::string::npos) << Word << "\n" << Summary;
}

TEST_P(CompanyScreensWindowTest, ALoadOnBoardIsOnlyThrownAwayAfterTheQuestion)
{
    MakeCareer(false, 1234.4f);
    if (HasFatalFailure())
        return;
    const std::string Output = Run(
        "150 F8\n164 find \"On board: 1234 kg of garbage - travelling will throw it away.     Funds: £1,000\"\n"
        "166 Enter\n"
        "178 find \"Discard all 1234 kg of*\"\n"
        "179 exec UI.CheckLayout\n180 shot " + Shot("Discard") + "\n"
        "182 click \"Cancel\"\n"
        "192 find \"FAST TRAVEL\"\n192 find \"On board: 1234 kg*\"\n192 find \"Discard all*\"\n"
        "193 exec UI.CheckLayout\n"
        "196 Escape\n206 find \"FAST TRAVEL\"\n220 exec quit\n");
    EXPECT_TRUE(Found(Output, "On board: 1234 kg of garbage - travelling will throw it away.     Funds: £1,000")) << Output;
    // The question's centred lines are found one by one; its whole wording is checked on the widget.
    EXPECT_TRUE(Found(Output, "Discard all 1234 kg of.*")) << Output;
    EXPECT_EQ(Count(Output, "Discard all.*", false), 1) << Output;
    EXPECT_EQ(Count(Output, "FAST TRAVEL", true), 1) << "Cancel leaves the screen: " << Output;
    EXPECT_EQ(Count(Output, "On board: 1234 kg.*", true), 2) << Output;
    EXPECT_EQ(Output.find("Fast travelled to "), std::string::npos) << Output;
    const std::vector<std::string> Checks = Layouts(Output);
    ASSERT_EQ(Checks.size(), 2u) << Output;
    EXPECT_EQ(Checks[0], "ConfirmModalWidget ok");
    EXPECT_EQ(Checks[1], "FastTravelWidget ok");

    if (!HasTesseract())
        GTEST_SKIP() << "tesseract-ocr is not installed";
    const std::string Seen = ReadWindowTestPngText(Shot("Discard"), 0.2, 0.25, 0.8, 0.75, "Question", false);
    for (const char* Word : {"discard all 1234 kg", "garbage on board", "discarded waste"})
        EXPECT_NE(Seen.find(Word), std::string::npos) << Word << "\n" << Seen;
}

INSTANTIATE_TEST_SUITE_P(Windows, CompanyScreensWindowTest, ::testing::Values(1280, 1920),
                         [](const auto& Info) { return std::to_string(Info.param); });
} // namespace
