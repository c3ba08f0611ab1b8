// The dashboard in the real game's window, at 1920x1080 and at 1280x720: a career left standing with
// 5 litres in the tank and 1,000 in the bank shows the speed, how full the van is, the fuel, the funds in
// the top-right corner and the low-fuel card; holding W raises the speed. The screenshot is read back as
// text. Each test skips when no display can be opened.
#include "Engine/Core/FileManager.h"
#include "Engine/Core/String.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Support/NewGameIntroConfig.h"
#include "Support/PlayTest.h"
#include "Support/SteeredGame.h"
#include "Support/TownPlaces.h"
#include "Window/WindowTestPng.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace
{
struct FDashboardSize
{
    int32 W, H;
};

class DashboardWindowTest : public ::testing::TestWithParam<FDashboardSize>
{
protected:
    void SetUp() override
    {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display can be opened";
        SDL_Quit();
        Saved = FString::Printf("build/TestSaved/DashboardWindow_%dx%d", GetParam().W, GetParam().H);
        IFileManager::Get().DeleteDirectory(*Saved, false, true);
        IFileManager::Get().MakeDirectory(*(Saved + TEXT("/SaveGames")), true);
        IFileManager::Get().MakeDirectory(*(Saved + TEXT("/Config")), true);
        std::ofstream(*(Saved + TEXT("/Config/Game.ini")))
            << "[/Script/Kelpmoor.TirednessSettings]\nTirednessIncreaseRatePerMinute=0\n"
               "[/Script/Kelpmoor.RandomEventSettings]\nbEnableRandomEvents=False\n";
        SkipNewGameIntroIn(Saved);
        setenv("KP_SAVED_DIR", *Saved, 1);
    }

    std::string Run(const std::string& Script, int32 Frames)
    {
        const FString ScriptFile = Saved + TEXT("/Input.txt");
        std::ofstream(*ScriptFile) << Script;
        const FString Command = FString::Printf(
            TEXT("KP_SAVED_DIR=%s %s L_World -Frames=%d -ResX=%d -ResY=%d -MaxFPS=0 -NoVSync -NoSound -InputScript=%s < /dev/null 2>&1"), *Saved,
            KP_GAME_EXECUTABLE, Frames, GetParam().W, GetParam().H, *ScriptFile);
        std::string Output;
        FILE* Pipe = popen(*Command, "r");
        if (!Pipe) return Output;
        char Buffer[4096];
        while (size_t Read = std::fread(Buffer, 1, sizeof(Buffer), Pipe)) Output.append(Buffer, Read);
        EXPECT_EQ(pclose(Pipe), 0) << Output;
        return Output;
    }

    std::string Shot() const { return (std::filesystem::absolute(std::string(*Saved)) / "Dashboard.png").string(); }

    FString Saved;
};

// Where the script found a text: its left, top, width and height; left < 0 when it was not found.
struct FFoundAt
{
    double X = -1, Y = -1, W = 0, H = 0;
};
FFoundAt DashboardFound(const std::string& Output, const std::string& Pattern)
{
    const std::regex Line("InputScript: \"(" + Pattern + ")\" at (-?[0-9]+) (-?[0-9]+) ([0-9]+) ([0-9]+)");
    std::smatch M;
    FFoundAt At;
    if (std::regex_search(Output, M, Line))
    {
        At.X = std::stod(M[2]);
        At.Y = std::stod(M[3]);
        At.W = std::stod(M[4]);
        At.H = std::stod(M[5]);
    }
    return At;
}

std::string Lower(std::string Text)
{
    std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char C) { return char(std::tolower(C)); });
    return Text;
}

