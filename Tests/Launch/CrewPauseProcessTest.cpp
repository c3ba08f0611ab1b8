// A listen host's crew session never pauses, with the real executable on 127.0.0.1: the host's game is
// steered frame by frame from the test (Escape opens its pause menu), its members are games of their own.
// With the menu open for a minute of the host's game time while a member drives, the crew's clock runs on at
// its pace (48 minutes of the clock a minute of game time), and a member killed and started again meanwhile
// is restored and welcomed at once; the menu says the crew session is not saved. And the host's driver tires
// at the tiredness settings' pace, however many members' trucks stand on the host.
#include <gtest/gtest.h>

#include "Support/LaunchedGame.h"
#include "Support/SanitizerBuild.h"
#include "Support/SteeredGame.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace
{
std::string CrewPauseOptions(const std::string& Name, const std::string& Pid)
{
    return "?Name=" + Name + "?KPCompat=crewpause?KPPid=" + Pid + "?KPName=" + Name;
}

struct FCrewPauseCompat
{
    FCrewPauseCompat() { setenv("KP_COMPAT_ID", "crewpause", 1); }
    ~FCrewPauseCompat() { unsetenv("KP_COMPAT_ID"); }
};

// A quiet town (no traffic, no random events) for the game whose Saved folder is Saved.
void CrewPauseQuietTown(const std::filesystem::path& Saved)
{
    std::filesystem::create_directories(Saved / "Config");
    std::ofstream(Saved / "Config" / "Game.ini") << "[/Script/Kelpmoor.TrafficSettings]\nbSpawnTrafficOnStart=False\n"
                                                    "[/Script/Kelpmoor.RandomEventSettings]\nbEnableRandomEvents=False\n";
}

// What the host's game says of itself at one moment: its game time (Engine.Time), and the crew's clock in
// hours of the day and its driver's tiredness (Coop.Books); -1 where it said nothing.
struct FHostMoment
{
    double GameSeconds = -1.0, ClockHours = -1.0, Tiredness = -1.0;
};

class CrewPauseProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Port = LaunchFreeUdpPort();
        ASSERT_GT(Port, 0);
        Dir = std::filesystem::temp_directory_path() / ("kp_crewpause_" + std::to_string(getpid()));
        std::filesystem::remove_all(Dir);
    }

    void TearDown() override
    {
        Host.Finish(10.0);
        for (FLaunchedGame* Game : {&Ann, &AnnAgain, &Bea})
        {
            if (Game->Pid <= 0) continue;
            kill(Game->Pid, SIGTERM);
            EXPECT_TRUE(Game->Wait(30));
        }
        std::filesystem::remove_all(Dir);
    }

    // The README's listen host, at real-time pace, its frames run by the test.
    void StartHost()
    {
        CrewPauseQuietTown(Dir / "host");
        ASSERT_TRUE(Host.Start(KP_GAME_EXECUTABLE,
                               {"L_World?listen?Port=" + std::to_string(Port) + "?game=/Script/Kelpmoor.KPGameModeCoop" +
                                    CrewPauseOptions("Hosty", "host-1"),
                                "-headless", "-FixedDt=0.0333333", "-RealTime"},
                               (Dir / "host").string()));
        ASSERT_TRUE(HostUntil([&] { return Host.GetOutput().find("Crew chat: [CREW] Hosty joined the crew (1/6).") != std::string::npos; }))
            << Host.GetOutput();
    }

    // Name's game joins the host from its own machine (Args: more of its command line) and stands in the
    // yard, or drives as its input script has it.
    void Join(FLaunchedGame& Game, const std::string& Name, const std::vector<std::string>& Args = {})
    {
        CrewPauseQuietTown(Dir / Name / "Saved");
        std::vector<std::string> Line = {"127.0.0.1:" + std::to_string(Port) + CrewPauseOptions(Name, Name + "-1"), "-headless"};
        Line.insert(Line.end(), Args.begin(), Args.end());
        ASSERT_TRUE(Game.Start(KP_GAME_EXECUTABLE, Line, Dir / Name));
        ASSERT_TRUE(HostUntil([&] { return Game.ReadLog().find("Crew chat: [CREW] " + Name + " joined the crew") != std::string::npos; }))
            << Game.ReadLog();
    }

    // Runs the host half a second of frames at a time until Done, for at most Seconds of this build's measure.
    template <typename FDone>
    bool HostUntil(FDone Done, double Seconds = 120.0)
    {
        const auto Until = std::chrono::steady_clock::now() + std::chrono::duration<double>(KpTimeLimit(Seconds));
        while (!Done())
        {
            if (std::chrono::steady_clock::now() > Until) return false;
            Host.Step(15);
        }
        return true;
    }

    FHostMoment HostNow()
    {
        const size_t From = Host.GetOutput().size();
        Host.Step(2, {"exec Engine.Time", "exec Coop.Books"});
        const std::string Said = Host.GetOutput().substr(From);
        FHostMoment Moment;
        std::smatch Found;
        if (std::regex_search(Said, Found, std::regex("Game time ([0-9.]+) s after"))) Moment.GameSeconds = std::stod(Found[1].str());
        if (std::regex_search(Said, Found, std::regex("Coop\\.Books: crew clock day [0-9]+, ([0-9.]+) h")))
            Moment.ClockHours = std::stod(Found[1].str());
        if (std::regex_search(Said, Found, std::regex("Coop\\.Books: driver tiredness ([0-9.]+)%")))
            Moment.Tiredness = std::stod(Found[1].str());
        return Moment;
    }

    // Runs the host for Seconds of its game time (as Engine.Time counts it) after From.
    FHostMoment HostAfter(const FHostMoment& From, double Seconds)
    {
        FHostMoment Now = HostNow();
        for (int Tries = 0; Tries < 2000 && Now.GameSeconds >= 0.0 && Now.GameSeconds - From.GameSeconds < Seconds; ++Tries)
        {
            Host.Step(30);
            Now = HostNow();
        }
        return Now;
    }

    FCrewPauseCompat Compat;
    int Port = 0;
    std::filesystem::path Dir;
    FSteeredGame Host;
    FLaunchedGame Ann, AnnAgain, Bea;
};
} // namespace

