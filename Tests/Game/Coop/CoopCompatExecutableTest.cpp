// Builds meet only with builds of their own compatibility id: real game processes on 127.0.0.1, a host
// started from its travel URL and crew members of the same and of another id.
#include <gtest/gtest.h>

#include "Engine/Core/Crc.h"
#include "Engine/Core/Paths.h"
#include "Support/GameProcess.h"
#include "Support/LaunchedGame.h"
#include "Support/NewGameIntroConfig.h"

#include <unistd.h>

#include <filesystem>
#include <thread>

namespace
{
FString CompatExeDir(const TCHAR* Name)
{
    return FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("Tests"), TEXT("CoopCompatExecutable"), Name);
}

// The host as the multiplayer menu starts it (the listen-server travel URL with its own join options), in a
// fresh folder of its own; it plays until the test closes its input, and its members join once it listens.
bool StartCompatHost(FLaunchedGame& Host, int Port, const TCHAR* CompatId, const TCHAR* Name, const char* Environment = nullptr)
{
    const FString Dir = CompatExeDir(Name);
    std::filesystem::remove_all(*Dir);
    SkipNewGameIntroIn(FPaths::Combine(Dir, TEXT("Saved")));
    if (Environment) Host.Environment = {Environment};
    const std::string Url = *FString::Printf(TEXT("L_World?listen?Port=%d?game=/Script/Kelpmoor.KPGameModeCoop?KPSession=Test+crew?KPPublic=1"
                                                  "?KPMax=6?KPSpend=0?KPSoft=1?Name=Hana?KPCompat=%s?KPPid=hana-1?KPName=Hana"),
                                             Port, CompatId);
    return Host.Start(KP_GAME_EXECUTABLE, {Url, "-headless", "-RealTime"}, *Dir, true) &&
           Host.WaitForLog("Listening on port " + std::to_string(Port), 60);
}

// Ends the host (its input closed) and hands back what it printed.
FString EndCompatHost(FLaunchedGame& Host)
{
    close(Host.InputFd);
    Host.InputFd = -1;
    EXPECT_TRUE(Host.Wait(60)) << Host.ReadLog();
    EXPECT_EQ(Host.ExitCode, 0) << Host.ReadLog();
    return FString(Host.ReadLog().c_str());
}

FString CompatExeMemberArgs(int Port, const TCHAR* Name, const TCHAR* CompatId, const TCHAR* Extra)
{
    return FString::Printf(TEXT("\"127.0.0.1:%d?Name=%s?KPCompat=%s?KPPid=%s-1?KPName=%s\" -headless -RealTime -Frames=240 %s"),
                           Port, Name, CompatId, Name, Name, Extra);
}

TEST(CoopCompatExecutable, AHostOfIdAlphaTakesAlphaAndTurnsAwayBetaAtTheHandshake)
{
    const int Port = LaunchFreeUdpPort();
    ASSERT_GT(Port, 0);
    const uint32 Alpha = FCrc::StrCrc32("kelpmoor compat alpha");
    const uint32 Beta = FCrc::StrCrc32("kelpmoor compat beta");
    ASSERT_EQ(Alpha, 1479484020u);

    FLaunchedGame Host;
    ASSERT_TRUE(StartCompatHost(Host, Port, TEXT("alpha"), TEXT("Host"), "KP_COMPAT_ID=alpha")) << Host.ReadLog();
    FGameRun Same, Other;
    std::thread SameThread([&] {
        Same = RunGameProcess(KP_GAME_EXECUTABLE, CompatExeMemberArgs(Port, TEXT("Ann"), TEXT("alpha"), TEXT("")), CompatExeDir(TEXT("Ann")),
                              true, TEXT("KP_COMPAT_ID=alpha"));
    });
    Other = RunGameProcess(KP_GAME_EXECUTABLE, CompatExeMemberArgs(Port, TEXT("Bob"), TEXT("beta"), TEXT("-KPCompatId=beta")),
                           CompatExeDir(TEXT("Bob")));
    SameThread.join();
    const FString HostLog = EndCompatHost(Host);
    EXPECT_NE(Same.Output.Find(TEXT("Joined the server")), INDEX_NONE) << *Same.Output;
    EXPECT_EQ(Other.Output.Find(TEXT("Joined the server")), INDEX_NONE) << *Other.Output;
    EXPECT_NE(Other.Output.Find(TEXT("version mismatch")), INDEX_NONE) << *Other.Output;
    EXPECT_EQ(Other.Output.Find(TEXT("Unknown option")), INDEX_NONE) << *Other.Output;
    // The host names both versions.
    EXPECT_NE(HostLog.Find(FString::Printf(TEXT("%u"), Alpha)), INDEX_NONE) << *HostLog;
    EXPECT_NE(HostLog.Find(FString::Printf(TEXT("%u"), Beta)), INDEX_NONE) << *HostLog;
}

TEST(CoopCompatExecutable, WithoutAnIdTheHostSpeaksTheBuildsOwnVersion)
{
    const int Port = LaunchFreeUdpPort();
    ASSERT_GT(Port, 0);
    const uint32 Own = FCrc::StrCrc32("kelpmoor compat 1.0.0.0+e5dc9a7");
    FLaunchedGame Host;
    ASSERT_TRUE(StartCompatHost(Host, Port, TEXT("1.0.0.0+e5dc9a7"), TEXT("PlainHost"))) << Host.ReadLog();
    const FGameRun Old = RunGameProcess(KP_GAME_EXECUTABLE,
                                        CompatExeMemberArgs(Port, TEXT("Cy"), TEXT("1.0.0.0+e5dc9a7"), TEXT("-NetworkVersionOverride=5")),
                                        CompatExeDir(TEXT("Cy")));
    const FString HostLog = EndCompatHost(Host);
    EXPECT_NE(Old.Output.Find(TEXT("version mismatch")), INDEX_NONE) << *Old.Output;
    EXPECT_NE(HostLog.Find(FString::Printf(TEXT("network version %u"), Own)), INDEX_NONE) << *HostLog;
    EXPECT_NE(HostLog.Find(TEXT("network version 5")), INDEX_NONE) << *HostLog;
}
} // namespace
