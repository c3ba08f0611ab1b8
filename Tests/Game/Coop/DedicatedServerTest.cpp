// The dedicated server's own part: its configuration from the command line and the environment, what of
// the hosting platform's variables reaches its log, and its life on a server world (the watchdog, a close
// asked for twice, the exit marker).
#include <gtest/gtest.h>

#include "Engine/Core/FileHelper.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/PlatformMisc.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/GameInstance.h"
#include "Kelpmoor/Coop/KPDedicatedServerSubsystem.h"
#include "Kelpmoor/Coop/KPGameModeCoop.h"
#include "Support/NetTestSession.h"

#include <unistd.h>

#include <filesystem>

namespace
{
// One row of the configuration table: the command line and environment go in, and the remaining
// fields are what the resolved configuration has to hold. Source names the switch or variable that
// supplied the port, or is "default" when none was usable.
struct FServerConfigCase
{
    const TCHAR* CommandLine;
    TMap<FString, FString> Environment;
    const TCHAR* Map;
    int32 Port;
    const TCHAR* Source;
    float WatchdogSeconds;
};

// The process runs as a dedicated server for the scope (what -server sets).
struct FDedicatedProcessScope
{
    // The flag belongs to the whole process and the destructor sets it to false rather than to its
    // earlier value, so these scopes must not be nested. Declare one before the sessions that need
    // it, so that they are torn down while it still holds.
    FDedicatedProcessScope() { SetRunningDedicatedServer(true); }
    ~FDedicatedProcessScope() { SetRunningDedicatedServer(false); }
};

// Sets a process variable until the end of the scope. The destructor leaves it empty instead of
// restoring what was there before, so a value set outside the test is lost.
struct FEnvironmentScope
{
    FEnvironmentScope(const TCHAR* InName, const FString& Value) : Name(InName) { FPlatformMisc::SetEnvironmentVar(Name, *Value); }
    ~FEnvironmentScope() { FPlatformMisc::SetEnvironmentVar(Name, TEXT("")); }
    // The pointer is kept, not the text, so the name must outlive the scope; a literal does.
    const TCHAR* Name;
};
} // namespace

TEST(DedicatedServer, TheConfigurationComesFromTheCommandLineThenTheEnvironmentInItsOrder)
{
    // The first map gives the port as text, which is accepted; the second gives a fractional
    // number, which is passed over and leaves 7777.
    const FString Mapping = TEXT("{\"ports\":{\"gameport\":{\"internal\":\"7100\"}}}");
    const FString Fraction = TEXT("{\"ports\":{\"gameport\":{\"internal\":7100.5}}}");
    // A port that can't be used falls through to the next source: 70000 is above 65535, so
    // KP_PORT's 7010 wins, and with "abc" and then 0 passed over, " 7200 " is taken with its
    // spaces trimmed. The watchdog differs: 30 on the command line beats 5 in the environment, but
    // "abc" there gives the default 60, not the 5. Zero and -4 both end as 0, and 2.5 keeps its
    // fraction.
    const FServerConfigCase Cases[] = {
        {TEXT("L_PortArea?listen -Port=7000"), {}, TEXT("L_PortArea"), 7000, TEXT("cmdline"), 60.f},
        {TEXT("Kelpmoor.uproject kelpmoor L_World -server -Port=70000"), {{TEXT("KP_PORT"), TEXT("7010")}}, TEXT("L_World"), 7010,
         TEXT("KP_PORT"), 60.f},
        {TEXT("L_World -Port=abc"), {{TEXT("KP_PORT"), TEXT("0")}, {TEXT("ARBITRIUM_PORT_GAMEPORT_INTERNAL"), TEXT(" 7200 ")}},
         TEXT("L_World"), 7200, TEXT("ARBITRIUM_PORT_GAMEPORT_INTERNAL"), 60.f},
        {TEXT("-server"), {{TEXT("ARBITRIUM_PORTS_MAPPING"), Mapping}}, TEXT(""), 7100, TEXT("ARBITRIUM_PORTS_MAPPING"), 60.f},
        {TEXT("L_World"), {{TEXT("ARBITRIUM_PORTS_MAPPING"), Fraction}}, TEXT("L_World"), 7777, TEXT("default"), 60.f},
        {TEXT("L_World -KPWatchdog=30"), {{TEXT("KP_WATCHDOG_SECONDS"), TEXT("5")}}, TEXT("L_World"), 7777, TEXT("default"), 30.f},
        {TEXT("L_World"), {{TEXT("KP_WATCHDOG_SECONDS"), TEXT("0")}}, TEXT("L_World"), 7777, TEXT("default"), 0.f},
        {TEXT("L_World"), {{TEXT("KP_WATCHDOG_SECONDS"), TEXT("-4")}}, TEXT("L_World"), 7777, TEXT("default"), 0.f},
        {TEXT("L_World -KPWatchdog=abc"), {{TEXT("KP_WATCHDOG_SECONDS"), TEXT("5")}}, TEXT("L_World"), 7777, TEXT("default"), 60.f},
        {TEXT("L_World"), {{TEXT("KP_WATCHDOG_SECONDS"), TEXT("2.5")}}, TEXT("L_World"), 7777, TEXT("default"), 2.5f},
    };
    for (const FServerConfigCase& Case : Cases)
    {
        // The environment is passed in as a map, so no row has to change the process's own
        // variables. The 60 is the watchdog default that rows without a usable setting get back.
        const FKPServerConfig Config = UKPDedicatedServerSubsystem::ResolveConfig(Case.CommandLine, Case.Environment, 60.f, TEXT("barbuild"));
        EXPECT_EQ(Config.Map, FString(Case.Map)) << Case.CommandLine;
        EXPECT_EQ(Config.Port, Case.Port) << Case.CommandLine;
        EXPECT_EQ(Config.PortSource, FString(Case.Source)) << Case.CommandLine;
        EXPECT_FLOAT_EQ(Config.WatchdogSeconds, Case.WatchdogSeconds) << Case.CommandLine;
        EXPECT_EQ(Config.CompatId, FString(TEXT("barbuild")));
    }
    // What was passed over is said, for the log.
    TArray<FString> Errors;
    FString Source;
    EXPECT_EQ(UKPDedicatedServerSubsystem::ResolvePort(TEXT("L_World"), {{TEXT("ARBITRIUM_PORTS_MAPPING"), Fraction}}, Source, &Errors), 7777);
    // One entry, for the map that was present but unusable; the sources that were simply not set
    // add nothing. The assertion also guards the index below.
    ASSERT_EQ(Errors.Num(), 1);
    EXPECT_EQ(Errors[0], FString(TEXT("ARBITRIUM_PORTS_MAPPING port \"gameport\" has no valid internal port")));
}

