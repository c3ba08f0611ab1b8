// The transfer station at 23:00 as a newcomer drives up to it: the van in front of the bay, nose towards
// the building, seen from the chase camera in the game's window. The bay's floodlight lights the bay, the
// floodlight on the mast at the bay's mouth lights the building's front (no black slab behind the bay), the
// van's headlights (on by themselves after dark) light the ground ahead and its lamp over the back shows the
// van itself. Skips without a display.
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/String.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Game/Sites/FacilityBay.h"
#include "Support/PlayTest.h"
#include "Window/WindowTestGame.h"
#include "Window/WindowTestPng.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
// Mean luminance (0..255) of a part of the picture, given as fractions of its width and height.
double NightSiteLuminance(const TArray<FColor>& Pixels, int32 W, int32 H, double Left, double Top, double Right, double Bottom)
{
    double Sum = 0.0;
    int64 Count = 0;
    for (int32 Y = int32(Top * H); Y < int32(Bottom * H); ++Y)
        for (int32 X = int32(Left * W); X < int32(Right * W); ++X)
        {
            const FColor& C = Pixels[size_t(Y) * size_t(W) + size_t(X)];
            Sum += 0.2126 * C.R + 0.7152 * C.G + 0.0722 * C.B;
            ++Count;
        }
    return Count ? Sum / double(Count) : 0.0;
}

TEST(NightSiteWindowTest, AtElevenAtNightTheTransferStationsBayItsBuildingAndTheVanAreLit)
{
    if (!WindowTestDisplayOpens()) GTEST_SKIP() << "no display can be opened";
    const FString Saved = FreshWindowTestSaved(FString(std::getenv("KP_SAVED_DIR") ? std::getenv("KP_SAVED_DIR") : "/tmp") +
                                                   TEXT("/NightSite"),
                                               QuietCareerGameIni());
    setenv("KP_SAVED_DIR", *Saved, 1);
    {
        FPlayTest Play;
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(2);
        ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_NE(Van, nullptr);
        const AWasteFacility* Station = FindFacilityById(Play.World(), FName(TEXT("StarterTown.TransferStation")));
        ASSERT_NE(Station, nullptr);
        ADayNightCycleManager* Clock = FindDayNightCycleManager(Play.World());
        ASSERT_NE(Clock, nullptr);
        Clock->AdvanceTimeByHours(23.f - Clock->GetTimeOfDay());
        // 18 m out from the bay's mouth, facing the building.
        const FTransform Bay = Station->ReceptionArea->GetComponentTransform();
        const FVector Forward = Bay.GetRotation().RotateVector(FVector(1.0, 0.0, 0.0));
        const FVector Out = Bay.GetLocation() + Forward * (Station->BayHalfExtent.X + 1800.0);
        Van->SetActorLocationAndRotation(FVector(Out.X, Out.Y, 60.0), (-Forward).Rotation(), false, nullptr, ETeleportType::ResetPhysics);
        Play.StepSeconds(2.0);
        Clock->PersistClock();
    } // the world's teardown saves the career, the van where it stands

    const std::string Shot = WindowTestShotIn(Saved, "Night");
    int Code = -1;
    const std::string Output =
        RunWindowTestGame(Saved, FString::Printf(TEXT("L_World -ResX=1280 -ResY=720 -FixedDt=0.0333333 -Frames=90 -ScreenshotAt=90 "
                                                      "-ScreenshotFile=%s"),
                                                 Shot.c_str()),
                          &Code);
    ASSERT_EQ(Code, 0) << Output;
    TArray<FColor> Pixels;
    int32 W = 0, H = 0;
    ASSERT_TRUE(ReadWindowTestPng(FString(Shot.c_str()), Pixels, W, H)) << Shot;
    // The van fills the lower middle of the chase view; the bay lies beyond it, above the van's roof, and the
    // station's building (6 m wide, its roof 2.25 m up) beyond the bay, 33 m ahead: its front, moonlit alone,
    // shows a dull grey of about 85.
    const double VanLight = NightSiteLuminance(Pixels, W, H, 0.40, 0.55, 0.60, 0.85);
    const double BayLight = NightSiteLuminance(Pixels, W, H, 0.30, 0.25, 0.70, 0.45);
    const double BuildingFront = NightSiteLuminance(Pixels, W, H, 0.47, 0.165, 0.53, 0.205);
    EXPECT_GT(VanLight, 30.0) << "the van at night, " << Shot;
    EXPECT_GT(BayLight, 30.0) << "the bay at night, " << Shot;
    EXPECT_GT(BuildingFront, 110.0) << "the building at night, " << Shot;
}
} // namespace