// Saves a career in the town (KP_SAVED_DIR) whose van holds 5 litres and whose funds are 1,000; the
// tank's size, rounded, or 0 without a van.
int32 DashboardSaveLowFuelCareer()
{
    FPlayTest Play;
    if (!Play.OpenLevel(TEXT("L_World"))) return 0;
    Play.Step(2);
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    if (!Van) return 0;
    Van->GetFuelComponent()->SetCurrentFuel(5.f);
    USorvoEconomySubsystem* Funds = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
    Funds->AddCreditsWithCategory(1000.f - Funds->GetFunds(), ECompanyTransactionCategory::Other, TEXT("Savings"));
    return int32(std::floor(Van->GetFuelComponent()->GetMaxFuel() + 0.5f));
} // the teardown saves the career
} // namespace

TEST_P(DashboardWindowTest, AStandingVanShowsItsReadingsAndTheLowFuelCardAndWRaisesTheSpeed)
{
    const int32 Tank = DashboardSaveLowFuelCareer();
    ASSERT_GT(Tank, 0);
    const int32 Share = int32(std::lround(500.0 / Tank));

    const std::string Output = Run("90 find \"0 mph\"\n91 find \"Collected: *%\"\n92 find \"FUEL\"\n93 find \"* / * L\"\n"
                                   "94 find \"£*\"\n95 find \"Fuel low (*%)\"\n96 shot " + Shot() + "\n"
                                   "96 exec UI.CheckLayout HUD Signs\n"
                                   "110 W down\n330 find \"* mph\"\n331 W up\n",
                                   340);
    EXPECT_GE(DashboardFound(Output, "0 mph").X, 0.0) << Output;
    EXPECT_GE(DashboardFound(Output, "Collected: 0%").X, 0.0) << Output;
    EXPECT_GE(DashboardFound(Output, "FUEL").X, 0.0) << Output;
    EXPECT_GE(DashboardFound(Output, "5 / " + std::to_string(Tank) + " L").X, 0.0) << Output;
    const FFoundAt Alert = DashboardFound(Output, "Fuel low \\(" + std::to_string(Share) + "%\\)");
    EXPECT_GE(Alert.X, 0.0) << Output;
    // The yard's signs stand clear of the card and of the rest of the HUD, and apart from each other.
    EXPECT_NE(Output.find("UI layout: HUD at " + std::to_string(GetParam().W) + "x" + std::to_string(GetParam().H) + ": ok"),
              std::string::npos)
        << Output;
    // The funds in the top-right corner, to the penny.
    const FFoundAt Funds = DashboardFound(Output, "£1,000\\.00");
    ASSERT_GE(Funds.X, 0.0) << Output;
    EXPECT_GT(Funds.X + Funds.W, GetParam().W * 0.8);
    // Under the minimap's box in the corner (its readout pills end 384 lines down a 1080-line screen).
    EXPECT_GT(Funds.Y, GetParam().H * 384.0 / 1080.0);
    EXPECT_LT(Funds.Y, GetParam().H * 0.5);
    EXPECT_LE(Funds.X + Funds.W, double(GetParam().W)) << "inside the screen";
    // Driving off: the speed reads more than nothing.
    EXPECT_GE(DashboardFound(Output, "[1-9][0-9]* mph").X, 0.0) << Output;

    // Read back from the picture itself: the dials' labels and the low-fuel card. (The small funds and
    // "Collected" texts over the sky and the road are found in the draw list above; the reader misses them.)
    ASSERT_TRUE(std::filesystem::exists(Shot())) << Output;
    if (std::system("command -v tesseract >/dev/null 2>&1") != 0) GTEST_SKIP() << "tesseract-ocr is not installed";
    std::string Whole;
    if (std::system(("OMP_THREAD_LIMIT=1 tesseract " + Shot() + " " + Shot() + " >/dev/null 2>&1").c_str()) == 0)
    {
        std::ifstream In(Shot() + ".txt");
        Whole = Lower(std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()));
    }
    // The card's line where it is drawn, with a margin round it.
    ASSERT_GE(Alert.X, 0.0);
    const double W = GetParam().W, H = GetParam().H;
    const std::string Card = ReadWindowTestPngText(Shot(), std::max(0.0, (Alert.X - 8.0) / W), std::max(0.0, (Alert.Y - 6.0) / H),
                                                   std::min(1.0, (Alert.X + Alert.W + 8.0) / W),
                                                   std::min(1.0, (Alert.Y + Alert.H + 6.0) / H), "Alert", false);
    // The dials' corner read on its own, scaled up, when the whole frame's reading (the textured ground
    // around the small labels) misses it; at 720 lines the reader may see a stray stroke in "mph".
    const std::string Dials = Whole.find("mph") == std::string::npos ? ReadWindowTestPngText(Shot(), 0.7, 0.8, 1.0, 1.0, "Dials", false) : Whole;
    EXPECT_TRUE(std::regex_search(Dials, std::regex("m.?ph"))) << Whole << "\n" << Dials;
    EXPECT_NE(Card.find("fuel low (" + std::to_string(Share) + "%)"), std::string::npos) << Card;
}

