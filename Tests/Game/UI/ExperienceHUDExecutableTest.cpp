// The experience panel in the real game: a career with 140 EXP, taken up by the executable, draws its
// level and its points against the next level's threshold.
#include <gtest/gtest.h>

#include <cstdio>

#include "Engine/Core/FileHelper.h"
#include "Engine/Core/Paths.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Support/PlayTest.h"

namespace
{
// The check runs in two halves. A session inside the test builds the career and saves it, then the
// game executable loads it from the same saved directory, and what it prints is compared.
TEST(ExperienceHUDExecutable, ACareerWith140EXPDrawsLevel3And140Of153)
{
    UseOwnSavedDir();
    {
        // The braces end this session before the executable starts, so the save is complete when
        // it is read.
        FPlayTest Play;
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(2);
        UPlayerProgressionSubsystem* Progression = Play.GameInstance()->GetSubsystem<UPlayerProgressionSubsystem>();
        ASSERT_NE(Progression, nullptr);
        // AddEXP adds to the total, so the present EXP is taken off first: from 15, it adds 125
        // and lands on 140.
        Progression->AddEXP(140.f - Progression->CurrentEXP);
        ASSERT_EQ(Progression->CurrentLevel, 3);
        Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>()->SaveIntroFlag(true);
        Progression->FlushPendingSave();
    } // the teardown saves the career

    const FString Saved = FString(getenv("KP_SAVED_DIR"));
    const FString ScriptFile = FPaths::Combine(Saved, TEXT("Input.txt"));
    ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(TEXT("200 find \"LEVEL *\"\n201 find \"* EXP\"\n")), *ScriptFile));
    // The child gets the same KP_SAVED_DIR, and stderr joins stdout so the pipe carries both.
    const FString Command = FString::Printf(TEXT("KP_SAVED_DIR=%s %s L_World -headless -Frames=240 -InputScript=%s < /dev/null 2>&1"),
                                            *Saved, KP_GAME_EXECUTABLE, *ScriptFile);
    FILE* Pipe = popen(*Command, "r");
    ASSERT_NE(Pipe, nullptr);
    FString Output;
    char Buffer[4096];
    while (fgets(Buffer, sizeof(Buffer), Pipe)) Output += Buffer;
    // The output is read to its end before pclose, which then returns the exit status.
    EXPECT_EQ(pclose(Pipe), 0) << *Output;
    EXPECT_TRUE(Output.Contains(TEXT("\"LEVEL 3\" at "))) << *Output;
    EXPECT_TRUE(Output.Contains(TEXT("\"140 / 153 EXP\" at "))) << *Output;
}
} // namespace
