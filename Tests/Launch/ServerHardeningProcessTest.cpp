// The dedicated server against strangers on the same network: raw ENet peers on the loopback (each
// from an address of its own, 127.0.0.N) do what a hostile or broken client could, while real game
// processes join and play. Every step is bounded in count and time.
#include "Engine/Net/NetSerialization.h"
#include "Engine/Net/RemoteCall.h"
#include "Kelpmoor/Types/CoopRecords.h"
#include "Support/LaunchedGame.h"
#include "Support/SanitizerBuild.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <regex>
#include <thread>
#include <vector>

namespace
{
// What the server speaks in these tests (-NetworkVersionOverride), so the raw peers can say hello.
constexpr uint32 HardeningNetVersion = 7300;
// The compatibility id of the crew server and its players in these tests.
constexpr const char* HardeningCompat = "hardbuild";

// The options a crew member's game logs in with.
std::string HardeningCrewOptions(const std::string& Name, const std::string& Pid)
{
    return "?Name=" + Name + "?KPCompat=" + HardeningCompat + "?KPPid=" + Pid + "?KPName=" + Name;
}
// The net driver's message types, as the wire has them.
enum : uint8
{
    MsgHello = 1,
    MsgWelcome,
    MsgLogin,
    MsgLoginAccepted,
    MsgFailure,
    MsgActorOpen,
    MsgActorUpdate,
    MsgActorClose,
    MsgRpc,
    MsgHeartbeat
};

double HardeningNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

uint32 HardeningFunctionId(const char* Suffix)
{
    for (uint32 Id = 0; const FRemoteFunction* Function = FRemoteFunction::FindById(Id); ++Id)
        if (Function->Name.EndsWith(Suffix)) return Id;
    return ~0u;
}

// One peer on its own ENet host, speaking the net driver's messages by hand.
struct FRawPeer
{
    ENetHost* Host = nullptr;
    ENetPeer* Peer = nullptr;
    bool bConnected = false;
    bool bDisconnected = false;
    bool bWelcomed = false;
    bool bLoggedIn = false;
    bool bHelloSent = false;
    bool bLoginSent = false;
    uint32 ControllerGUID = 0;
    // Everything the server sent, as it came; the refusal it closed with; what the host told this player.
    std::string Received;
    std::string FailureText;
    std::string RestoredId, RestoredToken;
    std::vector<std::string> SystemMessages;

    bool Open(const std::string& BindIp, int Port)
    {
        ENetAddress Local;
        enet_address_set_host_ip(&Local, BindIp.c_str());
        Local.port = 0;
        Host = enet_host_create(&Local, 1, 2, 0, 0);
        if (!Host) return false;
        ENetAddress Server;
        enet_address_set_host_ip(&Server, "127.0.0.1");
        Server.port = static_cast<enet_uint16>(Port);
        Peer = enet_host_connect(Host, &Server, 2, 0);
        return Peer != nullptr;
    }

