// The real executable as a dedicated server with real crew members, on 127.0.0.1 and a free port: it
// serves a crew session from its command line alone, reports on "KP.Server status", closes in order on
// "KP.Server shutdown" (or a signal) and leaves its exit marker, and its watchdog ends a hung server.
#include <gtest/gtest.h>

#include "Support/LaunchedGame.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace
{
std::filesystem::path DedicatedDir(const std::string& Name)
{
    const std::filesystem::path Dir =
        std::filesystem::temp_directory_path() / ("kp_dedicated_" + Name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(Dir);
    return Dir;
}

// The options a crew member's game joins with (its multiplayer menu sends the same).
std::string DedicatedJoinOptions(const std::string& Name, const std::string& Compat)
{
    return "?Name=" + Name + "?KPCompat=" + Compat + "?KPPid=" + Name + "-1?KPName=" + Name;
}

// A crew member's headless game in the session, with the compatibility id of the server.
bool StartCrewMember(FLaunchedGame& Member, const std::string& Address, const std::string& Name, const std::string& Compat,
                     const std::filesystem::path& Dir)
{
    Member.Environment = {"KP_COMPAT_ID=" + Compat};
    return Member.Start(KP_GAME_EXECUTABLE, {Address + DedicatedJoinOptions(Name, Compat), "-headless"}, Dir / Name, true);
}

// What a crew member sees of the session while it runs: its HUD and crew screen (F6) are read here, from
// the member's own game, once both members are in; the server's shutdown follows.
void CheckCrewMemberWhileServed(FLaunchedGame& Member, const std::string& Owner)
{
    EXPECT_NE(Member.ReadLog().find("Crew chat: [CREW] Welcome to Kelpmoor crew."), std::string::npos) << Member.ReadLog();
    EXPECT_EQ(Member.ReadLog().find("Crew session: "), std::string::npos) << Owner << " owns it\n" << Member.ReadLog();
}

std::string ReadMarker(const std::filesystem::path& Path)
{
    return std::filesystem::exists(Path) ? LaunchReadFile(Path) : std::string("(none)");
}
} // namespace

TEST(DedicatedServerProcess, ServesACrewReportsItsStatusAndClosesInOrderOnShutdown)
{
    const int Port = LaunchFreeUdpPort();
    ASSERT_GT(Port, 0);
    const std::filesystem::path Dir = DedicatedDir("crew");
    const std::string PortText = std::to_string(Port);
    const std::filesystem::path Marker = Dir / "exit-marker";
    const std::string Token = "tok-made-up-5150";

    FLaunchedGame Server;
    Server.Environment = {"KP_EXIT_MARKER=" + Marker.string(), "KP_COMPAT_ID=barbuild", "ARBITRIUM_SESSION_TOKEN=" + Token,
                          "ARBITRIUM_PORT_GAMEPORT_EXTERNAL=30123"};
    ASSERT_TRUE(Server.Start(KP_GAME_EXECUTABLE, {"L_World", "-server", "-Port=" + PortText, "-KPWatchdog=30", "-MultiHome=127.0.0.1"},
                             Dir / "server", true));
    ASSERT_TRUE(Server.WaitForLog("Listening on port " + PortText, 30)) << Server.ReadLog();
    // Without a "game=" option the server runs the crew's game mode.
    ASSERT_TRUE(Server.WaitForLog("Crew session \"Kelpmoor crew\" on L_World", 30)) << Server.ReadLog();

    const std::string Address = "127.0.0.1:" + PortText;
    FLaunchedGame Ann, Ben;
    ASSERT_TRUE(StartCrewMember(Ann, Address, "Ann", "barbuild", Dir));
    ASSERT_TRUE(Ann.WaitForLog("Crew chat: [CREW] Ann joined the crew (1/6).", 60)) << Ann.ReadLog();
    ASSERT_TRUE(StartCrewMember(Ben, Address, "Ben", "barbuild", Dir));
    ASSERT_TRUE(Ben.WaitForLog("Crew chat: [CREW] Ben joined the crew (2/6).", 60)) << Ben.ReadLog();
    CheckCrewMemberWhileServed(Ben, "Ann");

    const std::string Log = Server.ReadLog();
    EXPECT_NE(Log.find("Login: Ann"), std::string::npos) << Log;
    EXPECT_NE(Log.find("Login: Ben"), std::string::npos) << Log;
    // The platform's token is named, never shown; its external port is.
    EXPECT_NE(Log.find("ARBITRIUM_SESSION_TOKEN (value not logged)"), std::string::npos) << Log;
    EXPECT_NE(Log.find("ARBITRIUM_PORT_GAMEPORT_EXTERNAL=30123"), std::string::npos) << Log;
    EXPECT_EQ(Log.find(Token), std::string::npos) << Log;

    ASSERT_TRUE(Server.SendLine("KP.Server status"));
    ASSERT_TRUE(Server.WaitForLog("KP.Server: L_World on port " + PortText, 10)) << Server.ReadLog();
    std::smatch Status;
    const std::string StatusLog = Server.ReadLog();
    ASSERT_TRUE(std::regex_search(StatusLog, Status, std::regex("KP\\.Server: L_World on port [^\\n]*")));
    const std::string Line = Status.str();
    for (const std::string& Part : {"port " + PortText + " (cmdline)", std::string("build barbuild"), std::string("watchdog 30 s"),
                                    std::string(" Running, 2/6 players, 0 kept places, owner Ann, pool 0, claims accepted 0 refused 0, income claims paid 0")})
        EXPECT_NE(Line.find(Part), std::string::npos) << Part << "\n" << Line;

    ASSERT_TRUE(Server.SendLine("KP.Server shutdown"));
    EXPECT_TRUE(Ann.WaitForLog("Crew session: SessionEnded: The server is closing.", 20)) << Ann.ReadLog();
    EXPECT_TRUE(Ben.WaitForLog("Crew session: SessionEnded: The server is closing.", 20)) << Ben.ReadLog();
    ASSERT_TRUE(Server.Wait(30)) << Server.ReadLog();
    EXPECT_EQ(Server.ExitCode, 0) << Server.ReadLog();
    EXPECT_EQ(ReadMarker(Marker), "clean 0");
    const std::string Closed = Server.ReadLog();
    EXPECT_EQ(Closed.find("Dedicated server: shutting down"), Closed.rfind("Dedicated server: shutting down")) << Closed;
    EXPECT_EQ(Closed.find("This server was stopped."), std::string::npos);

    for (FLaunchedGame* Member : {&Ann, &Ben})
    {
        kill(Member->Pid, SIGTERM);
        EXPECT_TRUE(Member->Wait(30));
    }
    std::filesystem::remove_all(Dir);
}

TEST(DedicatedServerProcess, RefusesAnOutdatedClientAndIsStoppedBySignalWithItsMarker)
{
    const int Port = LaunchFreeUdpPort();
    ASSERT_GT(Port, 0);
    const std::filesystem::path Dir = DedicatedDir("signal");
    const std::string PortText = std::to_string(Port);
    const std::filesystem::path Marker = Dir / "exit-marker";

    FLaunchedGame Server;
    Server.Environment = {"KP_EXIT_MARKER=" + Marker.string(), "KP_COMPAT_ID=sigbuild"};
    ASSERT_TRUE(Server.Start(KP_GAME_EXECUTABLE, {"L_World", "-server", "-Port=" + PortText, "-MultiHome=127.0.0.1"}, Dir / "server"));
    ASSERT_TRUE(Server.WaitForLog("Listening on port " + PortText, 30)) << LaunchReadFile(Server.Log);
    ASSERT_TRUE(Server.WaitForLog("WorldGameMode", 30));

    const std::string Address = "127.0.0.1:" + PortText;
    FLaunchedGame A, Old;
    ASSERT_TRUE(StartCrewMember(A, Address, "A", "sigbuild", Dir));
    ASSERT_TRUE(Old.Start(KP_GAME_EXECUTABLE, {Address + "?Name=Old", "-headless", "-Seconds=3", "-NetworkVersionOverride=4242"}, Dir / "old"));
    ASSERT_TRUE(Old.Wait(60));
    EXPECT_EQ(Old.ExitCode, 0);
    const std::string OldLog = LaunchReadFile(Old.Log);
    EXPECT_NE(OldLog.find("Network failure (OutdatedClient): Outdated client: version mismatch"), std::string::npos) << OldLog;
    EXPECT_EQ(OldLog.find("Joined the server"), std::string::npos);
    ASSERT_TRUE(A.WaitForLog("Joined the server at " + Address + " as A", 60)) << A.ReadLog();
    ASSERT_TRUE(A.WaitForLog("Crew chat: [CREW] A joined the crew (1/6).", 30)) << A.ReadLog();

    // Stopped from outside: the crew hears why, the process ends cleanly and the marker says "signal".
    kill(Server.Pid, SIGTERM);
    ASSERT_TRUE(Server.Wait(20));
    EXPECT_EQ(Server.ExitCode, 0);
    EXPECT_EQ(ReadMarker(Marker), "signal");
    EXPECT_TRUE(A.WaitForLog("This server was stopped.", 20)) << A.ReadLog();
    const std::string ServerLog = LaunchReadFile(Server.Log);
    for (const char* Line : {"Login: A from 127.0.0.1:", "Refused 127.0.0.1:", "Dedicated server: stopped from outside"})
        EXPECT_NE(ServerLog.find(Line), std::string::npos) << Line;
    // The server writes its log file under Saved/Logs as well.
    EXPECT_NE(LaunchReadFile(Dir / "server" / "Saved" / "Logs" / "Kelpmoor.log").find("Login: A"), std::string::npos);
    kill(A.Pid, SIGTERM);
    EXPECT_TRUE(A.Wait(30));
    std::filesystem::remove_all(Dir);
}

// The README's join line for the server at Port under Name: the game's own words, as a player copies them.
std::string ReadmeJoinLine(int Port, const std::string& Name)
{
    const std::string Readme = LaunchReadFile("README.md");
    std::smatch Row;
    if (!std::regex_search(Readme, Row, std::regex("\\| `(127\\.0\\.0\\.1:7777\\?Name=A)` \\|"))) return std::string();
    std::string Line = Row[1].str();
    Line.replace(Line.find("7777"), 4, std::to_string(Port));
    Line.replace(Line.find("Name=A"), 6, "Name=" + Name);
    return Line;
}

TEST(DedicatedServerProcess, TheReadmeJoinLineJoinsAndEveryMemberOfAStoppedServerReadsWhy)
{
    const int Port = LaunchFreeUdpPort();
    ASSERT_GT(Port, 0);
    const std::filesystem::path Dir = DedicatedDir("readme");
    FLaunchedGame Server;
    ASSERT_TRUE(Server.Start(KP_GAME_EXECUTABLE, {"L_World", "-server", "-Port=" + std::to_string(Port), "-MultiHome=127.0.0.1"},
                             Dir / "server"));
    ASSERT_TRUE(Server.WaitForLog("Listening on port " + std::to_string(Port), 30)) << Server.ReadLog();

    // Each joins with nothing but the README's line: the game adds its own build id and player id.
    const std::vector<std::string> Names = {"Ann", "Ben", "Cat"};
    std::vector<FLaunchedGame> Members(Names.size());
    for (size_t I = 0; I < Names.size(); ++I)
    {
        const std::string Line = ReadmeJoinLine(Port, Names[I]);
        ASSERT_FALSE(Line.empty()) << "the README's join line";
        ASSERT_TRUE(Members[I].Start(KP_GAME_EXECUTABLE, {Line, "-headless"}, Dir / Names[I], true));
        ASSERT_TRUE(Members[I].WaitForLog("Crew chat: [CREW] " + Names[I] + " joined the crew (" + std::to_string(I + 1) + "/6).", 60))
            << Members[I].ReadLog();
    }

    // Stopped from outside: every member reads the server's own reason, none the guess a bare drop gives, and
    // none is offered a session that is gone. Ben's game is held still while the server stops, as a busy
    // machine may hold it: when it runs again it finds the goodbye and the end of the connection waiting
    // together, and still reads the goodbye.
    kill(Members[1].Pid, SIGSTOP);
    kill(Server.Pid, SIGTERM);
    const bool bServerEnded = Server.Wait(20);
    kill(Members[1].Pid, SIGCONT);
    ASSERT_TRUE(bServerEnded) << Server.ReadLog();
    EXPECT_NE(Server.ReadLog().find("stopped from outside (3 players told)"), std::string::npos) << Server.ReadLog();
    for (size_t I = 0; I < Names.size(); ++I)
    {
        FLaunchedGame& Member = Members[I];
        EXPECT_TRUE(Member.WaitForLog("Crew session: SessionEnded: This server was stopped.", 20)) << Names[I] << "\n" << Member.ReadLog();
        EXPECT_EQ(Member.ReadLog().find("HostLeft"), std::string::npos) << Names[I] << "\n" << Member.ReadLog();
        ASSERT_TRUE(Member.SendLine("KP.Rejoin"));
        EXPECT_TRUE(Member.WaitForLog("KP.Rejoin: No session to go back to.", 20)) << Names[I] << "\n" << Member.ReadLog();
        kill(Member.Pid, SIGTERM);
        EXPECT_TRUE(Member.Wait(30));
    }
    std::filesystem::remove_all(Dir);
}

TEST(DedicatedServerProcess, TheWatchdogEndsAServerWhoseFramesStopWithExitCodeThree)
{
    const int Port = LaunchFreeUdpPort();
    ASSERT_GT(Port, 0);
    const std::filesystem::path Dir = DedicatedDir("watchdog");
    const std::filesystem::path Marker = Dir / "exit-marker";
    FLaunchedGame Server;
    Server.Environment = {"KP_EXIT_MARKER=" + Marker.string()};
    ASSERT_TRUE(Server.Start(KP_GAME_EXECUTABLE,
                             {"L_World", "-server", "-Port=" + std::to_string(Port), "-KPWatchdog=2", "-MultiHome=127.0.0.1"},
                             Dir / "server", true));
    ASSERT_TRUE(Server.WaitForLog("Dedicated server: serving L_World on port " + std::to_string(Port) + ", watchdog 2 s", 30))
        << Server.ReadLog();
    // The game thread stops for far longer than the limit.
    ASSERT_TRUE(Server.SendLine("KP.Server stall 30"));
    ASSERT_TRUE(Server.WaitForLog("KP.Server: the game thread stops for 30 s", 10)) << Server.ReadLog();
    const auto Stalled = std::chrono::steady_clock::now();
    ASSERT_TRUE(Server.Wait(15)) << Server.ReadLog();
    const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Stalled).count();
    EXPECT_EQ(Server.ExitCode, 3) << Server.ReadLog();
    // Past the two seconds, within about one more look.
    EXPECT_GE(Seconds, 1.5);
    EXPECT_LE(Seconds, 5.0);
    EXPECT_NE(Server.ReadLog().find("KPServerWatchdog"), std::string::npos);
    EXPECT_EQ(ReadMarker(Marker), "(none)");
    std::filesystem::remove_all(Dir);
}
