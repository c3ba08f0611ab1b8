// What a new player first sees, in the game's window at 1280x720 and 1920x1080, started as a player starts
// it (the main menu's Play, the mentor's intro read through with Space): the HOW TO PLAY cards show their
// pictures (the first card's is drawn, not its number on the placeholder), the intro's lines stand clear of
// the LEVEL panel, the Helpers screen's words and CANCEL clear of the HUD under it, in the yard as the career
// starts the HUD (the radio's face folded and opened out) lies over none of the bins in view and the signs of
// the yard's bins read apart, and after a fast
// travel to the waste centre, with the transfer hall's label in view, "UI.CheckLayout HUD" finds the HUD's
// panels and the world's labels clear of each other. Skips without a display.
#include "Support/SteeredGame.h"
#include "Window/WindowTestNewCareer.h"
#include "Window/WindowTestPng.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace
{
class FirstSightWindowTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display can be opened";
        SDL_Quit();
        Saved = "build/TestSaved/FirstSightWindow_" + std::to_string(GetParam());
        std::filesystem::remove_all(Saved);
        std::filesystem::create_directories(Saved + "/Config");
        std::filesystem::create_directories(Saved + "/SaveGames");
        std::ofstream(Saved + "/Config/Game.ini") << "[/Script/Kelpmoor.RandomEventSettings]\nbEnableRandomEvents=False\n"
                                                     "[/Script/Kelpmoor.TrafficSettings]\nbSpawnTrafficOnStart=False\n";
    }
    std::string Shot(const char* Name) const { return (std::filesystem::absolute(Saved) / (std::string(Name) + ".png")).string(); }
    std::string Saved;
};

// Where the log last said a text is drawn: x, y, width, height.
bool FirstSightTextAt(const std::string& Log, const std::string& Text, int Out[4])
{
    const std::regex At("\"" + Text + "\" at (-?[0-9]+) (-?[0-9]+) ([0-9]+) ([0-9]+)");
    bool bFound = false;
    for (std::sregex_iterator It(Log.begin(), Log.end(), At), End; It != End; ++It)
    {
        for (int I = 0; I < 4; ++I) Out[I] = std::stoi((*It)[I + 1].str());
        bFound = true;
    }
    return bFound;
}
} // namespace