TEST(DedicatedServer, APortMapThatHoldsNoGamePortSaysWhy)
{
    struct FCase
    {
        const TCHAR* Json;
        // Zero marks a row that must fail, since it is never a valid port here; the error text is
        // compared for those rows alone.
        int32 Port;
        const TCHAR* Error;
    };
    // Each failing row breaks one level of the structure, from the text as a whole down to the
    // port's value. An array is well-formed JSON but gets the same message as broken text, because
    // the root has to be an object. A missing internal port reads the same as a fractional one or
    // one out of range.
    const FCase Cases[] = {
        {TEXT("{\"ports\":{\"gameport\":{\"internal\":7777}}}"), 7777, TEXT("")},
        {TEXT("{\"ports\":{\"gameport\":{\"internal\":\" 7100 \"}}}"), 7100, TEXT("")},
        {TEXT("not json"), 0, TEXT("ARBITRIUM_PORTS_MAPPING is not valid JSON")},
        {TEXT("[1,2]"), 0, TEXT("ARBITRIUM_PORTS_MAPPING is not valid JSON")},
        {TEXT("{\"gameport\":{\"internal\":7777}}"), 0, TEXT("ARBITRIUM_PORTS_MAPPING has no \"ports\" object")},
        {TEXT("{\"ports\":{\"query\":{\"internal\":7778}}}"), 0, TEXT("ARBITRIUM_PORTS_MAPPING has no port named \"gameport\"")},
        {TEXT("{\"ports\":{\"gameport\":{\"internal\":7100.5}}}"), 0,
         TEXT("ARBITRIUM_PORTS_MAPPING port \"gameport\" has no valid internal port")},
        {TEXT("{\"ports\":{\"gameport\":{\"internal\":\"70000\"}}}"), 0,
         TEXT("ARBITRIUM_PORTS_MAPPING port \"gameport\" has no valid internal port")},
        {TEXT("{\"ports\":{\"gameport\":{}}}"), 0, TEXT("ARBITRIUM_PORTS_MAPPING port \"gameport\" has no valid internal port")},
    };
    for (const FCase& Case : Cases)
    {
        // Fresh for each row, so a result left by the row before can't satisfy this one.
        int32 Port = 0;
        FString Error;
        const bool bOk = UKPDedicatedServerSubsystem::ParsePortsMapping(Case.Json, TEXT("gameport"), Port, Error);
        EXPECT_EQ(bOk, Case.Port != 0) << Case.Json;
        if (bOk) EXPECT_EQ(Port, Case.Port) << Case.Json;
        else EXPECT_EQ(Error, FString(Case.Error)) << Case.Json;
    }
}