TEST_F(CrewPauseProcess, TheHostsPauseMenuLeavesTheCrewRunningAndAMemberComesBackMeanwhile)
{
    ASSERT_NO_FATAL_FAILURE(StartHost());
    // Ann backs out of the row of trucks and drives round in a circle.
    const std::filesystem::path Script = Dir / "ann-drives.txt";
    std::filesystem::create_directories(Dir);
    std::ofstream(Script) << "1 await \"CREW POOL\" 6000\n30 S down\n120 S up\n130 W down\n131 A down\n";
    ASSERT_NO_FATAL_FAILURE(Join(Ann, "Ann", {"-InputScript=" + Script.string()}));
    // On her way, and a few of her status reports (one every 2 s) in: the host knows how her truck and driver are.
    ASSERT_TRUE(HostUntil([&] { return Ann.ReadLog().find("InputScript: \"CREW POOL\" awaited") != std::string::npos; })) << Ann.ReadLog();
    for (int Half = 0; Half < 16; ++Half) Host.Step(15);

    // Escape: the host's pause menu, which says where the crew's progress lives and nothing of autosaves.
    Host.Step(2, {"Escape"});
    ASSERT_FALSE(Host.WaitForText("Resume*", 60).empty()) << Host.GetOutput();
    EXPECT_FALSE(Host.Find("Crew session: not saved*").empty()) << Host.GetOutput();
    EXPECT_TRUE(Host.Find("*utosave*").empty());
    const FHostMoment Opened = HostNow();
    ASSERT_GE(Opened.GameSeconds, 0.0) << Host.GetOutput();
    ASSERT_GE(Opened.ClockHours, 0.0) << Host.GetOutput();

    // Ann's game dies and is started again from its menu: the host takes her back, restores her truck and
    // driver and welcomes her while its menu stays open.
    kill(Ann.Pid, SIGKILL);
    ASSERT_TRUE(Ann.Wait(30));
    ASSERT_TRUE(AnnAgain.Start(KP_GAME_EXECUTABLE, {"L_MainMenu", "-headless", "-ExecCmds=KP.Rejoin"}, Dir / "Ann"));
    EXPECT_TRUE(HostUntil([&] {
        const std::string Log = AnnAgain.ReadLog();
        return Log.find("Crew session: truck and driver restored: ") != std::string::npos && Log.find("Welcome to ") != std::string::npos;
    }))
        << AnnAgain.ReadLog() << Host.GetOutput();
    EXPECT_NE(AnnAgain.ReadLog().find("Crew chat: [CREW] Ann rejoined the crew (2/6)."), std::string::npos) << AnnAgain.ReadLog();

    // A minute of the host's game time with the menu open: the crew's clock ran 48 minutes, as unpaused.
    const FHostMoment Minute = HostAfter(Opened, 60.0);
    ASSERT_GE(Minute.GameSeconds - Opened.GameSeconds, 60.0) << Host.GetOutput();
    const double ClockMinutes = (Minute.ClockHours - Opened.ClockHours) * 60.0;
    EXPECT_NEAR(ClockMinutes, 0.8 * (Minute.GameSeconds - Opened.GameSeconds), 1.5)
        << "the clock ran " << ClockMinutes << " min in " << Minute.GameSeconds - Opened.GameSeconds << " s";
    EXPECT_FALSE(Host.Find("Resume*").empty()) << "the menu closed";
}

// Two members stand in the yard (their trucks on the host); the host's own driver tires at the settings'
// 5 points a minute of play, as alone, and not once for every truck.
TEST_F(CrewPauseProcess, AListenHostWithTwoMembersStandingTiresAtItsOwnPace)
{
    ASSERT_NO_FATAL_FAILURE(StartHost());
    ASSERT_NO_FATAL_FAILURE(Join(Ann, "Ann"));
    ASSERT_NO_FATAL_FAILURE(Join(Bea, "Bea"));
    const FHostMoment Began = HostNow();
    ASSERT_GE(Began.Tiredness, 0.0) << Host.GetOutput();
    const FHostMoment Later = HostAfter(Began, 60.0);
    ASSERT_GE(Later.GameSeconds - Began.GameSeconds, 60.0) << Host.GetOutput();
    const double PerMinute = (Later.Tiredness - Began.Tiredness) / ((Later.GameSeconds - Began.GameSeconds) / 60.0);
    EXPECT_NEAR(PerMinute, 5.0, 0.5) << "from " << Began.Tiredness << "% to " << Later.Tiredness << "%";
}
