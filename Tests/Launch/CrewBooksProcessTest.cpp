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

// A quiet town: no traffic or random events in the way; Extra: more of the town's settings.
void CrewBooksQuietTown(const std::filesystem::path& Saved, const std::string& Extra)
{
    std::filesystem::create_directories(Saved / "Config");
    std::ofstream(Saved / "Config" / "Game.ini") << "[/Script/Kelpmoor.TrafficSettings]\nbSpawnTrafficOnStart=False\n"
                                                    "[/Script/Kelpmoor.RandomEventSettings]\nbEnableRandomEvents=False\n"
                                                 << Extra;
}

struct FCrewBooksCompat
{
    FCrewBooksCompat() { setenv("KP_COMPAT_ID", "crewbooks", 1); }
    ~FCrewBooksCompat() { unsetenv("KP_COMPAT_ID"); }
};
// A host and two crew members, Ann steered frame by frame from the test, Bea and the host left running.
class CrewBooksProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Port = LaunchFreeUdpPort();
        ASSERT_GT(Port, 0);
        Dir = std::filesystem::temp_directory_path() / ("kp_crewbooks_" + std::to_string(getpid()));
        std::filesystem::remove_all(Dir);
        ASSERT_TRUE(Town.Load());
    }

    void TearDown() override
    {
        // A steered game runs until it is stopped.
        Ann.Finish(5.0);
        for (FLaunchedGame* Game : {&Bea, &Host})
        {
            if (Game->Pid <= 0) continue;
            kill(Game->Pid, SIGTERM);
            EXPECT_TRUE(Game->Wait(30));
        }
        std::filesystem::remove_all(Dir);
    }

    void StartCrew(const std::string& ExtraSettings = std::string())
    {
        const std::string PortText = std::to_string(Port);
        const std::string Address = "127.0.0.1:" + PortText;
        for (const char* Who : {"host", "bea"}) CrewBooksQuietTown(Dir / Who / "Saved", ExtraSettings);
        CrewBooksQuietTown(Dir / "ann", ExtraSettings);
        ASSERT_TRUE(Host.Start(KP_GAME_EXECUTABLE,
                               {"L_World?listen?Port=" + PortText + "?game=/Script/Kelpmoor.KPGameModeCoop?KPSpend=0?KPSoft=1" +
                                    CrewBooksOptions("Hosty", "host-1"),
                                "-headless"},
                               Dir / "host", true));
        ASSERT_TRUE(Host.WaitForLog("Crew chat: [CREW] Hosty joined the crew (1/6).", 60)) << Host.ReadLog();
        ASSERT_TRUE(Ann.Start(KP_GAME_EXECUTABLE, {Address + CrewBooksOptions("Ann", "ann-1"), "-headless", "-FixedDt=0.0333333"},
                              (Dir / "ann").string()));
        for (int Tries = 0; Tries < 200 && Ann.GetOutput().find("Ann joined the crew") == std::string::npos; ++Tries) Ann.Step(15);
        ASSERT_NE(Ann.GetOutput().find("Crew chat: [CREW] Ann joined the crew (2/6)."), std::string::npos) << Ann.GetOutput();
        ASSERT_TRUE(Bea.Start(KP_GAME_EXECUTABLE, {Address + CrewBooksOptions("Bea", "bea-1"), "-headless"}, Dir / "bea", true));
        ASSERT_TRUE(Bea.WaitForLog("Crew chat: [CREW] Bea joined the crew (3/6).", 60)) << Bea.ReadLog();
        Ann.Step(30);
    }

    void PullUpUntil(const std::string& Prompt, const FSteeredPoint& Beside, const FSteeredPoint& Past)
    {
        FSteeredPlace Place;
        ASSERT_TRUE(Ann.CreepUntil(Prompt, Beside, Past, &Place)) << "at " << Place.X << " " << Place.Y << "\n" << Ann.GetOutput();
    }

    // F held until the host has answered the claim of ItemKey; the accepted kilograms, or -1.
    double LoadAndAwaitClaim(const std::string& ItemKey)
    {
        Ann.Step(1, {"F down"});
        const std::regex Accepted("Collection claim of " + ItemKey + " by ann-1 accepted: ([0-9.]+) kg");
        std::smatch Claim;
        std::string HostSoFar;
        for (int Tries = 0; Tries < 100 && !std::regex_search(HostSoFar = Host.ReadLog(), Claim, Accepted); ++Tries) Ann.Step(10);
        Ann.Step(5, {"F up"});
        return std::regex_search(HostSoFar, Claim, Accepted) ? std::stod(Claim[1].str()) : -1.0;
    }

    // Ann's game keeps running meanwhile (a game left waiting loses its connection).
    bool SeenWhileAnnRuns(const FLaunchedGame& Game, const std::string& Text)
    {
        for (int Tries = 0; Tries < 400; ++Tries)
        {
            if (Game.ReadLog().find(Text) != std::string::npos) return true;
            Ann.Step(3);
        }
        return false;
    }

    // Taken on the host and on Bea's machine (What: how Coop.Books tells it there); Ann's claim counted as accepted.
    void ExpectTakenForEveryone(const std::string& ItemKey, const std::string& What)
    {
        const std::string Taken = "Coop.Books: collected " + ItemKey + " by ann-1: " + What;
        Host.SendLine("Coop.Books");
        EXPECT_TRUE(SeenWhileAnnRuns(Host, Taken)) << Host.ReadLog();
        Bea.SendLine("Coop.Books");
        EXPECT_TRUE(SeenWhileAnnRuns(Bea, Taken)) << Bea.ReadLog();
        Ann.Step(2, {"exec Coop.Books"});
        EXPECT_TRUE(std::regex_search(Ann.GetOutput(), std::regex("Coop\\.Books: pool [0-9.,]+; claims sent 1, accepted 1, refused 0")))
            << Ann.GetOutput();
    }

    FCrewBooksCompat Compat;
    int Port = 0;
    std::filesystem::path Dir;
    FTownPlaces Town;
    FLaunchedGame Host;
    FSteeredGame Ann;
    FLaunchedGame Bea;
};
} // namespace