TEST(DedicatedServer, TheHostingPlatformsVariablesAreLoggedByNameAndOnlyTheirAddressesWithValues)
{
    // A name that looks like a port is not enough to show its value: the external port's variable
    // holds the same text as the secret passed to the call, and the admin password's name starts
    // like a port's. Both values must stay out of the line.
    const TMap<FString, FString> Environment = {
        {TEXT("ARBITRIUM_PORT_GAMEPORT_INTERNAL"), TEXT("7777")},
        {TEXT("ARBITRIUM_PUBLIC_IP"), TEXT("203.0.113.9")},
        {TEXT("ARBITRIUM_PORTS_MAPPING"), TEXT("{\"ports\":{}}")},
        {TEXT("ARBITRIUM_SESSION_TOKEN"), TEXT("tok-123")},
        {TEXT("ARBITRIUM_API_KEY"), TEXT("key-456")},
        {TEXT("ARBITRIUM_PORT_ADMIN_PASSWORD"), TEXT("pw-789")},
        {TEXT("ARBITRIUM_PORT_GAMEPORT_EXTERNAL"), TEXT("reg-secret")},
        {TEXT("ARBITRIUM_DEPLOYMENT"), TEXT("dep-1")},
    };
    TArray<FString> Names;
    for (const auto& Pair : Environment) Names.Add(Pair.Key);
    // This name has no entry in the map and lacks the platform's prefix, so the line must leave
    // out even the name.
    Names.Add(TEXT("KP_REGISTRY_SECRET"));
    // The names are sorted before the call, so the order check further down doesn't depend on the
    // map's iteration order.
    Names.Sort();
    const FString Line = UKPDedicatedServerSubsystem::DescribePlatformVariables(Names, Environment, TEXT("reg-secret"));
    for (const TCHAR* Shown : {TEXT("ARBITRIUM_PORT_GAMEPORT_INTERNAL=7777"), TEXT("ARBITRIUM_PUBLIC_IP=203.0.113.9"),
                               TEXT("ARBITRIUM_PORTS_MAPPING={\"ports\":{}}"), TEXT("ARBITRIUM_SESSION_TOKEN (value not logged)"),
                               TEXT("ARBITRIUM_API_KEY (value not logged)"), TEXT("ARBITRIUM_DEPLOYMENT (value not logged)"),
                               TEXT("ARBITRIUM_PORT_GAMEPORT_EXTERNAL (value not logged)")})
        EXPECT_TRUE(Line.Contains(Shown, ESearchCase::CaseSensitive)) << Shown << "\n" << *Line;
    for (const TCHAR* Hidden : {TEXT("tok-123"), TEXT("key-456"), TEXT("pw-789"), TEXT("reg-secret"), TEXT("dep-1"), TEXT("KP_REGISTRY")})
        EXPECT_FALSE(Line.Contains(Hidden)) << Hidden << "\n" << *Line;
    // Sorted by name.
    EXPECT_LT(Line.Find(TEXT("ARBITRIUM_API_KEY")), Line.Find(TEXT("ARBITRIUM_PUBLIC_IP")));
    // With no names the result is a word, not an empty line.
    EXPECT_EQ(UKPDedicatedServerSubsystem::DescribePlatformVariables({}, {}, FString()), FString(TEXT("none")));
}

