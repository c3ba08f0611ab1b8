#include <gtest/gtest.h>

#include <cstdio>

#include "Engine/Core/FileHelper.h"
#include "Engine/Core/PlatformMisc.h"
#include "Engine/Core/String.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Production/ProductionSettings.h"
#include "Support/GameProcess.h"
#include "Support/PrintFString.h"

namespace {
// The flats' bins out and put away, from the first "Collection.Status" line about them in Text.
bool RebuildSitesFlatsBins(const FString& Text, int32& OutOut, int32& OutAway)
{
    const int32 At = Text.Find(TEXT("Flats: "));
    int32 Properties = 0;
    return At != INDEX_NONE && std::sscanf(*Text.Mid(At), "Flats: %d properties, %d bins out, %d put away", &Properties,
                                           &OutOut, &OutAway) == 3;
}

// The real game in the Urban Decay District on a new career (day 1, a Monday: general waste goes out): the eight
// derelict blocks ask for their goods and keep their bins in; once every rebuild is finished their boards come down and
// the blocks' bins of the day go out with the rest.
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
        FString::Printf(TEXT("/Game/Levels/Regions/L_UrbanDecayDistrict -headless -Frames=260 -InputScript=%s"),
                        *Script),
        Saved);
    const FString& Output = Run.Output;
    ASSERT_EQ(Run.ExitStatus, 0) << *Output;

    // The second listing of the boards comes after the rebuilds were finished.
    const int32 Finished =
        Output.Find(TEXT("Board ConstructionPlant: "), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
    ASSERT_GT(Finished, Output.Find(TEXT("Board ConstructionPlant: "))) << *Output;
    const FString Before = Output.Left(Finished);
    const FString After = Output.RightChop(Finished);
    for (const FRebuildProjectDef& Project : GetDefault<UProductionSettings>()->RebuildProjects)
    {
        const FString Board =
            FString::Printf(TEXT("Board %s: %s | TO BE REBUILT - HAUL GOODS HERE (F4 > SHIPPING) | Needs: "),
                            *Project.RebuildId.ToString(), *Project.DisplayName.ToString().ToUpper());
        EXPECT_TRUE(Before.Contains(Board)) << *Board << "\n" << *Output;
        EXPECT_TRUE(After.Contains(FString::Printf(TEXT("Board %s: (hidden)"), *Project.RebuildId.ToString())))
            << *Output;
    }
    // The blocks' sixteen bins stay in while they stand derelict; then at least their eight general-waste bins
    // of the day go out.
    int32 OutBefore = 0, AwayBefore = 0, OutAfter = 0, AwayAfter = 0;
    ASSERT_TRUE(RebuildSitesFlatsBins(Before, OutBefore, AwayBefore)) << *Output;
    ASSERT_TRUE(RebuildSitesFlatsBins(After, OutAfter, AwayAfter)) << *Output;
    EXPECT_GE(AwayBefore, 16);
    EXPECT_GE(OutAfter - OutBefore, 8);
    EXPECT_EQ(OutAfter - OutBefore, AwayBefore - AwayAfter);
}
} // namespace
