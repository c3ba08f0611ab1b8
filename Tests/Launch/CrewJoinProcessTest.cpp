// Hosting and joining a crew through the real executable on 127.0.0.1: a host started from its travel URL,
// players joining with their join options, the host's refusals and news in every player's log, a join
// nobody answers, and Play Solo starting the game afresh.
#include <gtest/gtest.h>

#include "Support/LaunchedGame.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
std::filesystem::path CrewJoinDir(const std::string& Name)
{
    return std::filesystem::temp_directory_path() / ("kp_crewjoin_" + Name + "_" + std::to_string(getpid()));
}

// The join options of record for a player of this build.
std::string CrewJoinOptions(const std::string& Name, const std::string& Pid)
{
    return "?Name=" + Name + "?KPCompat=barbuild?KPPid=" + Pid + "?KPName=" + Name;
}

// Every process of the test speaks the same compatibility id.
struct FCrewJoinCompat
{
    FCrewJoinCompat() { setenv("KP_COMPAT_ID", "barbuild", 1); }
    ~FCrewJoinCompat() { unsetenv("KP_COMPAT_ID"); }
};
} // namespace

TEST(CrewJoinProcess, TheHostAdmitsNamesRefusesAndKeepsPlaces)
{
    FCrewJoinCompat Compat;
    const int Port = LaunchFreeUdpPort();
    ASSERT_GT(Port, 0);
    const std::filesystem::path Dir = CrewJoinDir("host");
    std::filesystem::remove_all(Dir);
    const std::string PortText = std::to_string(Port);
    const std::string Address = "127.0.0.1:" + PortText;

    FLaunchedGame Host;
    ASSERT_TRUE(Host.Start(KP_GAME_EXECUTABLE,
                           {"L_World?listen?Port=" + PortText +
                                "?game=/Script/Kelpmoor.KPGameModeCoop?KPSession=Bar+crew?KPPublic=1?KPMax=4?KPSpend=0?KPSoft=1" +
                                CrewJoinOptions("Hosty", "host-1"),
                            "-headless"},
                           Dir / "host"));
    ASSERT_TRUE(Host.WaitForLog("Listening on port " + PortText, 60)) << Host.ReadLog();
    ASSERT_TRUE(Host.WaitForLog("Crew chat: [CREW] Hosty joined the crew (1/4).", 60)) << Host.ReadLog();

    const auto Join = [&](FLaunchedGame& Game, const std::string& Name, const std::string& Pid, const std::string& Folder) {
        return Game.Start(KP_GAME_EXECUTABLE, {Address + CrewJoinOptions(Name, Pid), "-headless"}, Dir / Folder);
    };
    FLaunchedGame Dup1, Dup2, Twin, Late;
    ASSERT_TRUE(Join(Dup1, "Dup", "p1", "dup1"));
    ASSERT_TRUE(Dup1.WaitForLog("Crew chat: [CREW] Dup joined the crew (2/4).", 60)) << Dup1.ReadLog();
    ASSERT_TRUE(Join(Dup2, "Dup", "p2", "dup2"));
    ASSERT_TRUE(Dup2.WaitForLog("Crew chat: [CREW] Dup (2) joined the crew (3/4).", 60)) << Dup2.ReadLog();
    EXPECT_NE(Dup2.ReadLog().find("Crew chat: [CREW] Welcome to Bar crew. Everything the crew earns goes into one shared pool. "
                                  "Anyone can spend on their own truck"),
              std::string::npos)
        << Dup2.ReadLog();

    // Twin sends the first Dup's id while Dup is connected: without Dup's token it is a member of its own.
    ASSERT_TRUE(Join(Twin, "Twin", "p1", "twin"));
    ASSERT_TRUE(Twin.WaitForLog("Crew chat: [CREW] Twin joined the crew (4/4).", 60)) << Twin.ReadLog() << Host.ReadLog();
    EXPECT_TRUE(Dup1.WaitForLog("Crew chat: [CREW] Twin joined the crew (4/4).", 10)) << Dup1.ReadLog();

    ASSERT_TRUE(Join(Late, "Late", "p4", "late"));
    EXPECT_TRUE(Late.WaitForLog("KPJOIN:SessionFull:That session is full (4 of 4 players).", 60)) << Late.ReadLog();
    EXPECT_TRUE(Late.WaitForLog("Crew session: SessionFull: That session is full (4 of 4 players).", 10)) << Late.ReadLog();
    EXPECT_EQ(Late.ReadLog().find("Joined the server"), std::string::npos);

    // The first Dup quits: the others hear that the place is kept.
    kill(Dup1.Pid, SIGTERM);
    ASSERT_TRUE(Dup1.Wait(30));
    const std::string Left = "Crew chat: [CREW] Dup left the session (their truck and purchases are kept for 10m).";
    EXPECT_TRUE(Dup2.WaitForLog(Left, 40)) << Dup2.ReadLog();
    EXPECT_TRUE(Twin.WaitForLog(Left, 10)) << Twin.ReadLog();
    EXPECT_TRUE(Host.WaitForLog(Left, 10));

    // No token, secret or join options of a player reach any log.
    for (const FLaunchedGame* Game : {&Host, &Dup2, &Twin})
        EXPECT_EQ(Game->ReadLog().find("KPToken"), std::string::npos);

    for (FLaunchedGame* Game : {&Late, &Twin, &Dup2, &Host})
    {
        kill(Game->Pid, SIGTERM);
        EXPECT_TRUE(Game->Wait(30));
    }
    std::filesystem::remove_all(Dir);
}

