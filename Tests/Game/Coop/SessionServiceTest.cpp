// The session service's exchanges and the session browser, against a small fake service on 127.0.0.1.
#include "Support/PlayTest.h"

#include "Engine/Core/DateTime.h"
#include "Engine/Core/PlatformMisc.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Http/HttpModule.h"
#include "Kelpmoor/Coop/KPCloudSessionProvider.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Coop/KPLocalSessionProvider.h"
#include "Kelpmoor/Coop/KPNetCompatSubsystem.h"
#include "Kelpmoor/Coop/KPSessionBrowserSubsystem.h"
#include "Kelpmoor/Coop/KPSessionService.h"
#include "Game/ServicesTestSaves.h"
#include "Support/FakeSessionService.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
// Points the game at a session service for the life of the object.
struct FServiceUrlScope
{
    // Writes to the settings' default object, so the address holds for whatever reads those
    // defaults in this process, not only for one play test.
    explicit FServiceUrlScope(const FString& Url)
    {
        Settings()->SessionServiceUrl = Url;
    }
    // Empties the setting and doesn't put an earlier value back, so two scopes must follow one
    // another and not be nested: after the inner one ends, the outer one has no service either.
    ~FServiceUrlScope() { Settings()->SessionServiceUrl.Empty(); }
    // GetDefault hands out a const pointer; the cast is what lets a test change the shared
    // defaults in place.
    static UKPCoopSettings* Settings() { return const_cast<UKPCoopSettings*>(GetDefault<UKPCoopSettings>()); }
};

// Waits in real time, because the answers come over a real socket, and steps the game meanwhile so
// that it can take them in. Done is asked once more after the loop, so a condition met by the very
// last step still counts; it may be called again after it was true and should have no side
// effects.
bool StepUntilDone(FPlayTest& Play, const TFunction<bool()>& Done, double Seconds = 10.0)
{
    const double Deadline = FPlatformTime::Seconds() + Seconds;
    while (!Done() && FPlatformTime::Seconds() < Deadline)
    {
        Play.Step();
        // Leaves the answer time to arrive; without the pause the loop would keep a core busy and
        // run through far more game steps.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return Done();
}

// One listing as the service would send it. HeartbeatAgo is in seconds before the moment of this
// call. Id also makes the name ("ok" becomes "ok crew"), and the strings go in without JSON
// escaping, so they must hold no quotes or backslashes.
std::string ListingJson(const std::string& Id, const std::string& Compat, int Players, int Max, bool bPublic, int64 HeartbeatAgo,
                        const std::string& GameId = "kelpmoor")
{
    const int64 Now = FDateTime::UtcNow().ToUnixTimestamp();
    return "{\"id\":\"" + Id + "\",\"address\":\"10.0.0.5:7777\",\"name\":\"" + Id + " crew\",\"host\":\"Ann\",\"area\":\"L_World\","
           "\"compat\":\"" + Compat + "\",\"gameId\":\"" + GameId + "\",\"public\":" + (bPublic ? "true" : "false") +
           ",\"players\":" + std::to_string(Players) + ",\"maxPlayers\":" + std::to_string(Max) +
           ",\"runningSeconds\":60,\"lastHeartbeat\":" + std::to_string(Now - HeartbeatAgo) + ",\"kind\":\"listen\"}";
}
} // namespace