INSTANTIATE_TEST_SUITE_P(Sizes, DashboardWindowTest, ::testing::Values(FDashboardSize{1920, 1080}, FDashboardSize{1280, 720}),
                         [](const ::testing::TestParamInfo<FDashboardSize>& Info) {
                             return std::to_string(Info.param.W) + "x" + std::to_string(Info.param.H);
                         });

// Driving the same career in a small window (640x360: software drawing is slow), the van steered by where it is: up to the pumps of
// the petrol station on Crawler Way, and onto the waste centre's weighbridge off Hill Road.
class DashboardDriveWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display can be opened";
        SDL_Quit();
        Saved = FString(std::getenv("KP_SAVED_DIR") ? std::getenv("KP_SAVED_DIR") : "/tmp") + TEXT("/DashboardDrive");
        IFileManager::Get().DeleteDirectory(*Saved, false, true);
        IFileManager::Get().MakeDirectory(*(Saved + TEXT("/SaveGames")), true);
        IFileManager::Get().MakeDirectory(*(Saved + TEXT("/Config")), true);
        std::ofstream(*(Saved + TEXT("/Config/Game.ini")))
            << "[/Script/Kelpmoor.TirednessSettings]\nTirednessIncreaseRatePerMinute=0\n"
               "[/Script/Kelpmoor.RandomEventSettings]\nbEnableRandomEvents=False\n"
               "[/Script/Kelpmoor.TrafficSettings]\nbSpawnTrafficOnStart=False\n";
        SkipNewGameIntroIn(Saved);
        const char* Before = std::getenv("KP_SAVED_DIR");
        const std::string Kept = Before ? Before : "";
        setenv("KP_SAVED_DIR", *Saved, 1);
        Tank = DashboardSaveLowFuelCareer();
        if (Before) setenv("KP_SAVED_DIR", Kept.c_str(), 1);
        ASSERT_GT(Tank, 0);
        ASSERT_TRUE(Town.Load());
        ASSERT_TRUE(Game.Start(KP_GAME_EXECUTABLE,
                               {"L_World", "-ResX=640", "-ResY=360", "-FixedDt=0.0333333", "-Frames=20000", "-MaxFPS=0", "-NoVSync", "-NoSound"},
                               std::string(*Saved)));
        Game.Step(30);
    }

    FString Saved;
    int32 Tank = 0;
    FTownPlaces Town;
    FSteeredGame Game;
};

