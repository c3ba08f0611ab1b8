/*
 * Starts the game as a separate process and judges the site boards by what the run prints for the
 * Production.Boards command. Each test takes its own saved folder, launches headless runs of a
 * fixed number of frames, requires exit status 0 and then searches the captured output. State
 * reaches the game either through console commands during the run or through a career written to
 * the save slot before launch. The expected lines hold the board's texts parted by bars, so a
 * change of wording or spacing in the game breaks them.
 */
#include <gtest/gtest.h>

#include "Engine/Core/FileHelper.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/PlatformMisc.h"
#include "Engine/Core/String.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Kelpmoor/Framework/SorvoSaveGame.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Production/ProductionSettings.h"
#include "Game/ServicesTestSaves.h"
#include "Support/GameProcess.h"
#include "Support/PrintFString.h"

namespace
{
// The real game on the town: the sites' boards read for sale on a new career, and owned and idle within
// 2 s of the sites being owned.
TEST(ProductionBoardsExecutable, TheTownsSiteBoardsGoFromForSaleToOwned)
{
    UseOwnSavedDir();
    const FString Saved = FPlatformMisc::GetEnvironmentVariable("KP_SAVED_DIR");
    // Beside the Saved folder, which a fresh start empties.
    const FString Script = Saved + TEXT(".Boards.txt");
    // Each script line is a frame number and a command: the boards print at frame 10, the sites
    // become owned at 20 and the boards print again at 160. The run must last beyond the final
    // command, hence 170 frames.
    ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("10 exec Production.Boards\n20 exec Production.OwnAll\n160 exec Production.Boards\n"), *Script));
    const FGameRun Run = RunGameProcess(
        KP_GAME_EXECUTABLE, FString::Printf(TEXT("L_World -headless -Frames=170 -InputScript=%s"), *Script), Saved);
    const FString& Output = Run.Output;
    ASSERT_EQ(Run.ExitStatus, 0) << *Output;

    const int32 Before = Output.Find(TEXT("Board RecyclingCentre: GENERAL RECYCLING CENTRE | FOR SALE  "));
    ASSERT_NE(Before, INDEX_NONE) << *Output;
    // Only the end of the price is matched, so the currency sign before it is left open.
    EXPECT_TRUE(Output.Contains(TEXT("20,000 | "))) << *Output;
    EXPECT_TRUE(Output.Contains(TEXT("Board DismantlingYard: SCRAP & APPLIANCE DISMANTLING YARD | FOR SALE  "))) << *Output;
    const int32 After = Output.Find(
        TEXT("Board RecyclingCentre: GENERAL RECYCLING CENTRE | OWNED | IDLE: start a recipe on the Production screen (F4)"));
    ASSERT_NE(After, INDEX_NONE) << *Output;
    // Find returns character positions, so this proves that the owned board was printed after the
    // one for sale.
    EXPECT_GT(After, Before);
    EXPECT_TRUE(Output.Contains(
        TEXT("Board DismantlingYard: SCRAP & APPLIANCE DISMANTLING YARD | OWNED | IDLE: start a recipe on the Production screen (F4)")))
        << *Output;
}

