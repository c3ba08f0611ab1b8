// The real game with a fake session service on the loopback: the main menu's Multiplayer button, the
// multiplayer menu, the join screen's live list and hosting on a cloud server; and a listen server of
// L_World that registers, sends heartbeats with its secret and reports its end.
#include <gtest/gtest.h>

#include "Engine/Core/DateTime.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Kelpmoor/Coop/KPNetCompatSubsystem.h"
#include "Support/FakeSessionService.h"
#include "Support/GameProcess.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>

namespace
{
// A file left at this path by an earlier run is replaced, so the game reads just the steps given
// here.
FString MenusExeScript(const FString& Dir, const TCHAR* Name, const std::string& Text)
{
    // An ofstream creates no missing directory, so this has to come first.
    IFileManager::Get().MakeDirectory(*Dir, true);
    const FString Path = FPaths::Combine(Dir, Name);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a game process is given its path.
    std::ofstream(Path.Std()) << Text;
    return Path;
}

// Binds to port 0, which the zeroed Address holds, so that the system picks a free port, then
// reads the number back. Returns 0 when the bind or the lookup fails. The socket is closed before
// the return so that a server can bind the same number.
int MenusExeFreeUdpPort()
{
    const int Socket = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t Length = sizeof(Address);
    int Port = 0;
    if (bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) == 0 &&
        getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length) == 0)
        Port = ntohs(Address.sin_port);
    close(Socket);
    return Port;
}

// Name doubles as the id, and the texts go into the JSON unescaped, so they must hold no quote or
// backslash. The 75 running seconds are what the tests expect to see as "running 1m", and the kind
// "listen" as "player's PC".
std::string MenusExeListing(const std::string& Name, const std::string& Compat, int Players, int Max)
{
    const int64 Now = FDateTime::UtcNow().ToUnixTimestamp();
    return "{\"id\":\"" + Name + "\",\"address\":\"127.0.0.1:9\",\"name\":\"" + Name + "\",\"host\":\"Ann\",\"area\":\"L_World\","
           "\"compat\":\"" + Compat + "\",\"gameId\":\"kelpmoor\",\"public\":true,\"players\":" + std::to_string(Players) +
           ",\"maxPlayers\":" + std::to_string(Max) + ",\"runningSeconds\":75,\"lastHeartbeat\":" + std::to_string(Now) +
           ",\"kind\":\"listen\"}";
}

// Looks for the line the game prints when a script step finds a widget. The closing quote in the
// pattern makes Text match up to its end: a step that searched for "Build *" passes only if the
// whole text it found is the expected one.
bool Found(const FGameRun& Run, const std::string& Text)
{
    return Run.Output.Std().find("InputScript: \"" + Text + "\" at ") != std::string::npos;
}
} // namespace

