// The overlays that come with driving, in the game's window at 1280x720 and 1920x1080 on a new game, as a
// player meets them: S held reverses the van and draws the parking guide's coloured lines with "CLEAR",
// "STOP" or the metres under the picture (found where it is drawn, laid out whole and read back from the
// screenshot); "Pedestrians.Emote" puts mood bubbles over the townspeople's heads; the wheel turned into
// the cab and "Weather.Set Rain" bring drops and the wipers over the picture. Skips without a display.
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/String.h"
#include "Support/NewGameIntroConfig.h"
#include "Window/WindowTestGame.h"
#include "Window/WindowTestLog.h"
#include "Window/WindowTestPng.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>

namespace
{
struct FOverlaySize
{
    int W, H;
};

class DrivingOverlaysWindowTest : public TWindowGameTest<::testing::TestWithParam<FOverlaySize>>
{
protected:
    std::string Run(const std::string& Script, int Frames, int& OutExitCode)
    {
        return PlayScript("Overlays.input.txt", Script,
                          FString::Printf(TEXT("L_World -ResX=%d -ResY=%d -FixedDt=0.0333333 -Frames=%d"), GetParam().W, GetParam().H, Frames), OutExitCode);
    }

    std::string Shot(const char* Name) const
    {
        return std::string(*Saved) + "/Overlays_" + std::to_string(GetParam().H) + "_" + Name;
    }

};

// Pixels (of every second row and column) in the rectangle given in fractions of the picture that the
// test accepts.
int CountPixels(const std::string& Png, double X0, double Y0, double X1, double Y1, const std::function<bool(const FColor&)>& Accept)
{
    TArray<FColor> Pixels;
    int32 W = 0, H = 0;
    if (!ReadWindowTestPng(FString(Png.c_str()), Pixels, W, H)) return -1;
    int Count = 0;
    for (int Y = int(Y0 * H); Y < int(Y1 * H); Y += 2)
        for (int X = int(X0 * W); X < int(X1 * W); X += 2) Count += Accept(Pixels[size_t(Y) * size_t(W) + size_t(X)]) ? 1 : 0;
    return Count;
}

bool Near(const FColor& C, int R, int G, int B, int Tolerance)
{
    return std::abs(C.R - R) <= Tolerance && std::abs(C.G - G) <= Tolerance && std::abs(C.B - B) <= Tolerance;
}

// The guide's three bands as they reach the screen.
bool GuideColoured(const FColor& C)
{
    return Near(C, 255, 46, 31, 12) || Near(C, 255, 184, 26, 12) || Near(C, 64, 255, 89, 12);
}

// What tesseract reads as one line in a part of the screenshot (shares of its size), lower case, with the
// strongly coloured pixels (the readout's letters) as dark print on white, three times larger.
std::string ReadColouredLine(const std::string& Png, double Left, double Top, double Right, double Bottom)
{
    return ReadWindowTestPngInk(Png, Left, Top, Right, Bottom, "readout", [](const FColor& C) {
        return static_cast<unsigned char>(std::max({C.R, C.G, C.B}) - std::min({C.R, C.G, C.B}) > 120 ? 0 : 255);
    }, "--psm 7");
}

TEST_P(DrivingOverlaysWindowTest, ReversingGuideBubblesAndRainOnTheWindscreen)
{
    const FOverlaySize Size = GetParam();
    const std::string Script = "60 shot " + Shot("Standing.png") + "\n"
                               "70 S down\n"
                               "150 find \"CLEAR\"\n150 find \"STOP\"\n150 find \"*.* m\"\n"
                               "151 exec UI.CheckLayout ReversingGuideHUDWidget\n152 shot " + Shot("Guide.png") + "\n"
                               "160 S up\n"
                               "200 shot " + Shot("NoBubbles.png") + "\n201 exec Pedestrians.Emote Happy\n"
                               "214 shot " + Shot("Bubbles.png") + "\n"
                               "260 wheel 20\n261 wheel 1\n275 shot " + Shot("CabDry.png") + "\n"
                               "276 exec Weather.Set Rain\n360 shot " + Shot("CabRain.png") + "\n362 shot " + Shot("CabRain2.png") + "\n"
                               "370 exec quit\n";
    int Code = -1;
    const std::string Output = Run(Script, 400, Code);
    ASSERT_EQ(Code, 0) << Output;

    // The readout, once, centred under the picture at 86 % of its height.
    const std::regex Readout("InputScript: \"(CLEAR|STOP|[0-9]\\.[0-9] m)\" at (-?[0-9.]+) (-?[0-9.]+) ([0-9.]+) ([0-9.]+)");
    std::smatch Found;
    ASSERT_TRUE(std::regex_search(Output, Found, Readout)) << Output;
    const std::string Text = Found[1];
    const double X = std::stod(Found[2]) + 0.5 * std::stod(Found[4]), Y = std::stod(Found[3]) + 0.5 * std::stod(Found[5]);
    EXPECT_NEAR(X, 0.5 * Size.W, 4.0) << Text;
    EXPECT_NEAR(Y, 0.86 * Size.H, 6.0) << Text;
    const std::vector<std::string> Checks = Layouts(Output);
    ASSERT_EQ(Checks.size(), 1u) << Output;
    EXPECT_EQ(Checks[0], "ReversingGuideHUDWidget ok");

    // The guide's coloured lines behind the van, in the lower half of the picture.
    const int Before = CountPixels(Shot("Standing.png"), 0.1, 0.45, 0.9, 1.0, GuideColoured);
    const int During = CountPixels(Shot("Guide.png"), 0.1, 0.45, 0.9, 1.0, GuideColoured);
    ASSERT_GE(Before, 0);
    EXPECT_GT(During, Before + 40 * Size.H / 720) << "the guide lines are drawn";

    // Happy townspeople's bubbles: white discs with the happy green tick inside (nothing else in the town
    // has that green; a bubble 50 m off is 26 px across).
    auto HappyGreen = [](const FColor& C) { return Near(C, 46, 217, 107, 12); };
    const int Without = CountPixels(Shot("NoBubbles.png"), 0.0, 0.0, 1.0, 1.0, HappyGreen);
    EXPECT_GT(CountPixels(Shot("Bubbles.png"), 0.0, 0.0, 1.0, 1.0, HappyGreen), Without + 5) << "a mood bubble is drawn";

    // In the cab in the rain the wipers' black blades lie over the picture, and the drops change it from
    // one frame to the next while the van stands.
    auto Black = [](const FColor& C) { return C.R < 10 && C.G < 10 && C.B < 10; };
    const int DryBlack = CountPixels(Shot("CabDry.png"), 0.0, 0.0, 1.0, 1.0, Black);
    const int RainBlack = CountPixels(Shot("CabRain.png"), 0.0, 0.0, 1.0, 1.0, Black);
    ASSERT_GE(DryBlack, 0);
    EXPECT_GT(RainBlack, DryBlack + 300 * Size.H / 720) << "the wipers are drawn";

    if (std::system("command -v tesseract >/dev/null 2>&1") != 0) GTEST_SKIP() << "tesseract-ocr is not installed";
    // Read back between the guide's 1 m marks.
    const std::string Seen = ReadColouredLine(Shot("Guide.png"), 0.46, 0.83, 0.54, 0.89);
    std::string Want = Text;
    for (char& C : Want) C = char(std::tolower(static_cast<unsigned char>(C)));
    EXPECT_NE(Seen.find(Want), std::string::npos) << Want << "\n" << Seen;
}

INSTANTIATE_TEST_SUITE_P(BothSizes, DrivingOverlaysWindowTest, ::testing::Values(FOverlaySize{1280, 720}, FOverlaySize{1920, 1080}),
                         [](const ::testing::TestParamInfo<FOverlaySize>& Info) { return std::to_string(Info.param.W) + "x" + std::to_string(Info.param.H); });
} // namespace
