// The co-op menus in a window as a new player meets them: the name saved blank becomes "Driver", and a
// join to a port nobody serves comes back to the menu, which says so once.
#include <gtest/gtest.h>

#include "Engine/Core/FileManager.h"
#include "Support/GameProcess.h"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

namespace
{
int CountFound(const std::string& Output, const std::string& Text)
{
    int Count = 0;
    for (size_t At = Output.find("InputScript: \"" + Text); At != std::string::npos; At = Output.find("InputScript: \"" + Text, At + 1))
        ++Count;
    return Count;
}
} // namespace

TEST(CoopMenusWindow, ABlankNameIsDriverAndAJoinToAClosedPortComesBackToTheMenuOnce)
{
    const std::string Base = std::getenv("KP_SAVED_DIR") ? std::getenv("KP_SAVED_DIR") : "/tmp";
    const FString Saved = FString(Base + "/CoopMenusWindow");
    const std::string Script = Base + "/CoopMenusWindow.txt";
    {
        std::ofstream Out(Script);
        // The name field emptied and saved.
        Out << "30 click \"Multiplayer\"\n40 click \"Driver-*\"\n";
        for (int Frame = 41; Frame < 57; ++Frame) Out << Frame << " BackSpace\n";
        Out << "60 click \"SAVE\"\n70 find \"You'll show as *\"\n";
        // A join to UDP port 9 of this machine (nothing serves it): back at the menu, which shows why.
        Out << "75 exec KP.Join 127.0.0.1:9\n";
        for (int Frame = 120; Frame <= 1200; Frame += 60) Out << Frame << " find \"Couldn't reach the session*\"\n";
        // The join screen offers that address again; CONNECT fails the same way.
        Out << "1210 click \"Join Game\"\n1220 find \"127.0.0.1:9\"\n1225 click \"CONNECT\"\n1235 find \"Joining 127.0.0.1:9...\"\n";
        for (int Frame = 1300; Frame <= 2300; Frame += 100) Out << Frame << " find \"Couldn't reach the session*\"\n";
        // Shown once: the menu opened again says nothing.
        Out << "2310 Escape\n2320 click \"Multiplayer\"\n2335 find \"Couldn't reach the session*\"\n2340 exec quit\n";
    }
    IFileManager::Get().DeleteDirectory(*Saved, false, true);
    const FGameRun Run = RunGameProcess(KP_GAME_EXECUTABLE,
                                        FString::Printf(TEXT("L_MainMenu -ResX=1280 -ResY=720 -NoSound -KPReducedMotion -InputScript=%s"),
                                                        Script.c_str()),
                                        Saved);
    const std::string Output(*Run.Output);
    ASSERT_EQ(Run.ExitStatus, 0) << Output;
    EXPECT_EQ(CountFound(Output, "You'll show as Driver.\""), 1) << Output;
    EXPECT_EQ(CountFound(Output, "Joining 127.0.0.1:9...\""), 1) << Output;
    const size_t Failures = Output.find("Crew session: Unreachable: Couldn't reach the session.");
    ASSERT_NE(Failures, std::string::npos) << Output;
    EXPECT_NE(Output.find("Crew session: Unreachable", Failures + 1), std::string::npos) << "the second join fails too";
    EXPECT_GE(CountFound(Output, "Couldn't reach the session. Check the address, and that the host's port is open.\""), 2) << Output;
    // The last look, after the menu was opened again, finds nothing.
    const size_t LastFind = Output.rfind("\"Couldn't reach the session*\"");
    ASSERT_NE(LastFind, std::string::npos);
    EXPECT_NE(Output.find("is not on screen", LastFind), std::string::npos) << Output.substr(LastFind);
}