// A career whose dismantling yard works both its lines on one kind of job: the board counts the lines and
// names the job once.
TEST(ProductionBoardsExecutable, ASiteAtWorkCountsItsLinesAndNamesItsJobs)
{
    UseOwnSavedDir();
    USorvoSaveGame* Career = Cast<USorvoSaveGame>(UGameplayStatics::CreateSaveGameObject(USorvoSaveGame::StaticClass()));
    Career->ProductionData.Sites.AddDefaulted_GetRef().SiteId = FName(TEXT("RecyclingCentre"));
    Career->ProductionData.Sites.AddDefaulted_GetRef().SiteId = FName(TEXT("DismantlingYard"));
    // The labels differ only in letter case, and the board is expected to keep the first spelling.
    for (const TCHAR* Label : {TEXT("Dismantling 2 Fridges"), TEXT("dismantling 2 fridges")})
    {
        FProductionJob& Job = Career->ProductionData.Jobs.AddDefaulted_GetRef();
        // Num() already counts the job just added, so the ids are 1 and 2.
        Job.JobId = Career->ProductionData.Jobs.Num();
        Job.SiteId = FName(TEXT("DismantlingYard"));
        Job.Kind = EProductionJobKind::Dismantling;
        Job.Label = Label;
        // An hour of work is left on each job, so that both still run when the boards print in
        // this 60-frame run.
        Job.TotalSeconds = Job.RemainingSeconds = 3600.f;
    }
    ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Career, USorvoSaveSubsystem::PrimarySlotName, 0));
    // The last argument is false, unlike in the other runs, because the career saved above must
    // still be in the folder when the game starts.
    const FGameRun Run = RunGameProcess(KP_GAME_EXECUTABLE, TEXT("L_World -headless -Frames=60 -ExecCmds=\"Production.Boards\""),
                                        FPlatformMisc::GetEnvironmentVariable("KP_SAVED_DIR"), false);
    ASSERT_EQ(Run.ExitStatus, 0) << *Run.Output;
    // The bar followed directly by a line break pins an empty detail text and shows that the
    // second label was not added.
    EXPECT_TRUE(Run.Output.Contains(TEXT("Board DismantlingYard: SCRAP & APPLIANCE DISMANTLING YARD | 2/2 LINES  Dismantling 2 Fridges | \n")))
        << *Run.Output;
    EXPECT_TRUE(Run.Output.Contains(TEXT("Board RecyclingCentre: GENERAL RECYCLING CENTRE | OWNED | IDLE: "))) << *Run.Output;
}

// Every site of the data set has its building in the map of its region, and only there.
TEST(ProductionBoardsExecutable, EverySiteStandsInItsRegionsMap)
{
    UseOwnSavedDir();
    const struct
    {
        const TCHAR* Level;
        // Null stands for the town, which holds the sites without a required region.
        const TCHAR* Region;
    } Maps[] = {{TEXT("L_World"), nullptr},
                {TEXT("/Game/Levels/Regions/L_UrbanDecayDistrict"), TEXT("UrbanDecayDistrict")},
                {TEXT("/Game/Levels/Regions/L_IndustrialSector"), TEXT("IndustrialSector")},
                {TEXT("/Game/Levels/Regions/L_MegaIndustrialRegion"), TEXT("MegaIndustrialRegion")}};
    int32 Found = 0;
    for (const auto& Map : Maps)
    {
        const FGameRun Run = RunGameProcess(
            KP_GAME_EXECUTABLE, FString::Printf(TEXT("%s -headless -Frames=30 -ExecCmds=\"Production.Boards\""), Map.Level),
            FPlatformMisc::GetEnvironmentVariable("KP_SAVED_DIR"));
        ASSERT_EQ(Run.ExitStatus, 0) << *Run.Output;
        for (const FProductionSiteDef& Site : GetDefault<UProductionSettings>()->Sites)
        {
            const bool bHere = Map.Region ? Site.RequiredRegion == FName(Map.Region) : Site.RequiredRegion.IsNone();
            const FString Line = FString::Printf(TEXT("Board %s: %s | FOR SALE  "), *Site.SiteId.ToString(),
                                                 *Site.DisplayName.ToString().ToUpper());
            // The comparison works both ways: a site missing from its own map fails, and so does
            // one that turns up in another.
            EXPECT_EQ(Run.Output.Contains(Line), bHere) << Map.Level << " " << *Site.SiteId.ToString();
            Found += bHere ? 1 : 0;
        }
    }
    // Found counts expected places, not printed lines. A site whose region is in none of the four
    // maps would be absent everywhere without failing above, and only this total would come out
    // short.
    EXPECT_EQ(Found, GetDefault<UProductionSettings>()->Sites.Num());
}
} // namespace
