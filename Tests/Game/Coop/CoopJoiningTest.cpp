// A player's co-op client on its way into and out of a crew session: its id and name, the host and join
// URLs it writes, the addresses it takes, and how it reads and keeps what went wrong.
#include <gtest/gtest.h>

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/CommandLine.h"
#include "Engine/Core/FileHelper.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/PlatformMisc.h"
#include "Engine/Core/PlatformProcess.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Core/Ticker.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameMapsSettings.h"
#include "Engine/Framework/World.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPNetCompatSubsystem.h"
#include "Support/PlayTest.h"

#include <regex>

namespace
{
// A fresh game (a new co-op client) started with CommandLine, over the user settings of this test's Saved folder.
class CoopJoining : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder comes first, then the cached settings are dropped, so the next read comes
        // from this test's own folder and not from what an earlier test left in memory.
        UseOwnSavedDir();
        FConfigCache::Get().Unload(GGameUserSettingsIni);
        SavedCommandLine = FCommandLine::Get();
    }
    // Undoes what the tests change for the whole process: the command line, the cached settings,
    // the process handler, the exit request and the default map. The game goes first, while the
    // settings it ran with are still in place. The handler has to go because one test installs a
    // lambda that refers to its own local variables.
    void TearDown() override
    {
        Play.reset();
        FCommandLine::Set(*SavedCommandLine);
        FConfigCache::Get().Unload(GGameUserSettingsIni);
        FPlatformProcess::SetCreateProcHandlerForTests({});
        FPlatformMisc::ClearExitRequest();
        UGameMapsSettings::SetGameDefaultMap(FString());
    }
    // Starts a new game and hands back its co-op client. The client belongs to that game, so a
    // pointer from an earlier call is dead after the next one; tests that restart copy out what
    // they want to compare.
    UKPCoopClientSubsystem* Start(const FString& CommandLine = FString())
    {
        // The old game must end before the new one is built. Assigning over Play alone would
        // construct the second game while the first still lives.
        Play.reset();
        // Set before the game exists, because the client's id, name and session flag are taken
        // from it.
        FCommandLine::Set(*CommandLine);
        Play = MakeUnique<FPlayTest>();
        Play->OpenBuiltLevel([](UWorld&) {});
        return Play->GameInstance()->GetSubsystem<UKPCoopClientSubsystem>();
    }
    // Reads the file itself and not the config cache, so a value shows up here once it has really
    // been written out. The load result is ignored: without a file the text simply stays empty.
    FString SettingsFile() const
    {
        FString Text;
        FFileHelper::LoadFileToString(Text, *FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("Config"), TEXT("GameUserSettings.ini")));
        return Text;
    }
    // The URL the game would travel to next. Reading it does not clear it, so a test that must
    // prove that no new travel was asked for first requests an empty one.
    FString Travel() const { return Play->GameInstance()->GetPendingTravelURL(); }

    TUniquePtr<FPlayTest> Play;
    FString SavedCommandLine;
};

