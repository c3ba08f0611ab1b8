// The road network's debug drawing as the window gathers it.
#include "Engine/Console/ConsoleManager.h"
#include "Engine/Window/SceneCollector.h"
#include "Support/PlayTest.h"

#include <gtest/gtest.h>

// Runs the road drawing command through the console, steps the world once, then collects a scene
// frame and counts its lines by colour.
TEST(WindowRoadNetwork, DrawRoadsPutsTheNetworkIntoTheFrame)
{
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("/Game/Test/Roads/L_RoadNetworkTest")), nullptr);
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Traffic.DrawRoads 10"), Play.World());
    Play.Step();
    FSceneFrame Frame;
    FSceneCollector::Collect(Play.World(), Frame);
    int32 Cyan = 0, Orange = 0, Green = 0;
    for (const FSceneLine& Line : Frame.Lines)
    {
        // True asks for sRGB encoding, which only orange's middle channel depends on: 140 is
        // stored as about 0.26 linear and would come out near 67 without it.
        const FColor Color = Line.Color.ToFColor(true);
        Cyan += Color == FColor(0, 255, 255);
        Orange += Color == FColor(255, 140, 0);
        Green += Color == FColor(0, 255, 0);
    }
    EXPECT_GT(Cyan, 100) << "the loop's roads";
    // An exact count, so splitting the stem into more or fewer lines fails here.
    EXPECT_EQ(Orange, 55) << "the dead-end stem";
    EXPECT_GT(Green, 0) << "the junction";
}
