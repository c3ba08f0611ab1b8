// The game executable in its window (a virtual display under the test command), played through an
// input script as a player would: options changed on the Options screen persist into the next run, a
// focused menu button shows it, and the town at night and in fog draws as its lights and fog say.
// Each test skips when no display can be opened.
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/String.h"
#include "Support/NewGameIntroConfig.h"
#include "Window/WindowTestGame.h"
#include "Window/WindowTestPng.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

namespace
{
// A quiet career for the night view: a driver who never tires (a run this long would otherwise end in a
// sleep at the wheel, and the clock would move on by the hours slept) and no roadside job, whose panel
// would light the top of the screen.
void WindowTestQuietNight(const FString& Saved)
{
    IFileManager::Get().MakeDirectory(*(Saved + TEXT("/Config")), true);
    std::ofstream(*(Saved + TEXT("/Config/Game.ini")))
        << "[/Script/Kelpmoor.TirednessSettings]\nTirednessIncreaseRatePerMinute=0\n"
           "[/Script/Kelpmoor.RandomEventSettings]\nbEnableRandomEvents=False\n"
               "[/Script/Kelpmoor.DialogueSettings]\nbEnableNewGameIntro=False\n";
}

class GameExecutableWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!WindowTestDisplayOpens()) GTEST_SKIP() << "no display can be opened";
        Dir = FString(std::getenv("KP_SAVED_DIR") ? std::getenv("KP_SAVED_DIR") : "/tmp") + TEXT("/GameWindow");
        IFileManager::Get().MakeDirectory(*Dir, true);
    }

    // Runs the game with these arguments in a window, with the Saved folder given; returns its output.
    std::string Run(const FString& Saved, const FString& Arguments, int& OutExitCode)
    {
        return RunWindowTestGame(Saved, Arguments, &OutExitCode);
    }

    FString WriteScript(const char* Name, const std::string& Text)
    {
        const FString Path = Dir + TEXT("/") + Name;
        std::ofstream(*Path) << Text;
        return Path;
    }

    FString Dir;
};

struct FShot
{
    TArray<FColor> Pixels;
    int32 W = 0, H = 0;
    bool Load(const FString& Path) { return ReadWindowTestPng(Path, Pixels, W, H) && W > 0 && H > 0; }
    const FColor& At(int32 X, int32 Y) const { return Pixels[size_t(Y) * size_t(W) + size_t(X)]; }
};

// Where the input script found a text: "<text>" at X Y W H, the last time it was logged.
bool FoundAt(const std::string& Output, const std::string& Text, int& X, int& Y, int& W, int& H)
{
    const std::regex Pattern("\"" + Text + "\" at (-?[0-9]+) (-?[0-9]+) ([0-9]+) ([0-9]+)");
    bool bFound = false;
    for (std::sregex_iterator It(Output.begin(), Output.end(), Pattern), End; It != End; ++It)
    {
        X = std::stoi((*It)[1]), Y = std::stoi((*It)[2]), W = std::stoi((*It)[3]), H = std::stoi((*It)[4]);
        bFound = true;
    }
    return bFound;
}

// The summed colour difference of two shots over a rectangle.
double Difference(const FShot& A, const FShot& B, int X0, int Y0, int X1, int Y1)
{
    double Sum = 0.0;
    for (int Y = std::max(Y0, 0); Y < std::min(Y1, A.H); ++Y)
        for (int X = std::max(X0, 0); X < std::min(X1, A.W); ++X)
        {
            const FColor& P = A.At(X, Y);
            const FColor& Q = B.At(X, Y);
            Sum += std::abs(P.R - Q.R) + std::abs(P.G - Q.G) + std::abs(P.B - Q.B);
        }
    return Sum;
}

double Luminance(const FColor& C)
{
    return 0.2126 * C.R + 0.7152 * C.G + 0.0722 * C.B;
}

// The frame's local contrast, the mean brightness step between pixels three apart: what fog softens
// (edges of trees and buildings fade into it).
double Contrast(const FShot& Shot)
{
    double Sum = 0.0;
    int64 N = 0;
    for (int32 Y = 0; Y + 3 < Shot.H; Y += 3)
        for (int32 X = 0; X + 3 < Shot.W; X += 3)
        {
            const double L = Luminance(Shot.At(X, Y));
            Sum += std::abs(L - Luminance(Shot.At(X + 3, Y))) + std::abs(L - Luminance(Shot.At(X, Y + 3)));
            ++N;
        }
    return N > 0 ? Sum / double(N) : 0.0;
}

