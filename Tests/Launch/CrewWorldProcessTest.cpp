// One world for the crew through the real executable, on 127.0.0.1: the host's weather on every member's
// machine, each member's own place in it, and a seat that outlives a crashed game.
#include <gtest/gtest.h>

#include "Support/LaunchedGame.h"
#include "Support/SanitizerBuild.h"
#include "Support/SteeredGame.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace
{
std::filesystem::path CrewWorldDir(const std::string& Name)
{
    return std::filesystem::temp_directory_path() / ("kp_crewworld_" + Name + "_" + std::to_string(getpid()));
}

std::string CrewWorldOptions(const std::string& Name, const std::string& Pid)
{
    return "?Name=" + Name + "?KPCompat=worldbuild?KPPid=" + Pid + "?KPName=" + Name;
}

struct FCrewWorldCompat
{
    FCrewWorldCompat() { setenv("KP_COMPAT_ID", "worldbuild", 1); }
    ~FCrewWorldCompat() { unsetenv("KP_COMPAT_ID"); }
};

// A quiet town for every process of a test: no traffic or random events; Extra: more settings.
void CrewWorldQuietTown(const std::filesystem::path& GameDir, const std::string& Extra = std::string())
{
    std::filesystem::create_directories(GameDir / "Saved" / "Config");
    std::ofstream(GameDir / "Saved" / "Config" / "Game.ini") << "[/Script/Kelpmoor.TrafficSettings]\nbSpawnTrafficOnStart=False\n"
                                                                 "[/Script/Kelpmoor.RandomEventSettings]\nbEnableRandomEvents=False\n"
                                                              << Extra;
}

// Asks Game for its weather until the answer matches Pattern; the last "Weather: " line answered.
std::string CrewWorldWeatherUntil(FLaunchedGame& Game, const std::regex& Pattern, double Seconds)
{
    const auto Line = [](const std::string& Answer) {
        const size_t At = Answer.rfind("Weather: ");
        return At == std::string::npos ? std::string() : Answer.substr(At, Answer.find('\n', At) - At);
    };
    return Line(Game.AskUntil("Weather.Status", [&](const std::string& Answer) { return std::regex_search(Line(Answer), Pattern); },
                              Seconds));
}
} // namespace