TEST_F(CoopJoining, TheStoredIdIsWrittenOnceAndTheCommandLinesWinsForOneRun)
{
    const FString First = Start()->GetPlayerId();
    EXPECT_TRUE(std::regex_match(First.Std(), std::regex("[0-9a-f]{32}"))) << *First;
    // Flushed at once: the file holds it before anything else is saved.
    EXPECT_TRUE(SettingsFile().Contains(TEXT("PlayerId=") + First)) << *SettingsFile();
    // The name was made from it and not written back.
    EXPECT_EQ(Start()->GetDisplayName(), TEXT("Driver-") + First.Left(4).ToUpper());
    // An id that starts with 3fa9 gives Driver-3FA9. Leaving the name out of the file shows that
    // it is worked out again from the stored id.
    EXPECT_FALSE(SettingsFile().Contains(TEXT("DisplayName")));

    // Without this the next game could take the id from memory, and the test would pass even if
    // the file were never read.
    FConfigCache::Get().Unload(GGameUserSettingsIni);
    EXPECT_EQ(Start()->GetPlayerId(), First) << "the second start reuses it";
    FConfigCache::Get().Unload(GGameUserSettingsIni);
    // Angle brackets in an id become underscores, one for one, so p<1> turns into p_1_. Display
    // names are treated differently: further down the whole <b> disappears and the spaces around
    // the name are trimmed.
    UKPCoopClientSubsystem* Once = Start(TEXT("-headless KPPlayerId=p<1> KPName=Ann"));
    EXPECT_EQ(Once->GetPlayerId(), FString(TEXT("p_1_")));
    EXPECT_EQ(Once->GetDisplayName(), FString(TEXT("Ann")));
    EXPECT_TRUE(SettingsFile().Contains(TEXT("PlayerId=") + First)) << "nothing stored changes";
    // Back to a start without the option: the id of the previous run must not have leaked into the
    // settings.
    FConfigCache::Get().Unload(GGameUserSettingsIni);
    EXPECT_EQ(Start()->GetPlayerId(), First);

    // A name set by the player is kept, cleaned.
    Start()->SetDisplayName(TEXT("  Bo <b>  "));
    // Forces the name to come back from disk, which proves that SetDisplayName saved it and not
    // just changed the running game.
    FConfigCache::Get().Unload(GGameUserSettingsIni);
    EXPECT_EQ(Start()->GetDisplayName(), FString(TEXT("Bo")));
}

TEST_F(CoopJoining, TheSessionFlagComesFromTheCommandLine)
{
    EXPECT_FALSE(Start(TEXT("-headless"))->IsInCoopSession());
    EXPECT_TRUE(Start(TEXT("-headless -KPCoopSession"))->IsInCoopSession());
    // The game mode in the travel URL is enough without the switch, and its lower-case spelling
    // shows that case does not matter. The quotes keep the URL together as one argument.
    EXPECT_TRUE(Start(TEXT("\"L_World?game=/Script/Kelpmoor.kpgamemodecoop\" -server"))->IsInCoopSession());
}

TEST_F(CoopJoining, OptionValuesAndTheHostsTravelURL)
{
    // A space becomes "+", a "+" stays, and the characters that would break up a URL or an option
    // (# ? & / : = \) are dropped without a replacement. So "crew #1? a" ends up as "crew+1+a".
    EXPECT_EQ(UKPCoopClientSubsystem::SanitizeOptionValue(TEXT("Bar crew #1? a&b/c:d=e\\f+g")),
              FString(TEXT("Bar+crew+1+abcdef+g")));
    EXPECT_EQ(UKPCoopClientSubsystem::SanitizeOptionValue(FString::ChrN(60, 'x')).Len(), 40);
    // The input has 61 characters. The three of "a+b" count towards the limit of 40, which leaves
    // room for 37 of the 58 y's.
    EXPECT_EQ(UKPCoopClientSubsystem::SanitizeOptionValue(TEXT("a b") + FString::ChrN(58, 'y')), TEXT("a+b") + FString::ChrN(37, 'y'));

    UKPCoopClientSubsystem* Coop = Start(TEXT("-headless KPPlayerId=host-1 KPName=Hosty"));
    // The first two numbers go in, the last two are expected in the URL. Players are held to 2 to
    // 6 and the port to 1 to 65535, so 1 and 0 become 2 and 1, while 9 and 70000 become 6 and
    // 65535. The third row is within range and passes unchanged.
    struct FCase
    {
        int32 MaxPlayers, Port, Players, PortOut;
    } Cases[] = {{1, 0, 2, 1}, {9, 70000, 6, 65535}, {4, 7777, 4, 7777}};
    for (const FCase& Case : Cases)
    {
        FKPHostOptions Options;
        Options.Name = TEXT("Bar crew #1?");
        Options.MaxPlayers = Case.MaxPlayers;
        Options.Port = Case.Port;
        Options.Area = TEXT("l_portarea");
        Options.SpendingMode = EKPSpendingMode::HostApproves;
        Options.bPublic = false;
        FString Error;
        ASSERT_TRUE(Coop->HostListenSession(Options, Error)) << *Error;
        // Compared as a whole, so the order of the options counts too. HostApproves is written as
        // KPSpend=1, a private session as KPPublic=0, and the player's name goes in twice, as Name
        // and as KPName.
        EXPECT_EQ(Travel(), FString::Printf(TEXT("l_portarea?listen?Port=%d?game=/Script/Kelpmoor.KPGameModeCoop?KPSession=Bar+crew+1"
                                                 "?KPPublic=0?KPMax=%d?KPSpend=1?KPSoft=1?Name=Hosty?KPCompat=%s?KPPid=host-1?KPName=Hosty"),
                                            Case.PortOut, Case.Players, *GetCompatId()));
    }
    // Hosting alone marks the process as in co-op; this command line had no session switch.
    EXPECT_TRUE(Coop->IsInCoopSession());
    // Options left at their defaults give L_World on port 7777, and a session without a name is
    // called after its host. The apostrophe survives the cleaning.
    FKPHostOptions Plain;
    FString Error;
    ASSERT_TRUE(Coop->HostListenSession(Plain, Error));
    EXPECT_TRUE(Travel().StartsWith(TEXT("L_World?listen?Port=7777?"))) << *Travel();
    EXPECT_TRUE(Travel().Contains(TEXT("?KPSession=Hosty's+crew?"))) << *Travel();
    // The same options that just worked are refused for their area alone, with a text that names
    // it.
    Plain.Area = TEXT("L_MainMenu");
    EXPECT_FALSE(Coop->HostListenSession(Plain, Error));
    EXPECT_EQ(Error, FString(TEXT("L_MainMenu isn't a co-op area.")));
}