TEST_F(DashboardDriveWindowTest, AtThePumpsFRefuelsAndTheLowFuelCardGoesPastAQuarter)
{
    const int32 Share = int32(std::lround(500.0 / Tank));
    EXPECT_EQ(Game.WaitForText("Fuel low (*%)", 60), "Fuel low (" + std::to_string(Share) + "%)") << Game.GetOutput();
    const FSteeredPoint Pumps = Town.Actor("PetrolStation_TippingPoint");
    std::vector<FSteeredPoint> Way = Town.YardToCrawlerWay();
    Way.insert(Way.end(), {{Pumps.X - 1500.0, Town.CrawlerWay()}, {Pumps.X, Town.CrawlerWay()}, {Pumps.X, Pumps.Y}});
    FSteeredDrive Drive;
    Drive.Speed = 1000.0;
    Drive.CornerSpeed = 250.0;
    Drive.Until = "Press F to Refuel*";
    ASSERT_TRUE(Game.DriveAlong(Way, Drive)) << Game.GetOutput();
    const std::string Offer = Game.WaitForText("Press F to Refuel*", 30);
    EXPECT_TRUE(std::regex_match(Offer, std::regex("Press F to Refuel Full \\(£[0-9,]+\\.[0-9]{2}\\)"))) << Offer << "\n" << Game.GetOutput();
    Game.Step(2, {"F"});
    EXPECT_EQ(Game.WaitForText("Refuelling*", 30, 2), "Refuelling to full... F to stop") << Game.GetOutput();
    // The card goes once the tank holds more than a quarter.
    bool bCardGone = false;
    for (int32 Look = 0; Look < 60 && !bCardGone; ++Look)
    {
        bCardGone = Game.Find("Fuel low (*%)").empty();
        if (!bCardGone) Game.Step(15);
    }
    EXPECT_TRUE(bCardGone) << Game.GetOutput();
    const std::string Fuel = Game.WaitForText("* / " + std::to_string(Tank) + " L", 10);
    EXPECT_GT(std::atoi(Fuel.c_str()), Tank / 4) << Fuel;
}

TEST_F(DashboardDriveWindowTest, OnTheTownsWeighbridgeTheReadoutShowsTheWeightAndAForcedFaultShowsDashes)
{
    const FSteeredPoint Bridge = Town.Actor("WasteCentre_LT_Checkpoint");
    std::vector<FSteeredPoint> Way = Town.YardToCrawlerWay();
    Way.insert(Way.end(), {{Town.HillRoad(), Town.CrawlerWay()}, {Town.HillRoad(), Bridge.Y}, {Bridge.X, Bridge.Y}});
    FSteeredDrive Drive;
    Drive.Speed = 1000.0;
    Drive.CornerSpeed = 250.0;
    Drive.StopWithinCm = 150.0;
    Drive.Until = "F to Weigh *";
    FSteeredPlace On;
    ASSERT_TRUE(Game.DriveAlong(Way, Drive, &On)) << Game.GetOutput();
    ASSERT_FALSE(Game.WaitForText("F to Weigh *", 60).empty()) << "stopped at " << On.X << " " << On.Y << "\n" << Game.GetOutput();

    // A weighing that fails: dashes for the weight, and the prompt to try again.
    Game.Step(2, {"exec Weighbridge.ForceOutcome Failure", "F"});
    EXPECT_FALSE(Game.WaitForText("WEIGHBRIDGE", 30, 2).empty()) << Game.GetOutput();
    EXPECT_FALSE(Game.WaitForText("GROSS", 10, 2).empty());
    EXPECT_FALSE(Game.WaitForText("- - - -", 200, 5).empty()) << Game.GetOutput();
    ASSERT_FALSE(Game.WaitForText("*press F to try again", 200).empty()) << Game.GetOutput();
    // Again: the weight counts up and settles in kilograms.
    Game.Step(2, {"F"});
    EXPECT_FALSE(Game.WaitForText("WEIGHBRIDGE", 30, 2).empty()) << Game.GetOutput();
    std::string Weight;
    for (int32 Look = 0; Look < 40 && !std::regex_match(Weight, std::regex("[1-9][0-9,]* kg")); ++Look)
    {
        const std::vector<std::string> Found = Game.Find("* kg");
        Weight = Found.empty() ? std::string() : Found.back();
        Game.Step(5);
    }
    EXPECT_TRUE(std::regex_match(Weight, std::regex("[1-9][0-9,]* kg"))) << Weight << "\n" << Game.GetOutput();
}
