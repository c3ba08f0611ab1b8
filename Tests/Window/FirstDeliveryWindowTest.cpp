// A new career's first delivery, played in the window by keys and clicks and steered by where the van is:
// Play on the main menu, the intro read through, the yard's black bin emptied with F, and then the load
// taken where the delivery arrow leads. Before the van goes, the card names the place and tells what the
// visit costs and what the load pays there; the fee is less than the pay (the town's weighbridge would take
// £125 for the van alone, more than a first load is worth, so the arrow leads to a free place). The van
// drives there by the roads, F unloads it, the "F to unload" prompt goes with the last of the load, and the
// funds end above the starting £2,000 less the fuel the drive burnt. The town is quiet (no traffic, no
// roadside jobs). Skips without a display.
#include "Engine/Core/FileManager.h"
#include "Engine/Core/String.h"
#include "Kelpmoor/Sites/WasteFacilitySettings.h"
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

namespace
{
// The funds at the top right of the HUD: the one money text drawn alone; -1 when none is.
double FirstDeliveryFunds(FSteeredGame& Game)
{
    double Shown = -1.0;
    for (const std::string& Funds : Game.Find("£*"))
        if (std::regex_match(Funds, std::regex("£[0-9,]+\\.[0-9]{2}"))) Shown = ShownMoney(Funds);
    return Shown;
}

// The litres in the tank as the fuel dial reads them ("50 / 50 L"); -1 when it is not drawn.
double FirstDeliveryLitres(FSteeredGame& Game)
{
    for (const std::string& Fuel : Game.Find("* / * L"))
    {
        std::smatch Match;
        if (std::regex_match(Fuel, Match, std::regex("([0-9]+) / [0-9]+ L"))) return std::stod(Match[1]);
    }
    return -1.0;
}

// Where the level puts the drop-off of that name: a plain drop-off by its own name, a waste facility by
// its catalogue entry's.
bool FirstDeliveryPlace(const std::string& Title, FSteeredPoint& Out)
{
    std::ifstream File("Content/Levels/L_World.level.json");
    const nlohmann::json Level = nlohmann::json::parse(File, nullptr, false);
    if (Level.is_discarded()) return false;
    for (const nlohmann::json& Actor : Level["Actors"])
    {
        const nlohmann::json Properties = Actor.value("Properties", nlohmann::json::object());
        std::string Name = Properties.value("DropOffName", "");
        if (Properties.contains("FacilityId"))
            if (const FWasteFacilityDefinition* Entry =
                    GetDefault<UWasteFacilitySettings>()->FindFacility(FName(Properties["FacilityId"].get<std::string>().c_str())))
                Name = std::string(*Entry->DisplayName.ToString());
        if (Name != Title) continue;
        Out = {Actor["Location"][0].get<double>(), Actor["Location"][1].get<double>()};
        return true;
    }
    return false;
}
} // namespace

