#include <gtest/gtest.h>

#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/String.h"
#include "Engine/Framework/GameInstance.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Support/GameProcess.h"
#include "Support/PlayTest.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {
// The real game on the town: the currency choice lands in the user settings and the day's summary is shown.
TEST(EconomyExecutable, CurrencySetAndDaySummaryShowWorkInTheTown)
{
    const FString Saved = TEXT("build/TestSaved/EconomyExecutable");
    IFileManager::Get().DeleteDirectory(*Saved, false, true);
    IFileManager::Get().MakeDirectory(*FPaths::Combine(Saved, TEXT("SaveGames")), true);
    const FString Command = FString::Printf(TEXT("KP_SAVED_DIR=%s %s L_World -headless -Seconds=3 "
                                                 "-ExecCmds=\"Currency.Set euros;DaySummary.Show\" < /dev/null 2>&1"),
                                            *Saved, KP_GAME_EXECUTABLE);
    FILE* Pipe = popen(*Command, "r");
    ASSERT_NE(Pipe, nullptr);
    FString Output;
    char Buffer[4096];
    while (fgets(Buffer, sizeof(Buffer), Pipe))
        Output += Buffer;
    EXPECT_EQ(pclose(Pipe), 0);
    EXPECT_FALSE(Output.Contains(TEXT("not available yet"))) << *Output;
    EXPECT_TRUE(Output.Contains(TEXT("Day summary shown: day 1, grade F"))) << *Output;

    std::ifstream Ini(*FPaths::Combine(Saved, TEXT("Config/GameUserSettings.ini")));
    std::stringstream Text;
    Text << Ini.rdbuf();
    EXPECT_NE(Text.str().find("Currency=Euros"), std::string::npos) << Text.str();
}

// A run without a window has no one to answer the day's summary: midnight logs it, and the clock runs on
// into the next day instead of waiting at the modal.
TEST(EconomyExecutable, AHeadlessRunLogsTheDaySummaryAndItsClockRunsOnPastMidnight)
{
    const FString Saved = TEXT("build/TestSaved/HeadlessMidnight");
    IFileManager::Get().DeleteDirectory(*Saved, false, true);
    IFileManager::Get().MakeDirectory(*FPaths::Combine(Saved, TEXT("SaveGames")), true);
    setenv("KP_SAVED_DIR", *Saved, 1);
    {
        FPlayTest Play;
        USorvoSaveSubsystem* Save = Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>();
        ASSERT_NE(Save, nullptr);
        Save->SaveIntroFlag(true);
        Save->SaveClock(1, 23.95f);
    }
    // A game hour is 4500 frames at the fixed step: midnight comes after about 225 of these 3000.
    const FString Script = FPaths::Combine(Saved, TEXT("late.txt"));
    std::ofstream(*Script) << "2900 exec UI.CheckLayout\n";
    const FGameRun Run = RunGameProcess(KP_GAME_EXECUTABLE,
                                        FString::Printf(TEXT("L_World -headless -Frames=3000 -InputScript=%s"), *Script),
                                        Saved, false);
    EXPECT_EQ(Run.ExitStatus, 0);
    const FString& Output = Run.Output;
    EXPECT_TRUE(Output.Contains(TEXT("Day summary shown: day 1, grade "))) << *Output;
    EXPECT_FALSE(Output.Contains(TEXT("DaySummaryWidget"))) << "no modal in a run without a window: " << *Output;

    FPlayTest After;
    FSavedClock Clock;
    ASSERT_TRUE(After.GameInstance()->GetSubsystem<USorvoSaveSubsystem>()->LoadClock(Clock));
    EXPECT_EQ(Clock.DayNumber, 2);
    EXPECT_GT(Clock.TimeOfDay, 0.4f);
}
} // namespace