TEST_F(CoopJoining, TheAddressTable)
{
    // Rows that must be refused leave out Host and Port, which are then zero and never looked at.
    // An address without a port gets 7777, spaces around it are trimmed, and a port has to be a
    // number from 1 to 65535. A second colon is refused, so a bare IPv6 address does not pass.
    struct FCase
    {
        const TCHAR* Text;
        bool bValid;
        const TCHAR* Host;
        int32 Port;
    } Cases[] = {
        {TEXT(" 192.168.1.20 "), true, TEXT("192.168.1.20"), 7777},
        {TEXT("host.example:27015"), true, TEXT("host.example"), 27015},
        {TEXT("h:1"), true, TEXT("h"), 1},
        {TEXT("h:65535"), true, TEXT("h"), 65535},
        {TEXT("h:0"), false},
        {TEXT("h:65536"), false},
        {TEXT("h:port"), false},
        {TEXT("h:"), false},
        {TEXT(":7777"), false},
        {TEXT("::1:7777"), false},
        {TEXT("a b:7777"), false},
        {TEXT("h/x:7777"), false},
        {TEXT("h?x"), false},
        {TEXT("h#x"), false},
        {TEXT(""), false},
        {TEXT("   "), false},
    };
    for (const FCase& Case : Cases)
    {
        // Declared inside the loop so that a result left over from the row before cannot make this
        // one pass.
        FString Host;
        int32 Port = 0;
        EXPECT_EQ(UKPCoopClientSubsystem::ValidateJoinAddress(Case.Text, Host, Port), Case.bValid) << Case.Text;
        if (Case.bValid)
        {
            EXPECT_EQ(Host, FString(Case.Host));
            EXPECT_EQ(Port, Case.Port);
        }
    }
}