TEST_F(CrewBooksProcess, AClaimedBinIsEmptiedForEveryoneAndItsSalePaysThePool)
{
    const FSteeredPoint Bin = Town.Actor("Bin_Yard_1");
    const FSteeredPoint Station = Town.Actor("Facility_StarterTown_TransferStation");
    ASSERT_NO_FATAL_FAILURE(StartCrew());

    // To the yard's bin: along the yard, then creeping past it on the van's side until its prompt shows.
    FSteeredDrive ToYard;
    ToYard.Speed = 300.0;
    ASSERT_TRUE(Ann.DriveAlong({{Bin.X - 900.0, Bin.Y + 700.0}}, ToYard)) << Ann.GetOutput();
    ASSERT_NO_FATAL_FAILURE(PullUpUntil("Hold F to Collect Mixed Waste", {Bin.X - 200.0, Bin.Y + 330.0}, {Bin.X + 1500.0, Bin.Y + 320.0}));
    // The host bounds the claim by its own bin (a yard bin weighs 10 to 40 kg, drawn on each machine).
    const double ClaimedKg = LoadAndAwaitClaim("/Game/Levels/L_World:Bin_Yard_1");
    ASSERT_GT(ClaimedKg, 0.0) << Host.ReadLog();
    EXPECT_GE(ClaimedKg, 10.0);
    EXPECT_LE(ClaimedKg, 40.0 * 1.01);
    ExpectTakenForEveryone("/Game/Levels/L_World:Bin_Yard_1", "gone here");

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
    EXPECT_LE(Paid, 4.0 * 0.3 * ClaimedKg + 0.02);
    EXPECT_EQ(HostLog.find("Suspicious request"), std::string::npos) << HostLog;
    Ann.Step(20, {"exec Coop.Books"});
    EXPECT_TRUE(std::regex_search(Ann.GetOutput(), std::regex("Coop\\.Books: ledger [0-9]+ Ann \\+"))) << Ann.GetOutput();

}

// A kerbside bin holds what its fill says: Rectory Road's 40 kg bin at 75 % is claimed as 30 kg, which the
// host accepts against its own copy; the bin is then empty on the host and on Bea's machine.
TEST_F(CrewBooksProcess, AKerbsideBinAtThreeQuartersIsAcceptedAsThirtyKilograms)
{
    const FSteeredPoint Bin = Town.Actor("Bin_LT_007");
    const double Rectory = Town.Actor("Road_RectoryRoad_1").X;
    // The bins keep their fill meanwhile, on every machine.
    ASSERT_NO_FATAL_FAILURE(StartCrew("[/Script/Kelpmoor.WasteAreaSettings]\nDefaultRefillPercentPerEvent=0\n"));
    Host.SendLine("Waste.Fill 75");
    ASSERT_TRUE(SeenWhileAnnRuns(Host, "bin(s) set to 75%.")) << Host.ReadLog();

    // Back out of the crew's row of trucks, out of the yard, along Crawler Way and down Rectory Road to the
    // house, then creeping along the kerb.
    const FSteeredPoint YardBin = Town.Actor("Bin_Yard_1");
    FSteeredDrive OutOfRow;
    OutOfRow.Speed = 300.0;
    ASSERT_TRUE(Ann.DriveAlong({{YardBin.X - 900.0, YardBin.Y + 700.0}}, OutOfRow)) << Ann.GetOutput();
    FSteeredDrive ToRectory;
    ToRectory.Speed = 700.0;
    ToRectory.CornerSpeed = 280.0;
    // The lane's mouth has cones and a barrier on its east side: the van turns west on the far half of the road.
    std::vector<FSteeredPoint> Way = Town.YardToCrawlerWay();
    Way.back() = {Way[Way.size() - 2].X, Town.CrawlerWay() + 250.0};
    Way.insert(Way.end(), {{Rectory + 300.0, Town.CrawlerWay() + 250.0}, {Rectory + 300.0, Bin.Y + 1500.0}});
    ASSERT_TRUE(Ann.DriveAlong(Way, ToRectory)) << Ann.GetOutput();
    ASSERT_NO_FATAL_FAILURE(PullUpUntil("Hold F to Collect Mixed Waste", {Bin.X - 330.0, Bin.Y + 250.0}, {Bin.X - 330.0, Bin.Y - 1500.0}));
    const std::string Key = "/Game/Levels/L_World:Bin_LT_007";
    EXPECT_NEAR(LoadAndAwaitClaim(Key), 30.0, 0.05) << Host.ReadLog();
    ExpectTakenForEveryone(Key, "0.0 kg left here");
    EXPECT_EQ(Host.ReadLog().find("Suspicious request"), std::string::npos) << Host.ReadLog();
}
