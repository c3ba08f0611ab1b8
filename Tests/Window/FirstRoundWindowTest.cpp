// A new career played in the window as a newcomer plays it, keys and clicks only: Play on the main menu, the
// mentor's intro read through with Space, a drive to the bins at the yard, F held to empty one (it stays, signed
// empty), a drive to the nearest place that takes the load (the General Waste Transfer Station, off Hill Road),
// F held there, the money shown, and Quit to Desktop from the pause menu. The van is steered by where it is (the
// game tells the test its place every few frames) along the town's roads as the level lays them out, and each
// step waits for what the player reads on the screen, so the round holds when the town is dressed differently.
// The career saved on the way out holds the pay. The town is quiet (no traffic, no roadside jobs). Skips without
// a display.
#include "Engine/Core/FileManager.h"
#include "Engine/Core/String.h"
#include "Support/SteeredGame.h"
#include "Support/TownPlaces.h"
#include "Window/WindowTestNewCareer.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>


TEST(FirstRoundWindowTest, ANewCareerReadsTheIntroCollectsABinDeliversItAndIsPaid)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display can be opened";
    SDL_Quit();
    const FString Saved = NewCareerWindowTestSaved(TEXT("FirstRound"));

    // The places of the round, as the town's level has them.
    FTownPlaces Town;
    ASSERT_TRUE(Town.Load());
    const FSteeredPoint Start = Town.Actor("PlayerStart");
    const FSteeredPoint Bin = Town.Actor("Bin_Yard_1");
    const FSteeredPoint Station = Town.Actor("Facility_StarterTown_TransferStation");

    FSteeredGame Game;
    ASSERT_TRUE(Game.Start(KP_GAME_EXECUTABLE,
                           {"L_MainMenu", "-ResX=480", "-ResY=270", "-FixedDt=0.0333333", "-Frames=30000", "-MaxFPS=0", "-NoVSync", "-NoSound"},
                           std::string(*Saved)));
    auto Log = [&] { return Game.GetOutput(); };

    // The main menu's Play opens the town and the mentor's intro; the help cards come up for a new player,
    // closed by their button; the starting funds are in.
    ASSERT_NO_FATAL_FAILURE(PlayThroughTheIntroToTheHelpCards(Game));
    Game.Step(2, {"click \"Got it - let's go!\""});
    EXPECT_FALSE(Game.WaitForText("Received: *", 60).empty()) << Log();
    ASSERT_FALSE(Game.WaitForText("£2,000.00", 120).empty()) << "the starting funds\n" << Log();

    // To the yard's black wheelie bin (its recycling bin stands next to it): past it on the van's side,
    // until its prompt shows; F held empties it.
    const double Side = Start.Y > Bin.Y ? 1.0 : -1.0;
    FSteeredDrive ToBin;
    ToBin.Speed = 150.0;
    ToBin.Until = "Hold F to Collect Mixed Waste";
    ASSERT_TRUE(Game.DriveAlong({{Bin.X - 700.0, Bin.Y + 600.0 * Side}, {Bin.X - 200.0, Bin.Y + 230.0 * Side}, {Bin.X + 1500.0, Bin.Y + 220.0 * Side}},
                                ToBin))
        << Log();
    EXPECT_EQ(Game.WaitForText("Hold F to Collect *", 30), "Hold F to Collect Mixed Waste") << Log();
    Game.Step(1, {"F down"});
    EXPECT_FALSE(Game.WaitForText("Collecting", 60, 2).empty()) << Log();
    const std::string Popup = Game.WaitForText("+£* kg", 300);
    EXPECT_TRUE(std::regex_match(Popup, std::regex("\\+£[0-9]+\\.[0-9]{2} +\\+[0-9]+ kg"))) << Popup << "\n" << Log();
    Game.Step(5, {"F up"});
    // Emptied, the bin stays where it stood, its sign reading empty, and F has nothing more to take from it.
    EXPECT_FALSE(Game.WaitForText("[*]  EMPTY", 120).empty()) << "the emptied bin at its spot, signed empty\n" << Log();
    EXPECT_TRUE(Game.Find("Hold F to Collect Mixed Waste").empty()) << Log();

    // Out of the yard by its lane, east along Crawler Way, down Hill Road and into the transfer station's
    // bay, until its prompt shows; F held unloads and pays.
    FSteeredDrive ToStation;
    ToStation.Speed = 1100.0;
    ToStation.CornerSpeed = 280.0;
    ToStation.Until = "F to unload *";
    FSteeredPlace Bay;
    std::vector<FSteeredPoint> Way = Town.YardToCrawlerWay();
    Way.insert(Way.end(), {{Town.HillRoad(), Town.CrawlerWay()}, {Town.HillRoad(), Station.Y}, {Station.X, Station.Y}});
    ASSERT_TRUE(Game.DriveAlong(Way, ToStation, &Bay)) << Log();
    EXPECT_EQ(Game.WaitForText("F to unload *", 30), "F to unload Mixed Waste") << "stopped at " << Bay.X << " " << Bay.Y << "\n" << Log();
    Game.Step(1, {"F down"});
    // The unloading takes a few seconds: F stays held until the hold reads empty.
    EXPECT_FALSE(Game.WaitForText("Collected: 0%", 600).empty()) << Log();
    Game.Step(5, {"F up"});
    const std::string Paid = Game.WaitForText("+£*  General Waste Transfer Station: *", 60);
    EXPECT_TRUE(std::regex_match(Paid, std::regex("\\+£[1-9][0-9]*  General Waste Transfer Station: Mixed Waste"))) << Paid << "\n" << Log();
    // The funds at the top right, up by the pay.
    double Shown = -1.0;
    for (const std::string& Funds : Game.Find("£*"))
        if (std::regex_match(Funds, std::regex("£[0-9,]+\\.[0-9]{2}"))) Shown = ShownMoney(Funds);
    EXPECT_GT(Shown, 2000.0) << "the funds shown after the delivery\n" << Log();

    // Quit to Desktop from the pause menu, confirmed: the career is saved on the way out.
    Game.Step(2, {"Escape"});
    ASSERT_FALSE(Game.WaitForText("Quit to Desktop", 60).empty()) << Log();
    Game.Step(2, {"click \"Quit to Desktop\""});
    ASSERT_FALSE(Game.WaitForText("Confirm", 60).empty()) << Log();
    Game.Step(2, {"click \"Confirm\""});
    ASSERT_TRUE(Game.Finish(60.0)) << Log();
    EXPECT_EQ(Game.GetExitCode(), 0) << Log();
    EXPECT_LT(Game.GetFrame(), 30000) << "the round ends before the run's frame limit";

    std::ifstream SaveFile(*(Saved + TEXT("/SaveGames/KelpmoorSave.sav")));
    const nlohmann::json Save = nlohmann::json::parse(SaveFile, nullptr, false);
    ASSERT_FALSE(Save.is_discarded());
    const nlohmann::json& Career = Save["Properties"];
    EXPECT_NEAR(Career["PlayerFunds"].get<double>(), Shown, 0.01);
    EXPECT_GT(Career["PlayerEXP"].get<double>(), 0.0);
    ASSERT_FALSE(Career["FleetVehicles"].empty());
    EXPECT_TRUE(Career["FleetVehicles"][0]["CargoLoads"].empty()) << Career["FleetVehicles"][0]["CargoLoads"].dump();
    // The van kept to the road: no fine for what it hit on the way.
    for (const nlohmann::json& Entry : Career["RecordsData"]["Transactions"])
        EXPECT_NE(Entry.value("Category", ""), "Fine") << Entry.dump();
}