TEST_F(CoopJoining, JoiningSendsTheCodeCleanedAndTheTokenOnlyToTheSameAddress)
{
    UKPCoopClientSubsystem* Coop = Start(TEXT("-headless KPPlayerId=p1 KPName=Dup"));
    FString Error;
    // The address is checked before anything is recorded, so a typing mistake leaves the client as
    // it was.
    EXPECT_FALSE(Coop->JoinByAddress(TEXT("h:0"), FString(), Error));
    EXPECT_EQ(Error, FString(TEXT("That address isn't valid. Use ip:port, for example 192.168.1.20:7777.")));
    EXPECT_FALSE(Coop->IsInCoopSession()) << "nothing changes for a bad address";

    // What each join from this client sends after the address. The code or the token, if there is
    // one, comes behind it.
    const FString Base = FString::Printf(TEXT("?Name=Dup?KPCompat=%s?KPPid=p1?KPName=Dup"), *GetCompatId());
    ASSERT_TRUE(Coop->JoinByAddress(TEXT("10.0.0.5"), TEXT("ab-c d9"), Error));
    // The code loses its dash and space and is put in capitals, so "ab-c d9" is sent as ABCD9. The
    // missing port is filled in as 7777.
    EXPECT_EQ(Travel(), TEXT("10.0.0.5:7777") + Base + TEXT("?KPCode=ABCD9"));
    // Joining also sets the default map, which belongs to the whole process; TearDown clears it
    // for the next test.
    EXPECT_EQ(UGameMapsSettings::GetGameDefaultMap(), UKPCoopClientSubsystem::GetReturnMap());
    EXPECT_TRUE(Coop->IsInCoopSession());
    EXPECT_FALSE(Coop->CanRejoin()) << "no token handed out yet";

    // The same address again: still no token unless the host gave one.
    ASSERT_TRUE(Coop->JoinByAddress(TEXT("10.0.0.5:7777"), TEXT("--"), Error));
    // "--" has nothing left after cleaning, and then the option is left out altogether instead of
    // being sent empty.
    EXPECT_EQ(Travel(), TEXT("10.0.0.5:7777") + Base);
    Coop->StoreRestoredSession(TEXT("p1"), TEXT("0123456789abcdef0123456789abcdef"), {}, {}, {});
    EXPECT_TRUE(Coop->CanRejoin());
    ASSERT_TRUE(Coop->Rejoin(Error));
    EXPECT_EQ(Travel(), TEXT("10.0.0.5:7777") + Base + TEXT("?KPToken=0123456789abcdef0123456789abcdef"));
    ASSERT_TRUE(Coop->JoinByAddress(TEXT("10.0.0.6"), FString(), Error));
    EXPECT_EQ(Travel(), TEXT("10.0.0.6:7777") + Base) << "another address never gets it";

    // A host has nothing to rejoin.
    FString Ignored;
    Coop->HostListenSession(FKPHostOptions(), Ignored);
    EXPECT_FALSE(Coop->CanRejoin());
    EXPECT_FALSE(Coop->Rejoin(Error));
    EXPECT_EQ(Error, FString(TEXT("No session to go back to.")));
}

TEST_F(CoopJoining, FailureTextsAreReadAsTheHostMeantThem)
{
    // A refusal reads KPJOIN:name:text. The marker may stand in the middle of a text, and the name
    // matches in any case. Otherwise the words decide, also regardless of case, and their order
    // matters: "Server full; timeout" counts as full. The lower-case marker row still gives
    // Banned, but through the word in it.
    struct FCase
    {
        const TCHAR* Text;
        EKPJoinError Error;
    } Cases[] = {
        {TEXT("KPJOIN:SessionFull:That session is full (6 of 6 players)."), EKPJoinError::SessionFull},
        {TEXT("refused: KPJOIN:wronginvitecode:nope"), EKPJoinError::WrongInviteCode},
        {TEXT("kpjoin:Banned:x"), EKPJoinError::Banned},                   // the marker is exact case
        {TEXT("KPJOIN:NoSuchName:the host timed out"), EKPJoinError::Timeout}, // falls back to the words
        {TEXT("Outdated client: version mismatch"), EKPJoinError::UpdateRequired},
        {TEXT("Server full; timeout"), EKPJoinError::SessionFull},
        {TEXT("Connection lost"), EKPJoinError::Timeout},
        {TEXT("You were KICKED"), EKPJoinError::Kicked},
        {TEXT("banned"), EKPJoinError::Banned},
        {TEXT("The host closed the connection."), EKPJoinError::HostLeft},
        {TEXT("Could not connect to the server at 127.0.0.1:9: no answer."), EKPJoinError::Unreachable},
        {TEXT("something else"), EKPJoinError::Unknown},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(UKPCoopClientSubsystem::ClassifyJoinFailure(Case.Text), Case.Error) << Case.Text;
    }
    EXPECT_EQ(UKPCoopClientSubsystem::GetJoinErrorName(EKPJoinError::SessionFull), FString(TEXT("SessionFull")));
    EXPECT_TRUE(UKPCoopClientSubsystem::GetJoinErrorText(EKPJoinError::None).IsEmpty());
    // A value that names no error still gets a general sentence, so a player is never shown an
    // empty message for it.
    EXPECT_EQ(UKPCoopClientSubsystem::GetJoinErrorText(static_cast<EKPJoinError>(200)).ToString(),
              FString(TEXT("Couldn't join the session.")));
}

