// The van in the game's window at night, driven with the keys a new player reads in the README: W drives
// it off and S brakes (the brake lights throw red light behind it), then reverses (white reverse lights);
// the headlights come on by themselves after dark, L puts them out and lights them again, B held lights the
// road further; the wheel zooms into the cab and back out; H at night sounds the horn the milestones count.
// D and A steer it right and left, and a game controller's trigger and stick drive and steer it (short
// headless runs).
// What the eye would judge is read from screenshots, the engine read-out and the career saved on the way
// out. Skips without a display.
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/String.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Events/MilestoneSubsystem.h"
#include "Support/NewGameIntroConfig.h"
#include "Support/PlayTest.h"
#include "Window/WindowTestGame.h"
#include "Window/WindowTestPng.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <algorithm>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace
{
class VanDrivingWindowTest : public TWindowGameTest<>
{
protected:
    void SetUp() override
    {
        TWindowGameTest::SetUp();
        if (IsSkipped()) return;
        // The parking guide's red lines off (an option of the player's), so that red behind the van is the
        // brake lights' alone.
        std::ofstream(*(Saved + TEXT("/Config/GameUserSettings.ini")), std::ios::app)
            << "\n[/Script/Kelpmoor.SorvoGameUserSettings]\nbReversingGuides=False\n";
    }

    // The game on L_World for Frames frames of 1/30 s playing Script, headless or in a small window (what
    // the lights throw scales with it; nothing here is about the layout).
    std::string Play(int32 Frames, const std::string& Script, bool bHeadless, int& OutExitCode)
    {
        return PlayScript("Input.txt", Script,
                          FString::Printf(TEXT("L_World %s -FixedDt=0.0333333 -Frames=%d"), bHeadless ? TEXT("-headless") : TEXT("-ResX=640 -ResY=360"),
                                          Frames),
                          OutExitCode);
    }

    // The saved career's driven vehicle: where it was last driven.
    FTransform SavedSpot()
    {
        FPlayTest Game;
        if (!Game.OpenLevel(TEXT("L_World"))) return FTransform::Identity;
        Game.StepSeconds(1.5); // placed where it was left, as the teardown saves it
        FFleetVehicleData Van;
        if (!Game.GameInstance()->GetSubsystem<UFleetManagementSubsystem>()->GetActiveVehicleData(Van)) return FTransform::Identity;
        return Van.LastDrivenTransform;
    }
    double SavedYaw() { return SavedSpot().Rotator().Yaw; }
};

// What a rectangle of a screenshot shows: its mean brightness, and how many pixels (of every second row
// and column) are lit red (red well above green) or lit white. The rectangle and the counts are as on a
// 1280x720 frame, whatever the shot's size (a 640x360 pixel counts four times).
struct FVanDrivingRegion
{
    double Brightness = -1.0;
    int32 Red = 0;
    int32 White = 0;
};

FVanDrivingRegion VanDrivingLook(const std::string& Path, int X0, int Y0, int X1, int Y1)
{
    FVanDrivingRegion Out;
    TArray<FColor> Pixels;
    int32 W = 0, H = 0;
    if (!ReadWindowTestPng(FString(Path.c_str()), Pixels, W, H) || W <= 0) return Out;
    const double Scale = W / 1280.0;
    double Sum = 0.0;
    int32 N = 0, Red = 0, White = 0;
    for (int Y = int(Y0 * Scale); Y < std::min(int(Y1 * Scale), H); Y += 2)
        for (int X = int(X0 * Scale); X < std::min(int(X1 * Scale), W); X += 2)
        {
            const FColor& C = Pixels[size_t(Y) * size_t(W) + size_t(X)];
            Sum += 0.2126 * C.R + 0.7152 * C.G + 0.0722 * C.B;
            ++N;
            Red += C.R > C.G + 60 && C.R > 100;
            White += C.R > 150 && C.G > 150 && C.B > 150;
        }
    Out.Brightness = N > 0 ? Sum / N : -1.0;
    Out.Red = int32(Red / (Scale * Scale));
    Out.White = int32(White / (Scale * Scale));
    return Out;
}

// The speeds the engine read-out printed, frame by frame.
std::vector<double> VanDrivingSpeeds(const std::string& Output)
{
    std::vector<double> Speeds;
    const std::regex Pattern("Speed +(-?[0-9.]+) mph");
    for (std::sregex_iterator It(Output.begin(), Output.end(), Pattern), End; It != End; ++It) Speeds.push_back(std::stod((*It)[1]));
    return Speeds;
}
} // namespace

