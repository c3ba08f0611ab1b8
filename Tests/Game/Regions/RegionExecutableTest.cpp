/*
 * Starts the real game three times on one saved directory, hands it console commands and searches
 * what it prints. The runs build on each other: the first forces progress, the second finds it in
 * the save and opens a region, and the third travels there. Their order can't be changed.
 */
#include <gtest/gtest.h>

#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/String.h"
#include "Support/PrintFString.h"

#include <cstdio>

namespace {
// The line goes through a shell: the quotes keep the commands' spaces and semicolons together, and
// the error stream is joined to the output. A pipe that can't be opened fails the test and gives
// an empty string.
FString RunTownWithRegionCommands(const FString& Saved, const FString& Commands)
{
    const FString Command = FString::Printf(TEXT("KP_SAVED_DIR=%s %s L_World -headless -Seconds=3 "
                                                 "-ExecCmds=\"%s\" < /dev/null 2>&1"),
                                            *Saved, KP_GAME_EXECUTABLE, *Commands);
    FILE* Pipe = popen(*Command, "r");
    EXPECT_NE(Pipe, nullptr);
    FString Output;
    if (!Pipe)
        return Output;
    char Buffer[4096];
    // A line longer than the buffer arrives in pieces and is joined again here.
    while (fgets(Buffer, sizeof(Buffer), Pipe))
        Output += Buffer;
    // Waits for the game to end, so its save is finished before the next run starts.
    EXPECT_EQ(pclose(Pipe), 0);
    return Output;
}

// The real game on the town: a new career's regions, forced progress kept by the save into the next start.
TEST(RegionExecutable, TheConsoleShowsAndForcesRegionProgressAcrossTwoRuns)
{
    const FString Saved = TEXT("build/TestSaved/RegionExecutable");
    // A save left by an earlier run would start the count above 0/3.
    IFileManager::Get().DeleteDirectory(*Saved, false, true);
    IFileManager::Get().MakeDirectory(*FPaths::Combine(Saved, TEXT("SaveGames")), true);

    const FString First = RunTownWithRegionCommands(
        Saved, TEXT("Region.Dump;Region.Cleanup 3;Restoration.Deliver UD.WaterMain;Region.Dump;Restoration.Status"));
    EXPECT_FALSE(First.Contains(TEXT("not available yet"))) << *First;
    EXPECT_TRUE(First.Contains(TEXT("Regions: current = StarterTown, gates ON, 1 feature(s) unlocked"))) << *First;
    EXPECT_TRUE(First.Contains(TEXT("  [OPEN] Lower Tipping (StarterTown)"))) << *First;
    const FString Before = TEXT("      [ ] Complete 3 cleanup operations in Lower Tipping (0/3)");
    const FString After = TEXT("      [x] Complete 3 cleanup operations in Lower Tipping (3/3)");
    const int32 BeforeAt = First.Find(Before);
    const int32 AfterAt = First.Find(After);
    EXPECT_NE(BeforeAt, INDEX_NONE) << *First;
    // The dumps before and after the command share one output, so the ticked line must come later
    // than the open one.
    EXPECT_GT(AfterAt, BeforeAt) << *First;
    const FString Repairing = TEXT("  Water Pumping Station (UD.WaterMain): Repairing, 120 s left");
    EXPECT_TRUE(First.Contains(Repairing)) << *First;
    EXPECT_TRUE(First.Contains(TEXT("      [x] Industrial Pumps (UD.IndustrialPumps)"))) << *First;
    EXPECT_TRUE(First.Contains(TEXT("      [x] Filtration Parts (UD.FiltrationParts)"))) << *First;

    // The save carries both into the next start; a single-player console still forces progress.
    const FString Second =
        RunTownWithRegionCommands(Saved, TEXT("Region.Dump;Restoration.Status;Region.Unlock PortArea;Region.Dump"));
    EXPECT_TRUE(Second.Contains(After)) << *Second;
    EXPECT_TRUE(Second.Contains(Repairing)) << *Second;
    const int32 LockedAt = Second.Find(TEXT("  [locked] Port Area (PortArea)"));
    const int32 OpenAt = Second.Find(TEXT("  [OPEN] Port Area (PortArea)"));
    EXPECT_NE(LockedAt, INDEX_NONE) << *Second;
    EXPECT_GT(OpenAt, LockedAt) << *Second;

    // The now open Port Area can be travelled to: its map opens as the game's level.
    const FString Third = RunTownWithRegionCommands(Saved, TEXT("Region.Travel PortArea"));
    EXPECT_TRUE(Third.Contains(TEXT("Opening level /Game/Levels/Regions/L_PortArea"))) << *Third;
    EXPECT_TRUE(Third.Contains(TEXT("Loaded level L_PortArea"))) << *Third;
}
} // namespace