// The host runs the weather and the crew lives in it: a change on a dedicated host reaches the member at
// once, with its wet roads, and a member who joins later arrives in the same rain.
TEST(CrewWorldProcess, TheHostsWeatherIsEveryMembersWeather)
{
    FCrewWorldCompat Compat;
    const int Port = LaunchFreeUdpPort();
    ASSERT_GT(Port, 0);
    const std::filesystem::path Dir = CrewWorldDir("weather");
    std::filesystem::remove_all(Dir);
    const std::string PortText = std::to_string(Port);
    const std::string Address = "127.0.0.1:" + PortText;
    for (const char* Who : {"server", "ann", "bea"}) CrewWorldQuietTown(Dir / Who);

    FLaunchedGame Server, Ann, Bea;
    ASSERT_TRUE(Server.Start(KP_GAME_EXECUTABLE,
                             {"L_World?game=/Script/Kelpmoor.KPGameModeCoop", "-server", "-Port=" + PortText, "-MultiHome=127.0.0.1"},
                             Dir / "server", true));
    ASSERT_TRUE(Server.WaitForLog("Listening on port " + PortText, 30)) << Server.ReadLog();
    ASSERT_TRUE(Ann.Start(KP_GAME_EXECUTABLE, {Address + CrewWorldOptions("Ann", "ann-1"), "-headless"}, Dir / "ann", true));
    ASSERT_TRUE(Ann.WaitForLog("Crew chat: [CREW] Ann joined the crew (1/6).", 60)) << Ann.ReadLog();
    ASSERT_TRUE(Ann.WaitForLog("Crew weather: Clear from the host", 10)) << Ann.ReadLog();

    const auto Set = std::chrono::steady_clock::now();
    ASSERT_TRUE(Server.SendLine("Weather.Set Rain"));
    ASSERT_TRUE(Ann.WaitForLog("Crew weather: Rain from the host", 20)) << Ann.ReadLog();
    const double Took = std::chrono::duration<double>(std::chrono::steady_clock::now() - Set).count();
    // Within a second of play; the bound allows for a machine busy with other games (and the sanitizers).
    EXPECT_LT(Took, KpTimeLimit(5.0));
    // The member's roads dry out only with the host's: the rain blends in and the grip goes with it.
    const std::string AnnStatus = CrewWorldWeatherUntil(Ann, std::regex("wet 1\\.00 grip x0\\.72"), 60);
    EXPECT_TRUE(std::regex_search(AnnStatus, std::regex("^Weather: Rain .* wet 1\\.00 grip x0\\.72"))) << AnnStatus;

    ASSERT_TRUE(Bea.Start(KP_GAME_EXECUTABLE, {Address + CrewWorldOptions("Bea", "bea-1"), "-headless"}, Dir / "bea", true));
    ASSERT_TRUE(Bea.WaitForLog("Crew chat: [CREW] Bea joined the crew (2/6).", 60)) << Bea.ReadLog();
    const std::string BeaLog = Bea.ReadLog();
    EXPECT_NE(BeaLog.find("Crew weather: Rain from the host"), std::string::npos) << BeaLog;
    EXPECT_EQ(BeaLog.find("Crew weather: Clear"), std::string::npos) << "she arrives in the rain, not before it\n" << BeaLog;
    // Arriving in rain means arriving on wet roads, without a blend from dry.
    const std::string BeaStatus = CrewWorldWeatherUntil(Bea, std::regex("^Weather: "), 20);
    EXPECT_TRUE(std::regex_search(BeaStatus, std::regex("^Weather: Rain .* wet 1\\.00 grip x0\\.72"))) << BeaStatus;

    // A member's game never picks a weather of its own, so a clearing sky comes from the host too.
    ASSERT_TRUE(Server.SendLine("Weather.Set Clear"));
    EXPECT_TRUE(Bea.WaitForLog("Crew weather: Clear from the host", 20)) << Bea.ReadLog();
    EXPECT_TRUE(Ann.WaitForLog("Crew weather: Clear from the host", 20)) << Ann.ReadLog();

    for (FLaunchedGame* Game : {&Ann, &Bea, &Server})
    {
        kill(Game->Pid, SIGTERM);
        EXPECT_TRUE(Game->Wait(30));
    }
    std::filesystem::remove_all(Dir);
}

namespace
{
struct FCrewWorldPlace
{
    double X = 0.0, Y = 0.0, Z = 0.0;
    bool bFound = false;
};

double CrewWorldApart(const FCrewWorldPlace& A, const FCrewWorldPlace& B)
{
    return std::hypot(A.X - B.X, A.Y - B.Y);
}

// Where the host has every truck now: asks Coop.Trucks and reads the answers given after it (Who: the
// driver's name, as Coop.Trucks writes it).
FCrewWorldPlace CrewWorldTruckOf(FLaunchedGame& Host, const std::string& Who)
{
    const std::regex Line("Truck [^ ]+ of " + Who + ": [^(]*\\(([-0-9.]+), ([-0-9.]+), ([-0-9.]+)\\)");
    const std::string Answer = Host.AskUntil("Coop.Trucks", [&](const std::string& Said) { return std::regex_search(Said, Line); }, 60);
    std::smatch Found;
    if (!std::regex_search(Answer, Found, Line)) return {};
    return {std::stod(Found[1].str()), std::stod(Found[2].str()), std::stod(Found[3].str()), true};
}
} // namespace

