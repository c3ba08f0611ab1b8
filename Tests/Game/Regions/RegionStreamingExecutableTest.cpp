#include <gtest/gtest.h>

#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/String.h"
#include "Support/PrintFString.h"
#include "Support/SteeredGame.h"

namespace {
// Ends a steered run of the town and hands back everything it printed.
FString EndStreamingRun(FSteeredGame& Game)
{
    Game.Step(2, {"exec quit"});
    EXPECT_TRUE(Game.Finish(60.0)) << Game.GetOutput();
    EXPECT_EQ(Game.GetExitCode(), 0) << Game.GetOutput();
    return FString(Game.GetOutput().c_str());
}

int32 StreamingOutputFindAfter(const FString& Text, const TCHAR* What, int32 From)
{
    const int32 At = Text.Find(What, ESearchCase::CaseSensitive, ESearchDir::FromStart, From);
    EXPECT_NE(At, INDEX_NONE) << What << " after " << From << "\n" << *Text;
    return At == INDEX_NONE ? From : At;
}

// A new career: the district behind the border piles stays shut until they are swept (here through the
// console), then its map streams in beside the town and out again with the van far from that edge; the next
// start keeps the piles cleared and the district open.
TEST(RegionStreamingExecutable, ClearingTheBorderPilesOpensTheDistrictWhoseMapStreamsInAndOut)
{
    const FString Saved = TEXT("build/TestSaved/RegionStreamingExecutable");
    IFileManager::Get().DeleteDirectory(*Saved, false, true);
    IFileManager::Get().MakeDirectory(*FPaths::Combine(Saved, TEXT("SaveGames")), true);

    // The town played frame by frame, each command put in once the one before has answered.
    FString First;
    {
        FSteeredGame Game;
        ASSERT_TRUE(Game.Start(KP_GAME_EXECUTABLE, {"L_World", "-headless", "-Frames=100000"}, *Saved));
        // Locked: asking for the district streams nothing in a third of a second.
        Game.Step(20, {"exec Region.StreamLoad UrbanDecayDistrict"});
        ASSERT_TRUE(Game.Exec("Region.StreamLog", "Region streaming: active")) << Game.GetOutput();
        ASSERT_TRUE(Game.Exec("WastePile.List", "Border to UrbanDecayDistrict: ")) << Game.GetOutput();
        ASSERT_TRUE(Game.Exec("WastePile.Clear All", "WastePile.Clear: WastePile_Border_2 cleared.")) << Game.GetOutput();
        ASSERT_TRUE(Game.Exec("Region.Dump", "(UrbanDecayDistrict)")) << Game.GetOutput();
        ASSERT_TRUE(Game.Exec("WastePile.List", "Border to UrbanDecayDistrict: ")) << Game.GetOutput();
        // Open: it streams in, and out again once the streaming sees the van far from that edge.
        const size_t Asked = Game.GetOutput().size();
        Game.Step(1, {"exec Region.StreamLoad UrbanDecayDistrict", "exec Region.StreamLog"});
        ASSERT_TRUE(Game.RunUntilOutput("Region streaming: UrbanDecayDistrict is gone", 600, Asked)) << Game.GetOutput();
        ASSERT_TRUE(Game.Exec("Region.StreamLog", "Region streaming: active")) << Game.GetOutput();
        First = EndStreamingRun(Game);
    }

    const int32 Locked = StreamingOutputFindAfter(First, TEXT("Border to UrbanDecayDistrict: 0/2 cleared, region locked"), 0);
    const int32 Cleared1 = StreamingOutputFindAfter(First, TEXT("WastePile.Clear: WastePile_Border_1 cleared."), Locked);
    StreamingOutputFindAfter(First, TEXT("WastePile.Clear: WastePile_Border_2 cleared."), Locked);
    // Nothing streamed while the district was locked.
    EXPECT_EQ(First.Left(Cleared1).Find(TEXT("Streamed UrbanDecayDistrict")), INDEX_NONE) << *First;
    EXPECT_EQ(First.Left(Cleared1).Find(TEXT("Loaded level L_UrbanDecayDistrict")), INDEX_NONE) << *First;

    const int32 Open = StreamingOutputFindAfter(First, TEXT("  [OPEN] Urban Decay District (UrbanDecayDistrict)"), Cleared1);
    const int32 Border = StreamingOutputFindAfter(First, TEXT("Border to UrbanDecayDistrict: 2/2 cleared, region OPEN"), Open);
    const int32 Streamed = StreamingOutputFindAfter(First, TEXT("Streamed UrbanDecayDistrict: Load"), Border);
    const int32 Loaded = StreamingOutputFindAfter(First, TEXT("Loaded level L_UrbanDecayDistrict: 117 actors in"), Streamed);
    // The van stands at the yard, far from the western edge: the next slow update lets the district go.
    const int32 Unloading = StreamingOutputFindAfter(First, TEXT("Region streaming: unloading UrbanDecayDistrict"), Loaded);
    const int32 LastLog = First.Find(TEXT("Region streaming: active, home = StarterTown"), ESearchCase::CaseSensitive,
                                     ESearchDir::FromEnd);
    EXPECT_GT(LastLog, Unloading);
    EXPECT_EQ(First.Mid(LastLog).Find(TEXT("Streamed UrbanDecayDistrict")), INDEX_NONE) << *First;

    // The save keeps the piles swept and the district open.
    FString Second;
    {
        FSteeredGame Game;
        ASSERT_TRUE(Game.Start(KP_GAME_EXECUTABLE, {"L_World", "-headless", "-Frames=100000"}, *Saved));
        ASSERT_TRUE(Game.Exec("WastePile.List", "Border to UrbanDecayDistrict: ")) << Game.GetOutput();
        const size_t Asked = Game.GetOutput().size();
        Game.Step(1, {"exec Region.StreamLoad UrbanDecayDistrict", "exec Region.StreamLog"});
        ASSERT_TRUE(Game.RunUntilOutput("Loaded level L_UrbanDecayDistrict", 600, Asked)) << Game.GetOutput();
        Second = EndStreamingRun(Game);
    }
    const int32 StillOpen = StreamingOutputFindAfter(Second, TEXT("Border to UrbanDecayDistrict: 2/2 cleared, region OPEN"), 0);
    StreamingOutputFindAfter(Second, TEXT("   [cleared]  WastePile_Border_1  id LT.Border.StationRoad.1"), 0);
    StreamingOutputFindAfter(Second, TEXT("Loaded level L_UrbanDecayDistrict"), StillOpen);
}
} // namespace
