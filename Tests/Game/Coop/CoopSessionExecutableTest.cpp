// The real game as a host of a crew session (the co-op game mode) and as a crew member on 127.0.0.1: the member drives with the keyboard, the
// host accepts the truck's states and shows it where the member's own machine has it.
#include <gtest/gtest.h>

#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Support/LaunchedGame.h"
#include "Support/NewGameIntroConfig.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace
{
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
    const int Port = LaunchFreeUdpPort();
    ASSERT_GT(Port, 0);
    const FString Dir = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("Tests"), TEXT("CoopSessionExecutable"));
    // The member looks, drives forward, brakes to a stand and looks again.
    const FString MemberScript =
        CoopExeScript(Dir, TEXT("member.txt"), "150 exec Coop.Trucks\n180 W down\n420 W up\n420 S down\n600 S up\n700 exec Coop.Trucks\n");

    // The host plays until the test closes its input; the member joins once it listens.
    FLaunchedGame Host, Member;
    std::filesystem::remove_all(*FPaths::Combine(Dir, TEXT("Host")));
    SkipNewGameIntroIn(FPaths::Combine(Dir, TEXT("Host"), TEXT("Saved")));
    Host.Environment = Member.Environment = {"KP_COMPAT_ID=exetest"};
    ASSERT_TRUE(Host.Start(KP_GAME_EXECUTABLE,
                           {*FString::Printf(TEXT("L_World?listen?Port=%d?game=/Script/Kelpmoor.KPGameModeCoop?Name=Hana?KPCompat=exetest"
                                                  "?KPPid=hana-1?KPName=Hana"),
                                             Port),
                            "-headless", "-RealTime"},
                           *FPaths::Combine(Dir, TEXT("Host")), true));
    ASSERT_TRUE(Host.WaitForLog("Listening on port " + std::to_string(Port), 60)) << Host.ReadLog();
    std::filesystem::remove_all(*FPaths::Combine(Dir, TEXT("Member")));
    SkipNewGameIntroIn(FPaths::Combine(Dir, TEXT("Member"), TEXT("Saved")));
    ASSERT_TRUE(Member.Start(KP_GAME_EXECUTABLE,
                             {*FString::Printf(TEXT("127.0.0.1:%d?Name=Bob?KPCompat=exetest?KPPid=bob-1?KPName=Bob"), Port), "-headless",
                              "-RealTime", "-Frames=1000", *FString::Printf(TEXT("-InputScript=%s"), *MemberScript)},
                             *FPaths::Combine(Dir, TEXT("Member"))));
    // Once the member has driven, stopped and looked again, the host tells where it has the member's truck.
    ASSERT_TRUE(Member.WaitForLog(" of Bob: ", 120)) << Member.ReadLog();
    ASSERT_TRUE(Member.WaitForLog(" of Bob: ", 60, Member.ReadLog().find(" of Bob: ") + 1)) << Member.ReadLog();
    const FString HostAnswer(Host.Ask("Coop.Trucks").c_str());
    ASSERT_TRUE(Member.Wait(60));
    close(Host.InputFd);
    Host.InputFd = -1;
    ASSERT_TRUE(Host.Wait(60)) << Host.ReadLog();
    ASSERT_EQ(Member.ExitCode, 0) << Member.ReadLog();
    ASSERT_EQ(Host.ExitCode, 0) << Host.ReadLog();
    const FString MemberLog(Member.ReadLog().c_str());
    ASSERT_NE(MemberLog.Find(TEXT("Joined the server")), INDEX_NONE) << *MemberLog;

    const FCoopExeTruckLine Before = CoopExeTruckLine(MemberLog, "Bob", 0);
    const FCoopExeTruckLine After = CoopExeTruckLine(MemberLog, "Bob", 1);
    const FCoopExeTruckLine OnHost = CoopExeTruckLine(HostAnswer, "Bob");
    ASSERT_TRUE(Before.bFound && After.bFound) << *MemberLog;
    ASSERT_TRUE(OnHost.bFound) << *HostAnswer;
    EXPECT_EQ(After.Mode, "driven here");
    EXPECT_EQ(After.Corrections, 0);
    EXPECT_GT(std::hypot(After.X - Before.X, After.Y - Before.Y), 500.0) << "the member's keys drive the truck";
    EXPECT_EQ(OnHost.Mode, "shown from the network");
    EXPECT_GT(OnHost.Accepted, 100);
    EXPECT_EQ(OnHost.Refused, 0);
    EXPECT_LT(std::hypot(OnHost.X - After.X, OnHost.Y - After.Y), 150.0) << "the host shows the truck where its driver has it";
    EXPECT_NE(HostAnswer.Find(TEXT("driven here")), INDEX_NONE) << "the host's own truck";
}
} // namespace