TEST_F(VanDrivingWindowTest, TheKeysDriveLightZoomAndSoundTheVanAtNight)
{
    // Night (the new game's morning moved on 13 hours), the engine read-out on; the headlights on by
    // themselves after dark, L to put them out, L again, then B held; W, then S to brake and on to reverse;
    // H; the wheel in past the nearest distance and out again.
    const std::string Script = "1 exec EngineAudio.Debug 1\n2 exec Waste.Advance 13\n"
                               "40 shot " + Shot("AutoOn.png") + "\n41 L\n45 shot " + Shot("Dark.png") + "\n46 L\n50 shot " + Shot("Headlights.png") +
                               "\n51 B down\n60 shot " + Shot("MainBeam.png") + "\n61 B up\n"
                               "70 W down\n120 W up\n121 S down\n124 shot " + Shot("Braking.png") +
                               "\n185 shot " + Shot("Reversing.png") + "\n190 S up\n191 H\n"
                               "200 wheel 20\n201 wheel 1\n215 shot " + Shot("Cab.png") + "\n216 wheel -1\n217 wheel -20\n"
                               "240 shot " + Shot("Chase.png") + "\n";
    int Code = -1;
    const std::string Output = Play(245, Script, false, Code);
    ASSERT_EQ(Code, 0) << Output;

    // Frame by frame the read-out gives the speed: W takes the van past 15 mph, S stops it and reverses.
    const std::vector<double> Speeds = VanDrivingSpeeds(Output);
    ASSERT_GE(Speeds.size(), 240u) << Output.substr(0, 3000);
    EXPECT_GT(Speeds[120], 15.0) << "W drives the van off";
    EXPECT_LT(*std::min_element(Speeds.begin() + 130, Speeds.begin() + 190), -2.0) << "S held past the stop reverses";

    // The road ahead (above the van on the screen) is lit after dark by itself, goes dark with L, lights up
    // with L again, and further with the main beam.
    const FVanDrivingRegion AutoOn = VanDrivingLook(Shot("AutoOn.png"), 200, 100, 1080, 280);
    const FVanDrivingRegion Dark = VanDrivingLook(Shot("Dark.png"), 200, 100, 1080, 280);
    const FVanDrivingRegion Headlights = VanDrivingLook(Shot("Headlights.png"), 200, 100, 1080, 280);
    const FVanDrivingRegion MainBeam = VanDrivingLook(Shot("MainBeam.png"), 200, 100, 1080, 280);
    ASSERT_GE(Dark.Brightness, 0.0);
    EXPECT_GT(AutoOn.Brightness, Dark.Brightness + 8.0) << "the headlights on by themselves at night";
    EXPECT_GT(Headlights.Brightness, Dark.Brightness + 8.0);
    EXPECT_GT(MainBeam.Brightness, Headlights.Brightness + 8.0);
    EXPECT_GT(MainBeam.White, 2 * Headlights.White);

    // Behind the van (below it on the screen): red light while braking, white while reversing.
    const FVanDrivingRegion Braking = VanDrivingLook(Shot("Braking.png"), 200, 560, 1080, 720);
    const FVanDrivingRegion Reversing = VanDrivingLook(Shot("Reversing.png"), 200, 560, 1080, 720);
    EXPECT_GT(Braking.Red, 2000) << "the brake lights";
    EXPECT_GT(Reversing.White, 1000) << "the reverse lights";
    EXPECT_LT(Reversing.Red, 100) << "no braking while reversing";

    // Zoomed into the cab the camera looks over the bonnet at the lit road (the bottom of the screen
    // bright); zoomed out again the chase camera is behind the van, in the dark.
    const FVanDrivingRegion Cab = VanDrivingLook(Shot("Cab.png"), 200, 560, 1080, 720);
    const FVanDrivingRegion Chase = VanDrivingLook(Shot("Chase.png"), 200, 560, 1080, 720);
    EXPECT_GT(Cab.Brightness, 120.0) << "the cab view";
    EXPECT_LT(Chase.Brightness, 60.0) << "back behind the van";

    // The horn at night is one the milestones count, kept in the career.
    {
        FPlayTest Game;
        ASSERT_NE(Game.OpenLevel(TEXT("L_World")), nullptr);
        EXPECT_EQ(Game.GameInstance()->GetSubsystem<UMilestoneSubsystem>()->NightHornHonks, 1) << "H sounded the horn at night";
    }

    // D turns the van right (its yaw grows), A left; and a game controller drives it too: the right
    // trigger on, the left stick to the right.
    const double Start = SavedYaw();
    Play(130, "30 W down\n60 D down\n120 D up\n120 W up\n", true, Code);
    ASSERT_EQ(Code, 0);
    const double Right = SavedYaw();
    EXPECT_GT(FRotator::NormalizeAxis(Right - Start), 20.0) << "D steers right";
    Play(130, "30 W down\n60 A down\n120 A up\n120 W up\n", true, Code);
    ASSERT_EQ(Code, 0);
    const FTransform Left = SavedSpot();
    EXPECT_LT(FRotator::NormalizeAxis(Left.Rotator().Yaw - Right), -20.0) << "A steers left";
    Play(130, "30 Gamepad_RightTriggerAxis down\n60 Gamepad_LeftX down\n120 Gamepad_LeftX up\n120 Gamepad_RightTriggerAxis up\n", true, Code);
    ASSERT_EQ(Code, 0);
    const FTransform Pad = SavedSpot();
    EXPECT_GT(FVector::Dist2D(Pad.GetLocation(), Left.GetLocation()), 1000.0) << "the right trigger drives";
    EXPECT_GT(FRotator::NormalizeAxis(Pad.Rotator().Yaw - Left.Rotator().Yaw), 20.0) << "the left stick steers";
}

TEST(VanDrivingReadme, HowToPlayListsTheDrivingKeys)
{
    std::ifstream File("README.md");
    const std::string Readme((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
    const size_t Playing = Readme.find("## Playing");
    ASSERT_NE(Playing, std::string::npos);
    const std::string Section = Readme.substr(Playing, Readme.find("\n## ", Playing + 1) - Playing);
    for (const char* Row : {"| W / Up, S / Down", "| A / Left, D / Right", "| mouse wheel | zoom", "| L, B held | headlights; main beam",
                            "| H | horn", "| T | reset"})
        EXPECT_NE(Section.find(Row), std::string::npos) << Row;
}
