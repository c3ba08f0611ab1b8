// The real executable as a dedicated server with real clients, on 127.0.0.1 and a free port.
#include <gtest/gtest.h>

#include "Support/LaunchedGame.h"

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>

TEST(DedicatedServerProcess, ServesTwoClientsRefusesAnOutdatedOneAndStopsCleanly)
{
    const int Port = LaunchFreeUdpPort();
    ASSERT_GT(Port, 0);
    const std::filesystem::path Dir = std::filesystem::temp_directory_path() / ("kp_dedicated_" + std::to_string(getpid()));
    std::filesystem::remove_all(Dir);
    const std::string PortText = std::to_string(Port);

    FLaunchedGame Server;
    ASSERT_TRUE(Server.Start(KP_GAME_EXECUTABLE, {"L_World", "-server", "-Port=" + PortText, "-MultiHome=127.0.0.1"}, Dir / "server"));
    ASSERT_TRUE(Server.WaitForLog("Listening on port " + PortText, 30)) << LaunchReadFile(Server.Log);
    ASSERT_TRUE(Server.WaitForLog("WorldGameMode", 30));

    const std::string Address = "127.0.0.1:" + PortText;
    FLaunchedGame A, B, Old;
    ASSERT_TRUE(A.Start(KP_GAME_EXECUTABLE, {Address + "?Name=A", "-headless", "-Seconds=4"}, Dir / "a"));
    ASSERT_TRUE(B.Start(KP_GAME_EXECUTABLE, {Address + "?Name=B", "-headless", "-Seconds=4"}, Dir / "b"));
    ASSERT_TRUE(Old.Start(KP_GAME_EXECUTABLE, {Address + "?Name=Old", "-headless", "-Seconds=3", "-NetworkVersionOverride=4242"}, Dir / "old"));
    ASSERT_TRUE(A.Wait(60));
    ASSERT_TRUE(B.Wait(60));
    ASSERT_TRUE(Old.Wait(60));
    EXPECT_EQ(A.ExitCode, 0);
    EXPECT_EQ(B.ExitCode, 0);
    EXPECT_EQ(Old.ExitCode, 0);
    EXPECT_NE(LaunchReadFile(A.Log).find("Joined the server at " + Address + " as A"), std::string::npos) << LaunchReadFile(A.Log);
    EXPECT_NE(LaunchReadFile(B.Log).find("Joined the server at " + Address + " as B"), std::string::npos);
    const std::string OldLog = LaunchReadFile(Old.Log);
    EXPECT_NE(OldLog.find("Network failure (OutdatedClient): Outdated client: version mismatch"), std::string::npos) << OldLog;
    EXPECT_EQ(OldLog.find("Joined the server"), std::string::npos);

    EXPECT_TRUE(Server.WaitForLog("Logout: B", 10));
    EXPECT_TRUE(Server.WaitForLog("Logout: A", 10));
    kill(Server.Pid, SIGTERM);
    ASSERT_TRUE(Server.Wait(20));
    EXPECT_EQ(Server.ExitCode, 0);
    const std::string ServerLog = LaunchReadFile(Server.Log);
    for (const char* Line : {"Login: A from 127.0.0.1:", "Login: B from 127.0.0.1:", "Logout: A", "Logout: B", "Refused 127.0.0.1:"})
        EXPECT_NE(ServerLog.find(Line), std::string::npos) << Line;
    // The server writes its log file under Saved/Logs as well.
    EXPECT_NE(LaunchReadFile(Dir / "server" / "Saved" / "Logs" / "Kelpmoor.log").find("Login: A"), std::string::npos);
    std::filesystem::remove_all(Dir);
}
