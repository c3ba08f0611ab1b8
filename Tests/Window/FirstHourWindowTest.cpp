// A new player's first minutes in the game's window. At 1280x720 and 1920x1080: the HUD of a new career is
// checked at frame 300 with the container bars shown ("UI.CheckLayout HUD" reads "ok", their percentages
// apart), and the contracts board opened as a rival's bidding line arrives shows no log line over its
// cards, the line waiting until the board closes. In a small window: the starter van driven off the yard's
// apron by its east edge and right towards Crawler Way reaches the road without running into anything.
// Skips without a display.
#include "Engine/Core/String.h"
#include "Window/WindowTestGame.h"
#include "Window/WindowTestLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {
struct FFirstHourSize
{
    int W, H;
};

class FirstHourWindowTest : public TWindowGameTest<::testing::TestWithParam<FFirstHourSize>>
{
};

TEST_P(FirstHourWindowTest, TheNewCareersHUDIsCheckedAndTheLogWaitsUnderTheBoard)
{
    const int W = GetParam().W, H = GetParam().H;
    int Code = -1;
    const std::string Output =
        PlayScript("FirstHour.input.txt",
                   "300 exec UI.CheckLayout HUD\n300 find \"*%\"\n"
                   "310 J\n330 find \"AVAILABLE\"\n330 find \"* are bidding for *\"\n331 shot " + Shot("Board.png") + "\n"
                   "400 find \"* are bidding for *\"\n420 Escape\n430 find \"* are bidding for *\"\n440 exec quit\n",
                   FString::Printf(TEXT("L_World -ResX=%d -ResY=%d -FixedDt=0.0333333 -Frames=20000"), W, H), Code,
                   TEXT(" -KPReducedMotion"));
    ASSERT_EQ(Code, 0) << Output;
    const std::vector<std::string> Checks = Layouts(Output);
    ASSERT_FALSE(Checks.empty()) << Output;
    EXPECT_EQ(Checks[0], "HUD ok") << Output;

    // The container bars stand along the top edge, their percentages side by side with room between.
    struct FLabel
    {
        int X, Y, W;
    };
    std::vector<FLabel> Labels;
    const std::regex Percent("InputScript: \"[0-9]+%\" at ([0-9]+) ([0-9]+) ([0-9]+) [0-9]+");
    for (std::sregex_iterator It(Output.begin(), Output.end(), Percent), End; It != End; ++It)
        if (std::stoi((*It)[2]) < H / 10)
            Labels.push_back({std::stoi((*It)[1]), std::stoi((*It)[2]), std::stoi((*It)[3])});
    ASSERT_GE(Labels.size(), 2u) << Output;
    for (size_t I = 1; I < Labels.size(); ++I)
        if (Labels[I].Y == Labels[I - 1].Y && Labels[I].X > Labels[I - 1].X)
        {
            EXPECT_GE(Labels[I].X - (Labels[I - 1].X + Labels[I - 1].W), 4) << Output;
        }

    // A rival bids as the board opens; its line is not drawn while the board is up and shows once it closes.
    const size_t Verdict = Output.find("UI layout: HUD");
    const size_t Bid = Output.find("Rivals: ", Verdict);
    ASSERT_NE(Bid, std::string::npos) << Output;
    EXPECT_NE(Output.find(" are bidding for ", Bid), std::string::npos) << Output;
    std::vector<bool> Shown;
    const std::regex Finds("\"\\* are bidding for \\*\" is not on screen|\"[^\"]* are bidding for [^\"]*\" at ");
    for (std::sregex_iterator It(Output.begin() + Bid, Output.end(), Finds), End; It != End; ++It)
        Shown.push_back(It->str().find("is not on screen") == std::string::npos);
    ASSERT_GE(Shown.size(), 3u) << Output;
    EXPECT_FALSE(Shown[0]) << Output;
    EXPECT_FALSE(Shown[1]) << Output;
    EXPECT_TRUE(Shown[2]) << Output;

    if (std::system("command -v tesseract >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "tesseract-ocr is not installed";
    const std::string Seen = ReadScreenshotText(Shot("Board.png"));
    EXPECT_NE(Seen.find("available"), std::string::npos) << Seen;
    EXPECT_EQ(Seen.find("bidding"), std::string::npos) << Seen;
}

INSTANTIATE_TEST_SUITE_P(Sizes, FirstHourWindowTest, ::testing::Values(FFirstHourSize{1280, 720}, FFirstHourSize{1920, 1080}),
                         [](const ::testing::TestParamInfo<FFirstHourSize>& Info) {
                             return std::to_string(Info.param.W) + "x" + std::to_string(Info.param.H);
                         });

class YardExitWindowTest : public TWindowGameTest<>
{
};

TEST_F(YardExitWindowTest, TheStarterVanLeavesTheYardForCrawlerWayUnhindered)
{
    // W from the start; right held a moment past the apron's middle, so the van leaves by the apron's east
    // edge and crosses the grass towards Crawler Way, as a new driver who sees the road on the right does.
    std::string Script = "30 W down\n110 D down\n190 D up\n330 exec quit\n";
    for (int Frame = 30; Frame <= 320; Frame += 10)
        Script += std::to_string(Frame) + " where\n";
    int Code = -1;
    const std::string Output =
        PlayScript("YardExit.input.txt", Script, TEXT("L_World -ResX=640 -ResY=360 -FixedDt=0.0333333 -Frames=20000"), Code);
    ASSERT_EQ(Code, 0) << Output;

    struct FWhere
    {
        double X, Y, Z, Speed;
    };
    std::vector<FWhere> Path;
    const std::regex Where("where (-?[0-9.]+) (-?[0-9.]+) (-?[0-9.]+) yaw -?[0-9.]+ speed (-?[0-9.]+)");
    for (std::sregex_iterator It(Output.begin(), Output.end(), Where), End; It != End; ++It)
        Path.push_back({std::stod((*It)[1]), std::stod((*It)[2]), std::stod((*It)[3]), std::stod((*It)[4])});
    ASSERT_GE(Path.size(), 20u) << Output;

    bool bLeftByTheEastEdge = false;
    size_t OnTheRoad = 0;
    for (size_t I = 0; I < Path.size() && !OnTheRoad; ++I)
    {
        bLeftByTheEastEdge |= Path[I].X > 3300.0 && Path[I].Y < 1500.0;
        // Crawler Way's kerb lies 5 m short of its centre line at Y 6500.
        if (Path[I].Y >= 6000.0)
            OnTheRoad = I;
    }
    EXPECT_TRUE(bLeftByTheEastEdge) << Output;
    ASSERT_NE(OnTheRoad, 0u) << "the van never reached Crawler Way\n" << Output;
    // Under full throttle nothing slows the van down nor lifts it off the ground on the way.
    for (size_t I = 1; I <= OnTheRoad; ++I)
    {
        if (Path[I - 1].Speed > 1000.0)
        {
            EXPECT_GT(Path[I].Speed, 0.95 * Path[I - 1].Speed) << "at " << Path[I].X << " " << Path[I].Y << "\n" << Output;
        }
        EXPECT_LT(std::abs(Path[I].Z - Path[0].Z), 30.0) << "at " << Path[I].X << " " << Path[I].Y << "\n" << Output;
    }
}
} // namespace
