// The crew's books over the network with the real executable: a host and two crew members on 127.0.0.1
// in the town. Ann drives to the yard's wheelie bin, holds F and loads it; the host checks the claim
// against its own copy of the bin, empties it for everyone (it stays at its spot) and answers; she then sells the load at the
// transfer station and the pool grows by what the sale claimed, within the value the host accepted. What
// she spends is booked by its kind: a fine and a fuel purchase of the same moment stay two charges.
#include <gtest/gtest.h>

#include "Support/LaunchedGame.h"
#include "Support/SteeredGame.h"
#include "Support/TownPlaces.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// Money as Coop.Books and the ledger write it ("1,234.5", "-25") in hundredths.
long long CrewBooksUnits(std::string Text)
{
    Text.erase(std::remove(Text.begin(), Text.end(), ','), Text.end());
    return std::llround(std::stod(Text) * 100.0);
}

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
        AnnAgain.Finish(5.0);
        for (FLaunchedGame* Game : {&Bea, &Host})
        {
            if (Game->Pid <= 0) continue;
            kill(Game->Pid, SIGTERM);
            EXPECT_TRUE(Game->Wait(30));
        }
        std::filesystem::remove_all(Dir);
    }

    // A dedicated server and Ann alone, on a quiet town with ExtraSettings.
    void StartDedicated(const std::string& ExtraSettings)
    {
        const std::string PortText = std::to_string(Port);
        CrewBooksQuietTown(Dir / "host" / "Saved", ExtraSettings);
        CrewBooksQuietTown(Dir / "ann", ExtraSettings);
        ASSERT_TRUE(Host.Start(KP_GAME_EXECUTABLE,
                               {"L_World?game=/Script/Kelpmoor.KPGameModeCoop", "-server", "-Port=" + PortText, "-MultiHome=127.0.0.1"},
                               Dir / "host", true));
        ASSERT_TRUE(Host.WaitForLog("Listening on port " + PortText, 30)) << Host.ReadLog();
        ASSERT_TRUE(Ann.Start(KP_GAME_EXECUTABLE,
                              {"127.0.0.1:" + PortText + CrewBooksOptions("Ann", "ann-1"), "-headless", "-FixedDt=0.0333333"},
                              (Dir / "ann").string()));
        for (int Tries = 0; Tries < 200 && Ann.GetOutput().find("Ann joined the crew") == std::string::npos; ++Tries) Ann.Step(15);
        ASSERT_NE(Ann.GetOutput().find("Crew chat: [CREW] Ann joined the crew (1/6)."), std::string::npos) << Ann.GetOutput();
        Ann.Step(30);
    }

    // Ann, loaded, from the yard's bins across Church Lane into the truck yard, onto the fuel depot's
    // forecourt and along its lane on at a walking pace into the lamp by the pump; F pressed on the move
    // when bPressF (held until the van stops). Every frame near the post is looked at for the fine's notice
    // and for the pump's: OutNotice the fine's, OutFineFrame and OutFillFrame the frames they showed (-1).
    void IntoTheDepotLamp(bool bPressF, std::string& OutNotice, int64_t& OutFineFrame, int64_t& OutFillFrame)
    {
        const FSteeredPoint Lamp = Town.Actor("StreetLamp_FuelDepot");
        const FSteeredPoint Depot = Town.Actor("FuelDepot_TruckYard");
        const FSteeredPoint Bin = Town.Actor("Bin_Yard_1");
        const FSteeredPoint Gate = Town.Actor("Bin_YardGate");
        FSteeredDrive ToDepot;
        ToDepot.Speed = 1500.0;
        ToDepot.CornerSpeed = 450.0;
        // On past the yard's bins (the one she emptied still stands beside her) before turning, and round the
        // litter bin by the gate.
        ASSERT_TRUE(Ann.DriveAlong({{Gate.X + 500.0, Bin.Y + 330.0}, {Gate.X + 300.0, Gate.Y - 500.0}, {1200.0, -11000.0},
                                    {300.0, Lamp.Y}, {Depot.X - 1000.0, Lamp.Y}},
                                   ToDepot))
            << Ann.GetOutput();
        IntoTheLamp(Ann, bPressF, OutNotice, OutFineFrame, OutFillFrame);
    }

    // From the forecourt's lane on towards the depot's lamp at a walking pace until the van stops against it.
    void IntoTheLamp(FSteeredGame& Game, bool bPressF, std::string& OutNotice, int64_t& OutFineFrame, int64_t& OutFillFrame)
    {
        const FSteeredPoint Lamp = Town.Actor("StreetLamp_FuelDepot");
        int64_t FirstLook = -1;
        OutFineFrame = OutFillFrame = -1;
        bool bPressed = false;
        FSteeredPlace Place = Game.Step(1);
        for (int Tries = 0; Tries < 600 && OutFillFrame < 0 && (FirstLook < 0 || Game.GetFrame() - FirstLook < 90); ++Tries)
        {
            const double Heading = std::atan2(Lamp.Y - Place.Y, Lamp.X - Place.X) * 180.0 / 3.14159265358979;
            const double Error = std::remainder(Heading - Place.Yaw, 360.0);
            std::set<char> Keys;
            if (Place.Speed < 240.0 && OutFineFrame < 0) Keys.insert('W');
            if (Error > 3.0) Keys.insert('D');
            if (Error < -3.0) Keys.insert('A');
            std::vector<std::string> Steps = Game.HoldKeys(Keys);
            if (bPressF && !bPressed && Place.Speed > 60.0)
            {
                Steps.push_back("F down");
                bPressed = true;
            }
            if (std::hypot(Lamp.X - Place.X, Lamp.Y - Place.Y) > 600.0)
            {
                Place = Game.Step(3, Steps);
                continue;
            }
            if (FirstLook < 0) FirstLook = Game.GetFrame();
            Steps.insert(Steps.end(), {"find \"FINED *\"", "find \"Refuelling to full*\""});
            const size_t From = Game.GetOutput().size();
            Place = Game.Step(1, Steps);
            const std::string Drawn = Game.GetOutput().substr(From);
            std::smatch Fined;
            if (OutFineFrame < 0 && std::regex_search(Drawn, Fined, std::regex("InputScript: \"(FINED [^\"]*)\"")))
            {
                OutFineFrame = Game.GetFrame();
                OutNotice = Fined[1].str();
            }
            if (Drawn.find("InputScript: \"Refuelling to full... F to stop\"") != std::string::npos) OutFillFrame = Game.GetFrame();
        }
        Game.Step(1, Game.HoldKeys({}));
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

    // Backs out of the crew's row of trucks by the yard's bins.
    void OutOfTheRow()
    {
        const FSteeredPoint Bin = Town.Actor("Bin_Yard_1");
        FSteeredDrive OutOfRow;
        OutOfRow.Speed = 300.0;
        ASSERT_TRUE(Ann.DriveAlong({{Bin.X - 900.0, Bin.Y + 700.0}}, OutOfRow)) << Ann.GetOutput();
    }

    // Out of the row to the yard's bin, creeping past it on the van's side until its prompt shows, and F held
    // until the host has answered; OutKg: the kilograms the host accepted.
    void LoadTheYardBin(double& OutKg)
    {
        const FSteeredPoint Bin = Town.Actor("Bin_Yard_1");
        ASSERT_NO_FATAL_FAILURE(OutOfTheRow());
        ASSERT_NO_FATAL_FAILURE(PullUpUntil("Hold F to Collect Mixed Waste", {Bin.X - 200.0, Bin.Y + 330.0}, {Bin.X + 1500.0, Bin.Y + 320.0}));
        OutKg = LoadAndAwaitClaim("/Game/Levels/L_World:Bin_Yard_1");
        ASSERT_GT(OutKg, 0.0) << Host.ReadLog();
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
    bool SeenWhileAnnRuns(const FLaunchedGame& Game, const std::string& Text) { return SeenWhileRunning(Ann, Game, Text); }

    // Taken on the host and on Bea's machine (What: how Coop.Books tells it there); Ann's claim counted as accepted.
    void ExpectTakenForEveryone(const std::string& ItemKey, const std::string& What)
    {
        const std::string Taken = "Coop.Books: collected " + ItemKey + " by Ann: " + What;
        Host.SendLine("Coop.Books");
        EXPECT_TRUE(SeenWhileAnnRuns(Host, Taken)) << Host.ReadLog();
        Bea.SendLine("Coop.Books");
        EXPECT_TRUE(SeenWhileAnnRuns(Bea, Taken)) << Bea.ReadLog();
        Ann.Step(2, {"exec Coop.Books"});
        EXPECT_TRUE(std::regex_search(Ann.GetOutput(), std::regex("Coop\\.Books: pool [0-9.,]+; claims sent 1, accepted 1, refused 0")))
            << Ann.GetOutput();
    }

    // What Game's own Coop.Books says of its driver and truck.
    struct FDriver
    {
        double Tiredness = -1.0, Experience = -1.0, Fuel = -1.0;
        bool bValid = false;
    };
    FDriver DriverOf(FSteeredGame& Game)
    {
        const size_t From = Game.GetOutput().size();
        Game.Step(2, {"exec Coop.Books"});
        const std::string Said = Game.GetOutput().substr(From);
        std::smatch Found;
        if (!std::regex_search(Said, Found,
                               std::regex("Coop\\.Books: driver tiredness ([0-9.]+)%, experience ([0-9.]+); truck fuel ([0-9.]+) L")))
            return {};
        return {std::stod(Found[1].str()), std::stod(Found[2].str()), std::stod(Found[3].str()), true};
    }

    // What Game's DaySummary.Show says of the day so far, in hundredths (-1 when it said nothing).
    struct FDaySoFar
    {
        int Bins = -1;
        long long Earnings = -1, Fines = -1, Costs = -1;
    };
    FDaySoFar DaySoFar(FSteeredGame& Game)
    {
        const size_t From = Game.GetOutput().size();
        Game.Step(2, {"exec DaySummary.Show"});
        const std::string Said = Game.GetOutput().substr(From);
        std::smatch Found;
        if (!std::regex_search(Said, Found,
                               std::regex("Day summary shown: day [0-9]+, grade \\w+; ([0-9]+) bins, [0-9.]+ t, earnings [^0-9]*([0-9.,]+), "
                                          "fines [^0-9]*([0-9.,]+), costs [^0-9]*([0-9.,]+) \\(as the crew's ledger booked them\\)")))
            return {};
        return {std::stoi(Found[1].str()), CrewBooksUnits(Found[2].str()), CrewBooksUnits(Found[3].str()), CrewBooksUnits(Found[4].str())};
    }
    // The day so far once Done holds for it (the member's game takes the host's books every few seconds).
    template <typename FDone>
    FDaySoFar DaySoFarOnce(FSteeredGame& Game, FDone Done)
    {
        FDaySoFar Day = DaySoFar(Game);
        for (int Tries = 0; Tries < 60 && !Done(Day); ++Tries)
        {
            Game.Step(15);
            Day = DaySoFar(Game);
        }
        return Day;
    }

    // Ann's own Coop.Books: the pool her machine holds and the running costs it has sent (-1 when not said).
    std::pair<long long, int> AnnBooks()
    {
        const size_t From = Ann.GetOutput().size();
        Ann.Step(2, {"exec Coop.Books"});
        const std::string Said = Ann.GetOutput().substr(From);
        std::smatch Books;
        if (!std::regex_search(Said, Books, std::regex("Coop\\.Books: pool ([0-9.,]+);.* running costs ([0-9]+)"))) return {-1, -1};
        return {CrewBooksUnits(Books[1].str()), std::stoi(Books[2].str())};
    }

    // Name's game (Game) joins the dedicated crew from its own machine with Settings, and stands in the yard.
    void JoinTheCrew(FLaunchedGame& Game, const std::string& Name, const std::string& Settings)
    {
        CrewBooksQuietTown(Dir / Name / "Saved", Settings);
        ASSERT_TRUE(Game.Start(KP_GAME_EXECUTABLE,
                               {"127.0.0.1:" + std::to_string(Port) + CrewBooksOptions(Name, Name + "-1"), "-headless"}, Dir / Name, true));
        ASSERT_TRUE(SeenWhileAnnRuns(Game, "Crew chat: [CREW] " + Name + " joined the crew")) << Game.ReadLog();
    }

    // Along Way into the transfer station's bay; F held unloads, and the sale is claimed from the host. The
    // host's ledger line of the sale ("" when none came).
    std::string UnloadAtTheStation(std::vector<FSteeredPoint> Way)
    {
        const FSteeredPoint Station = Town.Actor("Facility_StarterTown_TransferStation");
        FSteeredDrive ToStation;
        ToStation.Speed = 1100.0;
        ToStation.CornerSpeed = 280.0;
        ToStation.Until = "F to unload *";
        Way.push_back({Station.X, Station.Y});
        EXPECT_TRUE(Ann.DriveAlong(Way, ToStation)) << Ann.GetOutput();
        // Seen at speed, the prompt can be left behind while the van brakes: back to the bay slowly, then.
        if (Ann.Find("F to unload *").empty())
        {
            EXPECT_TRUE(Ann.CreepUntil("F to unload *", {Station.X, Station.Y}, {Station.X + 400.0, Station.Y})) << Ann.GetOutput();
        }
        Ann.Step(1, {"F down"});
        EXPECT_FALSE(Ann.WaitForText("Collected: 0%", 600).empty()) << Ann.GetOutput();
        Ann.Step(5, {"F up"});
        const std::regex Sale("Crew ledger: Ann \\+[0-9.,]+ [^\\n]* \\(pool [0-9.,]+\\)");
        std::smatch Line;
        for (int Tries = 0; Tries < 100; ++Tries)
        {
            const std::string Log = Host.ReadLog();
            if (std::regex_search(Log, Line, Sale)) return Line.str();
            Ann.Step(15);
        }
        return std::string();
    }

    // The crew's books add up on the host: the ledger's lines sum to the pool (Game keeps running meanwhile).
    void ExpectTheLedgerToSumToThePool(FSteeredGame& Game)
    {
        const size_t Status = Host.ReadLog().size();
        Host.SendLine("KP.Server status");
        ASSERT_TRUE(SeenWhileRunning(Game, Host, "; ledger ")) << Host.ReadLog();
        std::smatch Sums;
        const std::string Said = Host.ReadLog().substr(Status);
        ASSERT_TRUE(std::regex_search(Said, Sums, std::regex("pool (-?[0-9]+),.*; ledger [0-9]+ lines, sum (-?[0-9]+)"))) << Said;
        EXPECT_EQ(Sums[1].str(), Sums[2].str()) << Said;
    }

    // The host's Coop.Trucks, once it has listed Last's truck (Game keeps running meanwhile).
    std::string HostsTrucks(FSteeredGame& Game, const std::string& Last)
    {
        const size_t Listed = Host.ReadLog().size();
        Host.SendLine("Coop.Trucks");
        EXPECT_TRUE(SeenWhileRunning(Game, Host, " of " + Last + ": ")) << Host.ReadLog();
        Game.Step(10);
        return Host.ReadLog().substr(Listed);
    }

    bool SeenWhileRunning(FSteeredGame& Runs, const FLaunchedGame& Game, const std::string& Text)
    {
        for (int Tries = 0; Tries < 400; ++Tries)
        {
            if (Game.ReadLog().find(Text) != std::string::npos) return true;
            Runs.Step(3);
        }
        return false;
    }

    FCrewBooksCompat Compat;
    int Port = 0;
    std::filesystem::path Dir;
    FTownPlaces Town;
    FLaunchedGame Host;
    FSteeredGame Ann;
    // Ann's game started again after a crash.
    FSteeredGame AnnAgain;
    FLaunchedGame Bea;
};
} // namespace