    void Send(uint8 Type, const FNetWriter& Payload, bool bReliable = true)
    {
        FNetWriter Framed;
        Framed.WriteByte(Type);
        Framed.WriteUInt(Payload.Num());
        Framed.WriteBytes(Payload.GetData().data(), Payload.Num());
        if (!Peer || bDisconnected) return;
        ENetPacket* Packet = enet_packet_create(Framed.GetData().data(), Framed.Num(), bReliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (enet_peer_send(Peer, bReliable ? 0 : 1, Packet) != 0) enet_packet_destroy(Packet);
    }

    void SendHello()
    {
        FNetWriter Hello;
        Hello.WriteBytes("KPN1", 4);
        Hello.WriteUInt(HardeningNetVersion);
        Send(MsgHello, Hello);
    }

    // Logs in as Name, with these options (else "?Name=" and the name).
    std::string LoginOptions;
    void SendLogin(const std::string& Name)
    {
        FNetWriter Login;
        // Whole, NUL bytes included.
        Login.WriteString(FString(LoginOptions.empty() ? "?Name=" + Name : LoginOptions));
        Login.WriteString(FString(Name.c_str()));
        Send(MsgLogin, Login);
    }

    void SendRemoteCall(const FString& Component, uint32 FunctionId, bool bReliable = true, const FNetWriter* Arguments = nullptr)
    {
        FNetWriter Call;
        Call.WriteUInt(ControllerGUID);
        Call.WriteString(Component);
        Call.WriteUInt(FunctionId);
        if (Arguments) Call.WriteBytes(Arguments->GetData().data(), Arguments->Num());
        Send(MsgRpc, Call, bReliable);
    }

    // A host command of the crew's owner, naming its target as the players see it.
    void SendHostCommand(EKPHostCommand Command, const std::string& Target, int32 Arg = 0)
    {
        static const uint32 Id = HardeningFunctionId(".ServerHostCommand");
        FNetWriter Arguments;
        TNetSerializer<EKPHostCommand>::Write(Arguments, Command);
        TNetSerializer<FString>::Write(Arguments, FString(Target.c_str()));
        TNetSerializer<int32>::Write(Arguments, Arg);
        SendRemoteCall(TEXT("CoopComponent"), Id, true, &Arguments);
    }

    void SendChat(const std::string& Text)
    {
        static const uint32 Id = HardeningFunctionId(".ServerSendChat");
        FNetWriter Arguments;
        TNetSerializer<FString>::Write(Arguments, FString(Text.c_str()));
        SendRemoteCall(TEXT("CoopComponent"), Id, true, &Arguments);
    }

    size_t CountMessages(const std::string& Text) const
    {
        return size_t(std::count(SystemMessages.begin(), SystemMessages.end(), Text));
    }

    // Reads what came and, a second after the last one, sends a heartbeat: all a line kept open sends.
    double LastBeat = 0.0;
    void KeepAlive()
    {
        Pump();
        if (bLoggedIn && !bDisconnected && HardeningNow() - LastBeat >= 1.0)
        {
            LastBeat = HardeningNow();
            Send(MsgHeartbeat, FNetWriter());
        }
    }

    // Services the host for up to Milliseconds (0: what is there now), reading what the server sent.
    void Pump(int Milliseconds = 0)
    {
        if (!Host) return;
        const double End = HardeningNow() + Milliseconds / 1000.0;
        ENetEvent Event;
        do
        {
            while (Host && enet_host_service(Host, &Event, 0) > 0)
            {
                if (Event.type == ENET_EVENT_TYPE_CONNECT) bConnected = true;
                else if (Event.type == ENET_EVENT_TYPE_DISCONNECT) bDisconnected = true;
                else if (Event.type == ENET_EVENT_TYPE_RECEIVE)
                {
                    Read(Event.packet->data, Event.packet->dataLength);
                    enet_packet_destroy(Event.packet);
                }
            }
            if (Milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (HardeningNow() < End && !bDisconnected);
    }

    template <typename FPredicate>
    bool PumpUntil(FPredicate Done, double Seconds)
    {
        const double End = HardeningNow() + KpTimeLimit(Seconds);
        while (!Done() && !bDisconnected && HardeningNow() < End) Pump(5);
        return Done();
    }

    // Connects, says hello and logs in as Name.
    bool Join(const std::string& BindIp, int Port, const std::string& Name, double Seconds = 10.0)
    {
        if (!Open(BindIp, Port) || !PumpUntil([&] { return bConnected; }, Seconds)) return false;
        SendHello();
        if (!PumpUntil([&] { return bWelcomed; }, Seconds)) return false;
        SendLogin(Name);
        return PumpUntil([&] { return bLoggedIn && ControllerGUID != 0; }, Seconds);
    }

    // Connects and logs in; the refusal's text, or empty when the server let it in.
    std::string Attempt(const std::string& BindIp, int Port, const std::string& Name)
    {
        if (Join(BindIp, Port, Name)) return std::string();
        PumpUntil([&] { return !FailureText.empty(); }, 5.0);
        return FailureText.empty() ? std::string("(no answer)") : FailureText;
    }

    void Read(const uint8* Data, size_t Size)
    {
        Received.append(reinterpret_cast<const char*>(Data), Size);
        FNetReader Packet(Data, Size);
        while (!Packet.AtEnd())
        {
            uint8 Type = 0;
            uint64 Length = 0;
            FNetReader Message(nullptr, 0);
            if (!Packet.ReadByte(Type) || !Packet.ReadUInt(Length) || !Packet.ReadSlice(size_t(Length), Message)) return;
            if (Type == MsgWelcome) bWelcomed = true;
            else if (Type == MsgLoginAccepted) bLoggedIn = true;
            else if (Type == MsgFailure)
            {
                uint8 Kind = 0;
                FString Text;
                if (Message.ReadByte(Kind) && Message.ReadString(Text)) FailureText = Text.Std();
            }
            else if (Type == MsgRpc)
            {
                static const uint32 Restore = HardeningFunctionId(".ClientRestoreSession");
                static const uint32 System = HardeningFunctionId(".ClientSystemMessage");
                uint64 GUID = 0, Function = 0;
                FString Component, First, Second;
                if (!Message.ReadUInt(GUID) || !Message.ReadString(Component) || !Message.ReadUInt(Function)) continue;
                if (Function == Restore && TNetSerializer<FString>::Read(Message, First) && TNetSerializer<FString>::Read(Message, Second))
                {
                    RestoredId = First.Std();
                    RestoredToken = Second.Std();
                }
                else if (Function == System && TNetSerializer<FString>::Read(Message, First))
                    SystemMessages.push_back(First.Std());
            }
            else if (Type == MsgActorOpen)
            {
                uint64 GUID = 0;
                uint8 Flags = 0;
                FString Name, ClassPath;
                if (Message.ReadUInt(GUID) && Message.ReadByte(Flags) && Message.ReadString(Name) && Message.ReadString(ClassPath) &&
                    (Flags & 2) && ClassPath.Contains(TEXT("PlayerController")))
                    ControllerGUID = uint32(GUID);
            }
        }
    }

    void Close()
    {
        if (Peer && !bDisconnected)
        {
            enet_peer_disconnect(Peer, 0);
            enet_host_flush(Host);
        }
        if (Host) enet_host_destroy(Host);
        Host = nullptr;
        Peer = nullptr;
    }

    ~FRawPeer() { Close(); }
};

// The executable as a dedicated server of L_World on a free port, with a pipe for console commands.
class ServerHardening : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_EQ(enet_initialize(), 0); }

    void SetUp() override
    {
        Dir = std::filesystem::temp_directory_path() /
              ("kp_hardening_" + std::to_string(getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(Dir);
    }

    void TearDown() override
    {
        if (Server.Pid > 0)
        {
            kill(Server.Pid, SIGTERM);
            Server.Wait(20);
        }
        std::filesystem::remove_all(Dir);
    }

    void StartServer()
    {
        Port = LaunchFreeUdpPort();
        ASSERT_GT(Port, 0);
        // Its resident memory is measured: under the address sanitizer, with a quarantine of known size.
        if (KpUnderAddressSanitizer) Server.Environment.push_back(KpQuarantineEnvironment());
        ASSERT_TRUE(Server.Start(KP_GAME_EXECUTABLE,
                                 // The level's own game mode: these peers log in with a name alone, which a crew session refuses.
                                 {"L_World?game=/Script/Kelpmoor.RegionGameMode", "-server", "-Port=" + std::to_string(Port), "-MultiHome=127.0.0.1",
                                  "-NetworkVersionOverride=" + std::to_string(HardeningNetVersion)},
                                 Dir / "server", true));
        ASSERT_TRUE(Server.WaitForLog("Listening on port " + std::to_string(Port), 30)) << Server.ReadLog();
        ASSERT_TRUE(Server.WaitForLog("WorldGameMode", 30)) << Server.ReadLog();
    }

    // The dedicated server as its host runs it: a crew session of L_World.
    void StartCrewServer(const std::string& MapOptions = std::string(), const std::string& CoopSettings = std::string())
    {
        Port = LaunchFreeUdpPort();
        ASSERT_GT(Port, 0);
        Server.Environment = {std::string("KP_COMPAT_ID=") + HardeningCompat};
        if (!CoopSettings.empty())
        {
            std::filesystem::create_directories(Dir / "server" / "Saved" / "Config");
            std::ofstream(Dir / "server" / "Saved" / "Config" / "Game.ini") << "[/Script/Kelpmoor.KPCoopSettings]\n" << CoopSettings;
        }
        ASSERT_TRUE(Server.Start(KP_GAME_EXECUTABLE,
                                 {"L_World" + MapOptions, "-server", "-Port=" + std::to_string(Port), "-MultiHome=127.0.0.1",
                                  "-NetworkVersionOverride=" + std::to_string(HardeningNetVersion)},
                                 Dir / "server", true));
        ASSERT_TRUE(Server.WaitForLog("Listening on port " + std::to_string(Port), 30)) << Server.ReadLog();
        ASSERT_TRUE(Server.WaitForLog("Crew session \"Kelpmoor crew\" on L_World", 30)) << Server.ReadLog();
    }

    // A real crew member's game joining as Name, for Seconds of real time.
    void StartCrewClient(FLaunchedGame& Client, const std::string& Name, int Seconds)
    {
        Client.Environment = {std::string("KP_COMPAT_ID=") + HardeningCompat};
        ASSERT_TRUE(Client.Start(KP_GAME_EXECUTABLE,
                                 {"127.0.0.1:" + std::to_string(Port) + HardeningCrewOptions(Name, Name + "-pid"), "-headless",
                                  "-Seconds=" + std::to_string(Seconds), "-RealTime",
                                  "-NetworkVersionOverride=" + std::to_string(HardeningNetVersion)},
                                 Dir / Name));
    }

    // Types Command and returns the first number the answer's line holds before Label (-1 without one).
    long AskNumber(const std::string& Command, const std::string& Label)
    {
        const std::regex Pattern("(\\d+) " + Label);
        const auto Count = [&] {
            const std::string Log = Server.ReadLog();
            return std::distance(std::sregex_iterator(Log.begin(), Log.end(), Pattern), std::sregex_iterator());
        };
        const long Before = Count();
        if (!Server.SendLine(Command)) return -1;
        const double End = HardeningNow() + KpTimeLimit(10.0);
        while (Count() <= Before && HardeningNow() < End) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::string Log = Server.ReadLog();
        std::smatch Last;
        for (auto It = std::sregex_iterator(Log.begin(), Log.end(), Pattern); It != std::sregex_iterator(); ++It) Last = *It;
        return Last.empty() ? -1 : std::stol(Last[1]);
    }

    struct FStatus
    {
        long Objects = -1, Names = -1, ResidentKB = -1, LoggedIn = -1, Pending = -1;
    };

    // Asks the server for its net status and waits for the answer.
    FStatus Status()
    {
        static const std::regex Line(
            R"(Net status: (\d+) logged in, (\d+) pending, \d+ bytes in, \d+ bytes out; (\d+) live objects, (\d+) names, (\d+) KB resident)");
        const auto CountLines = [&] {
            const std::string Log = Server.ReadLog();
            return std::distance(std::sregex_iterator(Log.begin(), Log.end(), Line), std::sregex_iterator());
        };
        const long Before = CountLines();
        FStatus Result;
        if (!Server.SendLine("net.Status")) return Result;
        const double End = HardeningNow() + KpTimeLimit(10.0);
        while (CountLines() <= Before && HardeningNow() < End) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::string Log = Server.ReadLog();
        std::smatch Last;
        for (auto It = std::sregex_iterator(Log.begin(), Log.end(), Line); It != std::sregex_iterator(); ++It) Last = *It;
        if (Last.empty()) return Result;
        Result.LoggedIn = std::stol(Last[1]);
        Result.Pending = std::stol(Last[2]);
        Result.Objects = std::stol(Last[3]);
        Result.Names = std::stol(Last[4]);
        Result.ResidentKB = std::stol(Last[5]);
        return Result;
    }

    // Asks for the net status until nobody is logged in or waiting (or the scaled deadline passes).
    FStatus StatusOnceEveryoneLeft()
    {
        FStatus Now = Status();
        for (const double End = HardeningNow() + KpTimeLimit(10.0); (Now.LoggedIn != 0 || Now.Pending != 0) && HardeningNow() < End;)
            Now = Status();
        return Now;
    }

    // Types Command and returns the newest log line holding Marker that came after it (empty without one).
    std::string AskLine(const std::string& Command, const std::string& Marker)
    {
        const long Before = CountInLog(Marker);
        if (!Server.SendLine(Command)) return std::string();
        for (const double End = HardeningNow() + KpTimeLimit(10.0); CountInLog(Marker) <= Before && HardeningNow() < End;)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::string Log = Server.ReadLog();
        const size_t At = Log.rfind(Marker);
        return At == std::string::npos ? std::string() : Log.substr(At, Log.find('\n', At) - At);
    }

    long CountInLog(const std::string& Text) const
    {
        const std::string Log = Server.ReadLog();
        long N = 0;
        for (size_t At = Log.find(Text); At != std::string::npos; At = Log.find(Text, At + 1)) ++N;
        return N;
    }

    // One log-in as Name from each address of Ips with Options ("?Name=" and the name when empty), a batch at a
    // time (fewer than the server's waiting connections), each leaving with its batch: the refusal each one
    // read, empty for one let in ("(no answer)" for none).
    std::vector<std::string> AttemptFrom(const std::vector<std::string>& Ips, const std::string& Options,
                                         const std::string& Name = "Guess")
    {
        std::vector<std::string> Answers;
        for (size_t Done = 0; Done < Ips.size();)
        {
            std::vector<std::unique_ptr<FRawPeer>> Batch;
            for (size_t I = 0; I < 16 && Done + I < Ips.size(); ++I)
            {
                Batch.push_back(std::make_unique<FRawPeer>());
                Batch.back()->LoginOptions = Options;
                Batch.back()->Open(Ips[Done + I], Port);
            }
            const auto Finished = [](const FRawPeer& Peer) { return Peer.bLoggedIn || Peer.bDisconnected || !Peer.FailureText.empty(); };
            const double End = HardeningNow() + KpTimeLimit(10.0);
            for (bool bAllDone = false; !bAllDone && HardeningNow() < End;)
            {
                bAllDone = true;
                for (auto& Peer : Batch)
                {
                    Peer->Pump();
                    if (Peer->bConnected && !Peer->bHelloSent)
                    {
                        Peer->SendHello();
                        Peer->bHelloSent = true;
                    }
                    if (Peer->bWelcomed && !Peer->bLoginSent)
                    {
                        Peer->SendLogin(Name);
                        Peer->bLoginSent = true;
                    }
                    bAllDone &= Finished(*Peer);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            for (auto& Peer : Batch)
                Answers.push_back(Peer->bLoggedIn ? std::string() : Peer->FailureText.empty() ? std::string("(no answer)") : Peer->FailureText);
            Done += Batch.size();
        }
        return Answers;
    }

    long LogLines() const
    {
        const std::string Log = Server.ReadLog();
        return long(std::count(Log.begin(), Log.end(), '\n'));
    }

    // A real game joining as Name for Seconds of play.
    void StartClient(FLaunchedGame& Client, const std::string& Name, int Seconds)
    {
        ASSERT_TRUE(Client.Start(KP_GAME_EXECUTABLE,
                                 {"127.0.0.1:" + std::to_string(Port) + "?Name=" + Name, "-headless", "-Seconds=" + std::to_string(Seconds),
                                  "-NetworkVersionOverride=" + std::to_string(HardeningNetVersion)},
                                 Dir / Name));
    }

    std::filesystem::path Dir;
    FLaunchedGame Server;
    int Port = 0;
};
} // namespace

TEST_F(ServerHardening, ConnectionsThatNeverLogInAreDroppedAndHoldNoSlot)
{
    StartServer();
    // Sixteen strangers connect and send only heartbeats, one every two seconds (what keeps a silent
    // connection alive once logged in).
    std::vector<std::unique_ptr<FRawPeer>> Strangers;
    for (int I = 0; I < 16; ++I)
    {
        Strangers.push_back(std::make_unique<FRawPeer>());
        ASSERT_TRUE(Strangers.back()->Open("127.0.0." + std::to_string(10 + I), Port));
    }
    const double Start = HardeningNow();
    FLaunchedGame Player;
    bool bPlayerStarted = false;
    size_t Dropped = 0;
    double LastBeat = 0.0;
    while (Dropped < Strangers.size() && HardeningNow() - Start < KpTimeLimit(20.0))
    {
        Dropped = 0;
        const bool bBeat = HardeningNow() - LastBeat >= 2.0;
        if (bBeat) LastBeat = HardeningNow();
        for (auto& Stranger : Strangers)
        {
            Stranger->Pump();
            if (bBeat && Stranger->bConnected && !Stranger->bDisconnected) Stranger->Send(MsgHeartbeat, FNetWriter());
            Dropped += Stranger->bDisconnected;
        }
        // A real player joins while they still hang on: they hold no slot.
        if (!bPlayerStarted && HardeningNow() - Start > 1.0)
        {
            StartClient(Player, "Real", 4);
            bPlayerStarted = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(Dropped, Strangers.size()) << Server.ReadLog();
    // Dropped within the handshake time (8 s) and a little for the frames.
    EXPECT_LT(HardeningNow() - Start, 8.0 + KpTimeLimit(4.0));
    ASSERT_TRUE(bPlayerStarted);
    ASSERT_TRUE(Player.Wait(60));
    EXPECT_NE(Player.ReadLog().find("Joined the server at 127.0.0.1:" + std::to_string(Port) + " as Real"), std::string::npos)
        << Player.ReadLog();
    EXPECT_NE(Server.ReadLog().find("no log-in within"), std::string::npos);
}

TEST_F(ServerHardening, PendingConnectionsFromOneAddressAreCapped)
{
    StartServer();
    std::vector<std::unique_ptr<FRawPeer>> Peers;
    for (int I = 0; I < 8; ++I)
    {
        Peers.push_back(std::make_unique<FRawPeer>());
        ASSERT_TRUE(Peers.back()->Open("127.0.0.40", Port));
    }
    const double Start = HardeningNow();
    size_t Refused = 0;
    // Watched for three seconds, well inside their eight to log in: that none more is turned away in that
    // time is the check, so the wait is the measure of time itself.
    while (HardeningNow() - Start < 3.0)
    {
        Refused = 0;
        for (auto& Peer : Peers)
        {
            Peer->Pump();
            Refused += Peer->bDisconnected;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Four may wait for their log-in; the others from that address are turned away at once.
    EXPECT_EQ(Refused, 4u);
    EXPECT_NE(Server.ReadLog().find("too many connections from that address have not logged in yet"), std::string::npos);
}

TEST_F(ServerHardening, RemoteCallsNamingFreshComponentsGrowNothingAndDisconnect)
{
    StartServer();
    const uint32 Respawn = HardeningFunctionId(".ServerRequestRespawn");
    ASSERT_NE(Respawn, ~0u);
    {
        // Warm up: one ordinary visit makes what every visit shares.
        FRawPeer Visitor;
        ASSERT_TRUE(Visitor.Join("127.0.0.50", Port, "Visitor")) << Server.ReadLog();
    }
    const FStatus Before = StatusOnceEveryoneLeft();
    ASSERT_EQ(Before.LoggedIn, 0) << Server.ReadLog();
    ASSERT_GT(Before.Names, 0) << Server.ReadLog();

    FRawPeer Attacker;
    ASSERT_TRUE(Attacker.Join("127.0.0.51", Port, "Attacker")) << Server.ReadLog();
    for (int I = 0; I < 10000 && !Attacker.bDisconnected; ++I)
    {
        Attacker.SendRemoteCall(FString::Printf(TEXT("FreshComponent_%d_%08x"), I, I * 2654435761u), Respawn);
        if (I % 100 == 0) Attacker.Pump();
    }
    EXPECT_TRUE(Attacker.PumpUntil([&] { return Attacker.bDisconnected; }, 10.0));
    const FStatus After = StatusOnceEveryoneLeft();
    // The world names a few new things as it runs; the attacker's ten thousand names do not stay.
    EXPECT_LT(After.Names - Before.Names, 200) << Before.Names << " -> " << After.Names;
    EXPECT_LT(After.ResidentKB - Before.ResidentKB, 8 * 1024 + KpMeasuredQuarantineKB) << Before.ResidentKB << " KB -> " << After.ResidentKB << " KB";
    EXPECT_EQ(After.LoggedIn, 0);
}

TEST_F(ServerHardening, AThousandLogInsAndLogOutsLeaveNoObjectsBehind)
{
    StartServer();
    // Sixteen at a time, each from an address of its own.
    const auto Visits = [&](int Count, int& Joined) {
        std::vector<std::string> Ips;
        for (int I = 0; I < Count; ++I) Ips.push_back("127.0.1." + std::to_string(1 + I % 16));
        const std::vector<std::string> Answers = AttemptFrom(Ips, std::string(), "Visitor");
        Joined = int(std::count(Answers.begin(), Answers.end(), std::string()));
    };
    int Joined = 0;
    Visits(32, Joined);
    ASSERT_EQ(Joined, 32) << Server.ReadLog();
    // The town fills its scrapyard and litter in its first half minute: counted from when it is done.
    FStatus Before = Status();
    for (int Tries = 0; Tries < 60; ++Tries)
    {
        // Quiet means a whole second without a new object: this wait is the measure of time itself.
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        const FStatus Now = Status();
        const bool bQuiet = Now.Objects == Before.Objects;
        Before = Now;
        if (bQuiet) break;
    }
    ASSERT_GT(Before.Objects, 0);
    Visits(1000, Joined);
    EXPECT_EQ(Joined, 1000);
    const FStatus After = StatusOnceEveryoneLeft();
    EXPECT_EQ(After.LoggedIn, 0);
    // Each visitor's controller, player state and truck are numbered names of one entry each.
    EXPECT_LT(After.Names - Before.Names, 200) << Before.Names << " -> " << After.Names;
    EXPECT_LT(After.ResidentKB - Before.ResidentKB, 16 * 1024 + KpMeasuredQuarantineKB) << Before.ResidentKB << " KB -> " << After.ResidentKB << " KB";
    const std::string Log = Server.ReadLog();
    // Each visit made some two hundred objects that never went before; the town's own life over the
    // minute (litter showing up, the meshes it loads) adds a few dozen whatever the visitors do.
    EXPECT_LE(std::abs(After.Objects - Before.Objects), 100) << Before.Objects << " -> " << After.Objects << "\n"
                                                           << Log.substr(Log.size() > 3000 ? Log.size() - 3000 : 0);
}

TEST_F(ServerHardening, AClientFarPastItsRequestLimitLeavesABoundedLog)
{
    StartServer();
    const uint32 Respawn = HardeningFunctionId(".ServerRequestRespawn");
    ASSERT_NE(Respawn, ~0u);
    // Pushy asks for the respawn of another player's truck: each call is refused with a line in the log.
    FRawPeer Victim, Client;
    ASSERT_TRUE(Victim.Join("127.0.0.61", Port, "Victim")) << Server.ReadLog();
    ASSERT_TRUE(Client.Join("127.0.0.60", Port, "Pushy")) << Server.ReadLog();
    Client.ControllerGUID = Victim.ControllerGUID;
    ASSERT_TRUE(Server.WaitForLog("Login: Pushy", 10)) << Server.ReadLog();
    const long Before = LogLines();
    // Refused requests at a pace the connection's budget takes (300 a second for 6 s)...
    const double Start = HardeningNow();
    for (int I = 0; I < 1800; ++I)
    {
        Client.SendRemoteCall(TEXT("CoopComponent"), Respawn);
        if (I % 30 == 29)
        {
            Client.Pump();
            Victim.Pump();
            while (HardeningNow() - Start < (I + 1) / 300.0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Still connected a second after: what is checked is that nothing happens for that long.
    Client.Pump(1000);
    EXPECT_FALSE(Client.bDisconnected);
    // ...then twenty thousand at once.
    for (int I = 0; I < 20000 && !Client.bDisconnected; ++I)
    {
        Client.SendRemoteCall(TEXT("CoopComponent"), Respawn);
        if (I % 500 == 0) Client.Pump();
    }
    EXPECT_TRUE(Client.PumpUntil([&] { return Client.bDisconnected; }, 10.0));
    // The count of what was left out comes with the disconnect and the log-out.
    EXPECT_TRUE(Server.WaitForLog("more log lines about 127.0.0.60:", 10)) << Server.ReadLog().substr(0, 4000);
    EXPECT_TRUE(Server.WaitForLog("Logout: Pushy", 10)) << Server.ReadLog().substr(0, 4000);
    // A few lines every few seconds, a count for the rest, and the disconnect: not a line a request.
    const long Written = LogLines() - Before;
    EXPECT_LT(Written, 120) << Server.ReadLog().substr(0, 4000);
}

TEST_F(ServerHardening, AFloodFromOneAddressDropsNoPlayer)
{
    StartServer();
    FLaunchedGame A, B;
    StartClient(A, "A", 12);
    StartClient(B, "B", 12);
    ASSERT_TRUE(Server.WaitForLog("Login: A", 30)) << Server.ReadLog();
    ASSERT_TRUE(Server.WaitForLog("Login: B", 30)) << Server.ReadLog();

    // Junk datagrams from 127.0.0.70, as fast as one thread sends them, for six seconds.
    std::atomic<long> Sent{0};
    std::thread Flood([&] {
        const int Socket = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in From{}, To{};
        From.sin_family = To.sin_family = AF_INET;
        inet_pton(AF_INET, "127.0.0.70", &From.sin_addr);
        inet_pton(AF_INET, "127.0.0.1", &To.sin_addr);
        To.sin_port = htons(uint16_t(Port));
        bind(Socket, reinterpret_cast<sockaddr*>(&From), sizeof(From));
        uint8_t Junk[512];
        uint32_t Seed = 73;
        const double End = HardeningNow() + 6.0;
        while (HardeningNow() < End)
        {
            for (uint8_t& Byte : Junk) Byte = uint8_t((Seed = Seed * 1103515245u + 12345u) >> 24);
            if (sendto(Socket, Junk, 64 + Seed % 448, 0, reinterpret_cast<sockaddr*>(&To), sizeof(To)) > 0) ++Sent;
        }
        close(Socket);
    });
    Flood.join();
    ASSERT_TRUE(A.Wait(60));
    ASSERT_TRUE(B.Wait(60));
    EXPECT_GT(Sent.load(), 10000);
    for (FLaunchedGame* Client : {&A, &B})
    {
        const std::string Log = Client->ReadLog();
        EXPECT_NE(Log.find("Joined the server"), std::string::npos) << Log;
        EXPECT_EQ(Log.find("Network failure"), std::string::npos) << Log;
    }
    EXPECT_EQ(Server.ReadLog().find("timed out"), std::string::npos);
    EXPECT_TRUE(Server.WaitForLog("Logout: A", 10));
}

TEST_F(ServerHardening, AServerThatCannotServeSaysWhyAndFails)
{
    const int Busy = LaunchFreeUdpPort();
    const int Holder = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_port = htons(uint16_t(Busy));
    ASSERT_EQ(bind(Holder, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)), 0);

    struct FCase
    {
        std::vector<std::string> Args;
        std::vector<std::string> Expected;
    };
    const FCase Cases[] = {
        {{"-Port=99999"}, {"Value of -Port out of range: 99999", "The dedicated server cannot start: -Port must be a UDP port"}},
        {{"-Port=abc"}, {"Malformed value for -Port: \"abc\"", "The dedicated server cannot start: -Port must be a UDP port"}},
        {{"-Port=" + std::to_string(Busy)}, {"Listen failed: Could not listen on every address, port " + std::to_string(Busy),
                                             "The dedicated server cannot start"}},
        {{"-Port=" + std::to_string(Busy + 1), "-MultiHome=192.0.2.7"},
         {"Listen failed: Could not listen on 192.0.2.7 port", "The dedicated server cannot start"}},
    };
    int Index = 0;
    for (const FCase& Case : Cases)
    {
        FLaunchedGame Game;
        std::vector<std::string> Args = {"L_World", "-server"};
        Args.insert(Args.end(), Case.Args.begin(), Case.Args.end());
        const std::filesystem::path Marker = Dir / ("marker" + std::to_string(Index));
        Game.Environment = {"KP_EXIT_MARKER=" + Marker.string()};
        ASSERT_TRUE(Game.Start(KP_GAME_EXECUTABLE, Args, Dir / ("case" + std::to_string(Index++))));
        ASSERT_TRUE(Game.Wait(60)) << Case.Args[0];
        EXPECT_EQ(Game.ExitCode, 1) << Case.Args[0];
        // Its host learns the start failed, and with which code.
        EXPECT_EQ(std::filesystem::exists(Marker) ? LaunchReadFile(Marker) : std::string("(none)"), "failed 1") << Case.Args[0];
        const std::string Log = Game.ReadLog();
        for (const std::string& Line : Case.Expected) EXPECT_NE(Log.find(Line), std::string::npos) << Line << "\n" << Log;
        EXPECT_EQ(Log.find("Net driver shut down\n"), Log.rfind("Net driver shut down\n"));
    }
    close(Holder);

    // A level whose file does not load: a project folder of the test's own, the real one's content
    // beside a broken level.
    const std::filesystem::path Project = Dir / "project";
    const std::filesystem::path Real = std::filesystem::current_path();
    std::filesystem::create_directories(Project / "Content" / "Levels");
    std::filesystem::create_directory_symlink(Real / "Config", Project / "Config");
    for (const auto& Entry : std::filesystem::directory_iterator(Real / "Content"))
        if (Entry.path().filename() != "Levels") std::filesystem::create_symlink(Entry.path(), Project / "Content" / Entry.path().filename());
    {
        std::ofstream Broken(Project / "Content" / "Levels" / "L_Broken.level.json");
        Broken << "{\"Actors\": [ {\"Class\": ";
    }
    setenv("KP_PROJECT_DIR", Project.c_str(), 1);
    FLaunchedGame Unloadable;
    const bool bStarted = Unloadable.Start(KP_GAME_EXECUTABLE, {"L_Broken", "-server", "-Port=" + std::to_string(Busy + 2)}, Dir / "broken");
    unsetenv("KP_PROJECT_DIR");
    ASSERT_TRUE(bStarted);
    ASSERT_TRUE(Unloadable.Wait(60));
    EXPECT_NE(Unloadable.ExitCode, 0);
    EXPECT_NE(Unloadable.ReadLog().find("The dedicated server cannot start: the level L_Broken did not load"), std::string::npos)
        << Unloadable.ReadLog();

    // A frame length beyond a second is clamped, and the run ends.
    FLaunchedGame Long;
    ASSERT_TRUE(Long.Start(KP_GAME_EXECUTABLE, {"L_World", "-headless", "-FixedDt=1e9", "-Frames=5", "-ResX=0"}, Dir / "long"));
    ASSERT_TRUE(Long.Wait(60));
    EXPECT_EQ(Long.ExitCode, 0);
    const std::string Log = Long.ReadLog();
    EXPECT_NE(Log.find("Value of -FixedDt out of range: 1e9 is above 1: clamped to 1"), std::string::npos) << Log;
    EXPECT_NE(Log.find("Value of -ResX out of range: 0"), std::string::npos) << Log;
}

TEST_F(ServerHardening, FreshIdsComingAndGoingLeaveTheCrewOpenToANewcomer)
{
    StartCrewServer();
    // A member cut off for unreadable messages keeps no place.
    {
        FRawPeer Garbler;
        Garbler.LoginOptions = HardeningCrewOptions("Garbler", "garbler-1");
        ASSERT_TRUE(Garbler.Join("127.0.2.9", Port, "Garbler")) << Server.ReadLog();
        for (int I = 0; I < 12 && !Garbler.bDisconnected; ++I) Garbler.Send(MsgActorOpen, FNetWriter());
        EXPECT_TRUE(Garbler.PumpUntil([&] { return Garbler.bDisconnected; }, 10.0)) << Server.ReadLog();
    }
    ASSERT_TRUE(Server.WaitForLog("Disconnecting 127.0.2.9", 10)) << Server.ReadLog();
    EXPECT_EQ(AskNumber("KP.Server status", "kept places"), 0);
    // Twenty fresh ids log in and leave, four from each of five addresses: at most three places are kept
    // per address, and each login lets the oldest go once the crew of six is full of them.
    for (int I = 0; I < 20; ++I)
    {
        FRawPeer Visitor;
        Visitor.LoginOptions = HardeningCrewOptions("Fresh", "fresh-" + std::to_string(I));
        ASSERT_TRUE(Visitor.Join("127.0.2." + std::to_string(1 + I % 5), Port, "Fresh")) << I << "\n" << Server.ReadLog();
        Visitor.Pump(100);
    }
    const auto Logouts = [&] {
        const std::string Log = Server.ReadLog();
        long Count = 0;
        for (size_t At = Log.find("Logout: Fresh"); At != std::string::npos; At = Log.find("Logout: Fresh", At + 1)) ++Count;
        return Count;
    };
    for (const double End = HardeningNow() + KpTimeLimit(10.0); Logouts() < 20 && HardeningNow() < End;)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(Logouts(), 20) << Server.ReadLog();
    const long Kept = AskNumber("KP.Server status", "kept places");
    EXPECT_EQ(Kept, 6);

    FLaunchedGame Newcomer;
    StartCrewClient(Newcomer, "Newcomer", 8);
    ASSERT_TRUE(Newcomer.Wait(90));
    EXPECT_NE(Newcomer.ReadLog().find("Joined the server at 127.0.0.1:" + std::to_string(Port)), std::string::npos) << Newcomer.ReadLog();
    EXPECT_EQ(Newcomer.ReadLog().find("SessionFull"), std::string::npos) << Newcomer.ReadLog();
    EXPECT_TRUE(Server.WaitForLog("went to Newcomer", 10)) << Kept << " kept places\n" << Server.ReadLog();
}

TEST_F(ServerHardening, HalfOpenHandshakesLeaveAPlayerAbleToJoin)
{
    StartServer();
    const FStatus Before = Status();
    // Sixty-four transport handshakes from one address that are opened and never finished.
    std::vector<ENetHost*> HalfOpen;
    for (int I = 0; I < 64; ++I)
    {
        ENetAddress Local, To;
        enet_address_set_host_ip(&Local, "127.0.0.80");
        Local.port = 0;
        enet_address_set_host_ip(&To, "127.0.0.1");
        To.port = enet_uint16(Port);
        ENetHost* Host = enet_host_create(&Local, 1, 2, 0, 0);
        ASSERT_NE(Host, nullptr);
        ASSERT_NE(enet_host_connect(Host, &To, 2, 0), nullptr);
        enet_host_flush(Host);
        HalfOpen.push_back(Host);
    }
    // A player from elsewhere gets through at once, within the handshake's time-out.
    const double Start = HardeningNow();
    FRawPeer Player;
    EXPECT_TRUE(Player.Join("127.0.0.81", Port, "Player", 10.0)) << Server.ReadLog();
    EXPECT_LT(HardeningNow() - Start, KpTimeLimit(2.5));
    Player.Close();
    // The unfinished ones are let go and counted.
    FStatus After;
    long TimedOut = -1;
    for (const double End = HardeningNow() + KpTimeLimit(15.0); HardeningNow() < End;)
    {
        After = Status();
        TimedOut = AskNumber("net.Status", "timed out;");
        if (TimedOut >= 4 && AskNumber("net.Status", "handshakes open") == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    EXPECT_GE(TimedOut, 4) << Server.ReadLog();
    EXPECT_GE(AskNumber("net.Status", "handshakes,"), 60) << Server.ReadLog();
    EXPECT_EQ(AskNumber("net.Status", "handshakes open"), 0);
    EXPECT_LT(After.ResidentKB - Before.ResidentKB, 8 * 1024 + KpMeasuredQuarantineKB) << Before.ResidentKB << " KB -> " << After.ResidentKB << " KB";
    for (ENetHost* Host : HalfOpen) enet_host_destroy(Host);
}

TEST_F(ServerHardening, WaitingConnectionsFromEightAddressesLeaveRoomForANinth)
{
    StartServer();
    // Four connections from each of eight addresses that never say hello: every waiting place taken.
    std::vector<std::unique_ptr<FRawPeer>> Waiting;
    for (int Address = 1; Address <= 8; ++Address)
        for (int I = 0; I < 4; ++I)
        {
            Waiting.push_back(std::make_unique<FRawPeer>());
            ASSERT_TRUE(Waiting.back()->Open("127.0.3." + std::to_string(Address), Port));
        }
    size_t Connected = 0;
    for (const double End = HardeningNow() + KpTimeLimit(5.0); Connected < Waiting.size() && HardeningNow() < End;)
    {
        Connected = 0;
        for (auto& Peer : Waiting)
        {
            Peer->Pump();
            Connected += Peer->bConnected && !Peer->bDisconnected;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(Connected, Waiting.size()) << Server.ReadLog();
    // A player from a ninth address joins: one of the oldest waiting connections gives way.
    FRawPeer Ninth;
    EXPECT_TRUE(Ninth.Join("127.0.3.9", Port, "Ninth", 5.0)) << Server.ReadLog();
    // The one that gave way hears so; the others wait on (until their own log-in time runs out).
    const auto CountDropped = [&] {
        size_t Count = 0;
        for (auto& Peer : Waiting)
        {
            Peer->Pump();
            Count += Peer->bDisconnected;
        }
        return Count;
    };
    for (const double End = HardeningNow() + KpTimeLimit(5.0); CountDropped() == 0 && HardeningNow() < End;)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(CountDropped(), 1u);
    EXPECT_EQ(AskNumber("net.Status", "waiting connections dropped"), 1) << Server.ReadLog();
}

TEST_F(ServerHardening, LargeDatagramsForNinetySecondsDropNeitherMember)
{
    constexpr double FloodSeconds = 90.0;
    StartCrewServer();
    FLaunchedGame A, B;
    StartCrewClient(A, "Ann", int(FloodSeconds) + 30);
    StartCrewClient(B, "Ben", int(FloodSeconds) + 30);
    ASSERT_TRUE(Server.WaitForLog("Login: Ann", 60)) << Server.ReadLog();
    ASSERT_TRUE(Server.WaitForLog("Login: Ben", 60)) << Server.ReadLog();

    // 64 KB datagrams from 127.0.0.90, two hundred a second.
    std::atomic<long> Sent{0};
    std::thread Flood([&] {
        const int Socket = socket(AF_INET, SOCK_DGRAM, 0);
        int Buffer = 1 << 20;
        setsockopt(Socket, SOL_SOCKET, SO_SNDBUF, &Buffer, sizeof(Buffer));
        sockaddr_in From{}, To{};
        From.sin_family = To.sin_family = AF_INET;
        inet_pton(AF_INET, "127.0.0.90", &From.sin_addr);
        inet_pton(AF_INET, "127.0.0.1", &To.sin_addr);
        To.sin_port = htons(uint16_t(Port));
        bind(Socket, reinterpret_cast<sockaddr*>(&From), sizeof(From));
        std::vector<uint8_t> Junk(65000, 0x5a);
        const double Start = HardeningNow();
        for (long Count = 0; HardeningNow() - Start < FloodSeconds;)
        {
            // Paced by the count due so far, so a late wake-up catches up.
            const long Due = long((HardeningNow() - Start) * 200.0);
            for (; Count < Due; ++Count)
                if (sendto(Socket, Junk.data(), Junk.size(), 0, reinterpret_cast<sockaddr*>(&To), sizeof(To)) > 0) ++Sent;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        close(Socket);
    });
    Flood.join();
    EXPECT_GT(Sent.load(), long(FloodSeconds * 200 * 0.9));
    // Still serving: a visitor gets in, and both members are there until their runs end.
    FRawPeer Visitor;
    Visitor.LoginOptions = HardeningCrewOptions("Visitor", "visitor-1");
    EXPECT_TRUE(Visitor.Join("127.0.0.91", Port, "Visitor")) << Server.ReadLog();
    Visitor.Close();
    ASSERT_TRUE(A.Wait(90));
    ASSERT_TRUE(B.Wait(90));
    for (FLaunchedGame* Client : {&A, &B})
    {
        const std::string Log = Client->ReadLog();
        EXPECT_NE(Log.find("Joined the server"), std::string::npos) << Log;
        EXPECT_EQ(Log.find("Network failure"), std::string::npos) << Log;
    }
    EXPECT_EQ(Server.ReadLog().find("timed out after"), std::string::npos) << Server.ReadLog();
    EXPECT_GT(AskNumber("net.Status", "datagrams unread"), 0);
    EXPECT_EQ(kill(Server.Pid, 0), 0) << "the server still runs";
}

TEST_F(ServerHardening, AJoinThatCannotBeMadeSaysWhyAtOnce)
{
    struct FCase
    {
        std::string Target;
        std::string Expected;
    };
    const FCase Cases[] = {
        {"127.0.0.1:99999?Name=x", "Not a server address: 127.0.0.1:99999"},
        {"127.0.0.1:7777?Name=" + std::string(10000, 'n'), "A player name can have at most 64 characters. This one has 10000."},
    };
    int Index = 0;
    for (const FCase& Case : Cases)
    {
        FLaunchedGame Game;
        ASSERT_TRUE(Game.Start(KP_GAME_EXECUTABLE, {Case.Target, "-headless", "-Seconds=1"}, Dir / ("join" + std::to_string(Index++))));
        ASSERT_TRUE(Game.Wait(60));
        const std::string Log = Game.ReadLog();
        EXPECT_NE(Log.find(Case.Expected), std::string::npos) << Case.Expected << "\n" << Log.substr(0, 3000);
        EXPECT_EQ(Log.find("Connecting to"), std::string::npos) << "refused before any connection";
    }
}

TEST_F(ServerHardening, AnAbsentOwnersCrewCannotBeTakenOverAndNoPlayerIdReachesAnotherMember)
{
    StartCrewServer();
    const std::string OwnerId = "olive-pid-7f3a", MateId = "mateo-pid-9c2e";
    FRawPeer Owner, Mate;
    Owner.LoginOptions = HardeningCrewOptions("Olive", OwnerId);
    ASSERT_TRUE(Owner.Join("127.0.4.1", Port, "Olive")) << Server.ReadLog();
    ASSERT_TRUE(Owner.PumpUntil([&] { return !Owner.RestoredToken.empty(); }, 10.0)) << Server.ReadLog();
    EXPECT_EQ(Owner.RestoredId, OwnerId);
    Mate.LoginOptions = HardeningCrewOptions("Mateo", MateId);
    ASSERT_TRUE(Mate.Join("127.0.4.2", Port, "Mateo")) << Server.ReadLog();
    // Both hear of each other (joins, a chat line, the player states) for a few updates.
    Owner.SendChat("hello crew");
    ASSERT_TRUE(Mate.PumpUntil(
        [&] {
            Owner.Pump();
            return Mate.Received.find("hello crew") != std::string::npos;
        },
        10.0))
        << Server.ReadLog();
    for (int I = 0; I < 20; ++I)
    {
        Owner.Pump(50);
        Mate.Pump(50);
    }
    // Each sees the other's name and crew handle, never the other's player id.
    EXPECT_NE(Mate.Received.find("Olive"), std::string::npos);
    EXPECT_NE(Mate.Received.find("#1"), std::string::npos);
    EXPECT_EQ(Mate.Received.find(OwnerId), std::string::npos);
    EXPECT_EQ(Owner.Received.find(MateId), std::string::npos);

    // Mateo leaves, then the owner: nobody is connected, both places are kept.
    Mate.Close();
    ASSERT_TRUE(Server.WaitForLog("Logout: Mateo", 10)) << Server.ReadLog();
    Owner.Close();
    ASSERT_TRUE(Server.WaitForLog("Logout: Olive", 10)) << Server.ReadLog();
    EXPECT_NE(AskLine("KP.Server status", "KP.Server:").find("owner Olive (away"), std::string::npos) << Server.ReadLog();

    // A stranger arrives first, claiming the owner's id without its token: not the owner, and every
    // owner's command of his is refused.
    FRawPeer Stranger;
    Stranger.LoginOptions = HardeningCrewOptions("Sly", OwnerId);
    ASSERT_TRUE(Stranger.Join("127.0.4.3", Port, "Sly")) << Server.ReadLog();
    ASSERT_TRUE(Stranger.PumpUntil([&] { return !Stranger.RestoredId.empty(); }, 10.0));
    EXPECT_NE(Stranger.RestoredId, OwnerId);
    EXPECT_NE(AskLine("KP.Server status", "KP.Server:").find("owner Olive (away"), std::string::npos) << Server.ReadLog();
    Stranger.SendHostCommand(EKPHostCommand::EndSession, "", 1);
    Stranger.SendHostCommand(EKPHostCommand::Kick, "Mateo");
    Stranger.SendHostCommand(EKPHostCommand::Ban, "#1");
    Stranger.SendHostCommand(EKPHostCommand::Ban, OwnerId);
    ASSERT_TRUE(Stranger.PumpUntil([&] { return Stranger.CountMessages("Only the session owner can do that.") == 4; }, 10.0))
        << Server.ReadLog();
    // Not cut off for the refused commands: nothing may happen for a while (the kick delay is 0.5 s).
    Stranger.Pump(int(KpTimeLimit(2.5) * 1000));
    EXPECT_FALSE(Stranger.bDisconnected);
    EXPECT_EQ(Server.ReadLog().find("is ending the session"), std::string::npos);
    EXPECT_EQ(Server.ReadLog().find("was banned"), std::string::npos);
    EXPECT_EQ(kill(Server.Pid, 0), 0) << "the server still runs";

    // The owner comes back in time with the token: owner again, naming members as everyone sees them.
    FRawPeer Back;
    Back.LoginOptions = HardeningCrewOptions("Olive", OwnerId) + "?KPToken=" + Owner.RestoredToken;
    ASSERT_TRUE(Back.Join("127.0.4.1", Port, "Olive")) << Server.ReadLog();
    ASSERT_TRUE(Back.PumpUntil([&] { return Back.RestoredId == OwnerId; }, 10.0)) << Server.ReadLog();
    const std::string Status = AskLine("KP.Server status", "KP.Server:");
    EXPECT_NE(Status.find("owner Olive, pool"), std::string::npos) << Status;
    Back.SendHostCommand(EKPHostCommand::Ban, "Mateo");
    EXPECT_TRUE(Back.PumpUntil([&] { return Back.CountMessages("Mateo was banned by the session owner.") == 1; }, 10.0))
        << Server.ReadLog();
    EXPECT_EQ(Back.Received.find(MateId), std::string::npos);

    // The stranger, cut off for flooding after a run of refused commands, is still in the log.
    const uint32 Respawn = HardeningFunctionId(".ServerRequestRespawn");
    for (int I = 0; I < 30; ++I) Stranger.SendHostCommand(EKPHostCommand::Kick, "Olive");
    for (int I = 0; I < 20000 && !Stranger.bDisconnected; ++I)
    {
        Stranger.SendRemoteCall(TEXT("CoopComponent"), Respawn);
        if (I % 500 == 0) Stranger.Pump();
    }
    EXPECT_TRUE(Stranger.PumpUntil([&] { return Stranger.bDisconnected; }, 10.0));
    EXPECT_TRUE(Server.WaitForLog("Disconnecting 127.0.4.3", 10)) << Server.ReadLog();
    EXPECT_TRUE(Server.WaitForLog("Logout: Sly", 10)) << Server.ReadLog();
    EXPECT_TRUE(Server.WaitForLog("more log lines about 127.0.4.3", 10)) << Server.ReadLog();
}

TEST_F(ServerHardening, WrongInviteCodesFromOneAddressWaitAndTheRightCodeGetsInAfter)
{
    // A wait long enough for the forty log-ins below in this build's measure, short enough to see it end.
    const int WaitSeconds = int(KpTimeLimit(20.0));
    StartCrewServer("?KPPublic=0?KPCode=ABCD", "InviteCodeWaitSeconds=" + std::to_string(WaitSeconds) + "\n");
    const std::string Wrong = HardeningCrewOptions("Guess", "guess-1") + "?KPCode=WXYZ";
    const std::string Right = HardeningCrewOptions("Guess", "guess-1") + "?KPCode=abcd";
    for (int I = 0; I < 5; ++I)
    {
        FRawPeer Guesser;
        Guesser.LoginOptions = Wrong;
        EXPECT_NE(Guesser.Attempt("127.0.5.1", Port, "Guess").find("KPJOIN:WrongInviteCode:"), std::string::npos) << I;
    }
    // Past the limit every log-in from that address waits, right code or not, and is told so.
    for (int I = 0; I < 40; ++I)
    {
        FRawPeer Guesser;
        Guesser.LoginOptions = I == 0 ? Right : Wrong;
        const std::string Refusal = Guesser.Attempt("127.0.5.1", Port, "Guess");
        EXPECT_NE(Refusal.find("KPJOIN:WrongInviteCode:Too many wrong invite codes: wait"), std::string::npos) << I << " " << Refusal;
    }
    EXPECT_EQ(CountInLog("wrong invite codes from 127.0.5.1 within a minute"), 1) << Server.ReadLog();
    // Bounded: not a line for every refusal.
    EXPECT_LT(CountInLog("Login refused for 127.0.5.1"), 30);
    EXPECT_TRUE(Server.WaitForLog("more log lines about refused connections were left out", 10));
    // Another address is not held up.
    {
        FRawPeer Friend;
        Friend.LoginOptions = HardeningCrewOptions("Friend", "friend-1") + "?KPCode=ABCD";
        EXPECT_EQ(Friend.Attempt("127.0.5.2", Port, "Friend"), "");
    }
    // After the wait the right code gets in.
    bool bIn = false;
    for (const double End = HardeningNow() + WaitSeconds + KpTimeLimit(10.0); !bIn && HardeningNow() < End;)
    {
        FRawPeer Guesser;
        Guesser.LoginOptions = Right;
        const std::string Refusal = Guesser.Attempt("127.0.5.1", Port, "Guess");
        bIn = Refusal.empty();
        // The test is about the wait's end: it sleeps for what the refusal says is left of it.
        std::smatch Left;
        std::regex_search(Refusal, Left, std::regex("wait (\\d+) s"));
        if (!bIn) std::this_thread::sleep_for(std::chrono::milliseconds(Left.empty() ? 250 : 1000 * std::stoi(Left[1])));
    }
    EXPECT_TRUE(bIn) << Server.ReadLog();
    EXPECT_TRUE(Server.WaitForLog("log-ins from 127.0.5.1 were turned away while it waited", 5));
}

TEST_F(ServerHardening, OneNameRuleForEveryLogIn)
{
    StartCrewServer();
    struct FCase
    {
        std::string Options;
        std::string Expected; // in the refusal; empty: let in
        std::string Id = "Peer"; // the log-in's own id
    };
    const std::string Rule = "A player name can have at most 64 characters. This one has ";
    const std::string IdRule = "A player id can have at most 64 characters. This one has ";
    const auto Crew = [](const std::string& Pid, const std::string& Name) {
        return "?Name=Peer?KPCompat=" + std::string(HardeningCompat) + "?KPPid=" + Pid + "?KPName=" + Name;
    };
    const FCase Cases[] = {
        {Crew("long-1", std::string(3900, 'x')), Rule + "3900."},
        {"?Name=" + std::string(10000, 'n') + "?KPCompat=" + HardeningCompat + "?KPPid=long-2", Rule + "10000."},
        {Crew("twice-1", "Twice") + "?KPPid=twice-2", "A log-in gives its player id once"},
        {Crew("id-1", "Ida"), IdRule + "300.", std::string(300, 'i')},
        {Crew(std::string(300, 'p'), "Pia"), IdRule + "300."},
        {Crew("nul-1", std::string("Nul\0x", 5)), "A log-in cannot hold a NUL character."},
        // An overlong "/" and a lone surrogate: let in, never read as other characters.
        {Crew("odd-1", "ab\xC0\xAF" "cd"), ""},
        {Crew("odd-2", "ef\xED\xA0\x80gh"), ""},
    };
    int Index = 0;
    for (const FCase& Case : Cases)
    {
        FRawPeer Peer;
        Peer.LoginOptions = Case.Options;
        const std::string Answer = Peer.Attempt("127.0.6." + std::to_string(1 + Index++), Port, Case.Id);
        if (Case.Expected.empty())
        {
            EXPECT_EQ(Answer, "") << Index;
        }
        else
        {
            EXPECT_NE(Answer.find(Case.Expected), std::string::npos) << Index << ": " << Answer.substr(0, 200);
        }
    }
    // Nor written raw into the log.
    const std::string Log = Server.ReadLog();
    EXPECT_NE(Log.find("Crew session: ab"), std::string::npos) << Log;
    EXPECT_EQ(Log.find("ab/cd"), std::string::npos);
    EXPECT_EQ(Log.find("\xC0\xAF"), std::string::npos);
    EXPECT_EQ(Log.find("\xED\xA0\x80"), std::string::npos);
}

TEST_F(ServerHardening, AnAwayOwnersKeptPlaceHoldsItsSeatAndTheSessionWhateverTheStrangers)
{
    StartCrewServer();
    const std::string OwnerId = "olive-pid-51c0";
    FRawPeer Owner;
    Owner.LoginOptions = HardeningCrewOptions("Olive", OwnerId);
    ASSERT_TRUE(Owner.Join("127.0.7.1", Port, "Olive")) << Server.ReadLog();
    ASSERT_TRUE(Owner.PumpUntil([&] { return !Owner.RestoredToken.empty(); }, 10.0)) << Server.ReadLog();
    Owner.Close();
    ASSERT_TRUE(Server.WaitForLog("Logout: Olive", 10)) << Server.ReadLog();
    EXPECT_EQ(AskNumber("KP.Server status", "kept places"), 1) << Server.ReadLog();

    // Six strangers with fresh ids, one after another from her own address (one network behind a router):
    // five fill the crew of six beside her kept place, and the sixth is told the crew is full.
    std::vector<std::unique_ptr<FRawPeer>> Strangers;
    for (int I = 0; I < 6; ++I)
    {
        Strangers.push_back(std::make_unique<FRawPeer>());
        const std::string Name = "Stranger" + std::to_string(I);
        Strangers.back()->LoginOptions = HardeningCrewOptions(Name, "stranger-" + std::to_string(I));
        const std::string Answer = Strangers.back()->Attempt("127.0.7.1", Port, Name);
        if (I < 5)
        {
            EXPECT_EQ(Answer, "") << I;
        }
        else
        {
            EXPECT_NE(Answer.find("KPJOIN:SessionFull:That session is full (6 of 6 players)."), std::string::npos) << Answer;
        }
        for (auto& Stranger : Strangers) Stranger->KeepAlive();
    }
    EXPECT_EQ(CountInLog("went to Stranger"), 0) << Server.ReadLog();
    EXPECT_NE(AskLine("KP.Server status", "KP.Server:").find("owner Olive (away"), std::string::npos) << Server.ReadLog();

    // No stranger's command of an owner is obeyed.
    FRawPeer& First = *Strangers[0];
    First.SendHostCommand(EKPHostCommand::EndSession, "", 1);
    First.SendHostCommand(EKPHostCommand::Kick, "Stranger1");
    First.SendHostCommand(EKPHostCommand::Ban, "#1");
    First.SendHostCommand(EKPHostCommand::Ban, "Olive");
    ASSERT_TRUE(First.PumpUntil(
        [&] {
            for (auto& Stranger : Strangers) Stranger->KeepAlive();
            return First.CountMessages("Only the session owner can do that.") == 4;
        },
        10.0))
        << Server.ReadLog();
    const std::string Log = Server.ReadLog();
    EXPECT_EQ(Log.find("is ending the session"), std::string::npos);
    EXPECT_EQ(Log.find("by the session owner"), std::string::npos);
    EXPECT_EQ(Log.find("ownership passes on"), std::string::npos);

    // Three of them leave: their address keeps three places at most, and hers is never the one that goes.
    for (int I = 2; I < 5; ++I)
    {
        Strangers[I]->Close();
        ASSERT_TRUE(Server.WaitForLog("Logout: Stranger" + std::to_string(I), 10)) << Server.ReadLog();
    }
    EXPECT_EQ(AskNumber("KP.Server status", "kept places"), 3) << Server.ReadLog();
    EXPECT_NE(AskLine("KP.Server status", "KP.Server:").find("owner Olive (away, their place kept)"), std::string::npos)
        << Server.ReadLog();

    // She comes back with her token into her own seat, and owns the session: her kick is obeyed.
    FRawPeer Back;
    Back.LoginOptions = HardeningCrewOptions("Olive", OwnerId) + "?KPToken=" + Owner.RestoredToken;
    ASSERT_TRUE(Back.Join("127.0.7.1", Port, "Olive")) << Server.ReadLog();
    ASSERT_TRUE(Back.PumpUntil([&] { return Back.RestoredId == OwnerId; }, 10.0)) << Server.ReadLog();
    EXPECT_NE(AskLine("KP.Server status", "KP.Server:").find("owner Olive, pool"), std::string::npos) << Server.ReadLog();
    Back.SendHostCommand(EKPHostCommand::Kick, "Stranger1");
    EXPECT_TRUE(Back.PumpUntil(
        [&] {
            for (auto& Stranger : Strangers) Stranger->KeepAlive();
            return Back.CountMessages("Stranger1 was removed by the session owner.") == 1;
        },
        10.0))
        << Server.ReadLog();
}

TEST_F(ServerHardening, MembersThatOnlyKeepTheLineOpenAreLoggedOutAndANewcomerGetsIn)
{
    StartCrewServer();
    // A real member's game, standing in the yard the whole time: its status reports keep it in.
    FLaunchedGame Real;
    StartCrewClient(Real, "Real", int(KpTimeLimit(60.0)) + 120);
    ASSERT_TRUE(Server.WaitForLog("Login: Real", 60)) << Server.ReadLog();

    // Five connections log in and then send nothing but heartbeats: the crew of six is full.
    const double Start = HardeningNow();
    std::vector<std::unique_ptr<FRawPeer>> Quiet;
    for (int I = 0; I < 5; ++I)
    {
        Quiet.push_back(std::make_unique<FRawPeer>());
        const std::string Name = "Quiet" + std::to_string(I);
        Quiet.back()->LoginOptions = HardeningCrewOptions(Name, "quiet-" + std::to_string(I));
        ASSERT_TRUE(Quiet.back()->Join("127.0.8." + std::to_string(1 + I), Port, Name)) << I << "\n" << Server.ReadLog();
        for (auto& Peer : Quiet) Peer->KeepAlive();
    }
    {
        FRawPeer Early;
        Early.LoginOptions = HardeningCrewOptions("Early", "early-1");
        EXPECT_NE(Early.Attempt("127.0.8.9", Port, "Early").find("KPJOIN:SessionFull:"), std::string::npos) << Server.ReadLog();
    }

    // Within about a minute of their log-ins they are logged out, each with a line in the host's log.
    const std::string Line = "sent no status report, truck state or input for";
    double FirstOut = -1.0;
    for (const double End = HardeningNow() + KpTimeLimit(90.0); CountInLog(Line) < 5 && HardeningNow() < End;)
    {
        for (auto& Peer : Quiet) Peer->KeepAlive();
        if (FirstOut < 0.0 && CountInLog(Line) > 0) FirstOut = HardeningNow() - Start;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(CountInLog(Line), 5) << Server.ReadLog();
    if (FirstOut < 0.0) FirstOut = HardeningNow() - Start;
    EXPECT_GE(FirstOut, 55.0) << "not before the limit";
    for (int I = 0; I < 5; ++I) EXPECT_EQ(CountInLog("Crew session: Quiet" + std::to_string(I) + " " + Line), 1) << I;
    for (auto& Peer : Quiet) EXPECT_TRUE(Peer->PumpUntil([&] { return Peer->bDisconnected; }, 10.0));
    EXPECT_TRUE(Server.WaitForLog("Logout: Quiet4", 10)) << Server.ReadLog();
    EXPECT_EQ(CountInLog("Real sent no status report"), 0);
    EXPECT_EQ(CountInLog("Logout: Real"), 0) << Server.ReadLog();

    // Their kept places give way to a newcomer.
    FRawPeer Newcomer;
    Newcomer.LoginOptions = HardeningCrewOptions("Newcomer", "newcomer-1");
    EXPECT_EQ(Newcomer.Attempt("127.0.8.10", Port, "Newcomer"), "") << Server.ReadLog();
    EXPECT_TRUE(Server.WaitForLog("went to Newcomer", 10)) << Server.ReadLog();
    kill(Real.Pid, SIGTERM);
    ASSERT_TRUE(Real.Wait(30));
    EXPECT_EQ(Real.ReadLog().find("Network failure"), std::string::npos) << Real.ReadLog();
    EXPECT_EQ(Real.ReadLog().find("RemovedForInactivity"), std::string::npos) << Real.ReadLog();
}

TEST_F(ServerHardening, ABanHoldsTheBannedMemberFromAnyAddressAndItsAddressOnlyForNewcomers)
{
    StartCrewServer();
    FRawPeer Owner, Bob, Eve;
    const auto JoinAs = [&](FRawPeer& Peer, const std::string& Name, const std::string& Ip) {
        Peer.LoginOptions = HardeningCrewOptions(Name, Name + "-pid");
        ASSERT_TRUE(Peer.Join(Ip, Port, Name)) << Server.ReadLog();
        ASSERT_TRUE(Peer.PumpUntil([&] { return !Peer.RestoredToken.empty(); }, 10.0)) << Server.ReadLog();
    };
    JoinAs(Owner, "Olive", "127.0.9.1");
    // Bob and Eve play from one address.
    JoinAs(Bob, "Bob", "127.0.9.2");
    JoinAs(Eve, "Eve", "127.0.9.2");
    Owner.SendHostCommand(EKPHostCommand::Ban, "Eve");
    ASSERT_TRUE(Owner.PumpUntil([&] { return Owner.CountMessages("Eve was banned by the session owner.") == 1; }, 10.0))
        << Server.ReadLog();
    EXPECT_TRUE(Eve.PumpUntil([&] { return Eve.bDisconnected; }, 10.0));
    Bob.Close();
    ASSERT_TRUE(Server.WaitForLog("Logout: Bob", 10)) << Server.ReadLog();

    struct FCase
    {
        std::string What, Ip, Options;
        bool bLetIn;
    };
    const std::string BannedText = "KPJOIN:Banned:";
    const FCase Cases[] = {
        {"Bob with his token, from the banned address", "127.0.9.2", Bob.LoginOptions + "?KPToken=" + Bob.RestoredToken, true},
        {"Eve with her token, from another address", "127.0.9.3", Eve.LoginOptions + "?KPToken=" + Eve.RestoredToken, false},
        {"Eve's game without a token, from another address", "127.0.9.4", Eve.LoginOptions, false},
        {"a newcomer from the banned address", "127.0.9.2", HardeningCrewOptions("Neighbour", "neighbour-pid"), false},
        {"a newcomer from elsewhere", "127.0.9.5", HardeningCrewOptions("Visitor", "visitor-pid"), true},
    };
    for (const FCase& Case : Cases)
    {
        FRawPeer Peer;
        Peer.LoginOptions = Case.Options;
        const std::string Answer = Peer.Attempt(Case.Ip, Port, "Peer");
        if (Case.bLetIn)
        {
            EXPECT_EQ(Answer, "") << Case.What;
        }
        else
        {
            EXPECT_NE(Answer.find(BannedText), std::string::npos) << Case.What << ": " << Answer;
        }
        if (Case.bLetIn && Case.Options.find("?KPToken=") != std::string::npos)
        {
            EXPECT_TRUE(Peer.PumpUntil([&] { return Peer.RestoredId == "Bob-pid"; }, 10.0)) << Case.What;
            EXPECT_TRUE(Server.WaitForLog("Bob is Bob-pid (back in the reconnect window)", 10)) << Server.ReadLog();
        }
    }
}

namespace
{
// Count of answers holding Text.
size_t HardeningCount(const std::vector<std::string>& Answers, const std::string& Text)
{
    return size_t(std::count_if(Answers.begin(), Answers.end(), [&](const std::string& A) { return A.find(Text) != std::string::npos; }));
}
// N loopback addresses of their own, from 127.1.0.1 on.
std::vector<std::string> HardeningAddresses(int N, int From = 0)
{
    std::vector<std::string> Ips;
    for (int I = From; I < From + N; ++I) Ips.push_back("127.1." + std::to_string(I / 250) + "." + std::to_string(1 + I % 250));
    return Ips;
}
const char* const HardeningWrongCode = "KPJOIN:WrongInviteCode:That invite code isn't right for this session.";
const char* const HardeningWait = "KPJOIN:WrongInviteCode:Too many wrong invite codes: wait";
} // namespace

TEST_F(ServerHardening, AnAddressesWrongCodesAreStillCountedAfterAThousandOtherAddressesGuessed)
{
    // The session's own limit is lifted here, and the window lengthened, so that only the addresses' memory
    // is at work however long the thousand take.
    StartCrewServer("?KPPublic=0?KPCode=ABCD", "InviteCodeSessionGuessesPerMinute=100000\nInviteCodeGuessWindowSeconds=3600\n");
    const std::string Wrong = HardeningCrewOptions("Guess", "guess-1") + "?KPCode=WXYZ";
    const std::string Right = HardeningCrewOptions("Guess", "guess-1") + "?KPCode=ABCD";
    const std::string A = "127.0.10.1";
    EXPECT_EQ(AttemptFrom({A}, Wrong)[0], HardeningWrongCode);
    // 1,100 others guess once: the memory holds 1,024 addresses, and the 77 past it count as one, which
    // waits after its fifth wrong code.
    const std::vector<std::string> Others = AttemptFrom(HardeningAddresses(1100), Wrong);
    EXPECT_EQ(HardeningCount(Others, HardeningWrongCode), 1023u + 5u);
    EXPECT_EQ(HardeningCount(Others, HardeningWait), 1100u - 1023u - 5u);
    EXPECT_EQ(CountInLog("wrong invite codes from (addresses past the limiter's memory) within a minute"), 1) << Server.ReadLog().substr(0, 4000);
    // A is not forgotten: its fifth wrong code makes it wait.
    for (int I = 0; I < 4; ++I) EXPECT_EQ(AttemptFrom({A}, Wrong)[0], HardeningWrongCode) << I;
    EXPECT_NE(AttemptFrom({A}, Right)[0].find(HardeningWait), std::string::npos);
    EXPECT_EQ(CountInLog("wrong invite codes from 127.0.10.1 within a minute"), 1);
    // The right code from a remembered address that does not wait gets in; one past the memory waits with
    // the others counted there.
    EXPECT_EQ(AttemptFrom(HardeningAddresses(1, 0), Right)[0], "");
    EXPECT_NE(AttemptFrom(HardeningAddresses(1, 2000), Right)[0].find(HardeningWait), std::string::npos);
}

TEST_F(ServerHardening, TheSessionAnswersAtMostItsWrongCodesAMinuteAndARightCodeStillGetsIn)
{
    StartCrewServer("?KPPublic=0?KPCode=ABCD");
    const std::string Wrong = HardeningCrewOptions("Guess", "guess-1") + "?KPCode=WXYZ";
    const std::string Right = HardeningCrewOptions("Guess", "guess-1") + "?KPCode=ABCD";
    // 150 addresses guess once each: 60 are answered, the others told to wait.
    const double Start = HardeningNow();
    const std::vector<std::string> Answers = AttemptFrom(HardeningAddresses(150), Wrong);
    ASSERT_LT(HardeningNow() - Start, 60.0) << "the guesses took longer than the minute they are counted in";
    EXPECT_EQ(HardeningCount(Answers, HardeningWrongCode), 60u);
    EXPECT_EQ(HardeningCount(Answers, HardeningWait), 90u);
    EXPECT_EQ(CountInLog("60 wrong invite codes within 60 s from all addresses: every new wrong guess waits"), 1) << Server.ReadLog().substr(0, 4000);
    // A right code from an address that is not waiting gets in; from one told to wait, it waits.
    EXPECT_EQ(AttemptFrom({"127.0.10.200"}, Right)[0], "");
    EXPECT_EQ(AttemptFrom(HardeningAddresses(1, 0), Right)[0], "") << "answered, not waiting";
    EXPECT_NE(AttemptFrom(HardeningAddresses(1, 149), Right)[0].find(HardeningWait), std::string::npos);
}
