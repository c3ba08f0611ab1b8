// The cards (C), inventory (I) and AI helper (K) screens, the truck yard's fleet screen and the card
// choice in the game's window at 1280x720 and at 1920x1080, opened as a player opens them, from a career
// at 100 experience with the van parked in the truck yard: each screen's texts are on screen, its
// "UI.CheckLayout" finds nothing clipped or overlapping, and its screenshot reads back as its words.
// Skips without a display.
#include "Engine/Core/FileManager.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Jobs/CardSettings.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/NewGameIntroConfig.h"
#include "Support/PlayTest.h"
#include "Support/SteeredGame.h"
#include "Window/WindowTestGame.h"
#include "Window/WindowTestLog.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {
// Plays each test in two stages that share one Saved folder: MakeCareer builds and saves a career
// in this process, then the game's own executable loads it and is steered by keys, clicks and
// console commands. Checks made on the way read the drawn texts; the layout verdicts and the
// screenshots are gone through after the game has quit. The parameter is the window's width, 1280
// or 1920.
class ManagementScreensWindowTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        // A skip raised here keeps the test's body from running as well.
        if (!WindowTestDisplayOpens())
            GTEST_SKIP() << "no display can be opened";
        // A folder of its own per test and size: the shards may run them side by side.
        Saved = FreshWindowTestSaved(FString::Printf("build/TestSaved/ManagementScreensWindow_%s", WindowTestName().c_str()),
                                     "[/Script/Kelpmoor.TirednessSettings]\nTirednessIncreaseRatePerMinute=0\n"
                                     "[/Script/Kelpmoor.RandomEventSettings]\nbEnableRandomEvents=False\n"
                                     "[/Script/Kelpmoor.TrafficSettings]\nbSpawnTrafficOnStart=False\n");
        // Replaces any inherited value, and must come before MakeCareer opens its level: the
        // career has to be saved in the folder later handed to the game.
        setenv("KP_SAVED_DIR", *Saved, 1);
    }

    // The career: the van still in the truck yard, 100 experience.
    void MakeCareer()
    {
        // Local to this function, so the session is gone before a test starts the game on the same
        // folder.
        FPlayTest Play;
        // An ASSERT in a helper leaves only the helper, which is why the tests ask HasFatalFailure
        // after calling it.
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.StepSeconds(1.5);
        ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ATruckYardBase* Yard = ATruckYardBase::FindYard(Play.World());
        ASSERT_TRUE(Van && Yard);
        FTransform Frame = Yard->YardArea->GetComponentTransform();
        // Drops the area's scale but keeps its place and turn, so the offset below is in world
        // units: at a scale of 2, 4500 would otherwise land 9000 away.
        Frame.SetScale3D(FVector(1, 1, 1));
        FVector Where = Frame.TransformPosition(FVector(4500.0, -4000.0, 0.0));
        // The height is a world height, whatever the area's own centre or tilt gave.
        Where.Z = 150.0;
        Van->SetActorLocationAndRotation(Where, FRotator(0, 0, 0), false, nullptr, ETeleportType::ResetPhysics);
        // The van arrives at rest, so it can't roll on from the parking place in the second that
        // follows.
        Van->GetVanMesh()->SetPhysicsLinearVelocity(FVector(0, 0, 0));
        Play.StepSeconds(1.0);
        UPlayerProgressionSubsystem* Progression = UPlayerProgressionSubsystem::Get(Van);
        // AddEXP takes a difference, not a total: with 30 already held it is given 70, and the
        // career stands at 100.
        Progression->AddEXP(100.f - Progression->GetCurrentEXP());
        // Writes the progress out now: the game is another process and sees just what has reached
        // the folder.
        Progression->FlushPendingSave();
        USorvoEconomySubsystem* Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        // Tops the funds up to 100000 in the same way, enough for the second test's vehicle and
        // helper.
        Economy->AddCreditsWithCategory(100000.f - Economy->GetFunds(), ECompanyTransactionCategory::Other, TEXT("Savings"));
        Economy->FlushPendingSave();
        if (UCardSubsystem* Cards = UCardSubsystem::Get(Van))
            Cards->FlushPendingSave();
        Play.Step(1);
    }

    // One name gives one path, so the "shot" command and the later reading of the picture meet at
    // the same file.
    std::string Shot(const char* Name) const { return WindowTestShotIn(Saved, Name); }

    FString Saved;
};