TEST_F(CrewBooksProcess, AClaimedBinIsEmptiedForEveryoneAndItsSalePaysThePool)
{
    const FSteeredPoint Station = Town.Actor("Facility_StarterTown_TransferStation");
    ASSERT_NO_FATAL_FAILURE(StartCrew());

    // The host bounds the claim by its own bin: the yard's 40 kg bin starts three quarters full, a little
    // more once it has filled up again meanwhile. Emptied, it stays at its spot on every machine.
    double ClaimedKg = -1.0;
    ASSERT_NO_FATAL_FAILURE(LoadTheYardBin(ClaimedKg));
    EXPECT_GE(ClaimedKg, 30.0 - 0.05);
    EXPECT_LE(ClaimedKg, 40.0 + 0.05);
    ExpectTakenForEveryone("/Game/Levels/L_World:Bin_Yard_1", "0.0 kg left here");

    // To the transfer station's bay; F held unloads, and the sale is claimed from the host.
    std::vector<FSteeredPoint> Way = Town.YardToCrawlerWay();
    Way.insert(Way.end(), {{Town.HillRoad(), Town.CrawlerWay()}, {Town.HillRoad(), Station.Y}});
    const std::string Sold = UnloadAtTheStation(Way);
    const std::regex Sale("Crew ledger: Ann \\+([0-9.,]+) [^\\n]* \\(pool ([0-9.,]+)\\)");
    std::smatch Line;
    const std::string HostLog = Host.ReadLog();
    ASSERT_TRUE(std::regex_search(Sold, Line, Sale)) << HostLog;
    // Paid at most four times the value the host accepted on board (0.3 credits a kilogram).
    const double Paid = std::stod(std::regex_replace(Line[1].str(), std::regex(","), ""));
    EXPECT_GT(Paid, 0.0);
    EXPECT_LE(Paid, 4.0 * 0.3 * ClaimedKg + 0.02);
    // An honest round of driving, loading and unloading leaves nothing against Ann in the host's log: no
    // suspicion, no rate limit, no contract delivery refused.
    EXPECT_EQ(HostLog.find("Suspicious request"), std::string::npos) << HostLog;
    EXPECT_EQ(HostLog.find("too many actions in a second"), std::string::npos) << HostLog;
    EXPECT_EQ(HostLog.find("Refused crew contract action"), std::string::npos) << HostLog;
    EXPECT_EQ(HostLog.find("Refused a truck state"), std::string::npos) << HostLog;
    Ann.Step(20, {"exec Coop.Books"});
    EXPECT_TRUE(std::regex_search(Ann.GetOutput(), std::regex("Coop\\.Books: ledger [0-9]+ Ann \\+"))) << Ann.GetOutput();
    // Her day's summary has what the host paid in for her (the sale's lines of the ledger, each part of the load
    // merged into one), and the bin it accepted.
    long long PaidUnits = -1;
    const FDaySoFar Day = DaySoFarOnce(Ann, [&](const FDaySoFar& Seen) {
        const size_t From = Ann.GetOutput().size();
        Ann.Step(2, {"exec Coop.Books"});
        const std::string Books = Ann.GetOutput().substr(From);
        PaidUnits = 0;
        const std::regex Income("Coop\\.Books: ledger [0-9]+ Ann \\+([0-9.,]+) ");
        for (std::sregex_iterator It(Books.begin(), Books.end(), Income), End; It != End; ++It) PaidUnits += CrewBooksUnits((*It)[1].str());
        return PaidUnits > 0 && Seen.Earnings == PaidUnits;
    });
    EXPECT_GT(PaidUnits, 0) << Ann.GetOutput();
    EXPECT_EQ(Day.Earnings, PaidUnits) << Ann.GetOutput();
    EXPECT_EQ(Day.Bins, 1) << Ann.GetOutput();
    EXPECT_EQ(Day.Fines, 0) << Ann.GetOutput();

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
    ASSERT_NO_FATAL_FAILURE(OutOfTheRow());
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

// A fine and a fuel purchase of the same moment are two charges of their own kinds on the host. The crew's
// first job asks for a single bin, so that its reward puts money in the pool; Ann then drives to the yard's
// fuel depot, rolls along the forecourt with F held and bumps its lamp: stopped against the post, she is at
// the pump, and the held F starts the fill. Fine and fuel leave her machine within half a second of each
// other and the host books each under Ann, the pool down by both.
TEST_F(CrewBooksProcess, AFineAndAFuelPurchaseOfTheSameMomentAreBookedAsTwoCharges)
{
    ASSERT_NO_FATAL_FAILURE(StartCrew("[/Script/Kelpmoor.KPCoopSettings]\nCrewJobTargetKg=5\nCrewJobRewardCredits=100\n"));
    double ClaimedKg = -1.0;
    ASSERT_NO_FATAL_FAILURE(LoadTheYardBin(ClaimedKg));
    ASSERT_TRUE(SeenWhileAnnRuns(Host, "Crew ledger: Crew +100 Job done: ")) << Host.ReadLog();
    std::pair<long long, int> Before = AnnBooks();
    for (int Tries = 0; Tries < 100 && Before.first != 10000; ++Tries) Before = AnnBooks();
    ASSERT_EQ(Before.first, 10000) << Ann.GetOutput();

    // Round the yard's bins, across Church Lane into the truck yard and onto the forecourt, along its lane
    // that ends at the lamp, clear of the EV bays; on towards the lamp at a brisk walking pace, F pressed on
    // the move and held until the van stops.
    int64_t FineFrame = -1, FillFrame = -1;
    std::string Notice;
    ASSERT_NO_FATAL_FAILURE(IntoTheDepotLamp(true, Notice, FineFrame, FillFrame));
    ASSERT_GE(FineFrame, 0) << Ann.GetOutput();
    ASSERT_GE(FillFrame, 0) << Ann.GetOutput();
    EXPECT_LE(std::abs(FillFrame - FineFrame), 15);
    std::smatch Mph;
    ASSERT_TRUE(std::regex_match(Notice, Mph, std::regex("FINED -£25  \\(Minor damage: hit a lamppost at ([0-9]+) mph\\)"))) << Notice;
    const std::string FineText = "Minor damage fine: hit a lamppost at " + Mph[1].str() + " mph";
    // The tank fills up and the pump stops by itself; then F is let go.
    Ann.Step(1, Ann.HoldKeys({}));
    for (int Tries = 0; Tries < 100 && !Ann.Find("Refuelling to full*").empty(); ++Tries) Ann.Step(2);
    Ann.Step(2, {"F up"});

    // The host books the fine and the fuel apart, under Ann, each as its own kind, and takes both from the
    // pool; her machine sent at least two running costs.
    ASSERT_TRUE(SeenWhileAnnRuns(Host, "Crew ledger: Ann -25 " + FineText + " (pool ")) << Host.ReadLog();
    ASSERT_TRUE(SeenWhileAnnRuns(Host, " Fuel purchase (pool ")) << Host.ReadLog();
    // A last part of the fill may still be on its way: the host adds it to the same line.
    Ann.Step(30);
    const size_t Asked = Host.ReadLog().size();
    Host.SendLine("Coop.Books");
    ASSERT_TRUE(SeenWhileAnnRuns(Host, "Coop.Books: collected ")) << Host.ReadLog();
    const std::string Books = Host.ReadLog().substr(Asked);
    std::smatch Pool;
    ASSERT_TRUE(std::regex_search(Books, Pool, std::regex("Coop\\.Books: pool ([0-9.,]+);"))) << Books;
    long long AnnTotal = 0;
    int Fines = 0, Fuel = 0;
    const std::regex Entry("Coop\\.Books: ledger [0-9]+ (\\S+) ([-+][0-9.,]+) ([^\\n]*)");
    for (std::sregex_iterator It(Books.begin(), Books.end(), Entry), End; It != End; ++It)
    {
        const std::string Who = (*It)[1].str(), What = (*It)[3].str();
        const long long Amount = CrewBooksUnits((*It)[2].str());
        if (Who == "Crew") continue;
        EXPECT_EQ(Who, "Ann") << "only Ann spent: " << It->str();
        AnnTotal += Amount;
        if (What == FineText)
        {
            ++Fines;
            EXPECT_EQ(Amount, -2500);
        }
        else
        {
            EXPECT_EQ(What, "Fuel purchase");
            EXPECT_LT(Amount, 0);
            ++Fuel;
        }
    }
    EXPECT_EQ(Fines, 1) << Books;
    EXPECT_GE(Fuel, 1) << Books;
    EXPECT_EQ(CrewBooksUnits(Pool[1].str()), 10000 + AnnTotal) << Books;
    EXPECT_GE(AnnBooks().second, Before.second + 2) << Ann.GetOutput();
    EXPECT_EQ(Host.ReadLog().find("Suspicious request"), std::string::npos) << Host.ReadLog();
}

// A fine beyond the pool on a dedicated server: the crew job's reward puts 10 credits in the pool, and
// Ann's bump into the depot's lamp costs more. Her notice says what was taken and what was left unpaid, and
// the host books the same 10 under her, the pool down to 0. At the pump, then, with the pool empty, F
// buys nothing: her game says why, and the host books no fuel.
TEST_F(CrewBooksProcess, AFineBeyondThePoolIsTakenAsFarAsItGoesAndFuelAtAnEmptyPoolIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(StartDedicated("[/Script/Kelpmoor.KPCoopSettings]\nCrewJobTargetKg=5\nCrewJobRewardCredits=10\n"));
    double ClaimedKg = -1.0;
    ASSERT_NO_FATAL_FAILURE(LoadTheYardBin(ClaimedKg));
    ASSERT_TRUE(SeenWhileAnnRuns(Host, "Crew ledger: Crew +10 Job done: ")) << Host.ReadLog();
    std::pair<long long, int> Before = AnnBooks();
    for (int Tries = 0; Tries < 100 && Before.first != 1000; ++Tries) Before = AnnBooks();
    ASSERT_EQ(Before.first, 1000) << Ann.GetOutput();

    std::string Notice;
    int64_t FineFrame = -1, FillFrame = -1;
    ASSERT_NO_FATAL_FAILURE(IntoTheDepotLamp(false, Notice, FineFrame, FillFrame));
    ASSERT_GE(FineFrame, 0) << Ann.GetOutput();
    EXPECT_LT(FillFrame, 0) << "F was never pressed";
    std::smatch Fine;
    ASSERT_TRUE(std::regex_match(Notice, Fine,
                                 std::regex("FINED -£10  \\((\\w+) damage: hit a lamppost at ([0-9]+) mph; £([0-9]+) of it unpaid, the "
                                            "money ran out\\)")))
        << Notice << "\n" << Host.ReadLog();
    const long long Unpaid = std::stoll(Fine[3].str());
    EXPECT_GT(Unpaid, 0);
    const std::string FineText = Fine[1].str() + " damage fine: hit a lamppost at " + Fine[2].str() + " mph";
    // The host took what the member's notice says was taken, and the pool is empty.
    ASSERT_TRUE(SeenWhileAnnRuns(Host, "Crew ledger: Ann -10 " + FineText + " (pool 0)")) << Host.ReadLog();

    // Stopped at the pump, F: nothing is sold, and her game says why.
    Ann.Step(30, Ann.HoldKeys({}));
    ASSERT_TRUE(Ann.Find("Refuelling to full*").empty());
    const size_t From = Ann.GetOutput().size();
    Ann.Step(1, {"F down"});
    const std::string Refused = Ann.WaitForText("No fuel: the crew pool is empty.", 120, 1);
    Ann.Step(2, {"F up"});
    EXPECT_FALSE(Refused.empty()) << Ann.GetOutput().substr(From);
    EXPECT_NE(Ann.GetOutput().find("Refuel refused: No fuel: the crew pool is empty.", From), std::string::npos)
        << Ann.GetOutput().substr(From);
    EXPECT_EQ(Ann.GetOutput().find("Refuelling to full", From), std::string::npos) << Ann.GetOutput().substr(From);

    // The host's books: the fine, as far as it went, and no fuel.
    Ann.Step(30);
    const size_t Asked = Host.ReadLog().size();
    Host.SendLine("Coop.Books");
    ASSERT_TRUE(SeenWhileAnnRuns(Host, "Coop.Books: collected ")) << Host.ReadLog();
    const std::string Books = Host.ReadLog().substr(Asked);
    EXPECT_NE(Books.find("Coop.Books: pool 0;"), std::string::npos) << Books;
    EXPECT_NE(Books.find(" Ann -10 " + FineText), std::string::npos) << Books;
    EXPECT_EQ(Books.find("Fuel purchase"), std::string::npos) << Books;
    EXPECT_EQ(Host.ReadLog().find("Fuel purchase"), std::string::npos) << Host.ReadLog();
    // Ann's game sent the fine and nothing more, and shows the pool the host has.
    const std::pair<long long, int> After = AnnBooks();
    EXPECT_EQ(After.first, 0);
    EXPECT_EQ(After.second, Before.second + 1);
    EXPECT_EQ(Host.ReadLog().find("Suspicious request"), std::string::npos) << Host.ReadLog();
}

// A member whose game dies while its van stands pressed against the depot's lamp, by the pump: started
// again, the game takes up its seat from the menu and the van is back beside the post (the nearest clear
// spot), with the tank, the driver's tiredness and experience it had, and its day's summary has the bin and
// the fine the host booked for it. Its new process numbers its charges
// afresh, and the host books them: it backs off, rolls into the lamp again with F held, and both the fine
// and the fuel are in the crew's books under Ann, with nothing suspicious in the host's log.
TEST_F(CrewBooksProcess, AMemberKilledAtThePumpComesBackAsItWasAndItsFineAndFuelAreBooked)
{
    const std::string Settings = "[/Script/Kelpmoor.KPCoopSettings]\nCrewJobTargetKg=5\nCrewJobRewardCredits=500\n"
                                 "[/Script/Kelpmoor.TirednessSettings]\nTirednessIncreaseRatePerMinute=12\n";
    ASSERT_NO_FATAL_FAILURE(StartDedicated(Settings));
    // A crew of three: Bea and Cid stand in the yard all along.
    FLaunchedGame Cid;
    ASSERT_NO_FATAL_FAILURE(JoinTheCrew(Bea, "Bea", Settings));
    ASSERT_NO_FATAL_FAILURE(JoinTheCrew(Cid, "Cid", Settings));
    double ClaimedKg = -1.0;
    ASSERT_NO_FATAL_FAILURE(LoadTheYardBin(ClaimedKg));
    ASSERT_TRUE(SeenWhileAnnRuns(Host, "Crew ledger: Crew +500 Job done: ")) << Host.ReadLog();
    std::string Notice;
    int64_t FineFrame = -1, FillFrame = -1;
    ASSERT_NO_FATAL_FAILURE(IntoTheDepotLamp(false, Notice, FineFrame, FillFrame));
    ASSERT_GE(FineFrame, 0) << Ann.GetOutput();
    ASSERT_TRUE(SeenWhileAnnRuns(Host, "Crew ledger: Ann -25 ")) << Host.ReadLog();

    // Against the post for a few status reports, so the host knows how she is; then her game dies.
    const FSteeredPlace Left = Ann.Step(150, Ann.HoldKeys({}));
    const FDriver Before = DriverOf(Ann);
    ASSERT_TRUE(Before.bValid) << Ann.GetOutput();
    EXPECT_GT(Before.Tiredness, 3.0);
    EXPECT_LT(Before.Fuel, 49.8);
    EXPECT_GT(Before.Experience, 0.0);
    Ann.Kill();

    ASSERT_TRUE(AnnAgain.Start(KP_GAME_EXECUTABLE, {"L_MainMenu", "-headless", "-FixedDt=0.0333333", "-ExecCmds=KP.Rejoin"},
                               (Dir / "ann").string()));
    // The host hears of her in its own time: frames of hers alone do not bring its answer.
    const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (AnnAgain.GetOutput().find("Ann rejoined the crew") == std::string::npos && std::chrono::steady_clock::now() < Until)
    {
        AnnAgain.Step(15);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_NE(AnnAgain.GetOutput().find("Crew chat: [CREW] Ann rejoined the crew (3/6)."), std::string::npos)
        << AnnAgain.GetOutput() << Host.ReadLog();
    FSteeredPlace Here = AnnAgain.Step(60, AnnAgain.HoldKeys({}));
    for (int Tries = 0; Tries < 40 && AnnAgain.GetOutput().find("truck and driver restored") == std::string::npos; ++Tries)
        Here = AnnAgain.Step(10);
    EXPECT_NE(AnnAgain.GetOutput().find("Crew session: truck and driver restored: "), std::string::npos) << AnnAgain.GetOutput();
    EXPECT_EQ(Host.ReadLog().find("Ann (2)"), std::string::npos) << Host.ReadLog();
    // Pressed against the post, her van's place is not clear: it is back on the nearest clear spot, as far
    // from where it stood as the host says and she is told, and further from the post than it stood.
    std::smatch Moved;
    const std::string HostLog = Host.ReadLog();
    ASSERT_TRUE(std::regex_search(HostLog, Moved,
                                  std::regex("Crew session: Ann's truck is back on the nearest clear spot, ([0-9.]+) m from its kept place")))
        << HostLog;
    const double MovedM = std::stod(Moved[1].str());
    const double Away = std::hypot(Here.X - Left.X, Here.Y - Left.Y) / 100.0;
    EXPECT_GE(MovedM, 1.0);
    EXPECT_NEAR(Away, MovedM, 1.0) << "left at " << Left.X << " " << Left.Y << ", back at " << Here.X << " " << Here.Y;
    const FSteeredPoint Post = Town.Actor("StreetLamp_FuelDepot");
    EXPECT_GT(std::hypot(Here.X - Post.X, Here.Y - Post.Y), std::hypot(Left.X - Post.X, Left.Y - Post.Y))
        << "left at " << Left.X << " " << Left.Y << ", back at " << Here.X << " " << Here.Y;
    EXPECT_TRUE(std::regex_search(AnnAgain.GetOutput(), std::regex("Your truck stood against something where you left it: it is back on the "
                                                                   "nearest clear spot, [0-9]+ m from there\\.")))
        << AnnAgain.GetOutput();
    // Her day came back with her, as the host booked it: the yard's bin and the lamp's fine.
    const FDaySoFar Day = DaySoFarOnce(AnnAgain, [](const FDaySoFar& Seen) { return Seen.Fines > 0; });
    EXPECT_EQ(Day.Bins, 1) << AnnAgain.GetOutput();
    EXPECT_EQ(Day.Fines, 2500) << AnnAgain.GetOutput();
    const FDriver After = DriverOf(AnnAgain);
    ASSERT_TRUE(After.bValid) << AnnAgain.GetOutput();
    EXPECT_NEAR(After.Fuel, Before.Fuel, 0.3);
    EXPECT_NEAR(After.Tiredness, Before.Tiredness, 2.0);
    EXPECT_NEAR(After.Experience, Before.Experience, 0.05);

    // A few metres back and into the lamp again at a walking pace, F held: the second fine and the fill.
    AnnAgain.Step(45, AnnAgain.HoldKeys({'S'}));
    AnnAgain.Step(60, AnnAgain.HoldKeys({}));
    std::string Again;
    ASSERT_NO_FATAL_FAILURE(IntoTheLamp(AnnAgain, true, Again, FineFrame, FillFrame));
    ASSERT_GE(FineFrame, 0) << AnnAgain.GetOutput();
    ASSERT_GE(FillFrame, 0) << AnnAgain.GetOutput();
    AnnAgain.Step(1, AnnAgain.HoldKeys({}));
    for (int Tries = 0; Tries < 100 && !AnnAgain.Find("Refuelling to full*").empty(); ++Tries) AnnAgain.Step(2);
    AnnAgain.Step(2, {"F up"});

    // Both charges of the new process are in the host's books, under Ann, and nothing was refused.
    const auto SeenWhileBackRuns = [&](const std::string& Text) {
        for (int Tries = 0; Tries < 400; ++Tries)
        {
            if (Host.ReadLog().find(Text) != std::string::npos) return true;
            AnnAgain.Step(3);
        }
        return false;
    };
    ASSERT_TRUE(SeenWhileBackRuns(" Fuel purchase (pool ")) << Host.ReadLog();
    AnnAgain.Step(30);
    const size_t Asked = Host.ReadLog().size();
    Host.SendLine("Coop.Books");
    ASSERT_TRUE(SeenWhileBackRuns("Coop.Books: collected ")) << Host.ReadLog();
    const std::string Books = Host.ReadLog().substr(Asked);
    // Both fines, in one line when they came under 10 s apart on the host's clock.
    long long Fined = 0, Fuel = 0;
    const std::regex Entry("Coop\\.Books: ledger [0-9]+ Ann ([-+][0-9.,]+) ([^\\n]*)");
    for (std::sregex_iterator It(Books.begin(), Books.end(), Entry), End; It != End; ++It)
    {
        const std::string What = (*It)[2].str();
        if (What.find("Minor damage fine: hit a lamppost") != std::string::npos) Fined += CrewBooksUnits((*It)[1].str());
        if (What == "Fuel purchase") Fuel += CrewBooksUnits((*It)[1].str());
    }
    EXPECT_EQ(Fined, -5000) << Books;
    EXPECT_LT(Fuel, 0) << Books;
    EXPECT_EQ(Host.ReadLog().find("Suspicious request"), std::string::npos) << Host.ReadLog();
    // And they reach her own day as the host booked them: both fines, and the fuel among the costs.
    const FDaySoFar Later = DaySoFarOnce(AnnAgain, [&](const FDaySoFar& Seen) { return Seen.Fines == -Fined && Seen.Costs == -Fuel; });
    EXPECT_EQ(Later.Bins, 1) << AnnAgain.GetOutput();
    EXPECT_EQ(Later.Fines, -Fined) << AnnAgain.GetOutput();
    EXPECT_EQ(Later.Costs, -Fuel) << Books << AnnAgain.GetOutput();

    // The crew's books add up: the ledger's lines sum to the pool.
    ASSERT_NO_FATAL_FAILURE(ExpectTheLedgerToSumToThePool(AnnAgain));
    // No truck stands in the air: all three stand at the height of the ground they are on, the yard's and
    // the forecourt's alike.
    const std::string Trucks = HostsTrucks(AnnAgain, "Cid");
    std::vector<double> Heights;
    const std::regex Truck("Truck [^ ]+ of [A-Za-z]+: [^(]*\\([-0-9.]+, [-0-9.]+, ([-0-9.]+)\\)");
    for (std::sregex_iterator It(Trucks.begin(), Trucks.end(), Truck), End; It != End; ++It) Heights.push_back(std::stod((*It)[1].str()));
    ASSERT_EQ(Heights.size(), 3u) << Trucks;
    EXPECT_LT(*std::max_element(Heights.begin(), Heights.end()) - *std::min_element(Heights.begin(), Heights.end()), 80.0) << Trucks;
    for (FLaunchedGame* Game : {&Cid})
    {
        kill(Game->Pid, SIGTERM);
        EXPECT_TRUE(Game->Wait(30));
    }
}

namespace
{
// The minutes of the day the HUD's clock reads ("08:12"), -1 when it shows none.
int CrewClockMinutes(FSteeredGame& Game)
{
    static const std::regex Clock("([0-9]{2}):([0-9]{2})");
    std::smatch Time;
    for (const std::string& Drawn : Game.Find("*:*"))
        if (std::regex_match(Drawn, Time, Clock)) return std::stoi(Time[1].str()) * 60 + std::stoi(Time[2].str());
    return -1;
}

// A truck as the host's Coop.Trucks lists it: whose, how high over the ground below it, and on how many of
// its wheels (-1 where the line does not say).
struct FCrewTruckOnGround
{
    std::string Who;
    double OverCm = -1.0;
    int OnGround = -1, Wheels = -1;
};

std::vector<FCrewTruckOnGround> CrewTrucksOnGround(const std::string& Listed)
{
    std::vector<FCrewTruckOnGround> Trucks;
    static const std::regex Line("Truck [^ ]+ of ([A-Za-z]+): [^\\n]*?; (-?[0-9]+) cm over the ground(; ([0-9]+) of ([0-9]+) wheels on the ground)?");
    for (std::sregex_iterator It(Listed.begin(), Listed.end(), Line), End; It != End; ++It)
        Trucks.push_back({(*It)[1].str(), std::stod((*It)[2].str()), (*It)[4].matched ? std::stoi((*It)[4].str()) : -1,
                          (*It)[5].matched ? std::stoi((*It)[5].str()) : -1});
    return Trucks;
}
} // namespace

// A crew of three on a dedicated server plays well past a quarter of an hour of the game's clock: Ann empties the
// yard's bin (the crew's first job pays the pool), drives out along Crawler Way to Tipping Point Fuel and
// fills up, on down Hill Road past the Elm Street junction and into the transfer station's bay, where her
// load is weighed and paid; Bea and Cid stand in the yard all along. Then, each truck standing still, none
// of them stands in the air on the host (each stands on its wheels, as high over the ground as the others),
// the host has had none to settle, and the ledger's lines sum to the pool.
TEST_F(CrewBooksProcess, ACrewPlaysAQuarterHourAndNoTruckIsLeftInTheAirWhileTheLedgerSumsToThePool)
{
    const std::string Settings = "[/Script/Kelpmoor.KPCoopSettings]\nCrewJobTargetKg=5\nCrewJobRewardCredits=500\n";
    ASSERT_NO_FATAL_FAILURE(StartDedicated(Settings));
    FLaunchedGame Cid;
    ASSERT_NO_FATAL_FAILURE(JoinTheCrew(Bea, "Bea", Settings));
    ASSERT_NO_FATAL_FAILURE(JoinTheCrew(Cid, "Cid", Settings));
    const int Began = CrewClockMinutes(Ann);
    ASSERT_GE(Began, 0) << Ann.GetOutput();

    // The yard's bin: the crew's first job done, the pool has the reward.
    double ClaimedKg = -1.0;
    ASSERT_NO_FATAL_FAILURE(LoadTheYardBin(ClaimedKg));
    ASSERT_TRUE(SeenWhileAnnRuns(Host, "Crew ledger: Crew +500 Job done: ")) << Host.ReadLog();

    // Out of the yard and east along Crawler Way onto Tipping Point Fuel's forecourt; stopped at the pumps, F
    // fills the tank from the pool and the pump stops by itself.
    const FSteeredPoint Pumps = Town.Actor("PetrolStation_TippingPoint");
    std::vector<FSteeredPoint> Way = Town.YardToCrawlerWay();
    Way.insert(Way.end(), {{Pumps.X - 1500.0, Town.CrawlerWay()}, {Pumps.X, Town.CrawlerWay()}, {Pumps.X, Pumps.Y}});
    FSteeredDrive ToPumps;
    ToPumps.Speed = 1000.0;
    ToPumps.CornerSpeed = 250.0;
    ToPumps.Until = "Press F to Refuel*";
    ASSERT_TRUE(Ann.DriveAlong(Way, ToPumps)) << Ann.GetOutput();
    ASSERT_FALSE(Ann.WaitForText("Press F to Refuel*", 30).empty()) << Ann.GetOutput();
    Ann.Step(2, {"F"});
    ASSERT_FALSE(Ann.WaitForText("Refuelling to full*", 30, 2).empty()) << Ann.GetOutput();
    for (int Tries = 0; Tries < 200 && !Ann.Find("Refuelling to full*").empty(); ++Tries) Ann.Step(5);
    ASSERT_TRUE(SeenWhileAnnRuns(Host, "Crew ledger: Ann -")) << Host.ReadLog();
    ASSERT_TRUE(SeenWhileAnnRuns(Host, " Fuel purchase (pool ")) << Host.ReadLog();

    // Back onto the road, east to Hill Road and down it, past the Elm Street junction, to the transfer
    // station's bay: the load is weighed and paid into the pool.
    FSteeredPlace Here = Ann.Step(1, Ann.HoldKeys({'S'}));
    for (int Tries = 0; Tries < 300 && Here.Y < Town.CrawlerWay() + 150.0; ++Tries) Here = Ann.Step(3, Ann.HoldKeys({'S'}));
    Ann.Step(30, Ann.HoldKeys({}));
    const std::string Sold = UnloadAtTheStation(
        {{Pumps.X + 1500.0, Town.CrawlerWay()}, {Town.HillRoad(), Town.CrawlerWay()}, {Town.HillRoad(), Town.Actor("Facility_StarterTown_TransferStation").Y}});
    ASSERT_FALSE(Sold.empty()) << Host.ReadLog();

    // A quarter of an hour of the clock has gone by (every machine reads the host's).
    int Now = CrewClockMinutes(Ann);
    for (int Tries = 0; Tries < 200 && Now >= 0 && Now - Began < 15; ++Tries)
    {
        Ann.Step(30, Ann.HoldKeys({}));
        Now = CrewClockMinutes(Ann);
    }
    EXPECT_GE(Now - Began, 15) << "from " << Began << " to " << Now;

    // All three stand still a while, longer than the host lets a truck stand in the air.
    Ann.Step(200, Ann.HoldKeys({}));
    const std::vector<FCrewTruckOnGround> Trucks = CrewTrucksOnGround(HostsTrucks(Ann, "Cid"));
    ASSERT_EQ(Trucks.size(), 3u) << Host.ReadLog();
    double Lowest = 1e9;
    for (const FCrewTruckOnGround& Truck : Trucks) Lowest = std::min(Lowest, Truck.OverCm);
    for (const FCrewTruckOnGround& Truck : Trucks)
    {
        EXPECT_GE(Truck.OnGround, 1) << Truck.Who << "'s truck stands on none of its wheels";
        EXPECT_LT(Truck.OverCm - Lowest, 30.0) << Truck.Who << "'s truck stands " << Truck.OverCm << " cm over the ground";
    }
    EXPECT_EQ(Host.ReadLog().find("settled onto it"), std::string::npos) << Host.ReadLog();
    EXPECT_EQ(Host.ReadLog().find("Suspicious request"), std::string::npos) << Host.ReadLog();
    ASSERT_NO_FATAL_FAILURE(ExpectTheLedgerToSumToThePool(Ann));
    kill(Cid.Pid, SIGTERM);
    EXPECT_TRUE(Cid.Wait(30));
}