TEST(CrewJoinProcess, AJoinNobodyAnswersEndsAtTheMainMenuWithItsReason)
{
    FCrewJoinCompat Compat;
    const int Port = LaunchFreeUdpPort();
    ASSERT_GT(Port, 0);
    const std::filesystem::path Dir = CrewJoinDir("unreachable");
    std::filesystem::remove_all(Dir);
    FLaunchedGame Player;
    ASSERT_TRUE(Player.Start(KP_GAME_EXECUTABLE,
                             {"L_MainMenu", "-headless", "-RealTime", "-Seconds=15", "-ExecCmds=KP.Join 127.0.0.1:" + std::to_string(Port)},
                             Dir));
    const std::string Reason =
        "Crew session: Unreachable: Couldn't reach the session. Check the address, and that the host's port is open.";
    ASSERT_TRUE(Player.WaitForLog(Reason, 40)) << Player.ReadLog();
    ASSERT_TRUE(Player.Wait(40));
    const std::string Log = Player.ReadLog();
    const size_t Failed = Log.find(Reason);
    const size_t Back = Log.find("Opening level /Game/Levels/L_MainMenu", Failed);
    EXPECT_NE(Back, std::string::npos) << Log;
    EXPECT_EQ(Log.find("Opening level", Back + 1), std::string::npos) << "it stays at the menu\n" << Log;
    std::filesystem::remove_all(Dir);
}

