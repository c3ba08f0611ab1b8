// The crew's state through the real executable: a dedicated server running the co-op game mode and a crew
// member with a solo career of its own, on 127.0.0.1.
#include <gtest/gtest.h>

#include "Support/LaunchedGame.h"

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

TEST(CrewStateProcess, AMemberShowsThePoolNotItsOwnMoneyAndItsRequestsReachTheHost)
{
    const int Port = LaunchFreeUdpPort();
    ASSERT_GT(Port, 0);
    const std::filesystem::path Dir = std::filesystem::temp_directory_path() / ("kp_crewstate_" + std::to_string(getpid()));
    std::filesystem::remove_all(Dir);
    const std::string PortText = std::to_string(Port);

    // The member's own career holds 900 credits; in the session its game shows the crew's pool.
    const std::filesystem::path Career = Dir / "ann" / "Saved" / "SaveGames" / "KelpmoorSave.sav";
    std::filesystem::create_directories(Career.parent_path());
    std::ofstream(Career) << R"({"SaveGameClass":"/Script/Kelpmoor.SorvoSaveGame","Properties":{"PlayerFunds":900.0,"bHasSeenIntro":true}})";
    const std::filesystem::path Script = Dir / "ann.txt";
    // Look at the money shown and place a crew ping (G), twice in case joining takes long on a busy machine.
    std::ofstream(Script) << "240 find \"£*\"\n250 G\n480 find \"£*\"\n490 G\n";

    // Both ends are one build: they say so with the same compatibility id.
    setenv("KP_COMPAT_ID", "crewstate", 1);
    FLaunchedGame Server;
    ASSERT_TRUE(Server.Start(KP_GAME_EXECUTABLE,
                             {"L_World?game=/Script/Kelpmoor.KPGameModeCoop", "-server", "-Port=" + PortText, "-MultiHome=127.0.0.1"},
                             Dir / "server"));
    ASSERT_TRUE(Server.WaitForLog("Listening on port " + PortText, 30)) << LaunchReadFile(Server.Log);
    ASSERT_TRUE(Server.WaitForLog("WorldGameMode: region set", 30));

    FLaunchedGame Ann;
    ASSERT_TRUE(Ann.Start(KP_GAME_EXECUTABLE,
                          {"127.0.0.1:" + PortText + "?Name=Ann?KPCompat=crewstate?KPPid=ann-1?KPName=Ann", "-headless", "-RealTime", "-Frames=600", "-InputScript=" + Script.string()},
                          Dir / "ann"));
    ASSERT_TRUE(Ann.Wait(60));
    EXPECT_EQ(Ann.ExitCode, 0);
    const std::string AnnLog = LaunchReadFile(Ann.Log);
    ASSERT_NE(AnnLog.find("Joined the server at 127.0.0.1:" + PortText + " as Ann"), std::string::npos) << AnnLog;
    EXPECT_NE(AnnLog.find("InputScript: \"£0.00\" at"), std::string::npos) << "the crew's pool on the member's HUD\n" << AnnLog;
    EXPECT_EQ(AnnLog.find("£900"), std::string::npos) << AnnLog;

    // The ping went to the host as one server call, passed its door and was placed.
    EXPECT_TRUE(Server.WaitForLog("Crew ping 1 by Ann at (", 10)) << LaunchReadFile(Server.Log);
    EXPECT_TRUE(Server.WaitForLog("Logout: Ann", 10));
    kill(Server.Pid, SIGTERM);
    ASSERT_TRUE(Server.Wait(20));
    EXPECT_EQ(Server.ExitCode, 0);
    EXPECT_EQ(LaunchReadFile(Server.Log).find("Suspicious request"), std::string::npos);

    // The member's own career is as it was, and its co-op id is kept for the next session.
    EXPECT_NE(LaunchReadFile(Career).find("\"PlayerFunds\":900.0"), std::string::npos) << LaunchReadFile(Career);
    const std::string Settings = LaunchReadFile(Dir / "ann" / "Saved" / "Config" / "GameUserSettings.ini");
    EXPECT_TRUE(std::regex_search(Settings, std::regex("\\[KPCoop\\][^\\[]*PlayerId=[0-9a-f]{32}"))) << Settings;
    unsetenv("KP_COMPAT_ID");
    std::filesystem::remove_all(Dir);
}