TEST(SessionService, AddressesAreTrimmedEncodedAndTheSecretGoesOnlyToSafeBases)
{
    {
        // Spaces at both ends and both closing slashes have to go: MakeUrl puts its own slash
        // before each part, and "api//" would otherwise end up as "api///sessions".
        FServiceUrlScope Url(TEXT("  http://127.0.0.1:9/api//  "));
        EXPECT_EQ(KPSessionService::GetServiceUrl(), TEXT("http://127.0.0.1:9/api"));
        EXPECT_EQ(KPSessionService::MakeUrl(KPSessionService::GetServiceUrl(), {TEXT("sessions"), TEXT("host")}),
                  TEXT("http://127.0.0.1:9/api/sessions/host"));
    }
    EXPECT_TRUE(KPSessionService::GetServiceUrl().IsEmpty()) << "no service unless one is set";
    // The plus sign in a compat id must travel as %2B, since a bare plus in a query is commonly
    // read as a space and the id would then match no session.
    EXPECT_EQ(KPSessionService::MakeListUrl(TEXT("https://s"), TEXT("kelpmoor"), TEXT("1.0.0.0+e5dc9a7")),
              TEXT("https://s/sessions?gameId=kelpmoor&compat=1.0.0.0%2Be5dc9a7"));
    // What a player typed stays one path segment: the slash becomes %2F and the question mark %3F,
    // so neither can add a segment or begin the query early.
    EXPECT_EQ(KPSessionService::MakeCodeUrl(TEXT("https://s"), TEXT("AB/C?"), TEXT("k p")),
              TEXT("https://s/sessions/code/AB%2FC%3F?gameId=k%20p"));

    const struct
    {
        const TCHAR* Base;
        bool bSafe;
    } Bases[] = {{TEXT("https://sessions.example"), true},  {TEXT("HTTPS://x:8443/api"), true},
                 {TEXT("http://127.0.0.1:8080"), true},     {TEXT("http://localhost/api"), true},
                 {TEXT("http://[::1]:9000"), true},         {TEXT("http://sessions.example"), false},
                 {TEXT("http://127.0.0.1.evil.example"), false}, {TEXT("http://127.0.0.1@evil.example"), false},
                 {TEXT("ftp://127.0.0.1"), false}};
    for (const auto& Case : Bases)
    {
        EXPECT_EQ(KPSessionService::MaySendSecretTo(Case.Base), Case.bSafe) << *FString(Case.Base);
    }
}

