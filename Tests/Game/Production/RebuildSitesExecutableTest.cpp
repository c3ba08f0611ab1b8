#include <gtest/gtest.h>

#include "Engine/Core/FileHelper.h"
#include "Engine/Core/PlatformMisc.h"
#include "Engine/Core/String.h"
#include "Kelpmoor/Production/ProductionSettings.h"
#include "Game/ServicesTestSaves.h"
#include "Support/GameProcess.h"
#include "Support/PrintFString.h"

namespace
{
// The real game in the Urban Decay District on a new career (day 1, a Monday: general and food waste go
// out): the eight derelict blocks ask for their goods and keep their bins in; once every rebuild is finished
// their boards come down and the blocks' bins of the day go out with the rest.
TEST(RebuildSitesExecutable, TheDistrictsBlocksAreRebuiltAndTheirBinsGoOut)
{
    UseOwnSavedDir();
    const FString Saved = FPlatformMisc::GetEnvironmentVariable("KP_SAVED_DIR");
    const FString Script = Saved + TEXT(".Rebuilds.txt");
    ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("100 exec Production.Boards\n100 exec Collection.Status\n"
                                                   "110 exec Production.FinishRebuilds\n"
                                                   "250 exec Production.Boards\n250 exec Collection.Status\n"),
                                              *Script));
    const FGameRun Run = RunGameProcess(
        KP_GAME_EXECUTABLE,
        FString::Printf(TEXT("/Game/Levels/Regions/L_UrbanDecayDistrict -headless -Frames=260 -InputScript=%s"), *Script), Saved);
    const FString& Output = Run.Output;
    ASSERT_EQ(Run.ExitStatus, 0) << *Output;

    // The second listing of the boards comes after the rebuilds were finished.
    const int32 Finished = Output.Find(TEXT("Board ConstructionPlant: "), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
    ASSERT_GT(Finished, Output.Find(TEXT("Board ConstructionPlant: "))) << *Output;
    const FString Before = Output.Left(Finished);
    const FString After = Output.RightChop(Finished);
    for (const FRebuildProjectDef& Project : GetDefault<UProductionSettings>()->RebuildProjects)
    {
        const FString Board = FString::Printf(TEXT("Board %s: %s | TO BE REBUILT - HAUL GOODS HERE (F4 > SHIPPING) | Needs: "),
                                              *Project.RebuildId.ToString(), *Project.DisplayName.ToString().ToUpper());
        EXPECT_TRUE(Before.Contains(Board)) << *Board << "\n" << *Output;
        EXPECT_TRUE(After.Contains(FString::Printf(TEXT("Board %s: (hidden)"), *Project.RebuildId.ToString()))) << *Output;
    }
    // Sixteen bins of the blocks stay in while they stand derelict; then their ten bins of the day go out.
    EXPECT_TRUE(Before.Contains(TEXT("Flats: 9 properties, 2 bins out, 18 put away"))) << *Output;
    EXPECT_TRUE(After.Contains(TEXT("Flats: 9 properties, 12 bins out, 8 put away"))) << *Output;
}
} // namespace
