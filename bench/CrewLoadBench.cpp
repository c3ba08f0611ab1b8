// The crew's load on a dedicated server, with real processes on 127.0.0.1: a server of L_World and six
// headless crew members, each with a bin of its own (the yard's three, and three on Rectory Road), driving
// out to it, loading it (F held), driving to the transfer station and selling the load there, then driving
// on along Hill Road, up and down, until a game hour (75 s) has passed and every member is done.
// Reported, in one line and as counters: the server's frame time (the mean of its monitor lines, one every
// 15 s, and the highest 99th percentile they gave) against its 33 ms budget, the bytes the server sent each
// member and received from it per second (net.Status at the start and end of the hour), the server's
// refusals and "Suspicious" lines, and whether the books add up: every accepted claim the members counted is
// one of the server's, every income claim was paid once, and the pool is the sum of the ledger's lines.
//   build/KelpmoorBench --benchmark_filter=CrewLoad
#include "Support/LaunchedGame.h"
#include "Support/SteeredGame.h"
#include "Support/TownPlaces.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int CrewLoadMembers = 6;
constexpr double CrewLoadGameHourSeconds = 75.0;

struct FCrewLoadMember
{
    std::string Name;
    std::string Bin;
    FSteeredGame Game;
    std::string Books;
    bool bJoined = false;
    bool bLoaded = false;
    int Laps = 0;
};

// One member's round: out of the yard to its bin, F held beside it, then to the transfer station's bay and
// F held there until the load is gone; then on along Hill Road, up and down, until the hour is over.
void CrewLoadRound(FCrewLoadMember& Member, const FTownPlaces& Town, std::atomic<int>& RoundsDone, const std::atomic<bool>& bHourOver)
{
    FSteeredGame& Game = Member.Game;
    for (int Tries = 0; Tries < 200 && Game.GetOutput().find(Member.Name + " joined the crew") == std::string::npos; ++Tries) Game.Step(15);
    Member.bJoined = Game.GetOutput().find(Member.Name + " joined the crew") != std::string::npos;
    if (!Member.bJoined)
    {
        ++RoundsDone;
        return;
    }
    Game.Step(30);
    const FSteeredPoint Bin = Town.Actor(Member.Bin);
    const FSteeredPoint YardBin = Town.Actor("Bin_Yard_1");
    const double Rectory = Town.Actor("Road_RectoryRoad_1").X;
    const double ChurchLane = Town.Actor("Road_ChurchLane_4").Y;
    const bool bKerbside = Member.Bin.rfind("Bin_LT_", 0) == 0;
    FSteeredDrive ToYard;
    ToYard.Speed = 300.0;
    Game.DriveAlong({{YardBin.X - 900.0, YardBin.Y + 700.0}}, ToYard);
    std::vector<FSteeredPoint> Way;
    if (bKerbside)
    {
        // Out of the yard, west along Crawler Way and down Rectory Road to the house, then creeping along the
        // kerb; on down to Church Lane and east along it to Hill Road.
        FSteeredDrive ToRectory;
        ToRectory.Speed = 700.0;
        ToRectory.CornerSpeed = 280.0;
        std::vector<FSteeredPoint> Out = Town.YardToCrawlerWay();
        Out.back() = {Out[Out.size() - 2].X, Town.CrawlerWay() + 250.0};
        Out.insert(Out.end(), {{Rectory + 300.0, Town.CrawlerWay() + 250.0}, {Rectory + 300.0, Bin.Y + 1500.0}});
        Game.DriveAlong(Out, ToRectory);
        if (Game.CreepUntil("Hold F to Collect *", {Bin.X - 330.0, Bin.Y + 250.0}, {Bin.X - 330.0, Bin.Y - 1500.0}))
        {
            Game.Step(1, {"F down"});
            Game.Step(150);
            Game.Step(5, {"F up"});
            Member.bLoaded = true;
        }
        Way = {{Rectory + 300.0, ChurchLane + 250.0}, {Town.HillRoad() - 250.0, ChurchLane + 250.0}};
    }
    else
    {
        // Creeping past the bin on the van's side until its prompt shows.
        if (Game.CreepUntil("Hold F to Collect *", {Bin.X - 200.0, Bin.Y + 330.0}, {Bin.X + 1500.0, Bin.Y + 320.0}))
        {
            Game.Step(1, {"F down"});
            Game.Step(150);
            Game.Step(5, {"F up"});
            Member.bLoaded = true;
        }
        Way = Town.YardToCrawlerWay();
        Way.push_back({Town.HillRoad(), Town.CrawlerWay()});
    }
    FSteeredDrive ToStation;
    ToStation.Speed = 1100.0;
    ToStation.CornerSpeed = 280.0;
    ToStation.Until = "F to unload *";
    const FSteeredPoint Station = Town.Actor("Facility_StarterTown_TransferStation");
    Way.insert(Way.end(), {{Town.HillRoad(), Station.Y}, {Station.X, Station.Y}});
    if (Member.bLoaded && Game.DriveAlong(Way, ToStation))
    {
        Game.Step(1, {"F down"});
        Game.WaitForText("Collected: 0%", 600);
        Game.Step(5, {"F up"});
    }
    // The claims go out twice a second: a second more, then this member's counters.
    Game.Step(45, {"exec Coop.Books"});
    Game.Step(15);
    std::smatch Books;
    const std::string Output = Game.GetOutput();
    if (std::regex_search(Output, Books, std::regex("Coop\\.Books: pool [^\\n]*"))) Member.Books = Books.str();
    ++RoundsDone;
    // Driving on, up Hill Road to Crawler Way and back, while the hour lasts.
    FSteeredDrive OnTheRoad;
    OnTheRoad.Speed = 1100.0;
    OnTheRoad.CornerSpeed = 280.0;
    // A lap takes about 40 s of play; a van held up ends its laps rather than the hour waiting on it.
    OnTheRoad.MaxFrames = 2400;
    for (int Lap = 0; !bHourOver && Lap < 40; ++Lap)
    {
        const bool bNorth = Lap % 2 == 0;
        if (!Game.DriveAlong({{Town.HillRoad() - 250.0, bNorth ? Town.CrawlerWay() : Station.Y}}, OnTheRoad)) break;
        ++Member.Laps;
    }
}
} // namespace