TEST(SessionService, HostAnswersListsAndListingsAreReadAsTheServiceSendsThem)
{
    using EOutcome = KPSessionService::FHostAnswer::EOutcome;
    // The address decides, not the state: "ready" with only a request id is still polled, and
    // "READY" with neither is a failure. The request id becomes part of the polling path, so one
    // with slashes is refused; "/sessions/host/../../registry/end" would resolve to
    // "/registry/end". An empty id counts as none. On a refusal the service's own error text is
    // preferred, and the HTTP status is named when there is none.
    const struct
    {
        bool bConnected;
        int32 Code;
        const char* Body;
        EOutcome Outcome;
        const TCHAR* Text;
    } Hosts[] = {
        {true, 200, "{\"state\":\"ready\",\"address\":\"1.2.3.4:7777\"}", EOutcome::Ready, TEXT("1.2.3.4:7777")},
        {true, 200, "{\"state\":\"READY\"}", EOutcome::Failed, KPSessionService::NoAddressText},
        {true, 200, "{\"state\":\"ready\",\"requestId\":\"r-1_x\"}", EOutcome::Poll, TEXT("")},
        {true, 200, "{\"state\":\"pending\",\"requestId\":\"../../registry/end\"}", EOutcome::Failed, KPSessionService::NoAddressText},
        {true, 200, "{\"requestId\":\"\"}", EOutcome::Failed, KPSessionService::NoAddressText},
        {true, 503, "{\"error\": \"maintenance\"}", EOutcome::Failed, TEXT("maintenance")},
        {true, 503, "", EOutcome::Failed, TEXT("The session service refused (HTTP 503).")},
        {true, 200, "[1,2]", EOutcome::Failed, TEXT("The session service refused (HTTP 200).")},
        {false, 0, "", EOutcome::Failed, TEXT("The session service isn't reachable right now. Try again, or join by address.")},
    };
    for (const auto& Case : Hosts)
    {
        const KPSessionService::FHostAnswer Answer = KPSessionService::ReadHostAnswer(Case.bConnected, Case.Code, Case.Body);
        EXPECT_EQ(Answer.Outcome, Case.Outcome) << Case.Body;
        // Text isn't compared for Poll, so the empty text in that row of the table claims nothing.
        if (Case.Outcome != EOutcome::Poll) { EXPECT_EQ(Answer.Text, Case.Text) << Case.Body; }
    }
    // The invite code can come with the first answer, while the server itself is still being
    // waited for.
    EXPECT_EQ(KPSessionService::ReadHostAnswer(true, 200, "{\"requestId\":\"r1\",\"inviteCode\":\"K7MQ2X\"}").InviteCode, TEXT("K7MQ2X"));

    // 250 listings: the first 200 valid ones; one without an address is skipped, not fatal.
    std::string Many = "{\"sessions\":[{\"id\":\"x\"},";
    // The entry without an address stands in front of the 250 valid ones, so the test also shows
    // that a skipped entry takes none of the 200 places: if it did, the last one kept would be
    // s198 and not s199.
    for (int Index = 0; Index < 250; ++Index)
    {
        // No comma before the first one, because the opening text already ends with the comma
        // after "x".
        if (Index) Many += ",";
        Many += ListingJson(std::string("s").append(std::to_string(Index)), "c", 1, 6, true, 1);
    }
    Many += "]}";
    TArray<FKPSessionListing> Listings;
    FString Error;
    ASSERT_TRUE(KPSessionService::ReadSessionList(true, 200, Many, Listings, Error));
    ASSERT_EQ(Listings.Num(), 200);
    EXPECT_EQ(Listings[0].SessionId, TEXT("s0"));
    EXPECT_EQ(Listings.Last().SessionId, TEXT("s199"));
    EXPECT_TRUE(Listings[0].bPlayerHosted);
    // A bare array is read like one under "sessions". The same Listings array is passed again and
    // ends with one entry, so a read replaces what was there and doesn't add to it.
    ASSERT_TRUE(KPSessionService::ReadSessionList(true, 200, std::string("[").append(ListingJson("bare", "c", 1, 6, true, 1)).append("]"), Listings, Error));
    EXPECT_EQ(Listings.Num(), 1);
    // Valid JSON that holds no list is a success with no sessions, not an error, and it too clears
    // the earlier result.
    EXPECT_TRUE(KPSessionService::ReadSessionList(true, 200, "\"nothing\"", Listings, Error));
    EXPECT_EQ(Listings.Num(), 0);
    // A failure gives a short reason and not a whole sentence; the browser's status text puts such
    // a reason in brackets.
    EXPECT_FALSE(KPSessionService::ReadSessionList(true, 502, "", Listings, Error));
    EXPECT_EQ(Error, TEXT("HTTP 502"));
    EXPECT_FALSE(KPSessionService::ReadSessionList(false, 0, "", Listings, Error));
    EXPECT_EQ(Error, TEXT("unreachable"));

    FKPSessionListing One;
    // Out-of-range values are corrected and the listing is kept: 0 places become 1, 99 players
    // become 64, a name of 60 letters is cut to 48 and a host name of 30 to 24. Players is not
    // held to MaxPlayers, so 64 of 1 is a possible result. With no "public" field the session
    // counts as public.
    ASSERT_TRUE(KPSessionService::ParseSessionListing(
        "{\"id\":\"a\",\"address\":\"h:1\",\"maxPlayers\":0,\"players\":99,\"name\":\"" + std::string(60, 'n') +
            "\",\"host\":\"" + std::string(30, 'h') + "\",\"kind\":\"Cloud\"}",
        One));
    EXPECT_EQ(One.MaxPlayers, 1);
    EXPECT_EQ(One.Players, 64);
    EXPECT_EQ(One.Name.Len(), 48);
    EXPECT_EQ(One.HostName.Len(), 24);
    EXPECT_FALSE(One.bPlayerHosted);
    EXPECT_TRUE(One.bPublic);
    // Both numbers are beyond int32, where a plain cast from double is undefined in C++. The huge
    // player count comes out as 0, not as the upper limit of 64 that 99 was cut to.
    ASSERT_TRUE(KPSessionService::ParseSessionListing("{\"id\":\"a\",\"address\":\"h:1\",\"players\":1e12,\"maxPlayers\":-1e12}", One));
    EXPECT_EQ(One.Players, 0);
    EXPECT_EQ(One.MaxPlayers, 1);
    EXPECT_FALSE(KPSessionService::ParseSessionListing("{\"id\":\"a\"}", One));

    // Polls: "failed" with and without its error, "not yet" for anything else.
    EXPECT_EQ(KPSessionService::ReadPollAnswer(true, "{\"state\":\"failed\",\"error\":\"no capacity\"}").Text, TEXT("no capacity"));
    EXPECT_EQ(KPSessionService::ReadPollAnswer(true, "{\"state\":\"failed\"}").Text, KPSessionService::ServerFailedText);
    // "ready" without an address is not final, as there is nowhere to connect to yet; the polling
    // goes on.
    EXPECT_FALSE(KPSessionService::ReadPollAnswer(true, "{\"state\":\"ready\"}").bFinal);
    // One poll that got no connection doesn't end the wait either.
    EXPECT_FALSE(KPSessionService::ReadPollAnswer(false, "").bFinal);
}

