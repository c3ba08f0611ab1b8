// The dashboard in the real game: the executable, started on the town, draws the standing van's speed,
// how full it is and its fuel reading.
#include <gtest/gtest.h>

#include "Engine/Core/FileHelper.h"
#include "Engine/Core/Paths.h"
#include "Game/ServicesTestSaves.h"
#include "Support/GameProcess.h"

namespace
{
TEST(DashboardExecutable, TheTownStartsWithTheVansSpeedLoadAndFuelDrawn)
{
    UseOwnSavedDir();
    const FString Saved = FString(getenv("KP_SAVED_DIR"));
    const FString ScriptFile = FPaths::Combine(Saved, TEXT("Input.txt"));
    ASSERT_TRUE(FFileHelper::SaveStringToFile(
        FString(TEXT("100 find \"* mph\"\n101 find \"Collected: *%\"\n102 find \"FUEL\"\n103 find \"* / * L\"\n")), *ScriptFile));
    const FGameRun Run = RunGameProcess(KP_GAME_EXECUTABLE, FString::Printf(TEXT("L_World -headless -Frames=140 -InputScript=%s"), *ScriptFile),
                                        Saved, false);
    const FString& Output = Run.Output;
    EXPECT_EQ(Run.ExitStatus, 0) << *Output;
    EXPECT_TRUE(Output.Contains(TEXT("\"0 mph\" at "))) << *Output;
    EXPECT_TRUE(Output.Contains(TEXT("\"Collected: 0%\" at "))) << *Output;
    EXPECT_TRUE(Output.Contains(TEXT("\"FUEL\" at "))) << *Output;
    EXPECT_TRUE(Output.Contains(TEXT(" L\" at "))) << *Output;
}
} // namespace