TEST_F(CoopJoining, NetworkFailuresBecomeOneReasonAndOneMessageTakenOnce)
{
    UKPCoopClientSubsystem* Coop = Start(TEXT("-headless"));
    UWorld* World = Play->World();
    // Both the type and the text count. A text with the marker supplies the message itself, the
    // part after the second colon. When the text says nothing useful the type decides: "bye" on a
    // lost connection means that the host left. ConnectionTimeout outranks the words, so "full" is
    // still a timeout there.
    struct FCase
    {
        ENetworkFailure::Type Type;
        const TCHAR* Text;
        EKPJoinError Error;
        const TCHAR* Message;
    } Cases[] = {
        {ENetworkFailure::PendingConnectionFailure, TEXT("KPJOIN:SessionFull:That session is full (6 of 6 players)."),
         EKPJoinError::SessionFull, TEXT("That session is full (6 of 6 players).")},
        // A refusal the host could not name is read as a failed connection, with the host's own words.
        {ENetworkFailure::PendingConnectionFailure, TEXT("KPJOIN:Unknown:You are already in this session."), EKPJoinError::Unreachable,
         TEXT("You are already in this session.")},
        {ENetworkFailure::PendingConnectionFailure, TEXT("no idea"), EKPJoinError::Unreachable,
         TEXT("Couldn't reach the session. Check the address, and that the host's port is open.")},
        {ENetworkFailure::ConnectionLost, TEXT("connection lost"), EKPJoinError::Timeout, TEXT("The connection timed out.")},
        {ENetworkFailure::ConnectionLost, TEXT("bye"), EKPJoinError::HostLeft,
         TEXT("The host closed the session (a game hosted on a player's PC ends when the host leaves).")},
        {ENetworkFailure::ConnectionTimeout, TEXT("full"), EKPJoinError::Timeout, TEXT("The connection timed out.")},
        {ENetworkFailure::OutdatedServer, TEXT(""), EKPJoinError::UpdateRequired,
         TEXT("Update required: the session runs a different version of Kelpmoor. Update the game in the Farrowgate launcher, "
              "then try again.")},
    };
    for (const FCase& Case : Cases)
    {
        // The rows share one client, which works because taking a failure clears it for the next
        // row.
        Coop->HandleNetworkFailure(World, nullptr, Case.Type, Case.Text);
        EKPJoinError Error = EKPJoinError::None;
        FString Message;
        ASSERT_TRUE(Coop->TakeLastFailure(Error, Message)) << Case.Text;
        EXPECT_EQ(Error, Case.Error) << Case.Text;
        EXPECT_EQ(Message, FString(Case.Message)) << Case.Text;
        EXPECT_FALSE(Coop->TakeLastFailure(Error, Message)) << "a failure is shown once";
    }

    // The host's announcement wins over what the connection says.
    Coop->SetPendingLeave(EKPJoinError::Kicked, FString());
    // On its own this text would be read as HostLeft. The announced kick replaces it, and as it
    // came without words, the stock sentence for a kick is shown.
    Coop->HandleNetworkFailure(World, nullptr, ENetworkFailure::FailureReceived, TEXT("The host closed the connection."));
    EKPJoinError Error = EKPJoinError::None;
    FString Message;
    ASSERT_TRUE(Coop->TakeLastFailure(Error, Message));
    EXPECT_EQ(Error, EKPJoinError::Kicked);
    EXPECT_EQ(Message, FString(TEXT("The host removed you from the session.")));
    // The announcement is used up by the failure it explained, so it cannot colour a later one.
    EXPECT_EQ(Coop->GetPendingLeaveReason(), EKPJoinError::None);

    // A travel failure counts only after a join was tried.
    Coop->HandleTravelFailure(World, ETravelFailure::ClientTravelFailure, TEXT("timeout"));
    EXPECT_FALSE(Coop->HasLastFailure());
    FString Ignored;
    Coop->JoinByAddress(TEXT("127.0.0.1:9"), FString(), Ignored);
    // The very call that was ignored above now counts, because JoinByAddress came before it.
    Coop->HandleTravelFailure(World, ETravelFailure::ClientTravelFailure, TEXT("timeout"));
    ASSERT_TRUE(Coop->TakeLastFailure(Error, Message));
    EXPECT_EQ(Error, EKPJoinError::Timeout);
    EXPECT_EQ(Message, FString(TEXT("The connection timed out.")));
    // No new join is needed for a second failure to count. The type decides here, not the word
    // "full".
    Coop->HandleTravelFailure(World, ETravelFailure::PendingNetGameCreateFailure, TEXT("full"));
    ASSERT_TRUE(Coop->TakeLastFailure(Error, Message));
    EXPECT_EQ(Error, EKPJoinError::Unreachable);

    // A server's own failures are not a player's.
    World->SetNetMode(NM_ListenServer);
    // On a client this would have been recorded; the net mode alone makes the difference.
    Coop->HandleNetworkFailure(World, nullptr, ENetworkFailure::ConnectionLost, TEXT("x"));
    EXPECT_FALSE(Coop->HasLastFailure());
}

