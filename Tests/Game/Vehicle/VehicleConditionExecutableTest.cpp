#include <gtest/gtest.h>

#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/String.h"

#include <cstdio>

namespace
{
FString VehicleConditionRunGame(const FString& Saved, const TCHAR* Commands)
{
    IFileManager::Get().DeleteDirectory(*Saved, false, true);
    IFileManager::Get().MakeDirectory(*FPaths::Combine(Saved, TEXT("SaveGames")), true);
    const FString Command = FString::Printf(TEXT("KP_SAVED_DIR=%s %s L_World -headless -Seconds=3 -ExecCmds=\"%s\" < /dev/null 2>&1"),
                                            *Saved, KP_GAME_EXECUTABLE, Commands);
    FILE* Pipe = popen(*Command, "r");
    if (!Pipe) return FString();
    FString Output;
    char Buffer[4096];
    while (fgets(Buffer, sizeof(Buffer), Pipe))
        Output += Buffer;
    EXPECT_EQ(pclose(Pipe), 0);
    return Output;
}

// The real game on the town: the driven van's wear is set from the console, and a word that is no number
// reads as 0.
TEST(VehicleConditionExecutable, ConditionCommandSetsTheDrivenVansWear)
{
    const FString Output =
        VehicleConditionRunGame(TEXT("build/TestSaved/VehicleConditionExecutable"), TEXT("Vehicle.Condition 30;Vehicle.Condition worn;Vehicle.Condition service"));
    EXPECT_FALSE(Output.Contains(TEXT("not available yet"))) << *Output;
    EXPECT_TRUE(Output.Contains(TEXT("Vehicle.Condition: condition 30%"))) << *Output;
    EXPECT_TRUE(Output.Contains(TEXT("Vehicle.Condition: condition 0%"))) << *Output;
    // A new company cannot pay for a full service of a worn-out van.
    EXPECT_TRUE(Output.Contains(TEXT("Vehicle.Condition: You can't afford the service."))) << *Output;
}
} // namespace