TEST(SessionService, TheHeartbeatAddressFollowsTheHostingPlatform)
{
    // This variable wins over the platform's pair, so it has to be empty before the pair can be
    // seen at work.
    FPlatformMisc::SetEnvironmentVar(TEXT("KP_PUBLIC_ADDRESS"), TEXT(""));
    FPlatformMisc::SetEnvironmentVar(TEXT("ARBITRIUM_PUBLIC_IP"), TEXT("203.0.113.9"));
    FPlatformMisc::SetEnvironmentVar(TEXT("ARBITRIUM_PORT_GAMEPORT_EXTERNAL"), TEXT("31337"));
    EXPECT_EQ(KPSessionService::GetPublicAddress(nullptr), TEXT("203.0.113.9:31337"));
    // The platform's two variables are still set here, which is what shows that the explicit
    // address goes first.
    FPlatformMisc::SetEnvironmentVar(TEXT("KP_PUBLIC_ADDRESS"), TEXT("play.example:7777"));
    EXPECT_EQ(KPSessionService::GetPublicAddress(nullptr), TEXT("play.example:7777"));
    // Environment variables belong to the process and would reach the tests that run later. An
    // empty value counts as not set, as the next check shows.
    for (const TCHAR* Name : {TEXT("KP_PUBLIC_ADDRESS"), TEXT("ARBITRIUM_PUBLIC_IP"), TEXT("ARBITRIUM_PORT_GAMEPORT_EXTERNAL")})
        FPlatformMisc::SetEnvironmentVar(Name, TEXT(""));
    EXPECT_TRUE(KPSessionService::GetPublicAddress(nullptr).IsEmpty());
}