TEST(FirstDeliveryWindowTest, TheArrowLeadsTheFirstLoadToAPlaceWhoseFeeIsBelowItsPayAndTheSaleEarns)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display can be opened";
    SDL_Quit();
    const FString Saved = NewCareerWindowTestSaved(TEXT("FirstDelivery"));

    FTownPlaces Town;
    ASSERT_TRUE(Town.Load());
    const FSteeredPoint Start = Town.Actor("PlayerStart");
    const FSteeredPoint Bin = Town.Actor("Bin_Yard_1");

    FSteeredGame Game;
    ASSERT_TRUE(Game.Start(KP_GAME_EXECUTABLE,
                           {"L_MainMenu", "-ResX=640", "-ResY=360", "-FixedDt=0.0333333", "-Frames=30000", "-MaxFPS=0", "-NoVSync", "-NoSound"},
                           std::string(*Saved)));
    auto Log = [&] { return Game.GetOutput(); };

    // A new career: Play, the intro read through with Space, the help cards closed; the starting funds in.
    ASSERT_NO_FATAL_FAILURE(PlayThroughTheIntroToTheHelpCards(Game));
    Game.Step(2, {"click \"Got it - let's go!\""});
    ASSERT_FALSE(Game.WaitForText("£2,000.00", 120).empty()) << "the starting funds\n" << Log();
    const double Funds = FirstDeliveryFunds(Game);
    const double Litres = FirstDeliveryLitres(Game);
    ASSERT_NEAR(Funds, 2000.0, 0.001);
    ASSERT_GT(Litres, 0.0) << "the fuel dial\n" << Log();

    // The yard's black bin, emptied with F held.
    const double Side = Start.Y > Bin.Y ? 1.0 : -1.0;
    FSteeredDrive ToBin;
    ToBin.Speed = 150.0;
    ToBin.Until = "Hold F to Collect Mixed Waste";
    ASSERT_TRUE(Game.DriveAlong({{Bin.X - 700.0, Bin.Y + 600.0 * Side}, {Bin.X - 200.0, Bin.Y + 230.0 * Side}, {Bin.X + 1500.0, Bin.Y + 220.0 * Side}},
                                ToBin))
        << Log();
    Game.Step(1, {"F down"});
    ASSERT_FALSE(Game.WaitForText("+£* kg", 300).empty()) << Log();
    Game.Step(5, {"F up"});

    // The card: where the arrow leads the load, what the visit costs and what the load pays there.
    const std::string Cost = Game.WaitForText("*your load pays about £*", 120);
    ASSERT_FALSE(Cost.empty()) << "the card tells the cost before the van goes\n" << Log();
    std::smatch Match;
    // The card's lines under it (the distance) may be read on with it.
    ASSERT_TRUE(std::regex_search(Cost, Match, std::regex("^(No fee to tip|Weighbridge fee (£[0-9,]+\\.[0-9]{2})) - your load pays about (£[0-9,]+\\.[0-9]{2})")))
        << Cost;
    const double Fee = Match[2].matched ? ShownMoney(Match[2]) : 0.0;
    const double Pay = ShownMoney(Match[3]);
    EXPECT_LT(Fee, Pay) << Cost;
    Game.Step(2, {"exec Wayfinding.Dump", "shot " + std::string(*Saved) + "/Card.png"});
    std::smatch Dump;
    const std::string Output = Log();
    ASSERT_TRUE(std::regex_search(Output, Dump, std::regex("  -> ([^|\\n]+) \\| Accepts General Waste  \\(your load: [0-9]+ kg\\) \\| [0-9]+ m \\| ([^\\n]+)")))
        << Output;
    const std::string Title = Dump[1];
    EXPECT_EQ(std::string(Dump[2]), std::string(Match[0])) << "the dump and the card tell the same cost";
    FSteeredPoint Place;
    ASSERT_TRUE(FirstDeliveryPlace(Title, Place)) << Title << " is a drop-off of the town";

    // There by the roads: out of the yard onto Crawler Way, down Hill Road to the place's line, and in
    // until its prompt shows.
    FSteeredDrive ToPlace;
    ToPlace.Speed = 1100.0;
    ToPlace.CornerSpeed = 280.0;
    ToPlace.Until = "F to unload *";
    std::vector<FSteeredPoint> Way = Town.YardToCrawlerWay();
    Way.insert(Way.end(), {{Town.HillRoad(), Town.CrawlerWay()}, {Town.HillRoad(), Place.Y}, {Place.X, Place.Y}});
    FSteeredPlace At;
    ASSERT_TRUE(Game.DriveAlong(Way, ToPlace, &At)) << Log();
    ASSERT_EQ(Game.WaitForText("F to unload *", 30), "F to unload Mixed Waste") << "stopped at " << At.X << " " << At.Y << "\n" << Log();

    // F held until the hold reads empty: paid, and the prompt goes with the load.
    Game.Step(1, {"F down"});
    EXPECT_FALSE(Game.WaitForText("Collected: 0%", 600).empty()) << Log();
    Game.Step(5, {"F up"});
    const std::string Paid = Game.WaitForText("+£*  " + Title + ": Mixed Waste", 60);
    EXPECT_FALSE(Paid.empty()) << Log();
    Game.Step(10);
    EXPECT_TRUE(Game.Find("F to unload *").empty()) << "no prompt once the hold is empty";

    const double FundsAfter = FirstDeliveryFunds(Game);
    const double LitresAfter = FirstDeliveryLitres(Game);
    ASSERT_GT(LitresAfter, 0.0) << Log();
    // The dial shows whole litres: up to one more litre may have gone than it tells. Fuel is £2.00 a litre.
    const double FuelUsed = (Litres - LitresAfter + 1.0) * 2.0;
    EXPECT_GT(FundsAfter, 2000.0 - FuelUsed) << "funds " << FundsAfter << ", fuel used worth " << FuelUsed << "\n" << Log();
    EXPECT_TRUE(Game.Find("*Entry fee: *").empty()) << "nothing paid to a weighbridge";

    Game.Step(2, {"exec quit"});
    ASSERT_TRUE(Game.Finish(60.0)) << Log();
    EXPECT_EQ(Game.GetExitCode(), 0) << Log();
}