// The largest 4-connected patch of pure-white pixels.
int32 LargestWhitePatch(const FShot& Shot)
{
    TArray<uint8> Seen;
    Seen.SetNumZeroed(Shot.Pixels.Num());
    int32 Largest = 0;
    TArray<int32> Stack;
    for (int32 Start = 0; Start < Shot.Pixels.Num(); ++Start)
    {
        const FColor& C = Shot.Pixels[Start];
        if (Seen[Start] || C.R < 250 || C.G < 250 || C.B < 250) continue;
        int32 Size = 0;
        Stack.Reset();
        Stack.Add(Start);
        Seen[Start] = 1;
        while (!Stack.IsEmpty())
        {
            const int32 I = Stack.Pop();
            ++Size;
            const int32 X = I % Shot.W, Y = I / Shot.W;
            const int32 Next[4] = {X > 0 ? I - 1 : -1, X + 1 < Shot.W ? I + 1 : -1, Y > 0 ? I - Shot.W : -1, Y + 1 < Shot.H ? I + Shot.W : -1};
            for (int32 N : Next)
            {
                if (N < 0 || Seen[N]) continue;
                const FColor& D = Shot.Pixels[N];
                if (D.R < 250 || D.G < 250 || D.B < 250) continue;
                Seen[N] = 1;
                Stack.Add(N);
            }
        }
        Largest = std::max(Largest, Size);
    }
    return Largest;
}
} // namespace

