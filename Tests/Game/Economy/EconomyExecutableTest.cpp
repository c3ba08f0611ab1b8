#include <gtest/gtest.h>

#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/String.h"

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
} // namespace