// A listen server puts every joiner on a place of its own, and a member whose game dies under it comes
// back (started again, in a full crew, before the host has noticed the old connection is dead) to its own
// seat: its name, and its truck where it left it.
TEST(CrewWorldProcess, JoinersGetPlacesOfTheirOwnAndACrashedMemberTakesBackItsSeatAndPlace)
{
    FCrewWorldCompat Compat;
    const int Port = LaunchFreeUdpPort();
    ASSERT_GT(Port, 0);
    const std::filesystem::path Dir = CrewWorldDir("places");
    std::filesystem::remove_all(Dir);
    const std::string PortText = std::to_string(Port);
    const std::string Address = "127.0.0.1:" + PortText;
    for (const char* Who : {"host", "ann", "bea"}) CrewWorldQuietTown(Dir / Who);

    FLaunchedGame Host, Ann, Bea;
    ASSERT_TRUE(Host.Start(KP_GAME_EXECUTABLE,
                           {"L_World?listen?Port=" + PortText + "?game=/Script/Kelpmoor.KPGameModeCoop?KPMax=3" +
                                CrewWorldOptions("Hosty", "host-1"),
                            "-headless"},
                           Dir / "host", true));
    ASSERT_TRUE(Host.WaitForLog("Crew chat: [CREW] Hosty joined the crew (1/3).", 60)) << Host.ReadLog();
    // Ann drives off once she is in; the script's frames count from her start, in real time.
    const std::filesystem::path Drive = Dir / "drive.txt";
    std::ofstream(Drive) << "900 W down\n1080 W up\n1200 where\n";
    ASSERT_TRUE(Ann.Start(KP_GAME_EXECUTABLE,
                          {Address + CrewWorldOptions("Ann", "ann-1"), "-headless", "-RealTime", "-InputScript=" + Drive.string()},
                          Dir / "ann"));
    ASSERT_TRUE(Host.WaitForLog("Crew chat: [CREW] Ann joined the crew (2/3).", 60)) << Host.ReadLog();
    ASSERT_TRUE(Bea.Start(KP_GAME_EXECUTABLE, {Address + CrewWorldOptions("Bea", "bea-1"), "-headless"}, Dir / "bea"));
    ASSERT_TRUE(Host.WaitForLog("Crew chat: [CREW] Bea joined the crew (3/3).", 60)) << Host.ReadLog();

    // Three trucks, three places: none on another.
    const FCrewWorldPlace HostTruck = CrewWorldTruckOf(Host, "Hosty");
    const FCrewWorldPlace BeaTruck = CrewWorldTruckOf(Host, "Bea");
    ASSERT_TRUE(HostTruck.bFound && BeaTruck.bFound) << Host.ReadLog();
    ASSERT_TRUE(Ann.WaitForLog("InputScript: where", 120)) << Ann.ReadLog();
    const FCrewWorldPlace AnnLeft = CrewWorldTruckOf(Host, "Ann");
    ASSERT_TRUE(AnnLeft.bFound);
    EXPECT_GT(CrewWorldApart(HostTruck, BeaTruck), 400.0);
    EXPECT_GT(CrewWorldApart(AnnLeft, BeaTruck), 400.0);
    EXPECT_GT(CrewWorldApart(AnnLeft, HostTruck), 400.0);
    // She drove off into the open yard, away from where she started: coming back to the spawn slots would
    // not be coming back.
    ASSERT_GT(CrewWorldApart(AnnLeft, HostTruck), 1500.0) << AnnLeft.X << " " << AnnLeft.Y;

    // Her game dies; started again, it offers the way back and takes her seat in the full crew.
    kill(Ann.Pid, SIGKILL);
    ASSERT_TRUE(Ann.Wait(10));
    const std::string Settings = LaunchReadFile(Dir / "ann" / "Saved" / "Config" / "CrewSeat.ini");
    EXPECT_NE(Settings.find("Address=" + Address), std::string::npos) << Settings;
    EXPECT_EQ((std::filesystem::status(Dir / "ann" / "Saved" / "Config" / "CrewSeat.ini").permissions() &
               (std::filesystem::perms::group_all | std::filesystem::perms::others_all)),
              std::filesystem::perms::none);
    FLaunchedGame Again;
    ASSERT_TRUE(Again.Start(KP_GAME_EXECUTABLE, {"L_MainMenu", "-headless", "-ExecCmds=KP.Rejoin"}, Dir / "ann"));
    ASSERT_TRUE(Host.WaitForLog("Crew chat: [CREW] Ann rejoined the crew (3/3).", 60)) << Host.ReadLog() << Again.ReadLog();
    const std::string HostLog = Host.ReadLog();
    EXPECT_EQ(HostLog.find("Ann (2)"), std::string::npos) << HostLog;
    EXPECT_EQ(HostLog.find("SessionFull"), std::string::npos) << HostLog;
    const FCrewWorldPlace AnnBack = CrewWorldTruckOf(Host, "Ann");
    ASSERT_TRUE(AnnBack.bFound);
    EXPECT_LT(CrewWorldApart(AnnBack, AnnLeft), 300.0) << "left at " << AnnLeft.X << " " << AnnLeft.Y << ", back at " << AnnBack.X
                                                       << " " << AnnBack.Y;

    for (FLaunchedGame* Game : {&Again, &Bea, &Host})
    {
        kill(Game->Pid, SIGTERM);
        EXPECT_TRUE(Game->Wait(30));
    }
    std::filesystem::remove_all(Dir);
}