TEST_F(CoopJoining, AnAddressFromTheCommandLineJoinsWithTheGamesOwnOptions)
{
    UKPCoopClientSubsystem* Coop = Start(TEXT("-headless KPPlayerId=p1 KPName=Dup"));
    // The part that is the game's to fill in. It stands between Name and KPName in the finished
    // URL.
    const FString Own = FString::Printf(TEXT("?KPCompat=%s?KPPid=p1"), *GetCompatId());
    // Either Name or KPName sets both, and without one the client's own name is used. The rows run
    // in order on one client, which remembers the last address it took. The row with port 0 comes
    // last to show that a refused address does not replace it.
    const struct
    {
        const TCHAR* Given;
        FString Sent;
    } Cases[] = {
        {TEXT("10.0.0.5"), TEXT("10.0.0.5:7777?Name=Dup") + Own + TEXT("?KPName=Dup")},
        // The README's line: the name is the player's (for this run), the build id and the player id the game's.
        {TEXT("127.0.0.1:7777?Name=A"), TEXT("127.0.0.1:7777?Name=A") + Own + TEXT("?KPName=A")},
        // A code is cleaned as the menus clean it; a build id given by hand is not the game's to take.
        {TEXT("10.0.0.5:7000?KPName=Bea?KPCode=ab-1?KPCompat=9.9+x"), TEXT("10.0.0.5:7000?Name=Bea") + Own + TEXT("?KPName=Bea?KPCode=AB1")},
        // Anything else goes along as free text, its "+" kept.
        {TEXT("10.0.0.5?Name=Bea?Note=a+b c"), TEXT("10.0.0.5:7777?Name=Bea") + Own + TEXT("?KPName=Bea?Note=a+b+c")},
        // Made by a join already, or no address to join: as it is.
        {TEXT("10.0.0.5:7777?Name=X?KPPid=q"), TEXT("10.0.0.5:7777?Name=X?KPPid=q")},
        {TEXT("10.0.0.5:0?Name=X"), TEXT("10.0.0.5:0?Name=X")},
    };
    for (const auto& Case : Cases) EXPECT_EQ(Coop->CompleteJoinURL(Case.Given), Case.Sent) << Case.Given;
    EXPECT_EQ(Coop->GetLastJoinAddress(), FString(TEXT("10.0.0.5:7777")));
    // An address from the command line sets the default map just as JoinByAddress does.
    EXPECT_EQ(UGameMapsSettings::GetGameDefaultMap(), UKPCoopClientSubsystem::GetReturnMap());

    // Its own last address gets its token, as a rejoin from the menu does.
    Coop->StoreRestoredSession(TEXT("p1"), TEXT("tok"), {}, {}, {});
    EXPECT_TRUE(Coop->CompleteJoinURL(TEXT("10.0.0.5:7777")).EndsWith(TEXT("?KPToken=tok")));
    // The token stays with the address it was given for, even though the port and the other
    // options are the same.
    EXPECT_FALSE(Coop->CompleteJoinURL(TEXT("10.0.0.6:7777")).Contains(TEXT("KPToken")));
}