TEST(CoopMenusExecutable, TheMenusShowTheServiceListAndHostOnACloudServerThroughTheService)
{
    FFakeService Service;
    // This is the test process's own id. The listings count as the same build only if the game
    // executable has the same one, which the "Build" check below confirms.
    const std::string Compat = GetCompatId().Std();
    // One session can be joined, one has another build and one is full at 6/6, hence "1 session
    // you can join." in the script.
    Service.Answer("GET /sessions", 200,
                   "{\"sessions\":[" + MenusExeListing("Bar crew", Compat, 2, 6) + "," +
                       MenusExeListing("Old crew", "0.9.0.0+0000000", 1, 6) + "," + MenusExeListing("Full crew", Compat, 6, 6) + "]}");
    // The first START SESSION gets an id made of path steps. Put into /sessions/host/<id> it would
    // resolve to /registry/end, so the game has to turn it down without asking for it.
    Service.Answer("POST /sessions/host", 200, "{\"state\":\"starting\",\"requestId\":\"../../registry/end\"}");
    // The second START SESSION gets a usable id, and the answer below ends that request as failed.
    Service.Answer("POST /sessions/host", 200, "{\"state\":\"starting\",\"requestId\":\"req-1\"}");
    Service.Answer("GET /sessions/host/req-1", 200, "{\"state\":\"failed\",\"error\":\"no capacity\"}");

    const FString Dir = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("Tests"), TEXT("CoopMenusExecutable"));
    // The number in front of each step sets when it runs, and the gaps leave time for the
    // service's answers: 30 from opening the join screen (140) to reading its list (170), and 365
    // from the second start (235) to its failure (600). The quit at 610 comes before the limit of
    // 650 frames.
    const FString Script = MenusExeScript(Dir, TEXT("menus.txt"),
                                          "120 find \"Multiplayer  (a game is on!)\"\n"
                                          "125 click \"Multiplayer*\"\n"
                                          "135 find \"MULTIPLAYER\"\n135 find \"Build *\"\n"
                                          "140 click \"Join Game\"\n"
                                          "170 find \"1 session you can join.\"\n170 find \"Bar crew*\"\n170 find \"Old crew*\"\n"
                                          "175 Escape\n"
                                          "185 click \"Host Game\"\n"
                                          "195 click \"CLOUD (RUNS FOR HOURS)\"\n"
                                          "200 click \"START SESSION\"\n"
                                          "230 find \"The session service didn't say where the server is.\"\n"
                                          "235 click \"START SESSION\"\n"
                                          "600 find \"no capacity\"\n"
                                          "610 exec quit\n");
    const FGameRun Run = RunGameProcess(
        KP_GAME_EXECUTABLE,
        FString::Printf(TEXT("L_MainMenu -headless -RealTime -Frames=650 -KPSessionService=%s/ -InputScript=%s"), *Service.Base(), *Script),
        FPaths::Combine(Dir, TEXT("Saved")));
    ASSERT_EQ(Run.ExitStatus, 0) << *Run.Output;
    EXPECT_TRUE(Found(Run, "Multiplayer  (a game is on!)")) << *Run.Output;
    EXPECT_TRUE(Found(Run, "MULTIPLAYER")) << *Run.Output;
    EXPECT_TRUE(Found(Run, "Build " + Compat)) << *Run.Output;
    EXPECT_TRUE(Found(Run, "1 session you can join.")) << *Run.Output;
    EXPECT_TRUE(Found(Run, "Bar crew  (host Ann)  2/6  World  running 1m  player's PC  same build")) << *Run.Output;
    // Searched for anywhere in the output, not just in the script's own find lines.
    EXPECT_NE(Run.Output.Std().find("Old crew  (host Ann)  1/6  World  running 1m  player's PC  UPDATE REQUIRED"), std::string::npos)
        << *Run.Output;
    EXPECT_TRUE(Found(Run, "The session service didn't say where the server is.")) << *Run.Output;
    EXPECT_TRUE(Found(Run, "no capacity")) << *Run.Output;

    // The plus sign of the id must arrive as %2B, because a bare plus in a query can be read as a
    // space.
    EXPECT_GE(Service.CountSeen("GET /sessions?gameId=kelpmoor&compat=1.0.0.0%2Be5dc9a7"), 1);
    EXPECT_EQ(Service.CountSeen("POST /sessions/host"), 2);
    // One poll is enough, since its first answer is already "failed".
    EXPECT_EQ(Service.CountSeen("GET /sessions/host/req-1"), 1);
    EXPECT_EQ(Service.CountSeen("GET /registry") + Service.CountSeen("POST /registry"), 0) << "the bad request id was never requested";
}

