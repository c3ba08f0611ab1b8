// The crew's books over the network with the real executable: a host and two crew members on 127.0.0.1
// in the town. Ann drives to the yard's wheelie bin, holds F and loads it; the host checks the claim
// against its own copy of the bin, takes it away for everyone and answers; she then sells the load at the
// transfer station and the pool grows by what the sale claimed, within the value the host accepted.
#include <gtest/gtest.h>

#include "Support/LaunchedGame.h"
#include "Support/SteeredGame.h"
#include "Support/TownPlaces.h"

#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace
{
std::string CrewBooksOptions(const std::string& Name, const std::string& Pid)
{
    return "?Name=" + Name + "?KPCompat=crewbooks?KPPid=" + Pid + "?KPName=" + Name;
}

// A quiet town: no traffic or random events in the way.
void CrewBooksQuietTown(const std::filesystem::path& Saved)
{
    std::filesystem::create_directories(Saved / "Config");
    std::ofstream(Saved / "Config" / "Game.ini") << "[/Script/Kelpmoor.TrafficSettings]\nbSpawnTrafficOnStart=False\n"
                                                    "[/Script/Kelpmoor.RandomEventSettings]\nbEnableRandomEvents=False\n";
}

struct FCrewBooksCompat
{
    FCrewBooksCompat() { setenv("KP_COMPAT_ID", "crewbooks", 1); }
    ~FCrewBooksCompat() { unsetenv("KP_COMPAT_ID"); }
};
} // namespace

