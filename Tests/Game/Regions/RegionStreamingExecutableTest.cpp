#include <gtest/gtest.h>

#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/String.h"
#include "Support/PrintFString.h"

#include <cstdio>

namespace {
// The real game on the town at real-time pace, fed console commands one after another on standard input
// ("+N" waits N seconds).
FString RunTownFedCommands(const FString& Saved, const TArray<FString>& Commands)
{
    FString Feed;
    for (const FString& Command : Commands)
        Feed += Command.StartsWith(TEXT("+")) ? FString::Printf(TEXT("sleep %s; "), *Command.RightChop(1))
                                              : FString::Printf(TEXT("echo '%s'; "), *Command);
    const FString Line = FString::Printf(TEXT("(sleep 1.5; %s echo quit) | KP_SAVED_DIR=%s %s L_World -headless -RealTime 2>&1"),
                                         *Feed, *Saved, KP_GAME_EXECUTABLE);
    FILE* Pipe = popen(*Line, "r");
    EXPECT_NE(Pipe, nullptr);
    FString Output;
    if (!Pipe)
        return Output;
    char Buffer[4096];
    while (fgets(Buffer, sizeof(Buffer), Pipe))
        Output += Buffer;
    EXPECT_EQ(pclose(Pipe), 0);
    return Output;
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

    const FString First = RunTownFedCommands(
        Saved, {TEXT("Region.StreamLoad UrbanDecayDistrict"), TEXT("+0.3"), TEXT("Region.StreamLog"), TEXT("WastePile.List"),
                TEXT("+0.3"), TEXT("WastePile.Clear All"), TEXT("+0.3"), TEXT("Region.Dump"), TEXT("WastePile.List"),
                TEXT("+0.3"), TEXT("Region.StreamLoad UrbanDecayDistrict"), TEXT("Region.StreamLog"), TEXT("+1.5"),
                TEXT("Region.StreamLog")});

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
    const FString Second = RunTownFedCommands(
        Saved, {TEXT("WastePile.List"), TEXT("Region.StreamLoad UrbanDecayDistrict"), TEXT("Region.StreamLog"), TEXT("+0.5")});
    const int32 StillOpen = StreamingOutputFindAfter(Second, TEXT("Border to UrbanDecayDistrict: 2/2 cleared, region OPEN"), 0);
    StreamingOutputFindAfter(Second, TEXT("   [cleared]  WastePile_Border_1  id LT.Border.StationRoad.1"), 0);
    StreamingOutputFindAfter(Second, TEXT("Loaded level L_UrbanDecayDistrict"), StillOpen);
}
} // namespace