TEST_F(GameExecutableWindowTest, OptionsChosenOnTheScreenAreSavedAndShownNextTimeAndFocusShows)
{
    const FString Saved = Dir + TEXT("/OptionsSaved");
    IFileManager::Get().DeleteDirectory(*Saved, false, true);

    // From the main menu: a key moves the focus, then Options; the master volume slider clicked near
    // its low end, the list scrolled down to Fahrenheit, Esc back, and quit.
    const std::string D = std::string(*Dir);
    const FString First = WriteScript("OptionsFirst.txt",
        "30 find \"Play\"\n30 shot " + D + "/MenuBefore.png\n31 Down\n40 shot " + D + "/MenuAfter.png\n"
        "45 click \"Options\"\n60 find \"Master Volume\"\n62 click \"Master Volume\" 300 0\n"
        "65 wheel \"SOUND\" -40\n75 find \"°F Fahrenheit\"\n76 click \"°F Fahrenheit\"\n90 shot " + D + "/OptionsChanged.png\n"
        "100 Escape\n120 exec quit\n");
    int Code = -1;
    const std::string FirstRun = Run(Saved, FString::Printf(TEXT("L_MainMenu -Frames=200 -KPReducedMotion -InputScript=%s"), *First), Code);
    ASSERT_EQ(Code, 0) << FirstRun;

    std::ifstream File(*(Saved + TEXT("/Config/GameUserSettings.ini")));
    const std::string Ini((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
    EXPECT_NE(Ini.find("bTemperatureFahrenheit=True"), std::string::npos) << Ini;
    std::smatch Volume;
    ASSERT_TRUE(std::regex_search(Ini, Volume, std::regex("MasterVolume=([0-9.]+)"))) << Ini;
    EXPECT_LT(std::stod(Volume[1]), 0.9) << "the click moved the master volume";

    // A focused button looks apart from an unfocused one: the first button changes when the key moves
    // the focus (nothing else on the menu moves).
    int X = 0, Y = 0, W = 0, H = 0;
    ASSERT_TRUE(FoundAt(FirstRun, "Play", X, Y, W, H)) << FirstRun;
    FShot Before, After;
    ASSERT_TRUE(Before.Load(Dir + TEXT("/MenuBefore.png")));
    ASSERT_TRUE(After.Load(Dir + TEXT("/MenuAfter.png")));
    EXPECT_GT(Difference(Before, After, X - 60, Y - 8, X + W + 60, Y + H + 8), 1000.0) << "the focus shows on the button";

    // The second run reads the settings back: the Options screen, scrolled the same way, shows the
    // same choices selected as the first run left it (and the ini still holds them).
    const FString Second = WriteScript("OptionsSecond.txt",
        "45 click \"Options\"\n65 wheel \"SOUND\" -40\n90 shot " + D + "/OptionsReopened.png\n120 exec quit\n");
    const std::string SecondRun = Run(Saved, FString::Printf(TEXT("L_MainMenu -Frames=200 -KPReducedMotion -InputScript=%s"), *Second), Code);
    ASSERT_EQ(Code, 0) << SecondRun;
    FShot Changed, Reopened;
    ASSERT_TRUE(Changed.Load(Dir + TEXT("/OptionsChanged.png")));
    ASSERT_TRUE(Reopened.Load(Dir + TEXT("/OptionsReopened.png")));
    ASSERT_TRUE(FoundAt(FirstRun, "°F Fahrenheit", X, Y, W, H)) << FirstRun;
    // The temperature row: Fahrenheit selected, as it was left. (The clicked button may still show
    // hover in the first run; the pixels of the row's other button, Celsius, must match.)
    EXPECT_LT(Difference(Changed, Reopened, X - 200, Y - 4, X - 60, Y + H + 4), 500.0) << "Celsius unselected in both";
    const FColor Selected = Reopened.At(X + W / 2, Y - 3);
    EXPECT_GT(Selected.R, Selected.B + 40) << "Fahrenheit shows selected (the gold of the selected style)";
}

TEST_F(GameExecutableWindowTest, TheTownAtNightAndInFogDrawsAsItsLightsAndFogSay)
{
    // Midnight: a career run on to 00:00 headless, then opened in a small window (what is drawn is the point
    // here, not where: 640x360, where a glyph-sized white patch is 3 px, a quarter of 1280x720's 12).
    const FString Night = Dir + TEXT("/NightSaved");
    IFileManager::Get().DeleteDirectory(*Night, false, true);
    WindowTestQuietNight(Night);
    int Code = -1;
    Run(Night, TEXT("L_World -headless -FixedDt=0.1 -Frames=12000"), Code);
    ASSERT_EQ(Code, 0);
    const std::string NightRun =
        Run(Night, FString::Printf(TEXT("L_World -ResX=640 -ResY=360 -Frames=60 -ScreenshotAt=60 -ScreenshotFile=%s/Night.png"), *Dir), Code);
    ASSERT_EQ(Code, 0) << NightRun;
    FShot NightShot;
    ASSERT_TRUE(NightShot.Load(Dir + TEXT("/Night.png")));
    // Lamps add light but draw no shapes of their own; nothing burns white.
    EXPECT_LT(LargestWhitePatch(NightShot), 3) << "no white patch beyond a glyph's size";
    // The sky and the horizon are dark at midnight: no bright band anywhere above the ground (the chase
    // camera looks down on the van, so the horizon lies high, below the top eighth of the frame; the lamps'
    // light on the ground lies below it).
    double Brightest = 0.0;
    for (int32 Y = 0; Y < NightShot.H / 8; ++Y)
    {
        double Row = 0.0;
        for (int32 X = 0; X < NightShot.W; ++X) Row += Luminance(NightShot.At(X, Y));
        Brightest = std::max(Brightest, Row / NightShot.W);
    }
    EXPECT_LT(Brightest, 40.0) << "the brightest row of the sky at midnight";

    // Fog: the same morning view, clear and once the fog has rolled in. It blends in over 25 s of game time,
    // played headless (900 frames of 1/30 s; at 0.1 s frames the parked van's suspension bounces it into the
    // air, and its headlights' pool becomes a white patch); the career saves its weather as it closes, and
    // the window opens on it and draws 8 s of it (the van's lamps, lit as a run starts, light the ground behind
    // it for the first few seconds).
    const FString Day = Dir + TEXT("/DaySaved");
    for (const char* Weather : {"Clear", "Fog"})
    {
        SCOPED_TRACE(Weather);
        IFileManager::Get().DeleteDirectory(*Day, false, true);
        SkipNewGameIntroIn(Day);
        Run(Day, FString::Printf(TEXT("L_World -headless -FixedDt=0.0333333 -Frames=900 -ExecCmds=\"Weather.Set %s\""), Weather), Code);
        ASSERT_EQ(Code, 0);
        const std::string Drawn = Run(Day,
                                      FString::Printf(TEXT("L_World -ResX=640 -ResY=360 -FixedDt=0.0333333 -Frames=240 -ScreenshotAt=240 "
                                                           "-ScreenshotFile=%s/%s.png"),
                                                      *Dir, Weather),
                                      Code);
        ASSERT_EQ(Code, 0) << Drawn;
    }
    FShot Clear, Fog;
    ASSERT_TRUE(Clear.Load(Dir + TEXT("/Clear.png")));
    ASSERT_TRUE(Fog.Load(Dir + TEXT("/Fog.png")));
    EXPECT_LT(Contrast(Fog), 0.75 * Contrast(Clear)) << "fog veils the scene";
    EXPECT_LT(LargestWhitePatch(Clear), 3);
}

// A window run ends with the length of its frames after the first 150, mean and 99th percentile, which
// bench/window-frame reads; a run with no window has none to tell.
TEST_F(GameExecutableWindowTest, AWindowRunLogsItsFrameTimesAtExit)
{
    const FString Saved = FreshWindowTestSaved(Dir + TEXT("/FrameTimes"));
    int Code = -1;
    const std::string Output = Run(Saved, TEXT("Content-test-level -Frames=200"), Code);
    EXPECT_EQ(Code, 0) << Output;
    std::smatch Match;
    ASSERT_TRUE(std::regex_search(Output, Match, std::regex(R"(Window frames: (\d+) timed, mean ([0-9.]+) ms, 99th percentile ([0-9.]+) ms)")))
        << Output;
    EXPECT_EQ(std::stoi(Match[1].str()), 50);
    EXPECT_GT(std::stod(Match[2].str()), 0.0);
    EXPECT_GT(std::stod(Match[3].str()), 0.0);

    const std::string Headless = Run(Saved, TEXT("Content-test-level -headless -Frames=200"), Code);
    EXPECT_EQ(Code, 0) << Headless;
    EXPECT_EQ(Headless.find("Window frames:"), std::string::npos) << Headless;
}