TEST(DedicatedServer, OnlyADedicatedServerHasOneAndItsWatchdogStartsWithTheServedWorld)
{
    {
        // A listen server, and a dedicated server world in a program that is no dedicated server: none.
        FNetTestSession Listen{TEXT("DedicatedServerListenLevel"), nullptr, AKPGameModeCoop::StaticClass()};
        // True asks for a listen server; the plain call further down makes a dedicated server
        // world. Neither gets the subsystem while the process flag is off, so the kind of world
        // alone does not decide it.
        ASSERT_TRUE(Listen.StartServer(true));
        EXPECT_EQ(UKPDedicatedServerSubsystem::Get(Listen.ServerWorld()), nullptr);
        FNetTestSession Plain{TEXT("DedicatedServerPlainLevel"), nullptr, AKPGameModeCoop::StaticClass()};
        ASSERT_TRUE(Plain.StartServer());
        EXPECT_EQ(UKPDedicatedServerSubsystem::Get(Plain.ServerWorld()), nullptr);
    }
    // Set after the block above, which needs the flag off, and before the sessions below, which
    // end before it is cleared.
    FDedicatedProcessScope Dedicated;
    {
        FNetTestSession Net{TEXT("DedicatedServerLevel"), nullptr, AKPGameModeCoop::StaticClass()};
        ASSERT_TRUE(Net.StartServer());
        UKPDedicatedServerSubsystem* Server = UKPDedicatedServerSubsystem::Get(Net.ServerWorld());
        ASSERT_NE(Server, nullptr);
        // The start is checked after the world has been stepped, and the watchdog is read after
        // that.
        Net.Step(2);
        EXPECT_TRUE(Server->HasStarted());
        const FKPServerWatchdog* Watchdog = Server->GetWatchdog();
        ASSERT_NE(Watchdog, nullptr);
        // No switch or variable is set by this test, so this is the default stall time.
        EXPECT_FLOAT_EQ(Watchdog->GetStallSeconds(), 60.f);
        ASSERT_NE(Watchdog->GetThread(), nullptr);
        EXPECT_EQ(Watchdog->GetThread()->GetThreadName(), FString(TEXT("KPServerWatchdog")));
        EXPECT_EQ(Watchdog->GetThread()->GetStackSize(), 64u * 1024u);
        EXPECT_EQ(Watchdog->GetThread()->GetThreadPriority(), TPri_BelowNormal);
        // The heartbeat is on the same clock as FPlatformTime::Seconds, so the two can be compared
        // directly; a second of slack covers a slow machine.
        EXPECT_NEAR(Watchdog->GetLastHeartbeat(), FPlatformTime::Seconds(), 1.0);
    }
    {
        // In place before the server starts, so that its configuration sees it. Zero turns off the
        // watchdog alone: the server still starts, but there is no watchdog object to ask for.
        FEnvironmentScope Off(TEXT("KP_WATCHDOG_SECONDS"), TEXT("0"));
        FNetTestSession Net{TEXT("DedicatedServerOffLevel"), nullptr, AKPGameModeCoop::StaticClass()};
        ASSERT_TRUE(Net.StartServer());
        UKPDedicatedServerSubsystem* Server = UKPDedicatedServerSubsystem::Get(Net.ServerWorld());
        ASSERT_NE(Server, nullptr);
        Net.Step(2);
        EXPECT_TRUE(Server->HasStarted());
        EXPECT_EQ(Server->GetWatchdog(), nullptr);
    }
}

TEST(DedicatedServer, ACloseOrStopAskedForTwiceFlushesAndNotifiesOnceAndLeavesItsMarker)
{
    FDedicatedProcessScope Dedicated;
    // The process id keeps test runs going on side by side out of each other's directory, and the
    // removal clears what an earlier process with the same id left.
    const std::filesystem::path Dir = std::filesystem::temp_directory_path() / ("kp_server_marker_" + std::to_string(getpid()));
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
    const FString Marker = FString((Dir / "exit-marker").string().c_str());
    const auto ReadMarker = [&Marker] {
        FString Text;
        // A file that can't be read gives "(none)", which keeps a missing marker apart from an
        // empty one.
        return FFileHelper::LoadFileToString(Text, *Marker) ? Text : FString(TEXT("(none)"));
    };
    struct FCase
    {
        bool bAskClose;
        bool bMarkerSet;
        const TCHAR* Expected;
    };
    // The first reason to stop decides the marker: a close followed by two signals stays "clean
    // 0", while signals alone leave "signal". The last row closes too, but has no marker path and
    // so must write nothing.
    for (const FCase& Case : {FCase{true, true, TEXT("clean 0")}, FCase{false, true, TEXT("signal")}, FCase{true, false, TEXT("(none)")}})
    {
        // The rows share one path, so without this the last row would read the marker of the row
        // before it.
        std::filesystem::remove(Dir / "exit-marker");
        // An empty value counts as no path. The scope is declared before the session and therefore
        // outlasts it.
        FEnvironmentScope MarkerPath(TEXT("KP_EXIT_MARKER"), Case.bMarkerSet ? Marker : FString());
        FNetTestSession Net{TEXT("DedicatedServerCloseLevel"), nullptr, AKPGameModeCoop::StaticClass()};
        ASSERT_TRUE(Net.StartServer());
        UKPDedicatedServerSubsystem* Server = UKPDedicatedServerSubsystem::Get(Net.ServerWorld());
        ASSERT_NE(Server, nullptr);
        Net.Step(1);
        if (Case.bAskClose)
        {
            Server->RequestServerShutdown();
            Server->RequestServerShutdown();
            EXPECT_TRUE(Server->IsShutdownRequested());
            EXPECT_EQ(Server->GetConnectionFlushes(), 1);
        }
        Server->HandleExitSignal();
        Server->HandleExitSignal();
        // The count is 1 on either route: after a close the signals add no flush, and without one
        // the first signal makes it and the second adds none.
        EXPECT_EQ(Server->GetConnectionFlushes(), 1);
        EXPECT_TRUE(Server->IsExitHandled());
        EXPECT_EQ(Server->WasStoppedFromOutside(), !Case.bAskClose);
        // Read while the session is still alive, so the marker has to come from the calls above
        // and not from the teardown.
        EXPECT_EQ(ReadMarker(), FString(Case.Expected));
    }
    std::filesystem::remove_all(Dir);
}
