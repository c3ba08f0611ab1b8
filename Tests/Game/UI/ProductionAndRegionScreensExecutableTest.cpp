// The production screen's four tabs and the region map in the real game: a new career with £50,000 is
// taken up by the executable, whose input script presses the keys and clicks the tabs a player would, and
// the texts it finds drawn are what the player reads.
#include <gtest/gtest.h>

#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Support/GameProcess.h"
#include "Support/PlayTest.h"

namespace {
// A new career with £50,000, saved by the world's teardown.
void LeaveNewCareerWithFunds()
{
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.Step(2);
    USorvoEconomySubsystem* Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
    ASSERT_NE(Economy, nullptr);
    Economy->AddCreditsWithCategory(50000.f - Economy->GetFunds(), ECompanyTransactionCategory::Other, TEXT("Savings"));
    Economy->FlushPendingSave();
    Play.Step(1);
}

// Runs the script; the texts are then checked as drawn ("…" at x y w h) or as not found.
FGameRun RunScreensScript(const TArray<TPair<int32, FString>>& Steps, int32 Frames)
{
    FString Script;
    for (const auto& [Frame, Step] : Steps)
        Script += FString::Printf(TEXT("%d %s\n"), Frame, *Step);
    return RunSavedCareerScriptToEnd(KP_GAME_EXECUTABLE, Script, Frames);
}

TEST(ProductionAndRegionScreensExecutable, F4ShowsEachTabAsANewCareerFindsIt)
{
    UseOwnSavedDir();
    LeaveNewCareerWithFunds();
    if (HasFatalFailure())
        return;
    const FString Intro =
        TEXT("Buy a processing site, then unload at its drop-offs: hold F to PROCESS the load into materials (Q at the "
             "drop-off switches to SELL). Factories turn materials into goods on the PRODUCTION tab.");
    const FString NoStock =
        TEXT("Nothing in stock yet. Buy a processing site on the SITES tab, then unload at it with PROCESS.");
    const FString NothingRunning = TEXT("Nothing running. Processing sites start by themselves when waste arrives; "
                                        "factories need a START (or REPEAT) below.");
    TArray<TPair<int32, FString>> Steps = {{100, TEXT("F4")}};
    const TArray<FString> Sites = {Intro, TEXT("BUY  £20,000")};
    const TArray<FString> Stock = {NoStock};
    const TArray<FString> Production = {TEXT("RUNNING JOBS"), NothingRunning};
    const TArray<FString> Shipping = {TEXT("CUSTOMER ORDERS"), TEXT("LOADED SHIPMENTS"), TEXT("None. Pick goods below."),
                                      TEXT("GOODS TO SHIP")};
    for (const FString& Text : Sites)
        Steps.Add({110, TEXT("find \"") + Text + TEXT("\"")});
    Steps.Add({112, TEXT("click \"STOCK\"")});
    for (const FString& Text : Stock)
        Steps.Add({120, TEXT("find \"") + Text + TEXT("\"")});
    Steps.Add({122, TEXT("click \"PRODUCTION\"")});
    for (const FString& Text : Production)
        Steps.Add({130, TEXT("find \"") + Text + TEXT("\"")});
    Steps.Add({132, TEXT("click \"SHIPPING\"")});
    // The orders and the district's blocks come first: the rest is further down the list.
    Steps.Add({136, TEXT("find \"CUSTOMER ORDERS\"")});
    Steps.Add({137, TEXT("wheel \"CUSTOMER ORDERS\" -30")});
    for (const FString& Text : Shipping)
        Steps.Add({140, TEXT("find \"") + Text + TEXT("\"")});
    // The intro of SITES is gone once another tab shows.
    Steps.Add({140, TEXT("find \"") + Intro + TEXT("\"")});
    const FGameRun Run = RunScreensScript(Steps, 150);
    for (const TArray<FString>* Tab : {&Sites, &Stock, &Production, &Shipping})
        for (const FString& Text : *Tab)
            EXPECT_TRUE(GameRunDrew(Run, Text)) << *Text << "\n" << *Run.Output;
    EXPECT_TRUE(Run.Output.Contains(TEXT("\"") + Intro + TEXT("\" is not on screen"))) << *Run.Output;
}

TEST(ProductionAndRegionScreensExecutable, MOpensTheRegionMapAndItsFastTravelButtonTheFastTravelScreen)
{
    UseOwnSavedDir();
    LeaveNewCareerWithFunds();
    if (HasFatalFailure())
        return;
    const TArray<FString> Map = {TEXT("REGIONAL EXPANSION"), TEXT("YOU ARE IN"),    TEXT("Lower Tipping"),
                                 TEXT("FUNDS"),              TEXT("£50,000"),       TEXT("FAST TRAVEL (F8)"),
                                 TEXT("YOU ARE HERE"),       TEXT("1. Lower Tipping")};
    TArray<TPair<int32, FString>> Steps = {{100, TEXT("M")}};
    for (const FString& Text : Map)
        Steps.Add({110, TEXT("find \"") + Text + TEXT("\"")});
    Steps.Add({112, TEXT("click \"FAST TRAVEL (F8)\"")});
    Steps.Add({122, TEXT("find \"REGIONAL EXPANSION\"")});
    Steps.Add({122, TEXT("find \"FAST TRAVEL\"")});
    Steps.Add({122, TEXT("find \"Skip the drive: *\"")});
    const FGameRun Run = RunScreensScript(Steps, 130);
    for (const FString& Text : Map)
        EXPECT_TRUE(GameRunDrew(Run, Text)) << *Text << "\n" << *Run.Output;
    // The fast-travel screen is on top of the map.
    EXPECT_TRUE(GameRunDrew(Run, TEXT("FAST TRAVEL"))) << *Run.Output;
    EXPECT_TRUE(Run.Output.Contains(TEXT("\"Skip the drive: "))) << *Run.Output;
}
} // namespace