TEST_F(CoopJoining, AnAnnouncedEndLeavesNothingToRejoinAndALeaveOfOnesOwnKeepsTheSeat)
{
    UKPCoopClientSubsystem* Coop = Start(TEXT("-headless"));
    // The flag says whether the token survives. Being removed for inactivity keeps the way back
    // open, as does a leave without a reason.
    const struct
    {
        EKPJoinError Why;
        bool bRejoin;
    } Cases[] = {{EKPJoinError::SessionEnded, false}, {EKPJoinError::HostLeft, false}, {EKPJoinError::Banned, false},
                 {EKPJoinError::RemovedForInactivity, true}, {EKPJoinError::None, true}};
    for (const auto& Case : Cases)
    {
        FString Ignored;
        // Joins and stores a token again for each row, since a row before may have dropped it.
        Coop->JoinByAddress(TEXT("10.0.0.5"), FString(), Ignored);
        Coop->StoreRestoredSession(TEXT("p1"), TEXT("tok"), {}, {}, {});
        // Announcing the leave is enough to decide about the token; no connection has to close
        // first.
        Coop->SetPendingLeave(Case.Why, FString());
        EXPECT_EQ(Coop->CanRejoin(), Case.bRejoin) << *UKPCoopClientSubsystem::GetJoinErrorName(Case.Why);
    }
}

TEST_F(CoopJoining, AKickDropsTheTokenAndLeavesAfterThreeSecondsWhenTheHostNeverCloses)
{
    UKPCoopClientSubsystem* Coop = Start(TEXT("-headless"));
    FString Ignored;
    Coop->JoinByAddress(TEXT("10.0.0.5"), FString(), Ignored);
    Coop->StoreRestoredSession(TEXT("p1"), TEXT("tok"), {}, {}, {});
    ASSERT_TRUE(Coop->CanRejoin());
    // Nothing really connected here, as the join just left a travel URL behind, so the world is
    // made a client by hand.
    Play->World()->SetNetMode(NM_Client);
    // Clears the URL of the join. Whatever Travel() shows from here on was asked for by the leave.
    Play->GameInstance()->RequestTravel(FString());
    Coop->SetPendingLeave(EKPJoinError::Kicked, FString());
    EXPECT_FALSE(Coop->CanRejoin()) << "a kick leaves nothing to rejoin";
    // The ticker is moved by hand, so no real time passes. At 2.9 seconds the client still waits
    // for the host to close; the next 0.2 bring it to 3.1, past the limit, and it leaves on its
    // own.
    FTSTicker::GetCoreTicker().Tick(2.9f);
    EXPECT_FALSE(Coop->HasLastFailure());
    EXPECT_TRUE(Travel().IsEmpty());
    FTSTicker::GetCoreTicker().Tick(0.2f);
    EKPJoinError Error = EKPJoinError::None;
    FString Message;
    ASSERT_TRUE(Coop->TakeLastFailure(Error, Message));
    EXPECT_EQ(Error, EKPJoinError::Kicked);
    EXPECT_EQ(Message, FString(TEXT("The host removed you from the session.")));
    EXPECT_EQ(Travel(), UKPCoopClientSubsystem::GetReturnMap());
    Play->World()->SetNetMode(NM_Standalone);
}