TEST_P(ManagementScreensWindowTest, CIAndKShowTheirScreensAndACardChoiceTakesAClick)
{
    MakeCareer();
    // Without a saved career the game would open on some other state and the checks below would
    // mislead.
    if (HasFatalFailure())
        return;
    FSteeredGame Game;
    ASSERT_TRUE(Game.Start(KP_GAME_EXECUTABLE, WindowTestWorldArguments(GetParam()), std::string(*Saved)));
    // Asks again at each call, so a failure message carries the output up to that moment.
    auto Log = [&] { return Game.GetOutput(); };
    auto Shows = [&](const std::string& Text) { return !Game.Find(Text).empty(); };
    Game.Step(60);

    // The milestone's cards, then the cards screen.
    Game.Step(10, {"exec Milestones.Trigger FirstUpgrade"});
    // The milestone's sheet goes by itself.
    Game.Step(30);
    // Waits at most 40 x 15 = 600 steps and leaves as soon as the title is gone. Running out is no
    // failure by itself.
    for (int Wait = 0; Wait < 40 && Shows("First Truck Upgrade"); ++Wait)
        Game.Step(15);
    Game.Step(10, {"C"});
    for (const char* Text : {"Owned Cards", "Active Slots", "x1", "PLAY CARD"})
        EXPECT_TRUE(Shows(Text)) << Text << "\n" << Log();
    // Three empty slots here and two after PLAY CARD show that the card took exactly one.
    EXPECT_EQ(Game.Find("SLOT EMPTY").size(), 3u) << Log();
    // The layout verdict only goes to the log here; it is compared at the end, in the order of
    // these calls.
    Game.Step(2, {"exec UI.CheckLayout", "shot " + Shot("Cards")});
    Game.Step(5, {"click \"PLAY CARD\""});
    EXPECT_TRUE(Shows("\xE2\x9A\xA1 * activated")) << Log();
    // The played card may be limited by uses or by time, so either wording will do.
    EXPECT_TRUE(Shows("* USES") || Shows("*:* REMAINING")) << Log();
    EXPECT_EQ(Game.Find("SLOT EMPTY").size(), 2u) << Log();
    Game.Step(5, {"C"});

    Game.Step(10, {"I"});
    // The literal is split before the "0" because a hex escape takes in all hex digits that
    // follow: \xA30 would be read as one escape.
    for (const char* Text : {"INVENTORY", "Old Transit Van", "Bodywork (minor): 0% damaged - repair \xC2\xA3" "0",
                             "Total repair cost \xC2\xA3" "0", "Sleep strikes: 0", "Hopper is empty."})
        EXPECT_TRUE(Shows(Text)) << Text << "\n" << Log();
    Game.Step(2, {"exec UI.CheckLayout", "shot " + Shot("Inventory")});
    Game.Step(5, {"I"});

    Game.Step(10, {"K"});
    for (const char* Text : {"AI HELPER TELEMETRY", "Hire new helpers at the Truck Yard HQ.",
                             "No helpers hired yet - hire one at the Truck Yard HQ."})
        EXPECT_TRUE(Shows(Text)) << Text << "\n" << Log();
    Game.Step(2, {"exec UI.CheckLayout", "shot " + Shot("Helpers")});
    Game.Step(5, {"K"});

    // A contract's card choice: the board offers it, a click takes one.
    Game.Step(5, {"exec Cards.OfferChoice"});
    ASSERT_TRUE(Shows("CONTRACT COMPLETE! Choose 1 Card")) << Log();
    Game.Step(2, {"exec UI.CheckLayout", "shot " + Shot("CardChoice")});
    std::string Chosen;
    // Which cards are offered isn't known beforehand, so the first in the pool's order whose name
    // is on screen is taken; once Chosen is set, the rest are passed over.
    for (const FCardDefinition& Card : GetDefault<UCardSettings>()->CardPool)
        if (Chosen.empty() && Shows(std::string(*Card.CardName.ToString())))
            Chosen = std::string(*Card.CardName.ToString());
    ASSERT_FALSE(Chosen.empty()) << Log();
    Game.Step(5, {"click \"" + Chosen + "\""});
    EXPECT_FALSE(Shows("CONTRACT COMPLETE! Choose 1 Card")) << Log();
    Game.Step(10, {"C"});
    EXPECT_TRUE(Shows(Chosen)) << "the card chosen is in the hand\n" << Log();
    Game.Step(5, {"C"});
    Game.Step(2, {"exec quit"});
    // The game has to end before its log and pictures are judged as complete.
    ASSERT_TRUE(Game.Finish(60.0));

    const std::vector<std::string> Checks = Layouts(Log());
    const std::vector<std::string> Expected = {"CardsWidget ok", "InventoryWidget ok", "AIHelperTelemetryWidget ok",
                                               "CardChoiceModalWidget ok"};
    // Comparing whole lists also catches a verdict that is missing, repeated or out of order.
    EXPECT_EQ(Checks, Expected) << Log();

    // Stands after the other checks, so they still count on a machine without the reader.
    if (std::system("command -v tesseract >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "tesseract-ocr is not installed";
    // The search is exact and the words are lower case, though the screens draw some in capitals,
    // such as "PLAY CARD".
    const std::pair<const char*, std::vector<const char*>> Reads[] = {
        {"Cards", {"owned cards", "active slots", "play card"}},
        {"Inventory", {"inventory", "vehicle condition", "total repair cost", "driver record", "sleep strikes: 0", "hopper is empty"}},
        {"Helpers", {"no helpers hired yet", "hire one at the truck yard hq"}},
        {"CardChoice", {"contract complete"}},
    };
    for (const auto& [Name, Words] : Reads)
    {
        const std::string Seen = ReadScreenshotText(Shot(Name));
        for (const char* Word : Words)
            EXPECT_NE(Seen.find(Word), std::string::npos) << Name << ": " << Word << "\n" << Seen;
    }
}


TEST_P(ManagementScreensWindowTest, InTheYardTheHubLeadsToTheFleetAndTheHelpers)
{
    MakeCareer();
    if (HasFatalFailure())
        return;
    FSteeredGame Game;
    ASSERT_TRUE(Game.Start(KP_GAME_EXECUTABLE, WindowTestWorldArguments(GetParam()), std::string(*Saved)));
    auto Log = [&] { return Game.GetOutput(); };
    auto Shows = [&](const std::string& Text) { return !Game.Find(Text).empty(); };
    Game.Step(60);

    // In the yard F opens the hub, and its FLEET tile the fleet.
    Game.Step(15, {"F"});
    // F depends on where MakeCareer parked the van. The steps below all start from this hub, hence
    // the ASSERT.
    ASSERT_TRUE(Shows("FLEET")) << Log();
    Game.Step(10, {"click \"FLEET\""});
    for (const char* Text : {"FLEET MANAGEMENT", "DRIVING", "Fleet value * Vehicles 1/* Lifetime profit *"})
        EXPECT_TRUE(Shows(Text)) << Text << "\n" << Log();
    Game.Step(2, {"exec UI.CheckLayout", "shot " + Shot("Fleet")});
    Game.Step(5, {"click \"BUY A VEHICLE OR TRAILER...\""});
    EXPECT_TRUE(Shows("HIDE PURCHASES")) << Log();
    // A lower limit, so a longer price list still passes.
    EXPECT_GE(Game.Find("* -- \xC2\xA3*").size(), 24u) << Log();
    Game.Step(2, {"exec UI.CheckLayout", "shot " + Shot("FleetPurchases")});
    // A second vehicle bought here gets its own card, with SWITCH and SELL.
    Game.Step(5, {"click \"Transit Van -- *\""});
    // The count goes from 1 to 2, which shows that the purchase went through.
    EXPECT_TRUE(Shows("Fleet value * Vehicles 2/* Lifetime profit *")) << Log();
    EXPECT_TRUE(Shows("SWITCH")) << Log();
    EXPECT_TRUE(Shows("SELL (+*)")) << Log();
    Game.Step(5, {"click \"HIDE PURCHASES\""});
    // The first new vehicle's milestone is stamped over the screen until it goes by itself.
    for (int Wait = 0; Wait < 40 && Shows("First New Vehicle"); ++Wait)
        Game.Step(15);
    // Taken after the wait, so the milestone's stamp isn't in the picture.
    Game.Step(2, {"exec UI.CheckLayout", "shot " + Shot("FleetTwo")});
    // Closing the fleet leads back to the hub, where the next click finds its tile.
    Game.Step(5, {"click \"CLOSE\""});

    // The hub's AI HELPERS tile hires one, and its row reads.
    Game.Step(10, {"click \"AI HELPERS\""});
    Game.Step(5, {"click \"HIRE AN AI HELPER (*)\""});
    EXPECT_TRUE(Shows("AI helper hired. Assign a truck and press GO.")) << Log();
    EXPECT_TRUE(Shows("AI HELPER 1  -  *")) << Log();
    EXPECT_TRUE(Shows("ASSIGN A TRUCK")) << Log();
    Game.Step(5, {"click \"ASSIGN A TRUCK\""});
    EXPECT_TRUE(Shows("Assigned *.")) << Log();
    Game.Step(5, {"click \"DETAILS\""});
    EXPECT_TRUE(Shows("Location: parked in the Truck Yard")) << Log();
    for (int Wait = 0; Wait < 40 && Shows("First Driver Hired"); ++Wait)
        Game.Step(15);
    Game.Step(2, {"exec UI.CheckLayout", "shot " + Shot("HelperRow")});
    Game.Step(5, {"Escape"});
    Game.Step(5, {"Escape"});

    Game.Step(2, {"exec quit"});
    ASSERT_TRUE(Game.Finish(60.0));

    const std::vector<std::string> Checks = Layouts(Log());
    // Three fleet verdicts: the plain screen, the open purchases and the two vehicles; then the
    // helper's row.
    const std::vector<std::string> Expected = {"FleetManagementWidget ok", "FleetManagementWidget ok",
                                               "FleetManagementWidget ok", "AIHelperTelemetryWidget ok"};
    EXPECT_EQ(Checks, Expected) << Log();

    if (std::system("command -v tesseract >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "tesseract-ocr is not installed";
    const std::string Seen = ReadScreenshotText(Shot("Fleet"));
    for (const char* Word : {"old transit van", "condition"})
        EXPECT_NE(Seen.find(Word), std::string::npos) << Word << "\n" << Seen;
}

// Names the cases by width, ending in /1280 and /1920 instead of /0 and /1.
INSTANTIATE_TEST_SUITE_P(Windows, ManagementScreensWindowTest, ::testing::Values(1280, 1920),
                         [](const auto& Info) { return std::to_string(Info.param); });
} // namespace
