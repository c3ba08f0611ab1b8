// The radio on screen in the game's window at 1280x720 and 1920x1080, on a new career: a roadside job's
// card and the mentor's "Radio.Say CargoFull" card with "CH 9 - YARD" and the line typing out, laid out
// ("UI.CheckLayout HUD") clear of one another, of the radio face, the minimap and the rest of the HUD, with
// no text of the face or the cards cut; "/" turns the face to "RADIO OFF"; F2 opens the radio screen
// over the running town (the job's clock counts on) and F2 closes it; the screenshots read back as their
// words. Skips without a display.
#include "Engine/Core/FileManager.h"
#include "Kelpmoor/Audio/RadioChatterSettings.h"
#include "Support/NewGameIntroConfig.h"
#include "Support/SteeredGame.h"
#include "Window/WindowTestLog.h"
#include "Window/WindowTestPng.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace
{
// The seconds left of the running job in each "Events.Status" answer, in order.
std::vector<int> RadioWindowJobSecondsLeft(const std::string& Log)
{
    std::vector<int> Left;
    static const std::regex Status("Random event: .* -- [0-9]+/[0-9]+, ([0-9]+) s left");
    for (std::sregex_iterator It(Log.begin(), Log.end(), Status), End; It != End; ++It)
        Left.push_back(std::atoi((*It)[1].str().c_str()));
    return Left;
}

class RadioHUDWindowTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display can be opened";
        SDL_Quit();
        Saved = "build/TestSaved/RadioHUDWindow_" + std::to_string(GetParam());
        std::filesystem::remove_all(Saved);
        std::filesystem::create_directories(Saved + "/Config");
        // No job of its own, no traffic in the way; the town as a new player finds it otherwise.
        std::ofstream(Saved + "/Config/Game.ini") << "[/Script/Kelpmoor.RandomEventSettings]\nbEnableRandomEvents=False\n"
                                                     "[/Script/Kelpmoor.TrafficSettings]\nbSpawnTrafficOnStart=False\n";
        SkipNewGameIntroIn(FString(Saved.c_str()));
    }
    std::string Shot(const char* Name) const { return (std::filesystem::absolute(Saved) / (std::string(Name) + ".png")).string(); }
    std::string Saved;
};