TEST(CrewJoinProcess, PlaySoloStartsTheGameAfreshWithoutTheSessionSwitch)
{
    const std::filesystem::path Dir = CrewJoinDir("solo");
    std::filesystem::remove_all(Dir);
    FLaunchedGame Player;
    ASSERT_TRUE(Player.Start(KP_GAME_EXECUTABLE, {"L_MainMenu", "-headless", "-KPCoopSession", "-Frames=30", "-ExecCmds=KP.PlaySolo"}, Dir));
    ASSERT_TRUE(Player.Wait(60));
    EXPECT_EQ(Player.ExitCode, 0);
    // The new process writes to the same output: its start line names its command line.
    ASSERT_TRUE(Player.WaitForLog("Kelpmoor started: L_MainMenu -headless -Frames=30 -ExecCmds=KP.PlaySolo", 30)) << Player.ReadLog();
    const std::string Log = Player.ReadLog();
    EXPECT_NE(Log.find("Kelpmoor started: L_MainMenu -headless -KPCoopSession -Frames=30"), std::string::npos) << Log;
    EXPECT_NE(Log.find("Exit requested: KPCoop Play Solo restart"), std::string::npos) << Log;
    // The fresh process was never in co-op: its Play Solo opens the solo career in place.
    EXPECT_TRUE(Player.WaitForLog("Opening level L_World", 30)) << Player.ReadLog();
    // Both processes end by themselves: the second's frames run out.
    const auto Exits = [&Player] {
        const std::string Text = Player.ReadLog();
        int Count = 0;
        for (size_t At = Text.find("Kelpmoor exiting"); At != std::string::npos; At = Text.find("Kelpmoor exiting", At + 1)) ++Count;
        return Count;
    };
    ASSERT_TRUE(Player.WaitForLog("Kelpmoor exiting", 60)) << Player.ReadLog();
    EXPECT_TRUE(Player.WaitForLog("Kelpmoor exiting", 60, Player.ReadLog().find("Kelpmoor exiting") + 1)) << Player.ReadLog();
    EXPECT_EQ(Exits(), 2) << Player.ReadLog();
    std::filesystem::remove_all(Dir);
}

// The host line of the README, run as it is written, with no build id or player id of its own: the host's
// game logs into its own session with this build's id, takes its truck (Coop.Trucks lists it as Hosty's) and
// its crew panel, and a player who joins by address alone plays beside it. A crew of two then tells a third
// player it is full in its own size.
TEST(CrewJoinProcess, TheReadmeHostLineHostsTheHostsOwnTruckAndAFullCrewSaysItsSize)
{
    const int Port = LaunchFreeUdpPort();
    ASSERT_GT(Port, 0);
    const std::filesystem::path Dir = CrewJoinDir("readmehost");
    std::filesystem::remove_all(Dir);
    const std::string PortText = std::to_string(Port);
    const std::string Address = "127.0.0.1:" + PortText;

    FLaunchedGame Host, Ann, Bea;
    ASSERT_TRUE(Host.Start(KP_GAME_EXECUTABLE,
                           {"L_World?listen?Port=" + PortText + "?game=/Script/Kelpmoor.KPGameModeCoop?Name=Hosty?KPMax=2", "-headless"},
                           Dir / "host", true));
    ASSERT_TRUE(Host.WaitForLog("Crew chat: [CREW] Hosty joined the crew (1/2).", 60)) << Host.ReadLog();
    ASSERT_TRUE(Ann.Start(KP_GAME_EXECUTABLE, {Address + "?Name=Ann", "-headless"}, Dir / "ann"));
    ASSERT_TRUE(Ann.WaitForLog("Crew chat: [CREW] Ann joined the crew (2/2).", 60)) << Ann.ReadLog() << Host.ReadLog();

    // The host's own truck stands in the session.
    const auto Listed = [](const std::string& Answer) { return Answer.find(" of Hosty: ") != std::string::npos; };
    EXPECT_TRUE(Listed(Host.AskUntil("Coop.Trucks", Listed, 20))) << Host.ReadLog();
    EXPECT_EQ(Host.ReadLog().find("Login refused"), std::string::npos) << Host.ReadLog();

    // A third player: the crew of two says so.
    ASSERT_TRUE(Bea.Start(KP_GAME_EXECUTABLE, {Address + "?Name=Bea", "-headless"}, Dir / "bea"));
    EXPECT_TRUE(Bea.WaitForLog("Crew session: SessionFull: That session is full (2 of 2 players).", 60)) << Bea.ReadLog();

    for (FLaunchedGame* Game : {&Bea, &Ann, &Host})
    {
        if (Game->Pid <= 0) continue;
        kill(Game->Pid, SIGTERM);
        EXPECT_TRUE(Game->Wait(30));
    }
    std::filesystem::remove_all(Dir);
}