TEST(SessionProviders, InviteCodesAndAddressesAreCheckedBeforeAnyRequest)
{
    UseOwnSavedDir();
    FFakeService Service;
    Service.Answer("GET /sessions/code/ABC23", 200, "{\"address\":\"10.0.0.7:7777\"}");
    // The order of these three matters: they are destroyed in reverse, so the game ends first,
    // then the address is cleared, and the service it was calling goes last.
    FServiceUrlScope Url(Service.Base());
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    UKPSessionBrowserSubsystem* Browser = Play.GameInstance()->GetSubsystem<UKPSessionBrowserSubsystem>();
    ASSERT_NE(Browser, nullptr);

    // Turns the provider's callback into a plain call, whether the answer comes at once or some
    // steps later. bOk and Text mean something only when it returns true, hence the ASSERT around
    // each use.
    auto Resolve = [&](KPSessionProvider* Provider, const FString& Code, bool& bOk, FString& Text) {
        bool bDone = false;
        Provider->ResolveInviteCode(Code, [&](bool bResult, const FString& Result) {
            bDone = true;
            bOk = bResult;
            Text = Result;
        });
        StepUntilDone(Play, [&] { return bDone; });
        return bDone;
    };
    bool bOk = false;
    FString Text;
    // The local provider takes an address in place of a code and adds port 7777 when none is
    // given.
    ASSERT_TRUE(Resolve(Browser->GetLocalProvider(), TEXT("192.168.1.20"), bOk, Text));
    EXPECT_TRUE(bOk);
    EXPECT_EQ(Text, TEXT("192.168.1.20:7777"));
    ASSERT_TRUE(Resolve(Browser->GetLocalProvider(), TEXT("ABC123"), bOk, Text));
    EXPECT_FALSE(bOk);
    EXPECT_EQ(Text, TEXT("Invite codes need the session service; use the host's address (ip:port)."));

    const FString Wrong = UKPCoopClientSubsystem::GetJoinErrorText(EKPJoinError::WrongInviteCode).ToString();
    // Three characters are too few and thirteen too many; the five in between have a good length,
    // but each holds one of 0, 1, I, L and O, which codes don't use.
    for (const TCHAR* Bad : {TEXT("abc"), TEXT("AB0CD"), TEXT("AB1CD"), TEXT("ABICD"), TEXT("ABLCD"), TEXT("ABOCD"), TEXT("ABCDEFGHJKMNP")})
    {
        ASSERT_TRUE(Resolve(Browser->GetCloudProvider(), Bad, bOk, Text));
        EXPECT_FALSE(bOk) << *FString(Bad);
        EXPECT_EQ(Text, Wrong);
    }
    EXPECT_EQ(Service.CountSeen("GET /sessions/code"), 0) << "refused codes are never sent";
    // Letters and digits only, upper-cased ("ab-c12" would be "ABC12", which holds a 1 and can't be a code).
    ASSERT_TRUE(Resolve(Browser->GetCloudProvider(), TEXT("ab-c23"), bOk, Text));
    EXPECT_TRUE(bOk);
    EXPECT_EQ(Text, TEXT("10.0.0.7:7777"));
    // The dash is gone and the letters are upper-cased before the address is built, so the service
    // sees the code in one form only.
    EXPECT_EQ(Service.CountSeen("GET /sessions/code/ABC23?gameId=kelpmoor"), 1);
}