TEST(CoopMenusExecutable, AListenServerRegistersSendsHeartbeatsWithItsSecretAndReportsItsEnd)
{
    // Reached on the loopback at 127.0.0.1 (where the secret may go) and at 127.0.0.2 (plain http
    // elsewhere, where it may not).
    FFakeService Service("0.0.0.0");
    Service.Answer("POST /sessions/listen", 200, "{\"sessionId\":\"sess-9\",\"secret\":\"top-secret\"}");
    Service.Answer("POST /registry/heartbeat", 200, "{}");
    Service.Answer("POST /registry/end", 200, "{}");
    const int Port = MenusExeFreeUdpPort();
    const int OtherPort = MenusExeFreeUdpPort() + 1;
    ASSERT_GT(Port, 0);
    const FString Dir = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("Tests"), TEXT("CoopListenRegistry"));

    // The two servers run at the same time, each with its own port and saved directory. Both get
    // the same session id and secret from the service, so their requests are told apart by name
    // and port.
    FGameRun Safe, Elsewhere;
    std::thread ElsewhereThread([&] {
        Elsewhere = RunGameProcess(KP_GAME_EXECUTABLE,
                                   FString::Printf(TEXT("\"L_World?listen?Port=%d?game=/Script/Kelpmoor.KPGameModeCoop?KPSession=Far+crew\" "
                                                        "-headless -RealTime -Frames=240 -KPSessionService=http://127.0.0.2:%d"),
                                                   OtherPort, Service.Port),
                                   FPaths::Combine(Dir, TEXT("ElsewhereSaved")));
    });
    // 1080 frames make 18 s at 60 a second, long enough for a second heartbeat but not a third.
    // The plus in KPSession stands for a space: the heartbeat must say "Bar crew".
    Safe = RunGameProcess(KP_GAME_EXECUTABLE,
                          FString::Printf(TEXT("\"L_World?listen?Port=%d?game=/Script/Kelpmoor.KPGameModeCoop?KPSession=Bar+crew\" "
                                               "-headless -RealTime -Frames=1080 -KPSessionService=%s"),
                                          Port, *Service.Base()),
                          FPaths::Combine(Dir, TEXT("Saved")));
    // Joined before the asserts: a failed ASSERT returns from the test, and destroying a thread
    // that is still joinable ends the whole process. Elsewhere may also be read only from here on.
    ElsewhereThread.join();
    ASSERT_EQ(Safe.ExitStatus, 0) << *Safe.Output;
    ASSERT_EQ(Elsewhere.ExitStatus, 0) << *Elsewhere.Output;

    // Seen, Bodies and Secrets run in parallel: one index is one request. The lock keeps them
    // still while they are read.
    std::lock_guard<std::mutex> Lock(Service.Mutex);
    int Registrations = 0, SafeBeats = 0, Ends = 0;
    for (size_t Index = 0; Index < Service.Seen.size(); ++Index)
    {
        const std::string& Line = Service.Seen[Index];
        const std::string& Body = Service.Bodies[Index];
        if (Line == "POST /sessions/listen")
        {
            ++Registrations;
            EXPECT_TRUE(Service.Secrets[Index].empty());
            // The servers start together, so either may register first and both ports are
            // accepted.
            EXPECT_TRUE(Body.find("\"port\":" + std::to_string(Port)) != std::string::npos ||
                        Body.find("\"port\":" + std::to_string(OtherPort)) != std::string::npos)
                << Body;
        }
        else if (Line == "POST /registry/heartbeat")
        {
            EXPECT_EQ(Service.Secrets[Index], "top-secret");
            EXPECT_NE(Body.find("\"id\":\"sess-9\""), std::string::npos) << Body;
            // The session id can't show who sent the beat, but a beat from the other server would
            // say "Far crew" and fail here.
            EXPECT_NE(Body.find("\"name\":\"Bar crew\""), std::string::npos) << Body << " (only the loopback server's beats)";
            EXPECT_NE(Body.find("\"address\":\"127.0.0.1:" + std::to_string(Port) + "\""), std::string::npos) << Body;
            ++SafeBeats;
        }
        else if (Line == "POST /registry/end")
        {
            EXPECT_EQ(Service.Secrets[Index], "top-secret");
            // Compared whole, so the body may carry nothing but the id; the secret travels outside
            // it.
            EXPECT_EQ(Body, "{\"id\":\"sess-9\"}");
            ++Ends;
        }
    }
    EXPECT_EQ(Registrations, 2) << "both servers register (the registration carries no secret)";
    // 18 s: the first heartbeat right after the registration, the next 15 s later.
    EXPECT_EQ(SafeBeats, 2);
    EXPECT_EQ(Ends, 1) << "only the server whose service is on this machine reports its end";
    EXPECT_NE(Elsewhere.Output.Find(TEXT("no heartbeat or end report is sent")), INDEX_NONE) << *Elsewhere.Output;
    // The server did receive the secret in its registration answer, so this checks that it doesn't
    // print it.
    EXPECT_EQ(Elsewhere.Output.Find(TEXT("top-secret")), INDEX_NONE);
}
