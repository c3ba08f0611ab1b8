// The real game as a host of a crew session (the co-op game mode) and as a crew member on 127.0.0.1: the member drives with the keyboard, the
// host accepts the truck's states and shows it where the member's own machine has it.
#include <gtest/gtest.h>

#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Support/GameProcess.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

namespace
{
int CoopExeFreeUdpPort()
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

struct FCoopExeTruckLine
{
    bool bFound = false;
    std::string Mode;
    double X = 0, Y = 0;
    int Accepted = 0, Refused = 0, Corrections = 0;
};

// The Index-th "Coop.Trucks" line about Player's truck in a run's output.
FCoopExeTruckLine CoopExeTruckLine(const FString& Output, const std::string& Player, int Index = 0)
{
    const std::regex Line("Truck \\S+ of " + Player +
                          ": ([a-z ]+) at \\((-?[0-9]+), (-?[0-9]+), -?[0-9]+\\); states accepted ([0-9]+), refused ([0-9]+); "
                          "corrections ([0-9]+)");
    const std::string Text = Output.Std();
    FCoopExeTruckLine Result;
    int Seen = 0;
    for (std::sregex_iterator It(Text.begin(), Text.end(), Line), End; It != End; ++It, ++Seen)
    {
        if (Seen != Index) continue;
        const std::smatch& M = *It;
        Result = {true, M[1], std::stod(M[2]), std::stod(M[3]), std::stoi(M[4]), std::stoi(M[5]), std::stoi(M[6])};
    }
    return Result;
}

FString CoopExeScript(const FString& Dir, const TCHAR* Name, const char* Text)
{
    IFileManager::Get().MakeDirectory(*Dir, true);
    const FString Path = FPaths::Combine(Dir, Name);
    std::ofstream(Path.Std()) << Text;
    return Path;
}

TEST(CoopSessionExecutable, AMemberDrivesAndTheHostFollowsItsTruck)
{
    const int Port = CoopExeFreeUdpPort();
    ASSERT_GT(Port, 0);
    const FString Dir = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("Tests"), TEXT("CoopSessionExecutable"));
    const FString HostScript = CoopExeScript(Dir, TEXT("host.txt"), "840 exec Coop.Trucks\n");
    // The member looks, drives forward, brakes to a stand and looks again.
    const FString MemberScript =
        CoopExeScript(Dir, TEXT("member.txt"), "150 exec Coop.Trucks\n180 W down\n420 W up\n420 S down\n600 S up\n700 exec Coop.Trucks\n");

    FGameRun Host;
    std::thread HostThread([&] {
        Host = RunGameProcess(KP_GAME_EXECUTABLE,
                              FString::Printf(TEXT("\"L_World?listen?Port=%d?game=/Script/Kelpmoor.KPGameModeCoop?Name=Hana?KPCompat=exetest"
                                                   "?KPPid=hana-1?KPName=Hana\" -headless -RealTime -Frames=1100 -InputScript=%s"),
                                              Port, *HostScript),
                              FPaths::Combine(Dir, TEXT("HostSaved")), true, TEXT("KP_COMPAT_ID=exetest"));
    });
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const FGameRun Member = RunGameProcess(
        KP_GAME_EXECUTABLE,
        FString::Printf(TEXT("\"127.0.0.1:%d?Name=Bob?KPCompat=exetest?KPPid=bob-1?KPName=Bob\" -headless -RealTime -Frames=1000 "
                             "-InputScript=%s"),
                        Port, *MemberScript),
        FPaths::Combine(Dir, TEXT("MemberSaved")), true, TEXT("KP_COMPAT_ID=exetest"));
    HostThread.join();
    ASSERT_EQ(Member.ExitStatus, 0) << *Member.Output;
    ASSERT_EQ(Host.ExitStatus, 0) << *Host.Output;
    ASSERT_NE(Member.Output.Find(TEXT("Joined the server")), INDEX_NONE) << *Member.Output;

    const FCoopExeTruckLine Before = CoopExeTruckLine(Member.Output, "Bob", 0);
    const FCoopExeTruckLine After = CoopExeTruckLine(Member.Output, "Bob", 1);
    const FCoopExeTruckLine OnHost = CoopExeTruckLine(Host.Output, "Bob");
    ASSERT_TRUE(Before.bFound && After.bFound) << *Member.Output;
    ASSERT_TRUE(OnHost.bFound) << *Host.Output;
    EXPECT_EQ(After.Mode, "driven here");
    EXPECT_EQ(After.Corrections, 0);
    EXPECT_GT(std::hypot(After.X - Before.X, After.Y - Before.Y), 500.0) << "the member's keys drive the truck";
    EXPECT_EQ(OnHost.Mode, "shown from the network");
    EXPECT_GT(OnHost.Accepted, 100);
    EXPECT_EQ(OnHost.Refused, 0);
    EXPECT_LT(std::hypot(OnHost.X - After.X, OnHost.Y - After.Y), 150.0) << "the host shows the truck where its driver has it";
    EXPECT_NE(Host.Output.Find(TEXT("driven here")), INDEX_NONE) << "the host's own truck";
}
} // namespace