TEST_F(CoopJoining, TwoLeavesWithinTwoSecondsTravelOnce)
{
    UKPCoopClientSubsystem* Coop = Start(TEXT("-headless"));
    Coop->LeaveSession(EKPJoinError::None, TEXT("You left."));
    EXPECT_EQ(Travel(), UKPCoopClientSubsystem::GetReturnMap());
    // Empties the pending travel, so that a second request to the same map could be told from the
    // first.
    Play->GameInstance()->RequestTravel(FString());
    // No tick has run since the first leave, so this one falls inside the two seconds. It skips
    // the travel but still records its reason.
    Coop->LeaveSession(EKPJoinError::HostLeft, FString());
    EXPECT_TRUE(Travel().IsEmpty()) << "the second leave travels nowhere";
    EKPJoinError Error = EKPJoinError::Unknown;
    FString Message;
    ASSERT_TRUE(Coop->TakeLastFailure(Error, Message));
    EXPECT_EQ(Error, EKPJoinError::HostLeft) << "a later failure overwrites an unshown one";
    // Just past the two seconds: the client no longer counts as returning, and the next leave
    // travels again.
    FTSTicker::GetCoreTicker().Tick(2.1f);
    EXPECT_FALSE(Coop->IsReturningToMenu());
    Coop->LeaveSession(EKPJoinError::None, FString());
    EXPECT_EQ(Travel(), UKPCoopClientSubsystem::GetReturnMap());
    // The first leave had no reason either but brought a text. With neither a reason nor a text
    // there is nothing to show.
    EXPECT_FALSE(Coop->HasLastFailure()) << "a silent leave keeps nothing";
}

TEST_F(CoopJoining, PlaySoloRestartsAProcessThatHasBeenInCoopWithoutTheSwitch)
{
    FString Started;
    TArray<FString> StartedArgs;
    // Records the call instead of starting a process, and returns true to report that it started.
    FPlatformProcess::SetCreateProcHandlerForTests([&](const FString& Executable, const TArray<FString>& Args) {
        Started = Executable;
        StartedArgs = Args;
        return true;
    });
    // Never in co-op: the first gameplay level opens here.
    Start(TEXT("-headless -Frames=5"))->PlaySolo();
    EXPECT_TRUE(Started.IsEmpty());
    // The exact match matters: a plain map name without options is the solo career, not a session.
    EXPECT_EQ(Travel(), FString(TEXT("L_World")));
    EXPECT_FALSE(FPlatformMisc::IsExitRequested());

    Start(TEXT("L_World -kpcoopsession -headless -KPCoopSession \"-ExecCmds=KP.PlaySolo\""))->PlaySolo();
    EXPECT_EQ(Started, FPlatformProcess::ExecutablePath());
    // The switch is removed in both spellings, and the rest keeps its order. The quotes are gone,
    // but the quoted command remains one argument. If the switch stayed, the new process would
    // count as in co-op again.
    EXPECT_EQ(StartedArgs, (TArray<FString>{TEXT("L_World"), TEXT("-headless"), TEXT("-ExecCmds=KP.PlaySolo")}));
    EXPECT_TRUE(FPlatformMisc::IsExitRequested());
    // The request belongs to the whole process and would otherwise still be set when the failed
    // start is checked below.
    FPlatformMisc::ClearExitRequest();

    // When the new process cannot start, the solo career opens in this one.
    FPlatformProcess::SetCreateProcHandlerForTests([](const FString&, const TArray<FString>&) { return false; });
    UKPCoopClientSubsystem* Coop = Start(TEXT("-headless"));
    FString Ignored;
    // Puts this process in co-op without the switch, so PlaySolo has to try a restart.
    Coop->HostListenSession(FKPHostOptions(), Ignored);
    Coop->PlaySolo();
    // The exit depends on the new process having started; leaving after a failed start would close
    // the game on the player.
    EXPECT_FALSE(FPlatformMisc::IsExitRequested());
    // Hosting had left an L_World URL with listen options pending. The bare name shows that it was
    // replaced and the session is not opened after all.
    EXPECT_EQ(Travel(), FString(TEXT("L_World")));
}
} // namespace