static void CrewLoad(benchmark::State& State)
{
    for (auto _ : State)
    {
        const int Port = LaunchFreeUdpPort();
        const std::filesystem::path Dir = std::filesystem::temp_directory_path() / ("kp_crewload_" + std::to_string(getpid()));
        std::filesystem::remove_all(Dir);
        std::filesystem::create_directories(Dir / "server" / "Saved" / "Config");
        std::ofstream(Dir / "server" / "Saved" / "Config" / "Game.ini") << "[/Script/Kelpmoor.KPCoopSettings]\nMonitorLogSeconds=15\n";
        FTownPlaces Town;
        if (Port <= 0 || !Town.Load())
        {
            State.SkipWithError("no free port or no town");
            return;
        }
        FLaunchedGame Server;
        Server.Environment = {"KP_COMPAT_ID=crewload"};
        const std::string PortText = std::to_string(Port);
        Server.Start(KP_GAME_EXECUTABLE, {"L_World", "-server", "-Port=" + PortText, "-MultiHome=127.0.0.1"}, Dir / "server", true);
        if (!Server.WaitForLog("Dedicated server: serving L_World", 60))
        {
            State.SkipWithError("the server did not start");
            return;
        }
        // The server's traffic counters at the hour's start and end.
        const auto NetBytes = [&Server](double& OutIn, double& OutOut) {
            const size_t From = Server.ReadLog().size();
            Server.SendLine("net.Status");
            OutIn = OutOut = -1.0;
            for (int Tries = 0; Tries < 100; ++Tries)
            {
                std::smatch Net;
                const std::string Said = Server.ReadLog().substr(From);
                if (std::regex_search(Said, Net, std::regex("([0-9]+) bytes in, ([0-9]+) bytes out")))
                {
                    OutIn = std::stod(Net[1].str());
                    OutOut = std::stod(Net[2].str());
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        };
        double InAtStart = 0.0, OutAtStart = 0.0, InAtEnd = 0.0, OutAtEnd = 0.0;
        NetBytes(InAtStart, OutAtStart);
        const auto Started = std::chrono::steady_clock::now();
        const std::string Address = "127.0.0.1:" + PortText;
        // A bin of its own for each: the yard's three and three on Rectory Road.
        const char* Bins[] = {"Bin_Yard_1", "Bin_Yard_2", "Bin_YardGate", "Bin_LT_007", "Bin_LT_001", "Bin_LT_013"};
        std::vector<std::unique_ptr<FCrewLoadMember>> Members;
        std::vector<std::thread> Rounds;
        // A member done with its round keeps playing (idle) until the hour is over: a game that stops
        // stepping goes silent, and the server would let its connection go.
        std::atomic<int> RoundsDone{0};
        std::atomic<bool> bHourOver{false};
        setenv("KP_COMPAT_ID", "crewload", 1);
        for (int Index = 0; Index < CrewLoadMembers; ++Index)
        {
            auto Member = std::make_unique<FCrewLoadMember>();
            Member->Name = "Crew" + std::to_string(Index + 1);
            Member->Bin = Bins[Index];
            const std::string Saved = (Dir / Member->Name).string();
            std::filesystem::create_directories(std::filesystem::path(Saved) / "Config");
            std::ofstream(std::filesystem::path(Saved) / "Config" / "Game.ini")
                << "[/Script/Kelpmoor.TrafficSettings]\nbSpawnTrafficOnStart=False\n[/Script/Kelpmoor.RandomEventSettings]\nbEnableRandomEvents=False\n";
            FCrewLoadMember* Raw = Member.get();
            Members.push_back(std::move(Member));
            // A few seconds apart, so that they leave the yard one after another (a game waits for its first
            // step only once it is started: its connection would not wait that long).
            Rounds.emplace_back([Raw, &Town, Address, Index, Saved, &RoundsDone, &bHourOver] {
                std::this_thread::sleep_for(std::chrono::seconds(3 * Index));
                Raw->Game.Start(KP_GAME_EXECUTABLE,
                                {Address + "?Name=" + Raw->Name + "?KPCompat=crewload?KPPid=" + Raw->Name + "?KPName=" + Raw->Name,
                                 "-headless", "-FixedDt=0.0333333"},
                                Saved);
                CrewLoadRound(*Raw, Town, RoundsDone, bHourOver);
                while (!bHourOver && Raw->bJoined) Raw->Game.Step(15);
            });
        }
        // Every round done, and a game hour at least.
        while (RoundsDone < CrewLoadMembers ||
               std::chrono::duration<double>(std::chrono::steady_clock::now() - Started).count() < CrewLoadGameHourSeconds)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        Server.SendLine("KP.Server status");
        Server.WaitForLog("KP.Server: L_World on port", 10);
        NetBytes(InAtEnd, OutAtEnd);
        const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Started).count();
        bHourOver = true;
        for (std::thread& Round : Rounds) Round.join();
        unsetenv("KP_COMPAT_ID");
        for (auto& Member : Members) Member->Game.Finish(10.0);
        Server.SendLine("KP.Server shutdown");
        Server.Wait(30);
        const std::string Log = Server.ReadLog();

        // The server's frames.
        double WorstP99 = 0.0, WorstPeak = 0.0, MeanSum = 0.0;
        int MonitorLines = 0;
        const std::regex Monitor("Server monitor: frame ([0-9.]+) ms average, ([0-9.]+) ms at the 99th percentile, ([0-9.]+) ms peak");
        for (auto It = std::sregex_iterator(Log.begin(), Log.end(), Monitor); It != std::sregex_iterator(); ++It)
        {
            ++MonitorLines;
            MeanSum += std::stod((*It)[1].str());
            WorstP99 = std::max(WorstP99, std::stod((*It)[2].str()));
            WorstPeak = std::max(WorstPeak, std::stod((*It)[3].str()));
        }
        // The books: the members' counters against the server's.
        int MemberAccepted = 0, MemberRefused = 0, MemberIncome = 0, Joined = 0, Loaded = 0, Sold = 0;
        const std::regex Counters("claims sent ([0-9]+), accepted ([0-9]+), refused ([0-9]+); income claims ([0-9]+)");
        for (auto& Member : Members)
        {
            Joined += Member->bJoined;
            Loaded += Member->bLoaded;
            std::smatch Match;
            if (!std::regex_search(Member->Books, Match, Counters)) continue;
            MemberAccepted += std::stoi(Match[2].str());
            MemberRefused += std::stoi(Match[3].str());
            MemberIncome += std::stoi(Match[4].str());
        }
        std::set<std::string> AcceptedItems;
        int AcceptedLines = 0;
        const std::regex Accepted("Collection claim of ([^ ]+) by ([^ ]+) accepted");
        for (auto It = std::sregex_iterator(Log.begin(), Log.end(), Accepted); It != std::sregex_iterator(); ++It)
        {
            ++AcceptedLines;
            AcceptedItems.insert((*It)[1].str() + " " + (*It)[2].str());
        }
        // Members whose sale reached the pool (a player's first line of a kind is logged; later ones merge).
        for (auto& Member : Members)
            Sold += Log.find("Crew ledger: " + Member->Name + " +") != std::string::npos;
        std::smatch Status;
        int ServerAccepted = -1, ServerRefused = -1, ServerPaid = -1, LedgerLines = -1;
        double StatusPool = -1.0, LedgerSum = -1.0;
        if (std::regex_search(Log, Status,
                              std::regex("pool ([0-9]+), claims accepted ([0-9]+) refused ([0-9]+), income claims paid ([0-9]+); "
                                         "ledger ([0-9]+) lines, sum (-?[0-9]+)")))
        {
            StatusPool = std::stod(Status[1].str()) / 100.0;
            ServerAccepted = std::stoi(Status[2].str());
            ServerRefused = std::stoi(Status[3].str());
            ServerPaid = std::stoi(Status[4].str());
            LedgerLines = std::stoi(Status[5].str());
            LedgerSum = std::stod(Status[6].str()) / 100.0;
        }
        // The server's refusals of the crew's requests, and what it found suspicious.
        int Refusals = 0, Suspicious = 0, Laps = 0;
        // (Not the net driver's or the status line's counters, which say "refused" too.)
        const std::regex Refused("claim of \\S+ by \\S+ refused|Refused |too many actions in a second|(income claim|running cost) refused");
        for (auto It = std::sregex_iterator(Log.begin(), Log.end(), Refused); It != std::sregex_iterator(); ++It) ++Refusals;
        for (size_t At = Log.find("Suspicious"); At != std::string::npos; At = Log.find("Suspicious", At + 1)) ++Suspicious;
        for (auto& Member : Members) Laps += Member->Laps;
        const double Mean = MonitorLines > 0 ? MeanSum / MonitorLines : -1.0;
        const double PerMember = double(CrewLoadMembers) * std::max(Seconds, 1.0);
        const double SentKBs = OutAtEnd >= 0.0 ? (OutAtEnd - OutAtStart) / PerMember / 1024.0 : -1.0;
        const double ReceivedKBs = InAtEnd >= 0.0 ? (InAtEnd - InAtStart) / PerMember / 1024.0 : -1.0;
        std::printf("CrewLoad: %d members for %.0f s (joined %d, loaded %d, sold %d, %d laps of Hill Road); server frame %.2f ms mean, "
                    "%.2f ms at the 99th percentile, %.2f ms peak (budget 33 ms, %d monitor lines); per member %.2f KB/s sent, "
                    "%.2f KB/s received; %d refusals, %d \"Suspicious\" lines\n",
                    CrewLoadMembers, Seconds, Joined, Loaded, Sold, Laps, Mean, WorstP99, WorstPeak, MonitorLines, SentKBs, ReceivedKBs,
                    Refusals, Suspicious);
        std::fflush(stdout);
        State.counters["mean_ms"] = Mean;
        State.counters["sent_KBps_per_member"] = SentKBs;
        State.counters["received_KBps_per_member"] = ReceivedKBs;
        State.counters["refusals"] = Refusals;
        State.counters["suspicious"] = Suspicious;
        State.counters["laps"] = Laps;
        State.counters["p99_ms"] = WorstP99;
        State.counters["peak_ms"] = WorstPeak;
        State.counters["monitor_lines"] = MonitorLines;
        State.counters["seconds"] = Seconds;
        State.counters["joined"] = Joined;
        State.counters["loaded"] = Loaded;
        State.counters["sold"] = Sold;
        State.counters["member_accepted"] = MemberAccepted;
        State.counters["member_refused"] = MemberRefused;
        State.counters["server_accepted"] = ServerAccepted;
        State.counters["server_refused"] = ServerRefused;
        State.counters["accepted_lines"] = AcceptedLines;
        State.counters["accepted_unique"] = double(AcceptedItems.size());
        State.counters["income_claims_sent"] = MemberIncome;
        State.counters["income_claims_paid"] = ServerPaid;
        State.counters["pool"] = StatusPool;
        State.counters["ledger_sum"] = LedgerSum;
        State.counters["ledger_lines"] = LedgerLines;
        const bool bBooks = MemberAccepted == ServerAccepted && AcceptedLines == ServerAccepted &&
                            int(AcceptedItems.size()) == AcceptedLines && std::abs(LedgerSum - StatusPool) < 0.011 &&
                            ServerPaid <= MemberIncome && Log.find("Suspicious request") == std::string::npos;
        State.counters["books_add_up"] = bBooks ? 1 : 0;
        State.counters["under_budget"] = MonitorLines > 0 && WorstP99 < 33.0 ? 1 : 0;
        // Kept for a look when something is off: every process's log is there.
        if (bBooks && Joined == CrewLoadMembers && Loaded == CrewLoadMembers && Refusals == 0) std::filesystem::remove_all(Dir);
        else std::fprintf(stderr, "CrewLoad: the logs are in %s\n", Dir.c_str());
    }
}
BENCHMARK(CrewLoad)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