TEST(SessionBrowser, TheListRefreshesOnlyWhileWatchedBacksOffAndFiltersWhatCanBeJoined)
{
    UseOwnSavedDir();
    FFakeService Service;
    const std::string Compat = GetCompatId().Std();
    // Only "ok" passes every filter. Each of the others fails a single one: 6 of 6 places taken,
    // not public, another game, another compat id, and a last heartbeat 46 s ago where 5 s is
    // still fresh enough.
    Service.Answer("GET /sessions", 200,
                   "{\"sessions\":[" + ListingJson("ok", Compat, 2, 6, true, 5) + "," + ListingJson("full", Compat, 6, 6, true, 5) +
                       "," + ListingJson("private", Compat, 1, 6, false, 5) + "," +
                       ListingJson("other", Compat, 1, 6, true, 5, "othergame") + "," + ListingJson("old", "0.9+abc", 1, 6, true, 5) +
                       "," + ListingJson("stale", Compat, 1, 6, true, 46) + "]}");
    FServiceUrlScope Url(Service.Base());
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    UKPSessionBrowserSubsystem* Browser = Play.GameInstance()->GetSubsystem<UKPSessionBrowserSubsystem>();
    EXPECT_EQ(Browser->GetListStatusText(), TEXT("Looking for sessions..."));

    // Nobody watches: no request however long it waits.
    Browser->LastWatchedAt = -100.0;
    for (int32 Tick = 0; Tick < 3; ++Tick) Browser->Tick();
    EXPECT_EQ(Browser->GetRequestCount(), 0);

    Browser->SetWatching(true);
    Browser->Tick();
    // The Tick above must already have started the request: with none in flight this wait would
    // end at once, and the count below would find nothing.
    ASSERT_TRUE(StepUntilDone(Play, [&] { return !Browser->IsRequestInFlight(); }));
    EXPECT_EQ(Service.CountSeen("GET /sessions?gameId=kelpmoor&compat=" + FPlatformHttp::UrlEncode(GetCompatId()).Std()), 1);
    EXPECT_NE(Service.SeenRequests()[0].find("%2B"), std::string::npos) << Service.SeenRequests()[0];
    EXPECT_EQ(Service.Agents[0], "Kelpmoor-Coop");
    // The browser keeps all six as they were sent; the filters are applied when the joinable ones
    // are asked for.
    ASSERT_EQ(Browser->Sessions.Num(), 6);
    const TArray<FKPSessionListing> Joinable = Browser->GetJoinableSessions();
    ASSERT_EQ(Joinable.Num(), 1);
    EXPECT_EQ(Joinable[0].SessionId, TEXT("ok"));
    EXPECT_EQ(Browser->GetListStatusText(), TEXT("1 session you can join."));

    // The back-off: 40, 80, 160, 160 s with the defaults; a success starts again from the poll period.
    const double Poll = GetDefault<UKPCoopSettings>()->RegistryPollSeconds;
    // The first failure already waits twice the poll period, and each further one doubles that up
    // to 160 s. With a period of 20 s that is 40, 80 and 160, and the fourth stays at 160 instead
    // of going to 320.
    for (const double Expected : {2 * Poll, 4 * Poll, 160.0, 160.0})
    {
        // The results are handed in directly, so the back-off can be followed without waiting
        // through it.
        Browser->HandleListResult(false, {}, TEXT("HTTP 500"));
        EXPECT_DOUBLE_EQ(Browser->GetBackoff(), Expected);
    }
    EXPECT_EQ(Browser->Sessions.Num(), 6) << "a failure keeps the last good list";
    // An empty success is a real answer: unlike a failure it replaces the list, and it clears the
    // back-off.
    Browser->HandleListResult(true, {}, FString());
    EXPECT_DOUBLE_EQ(Browser->GetBackoff(), 0.0);
    EXPECT_NEAR(Browser->GetNextRefreshAt() - FPlatformTime::Seconds(), Poll, 1.0);
    EXPECT_EQ(Browser->GetListStatusText(), TEXT("No public sessions right now. Host one!"));
    // The doubling starts again at twice the period and doesn't go on from the 160 s reached
    // before the success.
    Browser->HandleListResult(false, {}, TEXT("HTTP 500"));
    EXPECT_DOUBLE_EQ(Browser->GetBackoff(), 2 * Poll);
    EXPECT_EQ(Browser->GetListStatusText(), TEXT("Can't reach the session list right now (HTTP 500). Retrying..."));
    Browser->SetWatching(false);
}