// Two copies of the game on one PC share its Saved folder, each in a seat of its own at a dedicated
// server. Both die; started again (each as its player), each takes back its own seat and name: neither
// copy's seat overwrote the other's, and the tokens stay in the user's own file, out of every log.
TEST(CrewWorldProcess, TwoCopiesOnOnePcEachRejoinTheirOwnSeat)
{
    FCrewWorldCompat Compat;
    const int Port = LaunchFreeUdpPort();
    ASSERT_GT(Port, 0);
    const std::filesystem::path Dir = CrewWorldDir("twocopies");
    std::filesystem::remove_all(Dir);
    const std::string PortText = std::to_string(Port);
    const std::string Address = "127.0.0.1:" + PortText;
    CrewWorldQuietTown(Dir / "server");
    CrewWorldQuietTown(Dir / "pc");
    const std::string SharedSaved = "KP_SAVED_DIR=" + (Dir / "pc" / "Saved").string();

    FLaunchedGame Server, Ann, Bea;
    ASSERT_TRUE(Server.Start(KP_GAME_EXECUTABLE,
                             {"L_World?game=/Script/Kelpmoor.KPGameModeCoop", "-server", "-Port=" + PortText, "-MultiHome=127.0.0.1"},
                             Dir / "server", true));
    ASSERT_TRUE(Server.WaitForLog("Listening on port " + PortText, 30)) << Server.ReadLog();
    Ann.Environment = Bea.Environment = {SharedSaved};
    ASSERT_TRUE(Ann.Start(KP_GAME_EXECUTABLE, {Address + "?Name=Ann", "-headless", "KPPlayerId=ann-1"}, Dir / "ann", true));
    ASSERT_TRUE(Ann.WaitForLog("Crew chat: [CREW] Ann joined the crew (1/6).", 60)) << Ann.ReadLog();
    ASSERT_TRUE(Bea.Start(KP_GAME_EXECUTABLE, {Address + "?Name=Bea", "-headless", "KPPlayerId=bea-1"}, Dir / "bea", true));
    ASSERT_TRUE(Bea.WaitForLog("Crew chat: [CREW] Bea joined the crew (2/6).", 60)) << Bea.ReadLog();

    // Both seats are in the file, which is the user's alone.
    const std::filesystem::path SeatFile = Dir / "pc" / "Saved" / "Config" / "CrewSeat.ini";
    std::string Seats;
    for (const auto Until = std::chrono::steady_clock::now() + std::chrono::duration<double>(KpTimeLimit(10));
         std::chrono::steady_clock::now() < Until;)
    {
        Seats = LaunchReadFile(SeatFile);
        if (Seats.find("PlayerId=ann-1") != std::string::npos && Seats.find("PlayerId=bea-1") != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_NE(Seats.find("PlayerId=ann-1"), std::string::npos) << Seats;
    ASSERT_NE(Seats.find("PlayerId=bea-1"), std::string::npos) << Seats;
    EXPECT_EQ((std::filesystem::status(SeatFile).permissions() & (std::filesystem::perms::group_all | std::filesystem::perms::others_all)),
              std::filesystem::perms::none);
    std::vector<std::string> Tokens;
    const std::regex TokenLine("Token=([0-9a-f]+)");
    for (auto It = std::sregex_iterator(Seats.begin(), Seats.end(), TokenLine); It != std::sregex_iterator(); ++It)
        Tokens.push_back((*It)[1].str());
    ASSERT_EQ(Tokens.size(), 2u) << Seats;
    EXPECT_NE(Tokens[0], Tokens[1]);

    kill(Ann.Pid, SIGKILL);
    kill(Bea.Pid, SIGKILL);
    ASSERT_TRUE(Ann.Wait(10));
    ASSERT_TRUE(Bea.Wait(10));
    FLaunchedGame AnnAgain, BeaAgain;
    AnnAgain.Environment = BeaAgain.Environment = {SharedSaved};
    ASSERT_TRUE(AnnAgain.Start(KP_GAME_EXECUTABLE, {"L_MainMenu", "-headless", "KPPlayerId=ann-1", "-ExecCmds=KP.Rejoin"}, Dir / "ann2"));
    ASSERT_TRUE(AnnAgain.WaitForLog("Crew chat: [CREW] Ann rejoined the crew", 60)) << Server.ReadLog() << AnnAgain.ReadLog();
    EXPECT_TRUE(Server.WaitForLog("Crew session: Ann is ann-1 (back in the reconnect window)", 10)) << Server.ReadLog();
    ASSERT_TRUE(BeaAgain.Start(KP_GAME_EXECUTABLE, {"L_MainMenu", "-headless", "KPPlayerId=bea-1", "-ExecCmds=KP.Rejoin"}, Dir / "bea2"));
    ASSERT_TRUE(BeaAgain.WaitForLog("Crew chat: [CREW] Bea rejoined the crew", 60)) << Server.ReadLog() << BeaAgain.ReadLog();
    EXPECT_TRUE(Server.WaitForLog("Crew session: Bea is bea-1 (back in the reconnect window)", 10)) << Server.ReadLog();
    const std::string ServerLog = Server.ReadLog();
    EXPECT_EQ(ServerLog.find("Ann (2)"), std::string::npos) << ServerLog;
    EXPECT_EQ(ServerLog.find("Bea (2)"), std::string::npos) << ServerLog;
    for (const std::string& Token : Tokens)
        for (const FLaunchedGame* Game : {&Server, &Ann, &Bea, &AnnAgain, &BeaAgain})
            EXPECT_EQ(Game->ReadLog().find(Token), std::string::npos) << "a token in the log " << Game->Log;
    // The id is taken as the README gives it, without a warning that it was ignored.
    EXPECT_EQ(AnnAgain.ReadLog().find("Unexpected argument"), std::string::npos) << AnnAgain.ReadLog();

    for (FLaunchedGame* Game : {&AnnAgain, &BeaAgain, &Server})
    {
        kill(Game->Pid, SIGTERM);
        EXPECT_TRUE(Game->Wait(30));
    }
    std::filesystem::remove_all(Dir);
}

namespace
{
// Crew members join a dedicated server one after another into the yard, and the last drives at the place
// where the first one's truck stands: every truck has a place of its own, and every van stays on the yard's
// ground, the driven one too. With soft collisions he passes through her truck; with solid ones her truck
// stops him. Either way his wheels never climb it.
void CrewWorldDriveIntoAnother(bool bSolid)
{
    FCrewWorldCompat Compat;
    const int Port = LaunchFreeUdpPort();
    ASSERT_GT(Port, 0);
    const std::filesystem::path Dir = CrewWorldDir(bSolid ? "yardsolid" : "yardsoft");
    std::filesystem::remove_all(Dir);
    const std::string PortText = std::to_string(Port);
    const std::string Address = "127.0.0.1:" + PortText;
    const std::vector<std::string> Names = {"Ann", "Bea", "Cal", "Dan"};
    CrewWorldQuietTown(Dir / "server");
    for (const std::string& Name : Names) CrewWorldQuietTown(Dir / Name);

    FLaunchedGame Server;
    ASSERT_TRUE(Server.Start(KP_GAME_EXECUTABLE,
                             {std::string("L_World?game=/Script/Kelpmoor.KPGameModeCoop") + (bSolid ? "?KPSoft=0" : ""), "-server", "-Port=" + PortText, "-MultiHome=127.0.0.1"},
                             Dir / "server", true));
    ASSERT_TRUE(Server.WaitForLog("Listening on port " + PortText, 30)) << Server.ReadLog();
    FLaunchedGame Waiting[3];
    for (int Index = 0; Index < 3; ++Index)
    {
        const std::string& Name = Names[Index];
        ASSERT_TRUE(Waiting[Index].Start(KP_GAME_EXECUTABLE, {Address + CrewWorldOptions(Name, Name + "-1"), "-headless"}, Dir / Name, true));
        ASSERT_TRUE(Waiting[Index].WaitForLog("Crew chat: [CREW] " + Name + " joined the crew (" + std::to_string(Index + 1) + "/6).", 60))
            << Waiting[Index].ReadLog();
    }
    FSteeredGame Dan;
    ASSERT_TRUE(Dan.Start(KP_GAME_EXECUTABLE, {Address + CrewWorldOptions("Dan", "Dan-1"), "-headless", "-FixedDt=0.0333333"},
                          (Dir / "Dan" / "Saved").string()));
    for (int Tries = 0; Tries < 200 && Dan.GetOutput().find("Dan joined the crew (4/6)") == std::string::npos; ++Tries) Dan.Step(15);
    ASSERT_NE(Dan.GetOutput().find("Dan joined the crew (4/6)"), std::string::npos) << Dan.GetOutput();
    const FSteeredPlace Settled = Dan.Step(90);
    ASSERT_TRUE(Settled.bValid) << Dan.GetOutput();

    // Four trucks, four places, all on the yard.
    std::vector<FCrewWorldPlace> Places;
    for (const std::string& Name : Names)
    {
        Places.push_back(CrewWorldTruckOf(Server, Name));
        ASSERT_TRUE(Places.back().bFound) << Name << "\n" << Server.ReadLog();
        EXPECT_NEAR(Places.back().Z, Settled.Z, 40.0) << Name << " is not on the yard";
    }
    for (size_t A = 0; A < Places.size(); ++A)
        for (size_t B = A + 1; B < Places.size(); ++B)
            EXPECT_GT(CrewWorldApart(Places[A], Places[B]), 400.0) << Names[A] << " and " << Names[B];

    // Dan was put behind Ann's truck, facing the way it faces: he drives straight through her place and on.
    ASSERT_GT(Places[0].X - Places[3].X, 400.0) << "Dan is not behind Ann";
    ASSERT_LT(std::abs(Places[0].Y - Places[3].Y), 100.0) << "Dan is not behind Ann";
    FSteeredDrive Slowly;
    Slowly.Speed = 350.0;
    Slowly.CornerSpeed = 250.0;
    Slowly.StopWithinCm = 150.0;
    Slowly.MaxFrames = 1500;
    if (bSolid)
    {
        FSteeredPlace Place;
        Slowly.MaxFrames = 450;
        Dan.DriveAlong({{Places[0].X, Places[0].Y}}, Slowly, &Place);
        EXPECT_NEAR(Place.Z, Settled.Z, 40.0) << "at " << Place.X << " " << Place.Y;
        EXPECT_GT(Places[0].X - Place.X, 300.0) << "Dan got into Ann's truck: at " << Place.X << " " << Place.Y;
    }
    for (const FSteeredPoint& Point : {FSteeredPoint{Places[0].X, Places[0].Y}, FSteeredPoint{Places[0].X + 1500.0, Places[0].Y}})
    {
        if (bSolid) break;
        FSteeredPlace Place;
        EXPECT_TRUE(Dan.DriveAlong({Point}, Slowly, &Place)) << "held up on the way to " << Point.X << " " << Point.Y;
        EXPECT_NEAR(Place.Z, Settled.Z, 40.0) << "at " << Place.X << " " << Place.Y << ", on the way to " << Point.X << " " << Point.Y;
        EXPECT_LT(std::hypot(Place.X - Point.X, Place.Y - Point.Y), 400.0) << "at " << Place.X << " " << Place.Y;
    }
    // The others stood still all along, where they were put.
    for (int Index = 0; Index < 3; ++Index)
    {
        const FCrewWorldPlace Now = CrewWorldTruckOf(Server, Names[Index]);
        ASSERT_TRUE(Now.bFound);
        EXPECT_LT(CrewWorldApart(Now, Places[Index]), 50.0) << Names[Index];
        EXPECT_NEAR(Now.Z, Places[Index].Z, 20.0) << Names[Index];
    }

    Dan.Finish(10.0);
    for (FLaunchedGame* Game : {&Waiting[0], &Waiting[1], &Waiting[2], &Server})
    {
        kill(Game->Pid, SIGTERM);
        EXPECT_TRUE(Game->Wait(30));
    }
    std::filesystem::remove_all(Dir);
}
} // namespace

TEST(CrewWorldProcess, MembersVansPassThroughEachOtherOnTheGround) { CrewWorldDriveIntoAnother(false); }

TEST(CrewWorldProcess, MembersSolidVansStopEachOtherOnTheGround) { CrewWorldDriveIntoAnother(true); }