TEST_P(RadioHUDWindowTest, TheMentorsCardTypesTheRadioFaceKeepsClearAndF2OpensTheRadioOverTheRunningTown)
{
    const int Width = GetParam(), Height = Width * 9 / 16;
    FSteeredGame Game;
    ASSERT_TRUE(Game.Start(KP_GAME_EXECUTABLE,
                           {"L_World", "-ResX=" + std::to_string(Width), "-ResY=" + std::to_string(Height), "-FixedDt=0.0333333",
                            "-Frames=20000", "-MaxFPS=0", "-NoVSync", "-NoSound"},
                           Saved));
    auto Log = [&] { return Game.GetOutput(); };
    auto Shows = [&](const std::string& Text) { return !Game.Find(Text).empty(); };
    Game.Step(60);

    // A roadside job, then the mentor over the radio.
    Game.Step(30, {"exec Events.Trigger Sofa"});
    const FRadioChatterLines* CargoFull = GetDefault<URadioChatterSettings>()->FindTrigger(ERadioTrigger::CargoFull);
    ASSERT_NE(CargoFull, nullptr);
    Game.Step(5, {"exec Radio.Say CargoFull"});
    EXPECT_TRUE(Shows("*CH 9 - YARD")) << Log();
    // A few letters in: a beginning of one of his lines is drawn, and none of them whole yet.
    std::string Typed;
    for (const FString& Line : CargoFull->Lines)
        for (const std::string& Drawn : Game.Find(Line.Std().substr(0, 3) + "*"))
            if (Drawn.size() < Line.Std().size() && Line.Std().rfind(Drawn, 0) == 0) Typed = Drawn;
    EXPECT_FALSE(Typed.empty()) << "the line is typing out\n" << Log();
    std::string Whole;
    for (int Wait = 0; Wait < 8 && Whole.empty(); ++Wait)
    {
        Game.Step(10);
        for (const FString& Line : CargoFull->Lines)
            if (Shows(Line.Std())) Whole = Line.Std();
    }
    EXPECT_FALSE(Whole.empty()) << "typed out whole\n" << Log();
    EXPECT_TRUE(Typed.empty() || Whole.rfind(Typed, 0) == 0) << Typed << " / " << Whole;
    EXPECT_TRUE(Shows("*CH 9 - YARD")) << "still on the air\n" << Log();

    // Both cards up, the face expanded after its first change: laid out apart, nothing cut.
    Game.Step(2, {"exec UI.CheckLayout HUD", "exec UI.CheckLayout VehicleRadioHUDWidget", "exec UI.CheckLayout RadioChatterHUDWidget",
                  "exec UI.CheckLayout RandomEventHUDWidget", "shot " + Shot("Cards")});

    // "/" switches the radio off: the face says so, expanded again, and still keeps clear.
    Game.Step(10, {"Slash"});
    EXPECT_TRUE(Shows("RADIO OFF")) << Log();
    EXPECT_FALSE(Shows("SWITCH ON")) << "no buttons on the driving screen";
    Game.Step(2, {"exec UI.CheckLayout HUD", "exec UI.CheckLayout VehicleRadioHUDWidget", "shot " + Shot("RadioOff")});
    Game.Step(10, {"Slash"});
    EXPECT_FALSE(Shows("RADIO OFF")) << Log();

    // F2: the radio screen, and the job's clock counts on behind it.
    Game.Step(10, {"F2"});
    for (const char* Text : {"IN-CAB ENTERTAINMENT SYSTEM", "One careful owner. Several careless ones.   F2 or Esc to close.",
                             "Back to the Road", "NEXT  >", "SWITCH OFF"})
        EXPECT_TRUE(Shows(Text)) << Text << "\n" << Log();
    Game.Step(2, {"exec UI.CheckLayout", "shot " + Shot("RadioScreen"), "exec Events.Status"});
    Game.Step(90, {});
    Game.Step(2, {"exec Events.Status"});
    Game.Step(10, {"F2"});
    EXPECT_FALSE(Shows("IN-CAB ENTERTAINMENT SYSTEM")) << "F2 closed it\n" << Log();
    Game.Step(2, {"exec quit"});
    ASSERT_TRUE(Game.Finish(60.0));

    const std::vector<int> Left = RadioWindowJobSecondsLeft(Log());
    ASSERT_EQ(Left.size(), 2u) << Log();
    EXPECT_GE(Left[0] - Left[1], 2) << "the town ran on for the three seconds the screen was open";
    const std::vector<std::string> Expected = {"HUD ok", "VehicleRadioHUDWidget ok", "RadioChatterHUDWidget ok",
                                               "RandomEventHUDWidget ok", "HUD ok", "VehicleRadioHUDWidget ok",
                                               "VehicleRadioWidget ok"};
    EXPECT_EQ(Layouts(Log()), Expected) << Log();

    if (std::system("command -v tesseract >/dev/null 2>&1") != 0) GTEST_SKIP() << "tesseract-ocr is not installed";
    const std::pair<const char*, std::vector<const char*>> Reads[] = {
        {"RadioScreen", {"kerbside local", "lower tipping"}},
        {"Cards", {"zediv iva"}},
    };
    for (const auto& [Name, Words] : Reads)
    {
        // The radio screen's panel read where it stands in the middle (the yard's signs beside it change how
        // the reader takes the whole frame apart); the cards in the whole frame.
        const std::string Seen = std::string(Name) == "RadioScreen" ? ReadWindowTestPngText(Shot(Name), 0.3, 0.33, 0.7, 0.67, "Panel", false)
                                                                    : ReadScreenshotText(Shot(Name));
        for (const char* Word : Words) EXPECT_NE(Seen.find(Word), std::string::npos) << Name << ": " << Word << "\n" << Seen;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, RadioHUDWindowTest, ::testing::Values(1280, 1920),
                         [](const auto& Info) { return std::to_string(Info.param); });
} // namespace