TEST_P(FirstSightWindowTest, TheHelpCardsShowTheirPicturesAndTheWorldsLabelsKeepClearOfTheHUD)
{
    const int Width = GetParam(), Height = Width * 9 / 16;
    const double Scale = Height / 1080.0;
    FSteeredGame Game;
    ASSERT_TRUE(Game.Start(KP_GAME_EXECUTABLE,
                           {"L_MainMenu", "-ResX=" + std::to_string(Width), "-ResY=" + std::to_string(Height), "-FixedDt=0.0333333",
                            "-Frames=20000", "-MaxFPS=0", "-NoVSync", "-NoSound"},
                           Saved));
    auto Log = [&] { return Game.GetOutput(); };

    ASSERT_NO_FATAL_FAILURE(PlayThroughTheIntroToTheHelpCards(Game));

    // The first card's picture, left of its title: the drawn sky of the driving picture, not the dark
    // placeholder with the card's number.
    ASSERT_FALSE(Game.Find("Driving").empty()) << Log();
    int Title[4] = {0, 0, 0, 0};
    ASSERT_TRUE(FirstSightTextAt(Log(), "Driving", Title)) << Log();
    Game.Step(2, {"shot " + Shot("Help")});
    TArray<FColor> Pixels;
    int32 ShotWidth = 0, ShotHeight = 0;
    ASSERT_TRUE(ReadWindowTestPng(FString(Shot("Help").c_str()), Pixels, ShotWidth, ShotHeight));
    ASSERT_EQ(ShotWidth, Width);
    const int X = int(Title[0] - (20.0 + 168.0) * Scale), Y = int(Title[1] + 30.0 * Scale);
    ASSERT_TRUE(X > 0 && Y > 0 && X < ShotWidth && Y < ShotHeight) << X << " " << Y;
    const FColor Sky = Pixels[Y * ShotWidth + X];
    EXPECT_GT(int(Sky.B), int(Sky.R) + 40) << "the picture's sky at " << X << " " << Y << ": " << int(Sky.R) << " " << int(Sky.G)
                                           << " " << int(Sky.B);
    Game.Step(2, {"click \"Got it - let's go!\""});
    ASSERT_FALSE(Game.WaitForText("£2,000.00", 120).empty()) << "the starting funds\n" << Log();
    const std::string Size = std::to_string(Width) + "x" + std::to_string(Height);
    const std::string Expected = "UI layout: HUD at " + Size + ": ok";
    // What the layout check said to one command.
    auto Checked = [&](const std::string& Command) {
        const size_t From = Log().size();
        Game.Step(2, {"exec " + Command});
        Game.Step(2);
        return Log().substr(From);
    };

    // The intro's lines come up over the LEVEL panel with the yard's signs in view: clear of the panel, of
    // each other and of the signs; the signs stand apart.
    ASSERT_FALSE(Game.WaitForText("Received: £2,000", 120, 2).empty()) << "the intro's last line\n" << Log();
    const std::string Intro = Checked("UI.CheckLayout HUD Signs");
    EXPECT_NE(Intro.find(Expected), std::string::npos) << "the intro's lines\n" << Intro;

    // The Helpers screen (K): its words and its CANCEL stand on none of the HUD showing through it.
    Game.Step(2, {"K"});
    ASSERT_FALSE(Game.WaitForText("AI HELPER TELEMETRY", 60, 2).empty()) << Log();
    const std::string Helpers = Checked("UI.CheckLayout");
    EXPECT_NE(Helpers.find("UI layout: AIHelperTelemetryWidget at " + Size + ": ok"), std::string::npos) << Helpers;
    Game.Step(10, {"K"});
    ASSERT_TRUE(Game.Find("AI HELPER TELEMETRY").empty()) << "the screen closes\n" << Log();

    // The yard as the career starts: the HUD lies over none of the bins in view, with the radio's face
    // folded to its line and opened out by a change of station (the radio screen F2 opens covers the town
    // on purpose and is not part of the HUD).
    // The yard's bins stand together by its gate: their signs read one above the other, none of their
    // words run into another sign's.
    auto TheBinsAreClear = [&](const char* Face) {
        const size_t From = Log().size();
        Game.Step(2, {"exec UI.CheckLayout HUD Bins Signs"});
        Game.Step(2);
        const std::string Check = Log().substr(From);
        EXPECT_NE(Check.find("UI layout: bin "), std::string::npos) << Face << ": the yard's bins in view\n" << Check;
        std::smatch Lines;
        ASSERT_TRUE(std::regex_search(Check, Lines, std::regex("UI layout: ([0-9]+) lines of world text drawn"))) << Check;
        EXPECT_GE(std::stoi(Lines[1].str()), 6) << Face << ": the signs of the yard's bins in view\n" << Check;
        EXPECT_NE(Check.find(Expected), std::string::npos) << Face << "\n" << Check;
        EXPECT_EQ(Check.find("bin under"), std::string::npos) << Face << "\n" << Check;
        EXPECT_EQ(Check.find("world text over"), std::string::npos) << Face << "\n" << Check;
    };
    Game.Step(60);
    for (int Wait = 0; Wait < 30 && !Game.Find("* prev *").empty(); ++Wait) Game.Step(10);
    ASSERT_TRUE(Game.Find("* prev *").empty()) << "the radio's face folded\n" << Log();
    TheBinsAreClear("the radio's face folded");
    Game.Step(2, {"Period"});
    ASSERT_FALSE(Game.WaitForText("* prev *", 60).empty()) << "the radio's face opened out\n" << Log();
    Game.Step(30);
    TheBinsAreClear("the radio's face opened out");

    // At the waste centre, the transfer hall's label in view: the HUD's layout holds with it.
    Game.Step(2, {"exec FastTravel.To Waste Centre"});
    ASSERT_FALSE(Game.WaitForText("Waste Centre Transfer Hall", 300).empty()) << "the hall's label in view\n" << Log();
    Game.Step(2, {"exec UI.CheckLayout HUD", "shot " + Shot("WasteCentre")});
    Game.Step(2);
    EXPECT_NE(Log().find(Expected), std::string::npos) << Log();
    EXPECT_EQ(Log().find("world text under"), std::string::npos) << Log();
    Game.Step(2, {"exec quit"});
    EXPECT_TRUE(Game.Finish(60.0)) << Log();
}

INSTANTIATE_TEST_SUITE_P(Windows, FirstSightWindowTest, ::testing::Values(1280, 1920),
                         [](const ::testing::TestParamInfo<int>& Info) { return std::to_string(Info.param); });