TEST(SessionBrowser, CloudHostingRefusesABadRequestIdThenPollsUntilTheServiceGivesUp)
{
    UseOwnSavedDir();
    FFakeService Service;
    // Answers to the same request are given in the order they are added here, so the first hosting
    // attempt gets the bad id and the second gets "req-7". The polls work the same way: "starting"
    // first, then "failed".
    Service.Answer("POST /sessions/host", 200, "{\"state\":\"pending\",\"requestId\":\"../registry/end\"}");
    Service.Answer("POST /sessions/host", 200, "{\"state\":\"pending\",\"requestId\":\"req-7\",\"inviteCode\":\"K7MQ2X\"}");
    Service.Answer("GET /sessions/host/req-7", 200, "{\"state\":\"starting\"}");
    Service.Answer("GET /sessions/host/req-7", 200, "{\"state\":\"failed\",\"error\":\"no capacity\"}");
    FServiceUrlScope Url(Service.Base());
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    UKPSessionBrowserSubsystem* Browser = Play.GameInstance()->GetSubsystem<UKPSessionBrowserSubsystem>();
    UKPCoopClientSubsystem* Coop = Play.GameInstance()->GetSubsystem<UKPCoopClientSubsystem>();

    auto Host = [&](bool& bOk, FString& Text) {
        bool bDone = false;
        FKPHostOptions Options;
        // More than a crew may have; the body sent is checked below for the 6 it is cut down to.
        Options.MaxPlayers = 9;
        Browser->GetCloudProvider()->RequestHostedSession(Options, [&](bool bResult, const FString& Result) {
            bDone = true;
            bOk = bResult;
            Text = Result;
        });
        // Allows 20 s and not the usual 10, because one hosting attempt can take several
        // exchanges, one after the other.
        return StepUntilDone(Play, [&] { return bDone; }, 20.0);
    };
    // Starts as true, so that the false checked below can only have come from the callback.
    bool bOk = true;
    FString Text;
    ASSERT_TRUE(Host(bOk, Text));
    EXPECT_FALSE(bOk);
    EXPECT_EQ(Text, TEXT("The session service didn't say where the server is."));
    EXPECT_EQ(Service.CountSeen("GET /sessions/host"), 0) << "a bad request id is never requested";
    EXPECT_NE(Service.Bodies[0].find("\"maxPlayers\":6"), std::string::npos) << Service.Bodies[0];

    ASSERT_TRUE(Host(bOk, Text));
    EXPECT_FALSE(bOk);
    EXPECT_EQ(Text, TEXT("no capacity"));
    // "starting" is not final and leads to a second poll; "failed" ends it, so there is no third.
    EXPECT_EQ(Service.CountSeen("GET /sessions/host/req-7"), 2);
    // The code from the first answer is kept on the client subsystem even though this hosting
    // failed afterwards.
    EXPECT_EQ(Coop->InviteCode, TEXT("K7MQ2X"));
}

TEST(SessionBrowser, TheSecretNeverLeavesForAPlainHttpServiceElsewhere)
{
    UseOwnSavedDir();
    // The secret and the session id are both set for the two halves of the test, so that the
    // service's address is the only thing that differs between them.
    FPlatformMisc::SetEnvironmentVar(TEXT("KP_REGISTRY_SECRET"), TEXT("s3cret"));
    FPlatformMisc::SetEnvironmentVar(TEXT("KP_SESSION_ID"), TEXT("sess-1"));
    FFakeService Service;
    Service.Answer("POST /registry/end", 200, "{}");
    {
        // The .invalid ending is reserved and doesn't resolve, so nothing could be reached under
        // this name in any case.
        FServiceUrlScope Url(TEXT("http://sessions.invalid"));
        FPlayTest Play;
        UKPSessionBrowserSubsystem* Browser = Play.GameInstance()->GetSubsystem<UKPSessionBrowserSubsystem>();
        // Compared with the count from just before the call and not with zero, so a request that
        // is already under way for another reason doesn't matter.
        const int32 Before = FHttpModule::Get().GetNumActiveRequests();
        Browser->SendRegistryEnd();
        EXPECT_EQ(FHttpModule::Get().GetNumActiveRequests(), Before);
    }
    {
        // The counterpart: plain http again, but to this machine, where the secret does go along.
        // Without it the first half would also pass if nothing were ever sent.
        FServiceUrlScope Url(Service.Base());
        FPlayTest Play;
        UKPSessionBrowserSubsystem* Browser = Play.GameInstance()->GetSubsystem<UKPSessionBrowserSubsystem>();
        Browser->SendRegistryEnd();
        EXPECT_TRUE(StepUntilDone(Play, [&] { return Service.CountSeen("POST /registry/end") == 1; }));
        EXPECT_EQ(Service.Secrets.back(), "s3cret");
        EXPECT_EQ(Service.Bodies.back(), "{\"id\":\"sess-1\"}");
    }
    // Cleared for the tests that run later in the same process, which would otherwise find a
    // secret and a session id set.
    FPlatformMisc::SetEnvironmentVar(TEXT("KP_REGISTRY_SECRET"), TEXT(""));
    FPlatformMisc::SetEnvironmentVar(TEXT("KP_SESSION_ID"), TEXT(""));
}