TEST(CrewBooksProcess, AClaimedBinIsEmptiedForEveryoneAndItsSalePaysThePool)
{
    FCrewBooksCompat Compat;
    const int Port = LaunchFreeUdpPort();
    ASSERT_GT(Port, 0);
    const std::filesystem::path Dir = std::filesystem::temp_directory_path() / ("kp_crewbooks_" + std::to_string(getpid()));
    std::filesystem::remove_all(Dir);
    const std::string PortText = std::to_string(Port);
    const std::string Address = "127.0.0.1:" + PortText;
    FTownPlaces Town;
    ASSERT_TRUE(Town.Load());
    const FSteeredPoint Bin = Town.Actor("Bin_Yard_1");
    const FSteeredPoint Station = Town.Actor("Facility_StarterTown_TransferStation");

    for (const char* Who : {"host", "bea"}) CrewBooksQuietTown(Dir / Who / "Saved");
    CrewBooksQuietTown(Dir / "ann");
    FLaunchedGame Host;
    ASSERT_TRUE(Host.Start(KP_GAME_EXECUTABLE,
                           {"L_World?listen?Port=" + PortText + "?game=/Script/Kelpmoor.KPGameModeCoop?KPSpend=0?KPSoft=1" +
                                CrewBooksOptions("Hosty", "host-1"),
                            "-headless"},
                           Dir / "host", true));
    ASSERT_TRUE(Host.WaitForLog("Crew chat: [CREW] Hosty joined the crew (1/6).", 60)) << Host.ReadLog();

    FSteeredGame Ann;
    ASSERT_TRUE(Ann.Start(KP_GAME_EXECUTABLE, {Address + CrewBooksOptions("Ann", "ann-1"), "-headless", "-FixedDt=0.0333333"},
                          (Dir / "ann").string()));
    for (int Tries = 0; Tries < 200 && Ann.GetOutput().find("Ann joined the crew") == std::string::npos; ++Tries) Ann.Step(15);
    ASSERT_NE(Ann.GetOutput().find("Crew chat: [CREW] Ann joined the crew (2/6)."), std::string::npos) << Ann.GetOutput();
    FLaunchedGame Bea;
    ASSERT_TRUE(Bea.Start(KP_GAME_EXECUTABLE, {Address + CrewBooksOptions("Bea", "bea-1"), "-headless"}, Dir / "bea", true));
    ASSERT_TRUE(Bea.WaitForLog("Crew chat: [CREW] Bea joined the crew (3/6).", 60)) << Bea.ReadLog();
    Ann.Step(30);

    // To the yard's bin: along the yard, then creeping past it on the van's side until its prompt shows.
    FSteeredDrive ToYard;
    ToYard.Speed = 300.0;
    ASSERT_TRUE(Ann.DriveAlong({{Bin.X - 900.0, Bin.Y + 700.0}}, ToYard)) << Ann.GetOutput();
    const std::string Prompt = "Hold F to Collect Mixed Waste";
    const FSteeredPoint Beside = {Bin.X - 200.0, Bin.Y + 330.0};
    const FSteeredPoint Past = {Bin.X + 1500.0, Bin.Y + 320.0};
    FSteeredPlace Place = Ann.Step(1, Ann.HoldKeys({}));
    bool bBeside = false;
    for (int Tries = 0; Tries < 300 && Ann.Find(Prompt).empty(); ++Tries)
    {
        bBeside = bBeside || std::hypot(Beside.X - Place.X, Beside.Y - Place.Y) < 150.0;
        const FSteeredPoint& Aim = bBeside ? Past : Beside;
        const double Heading = std::atan2(Aim.Y - Place.Y, Aim.X - Place.X) * 180.0 / 3.14159265358979;
        const double Error = std::remainder(Heading - Place.Yaw, 360.0);
        std::set<char> Keys;
        if (Place.Speed < 100.0) Keys.insert('W');
        if (Error > 3.0) Keys.insert('D');
        if (Error < -3.0) Keys.insert('A');
        Place = Ann.Step(3, Ann.HoldKeys(Keys));
    }
    ASSERT_FALSE(Ann.Find(Prompt).empty()) << "at " << Place.X << " " << Place.Y << "\n" << Ann.GetOutput();
    Ann.Step(2, Ann.HoldKeys({'S'}));
    Ann.Step(2, Ann.HoldKeys({}));
    Ann.Step(1, {"F down"});
    // The host bounds the claim by its own bin (a yard bin weighs 10 to 40 kg, drawn on each machine).
    const std::regex Accepted("Collection claim of /Game/Levels/L_World:Bin_Yard_1 by ann-1 accepted: ([0-9.]+) kg");
    std::smatch Claim;
    std::string HostSoFar;
    for (int Tries = 0; Tries < 100 && !std::regex_search(HostSoFar = Host.ReadLog(), Claim, Accepted); ++Tries) Ann.Step(10);
    Ann.Step(5, {"F up"});
    ASSERT_TRUE(std::regex_search(HostSoFar, Claim, Accepted)) << HostSoFar;
    const std::string ClaimedKg = Claim[1].str();
    EXPECT_GE(std::stod(Claim[1].str()), 10.0);
    EXPECT_LE(std::stod(Claim[1].str()), 40.0 * 1.01);

    // Taken on the host and on Bea's machine; Ann's claim counted as accepted.
    const std::string Empty = "Coop.Books: collected /Game/Levels/L_World:Bin_Yard_1 by ann-1: gone here";
    // Ann's game keeps running meanwhile (a game left waiting loses its connection).
    const auto SeenWhileAnnRuns = [&Ann](const FLaunchedGame& Game, const std::string& Text) {
        for (int Tries = 0; Tries < 400; ++Tries)
        {
            if (Game.ReadLog().find(Text) != std::string::npos) return true;
            Ann.Step(3);
        }
        return false;
    };
    Host.SendLine("Coop.Books");
    EXPECT_TRUE(SeenWhileAnnRuns(Host, Empty)) << Host.ReadLog();
    Bea.SendLine("Coop.Books");
    EXPECT_TRUE(SeenWhileAnnRuns(Bea, Empty)) << Bea.ReadLog();
    Ann.Step(2, {"exec Coop.Books"});
    EXPECT_TRUE(std::regex_search(Ann.GetOutput(), std::regex("Coop\\.Books: pool [0-9.,]+; claims sent 1, accepted 1, refused 0")))
        << Ann.GetOutput();

    // To the transfer station's bay; F held unloads, and the sale is claimed from the host.
    FSteeredDrive ToStation;
    ToStation.Speed = 1100.0;
    ToStation.CornerSpeed = 280.0;
    ToStation.Until = "F to unload *";
    std::vector<FSteeredPoint> Way = Town.YardToCrawlerWay();
    Way.insert(Way.end(), {{Town.HillRoad(), Town.CrawlerWay()}, {Town.HillRoad(), Station.Y}, {Station.X, Station.Y}});
    ASSERT_TRUE(Ann.DriveAlong(Way, ToStation)) << Ann.GetOutput();
    Ann.Step(1, {"F down"});
    EXPECT_FALSE(Ann.WaitForText("Collected: 0%", 600).empty()) << Ann.GetOutput();
    Ann.Step(5, {"F up"});
    const std::regex Sale("Crew ledger: Ann \\+([0-9.,]+) [^\\n]* \\(pool ([0-9.,]+)\\)");
    std::smatch Line;
    for (int Tries = 0; Tries < 100; ++Tries)
    {
        const std::string Log = Host.ReadLog();
        if (std::regex_search(Log, Line, Sale)) break;
        Ann.Step(15);
    }
    const std::string HostLog = Host.ReadLog();
    ASSERT_TRUE(std::regex_search(HostLog, Line, Sale)) << HostLog;
    // Paid at most four times the value the host accepted on board (0.3 credits a kilogram).
    const double Paid = std::stod(std::regex_replace(Line[1].str(), std::regex(","), ""));
    EXPECT_GT(Paid, 0.0);
    EXPECT_LE(Paid, 4.0 * 0.3 * std::stod(ClaimedKg) + 0.02);
    EXPECT_EQ(HostLog.find("Suspicious request"), std::string::npos) << HostLog;
    Ann.Step(20, {"exec Coop.Books"});
    EXPECT_TRUE(std::regex_search(Ann.GetOutput(), std::regex("Coop\\.Books: ledger [0-9]+ Ann \\+"))) << Ann.GetOutput();

    // A steered game runs until it is stopped.
    Ann.Finish(5.0);
    for (FLaunchedGame* Game : {&Bea, &Host})
    {
        kill(Game->Pid, SIGTERM);
        EXPECT_TRUE(Game->Wait(30));
    }
    std::filesystem::remove_all(Dir);
}
