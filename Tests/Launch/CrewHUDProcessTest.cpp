// The crew's HUD and crew screen through the real executable: a crew server on 127.0.0.1 with Ann (the
// owner) and Ben; Ben's input script reads what his game draws.
#include <gtest/gtest.h>

#include "Support/LaunchedGame.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
// Whether Ben's script found the text at least once.
bool CrewHUDFound(const std::string& Log, const std::string& Text)
{
    // The closing quote and " at" tie the match to the end of the logged text: "CREW POOL" looks
    // for InputScript: "CREW POOL" at, so a longer text that merely starts with those words does
    // not count.
    return Log.find("InputScript: \"" + Text + "\" at") != std::string::npos;
}
} // namespace

TEST(CrewHUDProcess, AMemberReadsThePoolTheJobAndTheOwnerOnHisHUDAndTheBooksAndBuildOnTheCrewScreen)
{
    const int Port = LaunchFreeUdpPort();
    ASSERT_GT(Port, 0);
    // The process id keeps runs that overlap from sharing a folder, and the removal below clears
    // what an earlier process with the same id may have left.
    const std::filesystem::path Dir = std::filesystem::temp_directory_path() / ("kp_crewhud_" + std::to_string(getpid()));
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
    const std::string PortText = std::to_string(Port);
    // Set ahead of the first launch. The same value stands in KPCompat of both join addresses and
    // in the build text expected on the SESSION tab, so change them together.
    setenv("KP_COMPAT_ID", "barbuild", 1);

    FLaunchedGame Server;
    ASSERT_TRUE(Server.Start(KP_GAME_EXECUTABLE,
                             {"L_World", "-server", "-Port=" + PortText, "-MultiHome=127.0.0.1"},
                             Dir / "server"));
    ASSERT_TRUE(Server.WaitForLog("Listening on port " + PortText, 30)) << Server.ReadLog();
    const std::string Address = "127.0.0.1:" + PortText;
    FLaunchedGame Ann;
    ASSERT_TRUE(Ann.Start(KP_GAME_EXECUTABLE, {Address + "?Name=Ann?KPCompat=barbuild?KPPid=ann-1?KPName=Ann", "-headless"}, Dir / "ann"));
    // Ben is launched only after this line appears, which fixes the join order: Ann is 1/6 and Ben
    // has to be 2/6 below.
    ASSERT_TRUE(Ann.WaitForLog("Crew chat: [CREW] Ann joined the crew (1/6).", 40)) << Ann.ReadLog() << Server.ReadLog();

    // The HUD looked at a few times (joining takes a while on a busy machine), then F6 and its SESSION tab.
    const std::filesystem::path Script = Dir / "ben.txt";
    {
        // The enclosing block closes the stream, so the script is fully written before Ben's game
        // is started with it.
        std::ofstream Out(Script);
        // Four rounds, at frames 240, 360, 480 and 600. One hit in any round is enough, because
        // the checks search the whole log.
        for (int Frame = 240; Frame <= 600; Frame += 120)
            Out << Frame << " find \"CREW POOL\"\n"
                << Frame << " find \"JOB: Clear the kerbside backlog (1500 kg)  0 / 1500 kg  (+2,500)\"\n"
                << Frame << " find \"[OWNER] Ann*\"\n"
                << Frame << " find \"Ann\"\n";
        // These steps run once each, after the last HUD round at 600. The gaps leave frames for
        // the screen to open and the tab to switch before each read, and the quit at 680 comes
        // before the 900 given in -Frames.
        Out << "620 F6\n"
               "640 find \"Pool 0   earned 0   spent 0   collected 0 kg\"\n"
               "640 find \"[OWNER] Ann  0 kg, 0 items, 0 deliveries, earned 0, spent 0\"\n"
               "650 click \"SESSION\"\n"
               "670 find \"Invite code: *   Build: barbuild\"\n"
               "680 exec quit\n";
    }
    FLaunchedGame Ben;
    ASSERT_TRUE(Ben.Start(KP_GAME_EXECUTABLE,
                          {Address + "?Name=Ben?KPCompat=barbuild?KPPid=ben-1?KPName=Ben", "-headless", "-RealTime", "-Frames=900",
                           "-InputScript=" + Script.string()},
                          Dir / "ben"));
    // The log is read after Ben's process has ended, so it holds the results of every script step
    // he reached.
    ASSERT_TRUE(Ben.Wait(90));
    EXPECT_EQ(Ben.ExitCode, 0);
    const std::string BenLog = Ben.ReadLog();
    ASSERT_NE(BenLog.find("Crew chat: [CREW] Ben joined the crew (2/6)."), std::string::npos) << BenLog;
    EXPECT_TRUE(CrewHUDFound(BenLog, "CREW POOL")) << BenLog;
    EXPECT_TRUE(CrewHUDFound(BenLog, "JOB: Clear the kerbside backlog (1500 kg)  0 / 1500 kg  (+2,500)")) << BenLog;
    EXPECT_NE(BenLog.find("InputScript: \"[OWNER] Ann  "), std::string::npos) << BenLog;
    // Ann's truck on Ben's minimap, labelled with her name alone.
    EXPECT_NE(BenLog.find("InputScript: \"Ann\" at"), std::string::npos) << BenLog;
    EXPECT_TRUE(CrewHUDFound(BenLog, "Pool 0   earned 0   spent 0   collected 0 kg")) << BenLog;
    EXPECT_TRUE(CrewHUDFound(BenLog, "[OWNER] Ann  0 kg, 0 items, 0 deliveries, earned 0, spent 0")) << BenLog;
    // Only the tail is compared, since the invite code matched by the star is not known to the
    // test.
    EXPECT_NE(BenLog.find("   Build: barbuild\" at"), std::string::npos) << BenLog;

    // Neither Ann nor the server was given a script or a frame count to end on, so each is ended
    // by signal, the client before its host.
    kill(Ann.Pid, SIGTERM);
    EXPECT_TRUE(Ann.Wait(30));
    kill(Server.Pid, SIGTERM);
    EXPECT_TRUE(Server.Wait(30));
    unsetenv("KP_COMPAT_ID");
    std::filesystem::remove_all(Dir);
}
