// The host's side of a crew session's logins: the set-up read from its travel options, its codes, the
// checks a login passes in order, who a login is, the names, the kept places and where trucks start.
#include <gtest/gtest.h>

#include "Engine/Framework/GameSession.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Physics/CollisionProfile.h"
#include "Game/Coop/CoopTestLogin.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPCoopControllerComponent.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Coop/KPGameModeCoop.h"
#include "Kelpmoor/Coop/KPGameStateCoop.h"
#include "Kelpmoor/Coop/KPPlayerStateCoop.h"
#include "Kelpmoor/Coop/KPSessionState.h"
#include "Kelpmoor/Types/CompanyRecords.h"
#include "Support/PlayTest.h"

#include <limits>

namespace
{
bool OnlyFrom(const FString& Text, const TCHAR* Alphabet)
{
    for (const char C : Text.Std())
        if (!FString(Alphabet).Contains(FString::Chr(C), ESearchCase::CaseSensitive)) return false;
    return true;
}

class CrewLogin : public ::testing::Test
{
protected:
    void SetUp() override { UseOwnSavedDir(); }
    void TearDown() override { GetMutableDefault<UKPCoopSettings>()->ReconnectWindowSeconds = SavedWindow; }

    // The host's world, opened from a travel URL's options with the host's own join options.
    void Host(const FString& Options = FString())
    {
        Play = MakeUnique<FPlayTest>();
        Play->OpenBuiltLevel([](UWorld& World) { World.GameModeOverride = AKPGameModeCoop::StaticClass(); }, TEXT("CrewLoginLevel"),
                             Options + CoopTestJoinOptions(TEXT("Hosty"), TEXT("host-1")));
        Mode = Play->World()->GetAuthGameMode<AKPGameModeCoop>();
        Session = Mode ? Mode->GetSession() : nullptr;
        ASSERT_TRUE(Mode && Session);
    }
    FString Refusal(const FString& Options, const FString& Address = TEXT("10.0.0.9:5000")) const
    {
        FString Error;
        Mode->PreLogin(Options, Address, FUniqueNetIdRepl(), Error);
        return Error;
    }
    APlayerController* Join(const FString& Options) { return CoopTestJoin(*Play, Mode, Options); }
    FString IdOf(const APlayerController* Controller) const { return Controller->GetPlayerState<AKPPlayerStateCoop>()->CoopPlayerId; }
    FString NameOf(const APlayerController* Controller) const { return Controller->GetPlayerState<AKPPlayerStateCoop>()->GetPlayerName(); }
    bool ChatSaid(const FString& Text) const
    {
        for (const FKPChatHistoryEntry& Entry : Play->GameInstance()->GetSubsystem<UKPCoopClientSubsystem>()->GetChatHistory())
            if (Entry.Text == Text) return true;
        return false;
    }
    FString Token(const FString& Id) const { return Session->FindMember(Id)->Token; }
    double Now() const { return Play->World()->GetTimeSeconds(); }
    // A blocking box of that half size standing at Where.
    void Block(const FVector& Where, const FVector& Extent)
    {
        AActor* Crate = Play->Spawn<AActor>(Where);
        UBoxComponent* Box = NewObject<UBoxComponent>(Crate);
        Crate->SetRootComponent(Box);
        Box->SetBoxExtent(Extent);
        Box->SetCollisionProfileName(UCollisionProfile::BlockAllDynamic_ProfileName);
        Box->RegisterComponent();
        Crate->SetActorLocation(Where);
    }

    TUniquePtr<FPlayTest> Play;
    AKPGameModeCoop* Mode = nullptr;
    UKPSessionState* Session = nullptr;
    const float SavedWindow = GetDefault<UKPCoopSettings>()->ReconnectWindowSeconds;
};

TEST_F(CrewLogin, TheSetUpIsReadFromTheTravelOptions)
{
    Host(TEXT("?KPSession=Bar+crew?KPPublic=0?KPMax=9?KPSpend=7?KPSoft=0?KPCode=ab-cd"));
    EXPECT_EQ(Session->Settings.SessionName, FString(TEXT("Bar crew")));
    EXPECT_FALSE(Session->Settings.bPublic);
    EXPECT_EQ(Session->Settings.MaxPlayers, 6);
    EXPECT_EQ(Mode->GameSession->MaxPlayers, 6);
    EXPECT_EQ(Session->Settings.SpendingMode, EKPSpendingMode::SharedItemsOnly);
    EXPECT_FALSE(Session->Settings.bSoftPlayerCollisions);
    EXPECT_EQ(Session->Settings.InviteCode, FString(TEXT("ABCD")));
    EXPECT_TRUE(Session->Settings.Area.StartsWith(TEXT("CrewLoginLevel"))) << *Session->Settings.Area;
    EXPECT_EQ(Session->SessionId.Len(), 12);
    EXPECT_TRUE(OnlyFrom(Session->SessionId, UKPSessionState::JoinCodeAlphabet)) << *Session->SessionId;
    // The host's own login passed every check of its own private session and owns it.
    ASSERT_NE(Session->FindMember(TEXT("host-1")), nullptr);
    EXPECT_EQ(Mode->GetCoopGameState()->OwnerPlayerId, FString(TEXT("host-1")));

    Host(TEXT("?KPMax=1?KPSession=+++"));
    EXPECT_EQ(Session->Settings.MaxPlayers, 2);
    EXPECT_TRUE(Session->Settings.bPublic);
    EXPECT_EQ(Session->Settings.SessionName, FString(TEXT("Kelpmoor crew")));
    // Codes that players could misread, or too long, are replaced by a drawn one.
    for (const TCHAR* Asked : {TEXT("ABICD"), TEXT("AB1CD"), TEXT("ABCDEFGHJKMNP"), TEXT("ABC"), TEXT("")})
    {
        Host(FString(TEXT("?KPCode=")) + Asked);
        const FString Code = Session->Settings.InviteCode;
        EXPECT_EQ(Code.Len(), 6) << Asked;
        EXPECT_TRUE(OnlyFrom(Code, UKPSessionState::InviteCodeAlphabet)) << *Code;
    }
    Host(TEXT("?KPCode=abcdefghjkmn"));
    EXPECT_EQ(Session->Settings.InviteCode, FString(TEXT("ABCDEFGHJKMN")));
}

TEST_F(CrewLogin, CodesOfTheSessionsRandomStreamNeverHoldLettersThatReadAlike)
{
    UKPSessionState* Codes = NewObject<UKPSessionState>();
    for (uint32 Seed : {0u, 1u, 12345u, 0xffffffffu})
    {
        Codes->RandomState = Seed;
        for (int32 Index = 0; Index < 200; ++Index)
        {
            const FString Code = Codes->MakeJoinCode();
            ASSERT_EQ(Code.Len(), 6);
            ASSERT_TRUE(OnlyFrom(Code, UKPSessionState::JoinCodeAlphabet)) << *Code;
        }
    }
    // The engine's random stream: the first step from 0 gives 907633515 >> 9 as the fraction's bits.
    uint32 State = 0;
    EXPECT_EQ(UKPSessionState::RandomIndex(State, 31), 6);
    EXPECT_EQ(State, 907633515u);
    EXPECT_EQ(AKPGameModeCoop::NormalizeInviteCode(TEXT("ab-c d9!")), FString(TEXT("ABCD9")));
}

TEST_F(CrewLogin, ALoginIsCheckedInOrder)
{
    Host(TEXT("?KPPublic=0?KPCode=ABCD"));
    const FString Good = CoopTestJoinOptions(TEXT("Ann"), TEXT("p1")) + TEXT("?KPCode=abcd");
    EXPECT_TRUE(Refusal(Good).IsEmpty()) << *Refusal(Good);
    EXPECT_EQ(Refusal(TEXT("?Name=Ann?KPPid=p1?KPCode=ABCD")),
              FString::Printf(TEXT("KPJOIN:UpdateRequired:Update required: this session runs Kelpmoor build %s, your game is build "
                                   "(unknown). Update the game in the Farrowgate launcher, then try again."),
                              *GetCompatId()));
    EXPECT_TRUE(Refusal(TEXT("?KPCompat=other?KPCode=ABCD")).Contains(TEXT("your game is build other.")));
    // Without a player id only after the build passed.
    EXPECT_EQ(Refusal(FString::Printf(TEXT("?KPCompat=%s?KPCode=ABCD"), *GetCompatId())),
              FString(TEXT("KPJOIN:CompatMissing:Update required: your game did not say which version it is.")));
    EXPECT_EQ(Refusal(CoopTestJoinOptions(TEXT("Ann"), TEXT("p1")) + TEXT("?KPCode=ABCE")),
              FString(TEXT("KPJOIN:WrongInviteCode:That invite code isn't right for this session.")));
    EXPECT_EQ(Refusal(CoopTestJoinOptions(TEXT("Ann"), TEXT("p1"))),
              FString(TEXT("KPJOIN:WrongInviteCode:That invite code isn't right for this session.")));

    // A second copy of a connected member (it carries that member's token) is refused while seats are free.
    EXPECT_EQ(Refusal(Good + TEXT("?KPToken=") + Token(TEXT("host-1"))),
              FString(TEXT("KPJOIN:Unknown:You are already in this session (another copy of the game is connected with your "
                           "player id).")));
    // The id alone names nobody: the same id without the token is just another player.
    EXPECT_TRUE(Refusal(CoopTestJoinOptions(TEXT("Ann"), TEXT("host-1")) + TEXT("?KPCode=ABCD")).IsEmpty());

    // Every seat taken: the refusal says so, with the crew's own size; a ban is told before the seats are
    // looked at.
    Session->Settings.MaxPlayers = 1;
    EXPECT_EQ(Refusal(Good), FString(TEXT("KPJOIN:SessionFull:That session is full (1 of 1 players).")));
    bool bCreated = false;
    FKPCrewMember& Banned = Session->FindOrAddMember(TEXT("p9"), TEXT("Nine"), 0.0, bCreated);
    Banned.bBanned = true;
    Session->BannedIds.Add(TEXT("p9"));
    Session->BannedAddresses.Add(TEXT("10.0.0.66"));
    EXPECT_EQ(Refusal(Good + TEXT("?KPToken=") + Banned.Token), FString(TEXT("KPJOIN:Banned:You can't rejoin this session: the host removed you.")));
    EXPECT_EQ(Refusal(CoopTestJoinOptions(TEXT("Zed"), TEXT("z1")), TEXT("10.0.0.66:4000")),
              FString(TEXT("KPJOIN:Banned:You can't rejoin this session: the host removed you.")));
}

TEST_F(CrewLogin, AKeptPlaceIsNotCountedAgainstItsHolderWhoNeedsNoCodeWithTheRightToken)
{
    Host(TEXT("?KPPublic=0?KPCode=ABCD?KPMax=2"));
    APlayerController* Ann = Join(CoopTestJoinOptions(TEXT("Ann"), TEXT("p1")));
    const FString AnnToken = Token(TEXT("p1"));
    Mode->Logout(Ann);
    Ann->Destroy();
    ASSERT_TRUE(Session->HasLiveReservation(TEXT("p1"), Now()));
    // The host and Ann's kept place fill the crew of two.
    const FString Back = CoopTestJoinOptions(TEXT("Ann"), TEXT("p1")) + TEXT("?KPToken=") + AnnToken;
    EXPECT_TRUE(Refusal(Back).IsEmpty()) << *Refusal(Back);
    EXPECT_EQ(Refusal(CoopTestJoinOptions(TEXT("Ann"), TEXT("p1")) + TEXT("?KPToken=") + AnnToken.ToUpper()),
              FString(TEXT("KPJOIN:WrongInviteCode:That invite code isn't right for this session.")))
        << "tokens compare exactly";
    // A newcomer with the code is let in: the kept place gives way to it.
    EXPECT_TRUE(Refusal(CoopTestJoinOptions(TEXT("Bo"), TEXT("p2")) + TEXT("?KPCode=ABCD")).IsEmpty());
    Join(CoopTestJoinOptions(TEXT("Bo"), TEXT("p2")) + TEXT("?KPCode=ABCD"));
    EXPECT_FALSE(Session->HasLiveReservation(TEXT("p1"), Now()));
    // With the crew full of connected players, Ann is told why her place is gone.
    EXPECT_EQ(Refusal(Back), FString(TEXT("KPJOIN:SessionFull:That session is full (2 of 2 players). The place kept for you went "
                                          "to another player while you were away.")));
}

TEST_F(CrewLogin, KeptPlacesAreForMembersWhoPlayedFewPerAddressAndTheOldestGivesWay)
{
    Host(TEXT("?KPMax=4"));
    const auto Leave = [&](APlayerController* Controller, const TCHAR* Address = TEXT("")) {
        Session->FindMember(IdOf(Controller))->Address = Address;
        Mode->Logout(Controller);
        Controller->Destroy();
    };
    // A login that never got its truck keeps nothing.
    APlayerController* Ghost = Join(CoopTestJoinOptions(TEXT("Ghost"), TEXT("g1")));
    Ghost->GetPawn()->Destroy();
    Leave(Ghost);
    EXPECT_FALSE(Session->Reservations.Contains(TEXT("g1")));

    // Four who played from one address: three places are kept, the oldest of them went.
    TArray<APlayerController*> Strangers;
    for (int32 Index = 1; Index <= 4; ++Index)
        Strangers.Add(Join(CoopTestJoinOptions(TEXT("S"), FString::Printf(TEXT("s%d"), Index))));
    Session->FindMember(TEXT("s1"))->Cargo.Add(FKPCargoLoad{2, 50.f, 10.f, 0.f});
    for (APlayerController* Stranger : Strangers)
    {
        Leave(Stranger, TEXT("10.0.0.7"));
        Play->StepSeconds(0.1);
    }
    EXPECT_EQ(Session->CountLiveReservations(Now()), 3);
    EXPECT_FALSE(Session->Reservations.Contains(TEXT("s1")));
    EXPECT_TRUE(Session->FindMember(TEXT("s1"))->Cargo.IsEmpty());

    // The host and three kept places fill the crew of four: a holder comes back without taking anyone's
    // place, and a newcomer takes the oldest kept place that is left.
    APlayerController* Back = Join(CoopTestJoinOptions(TEXT("S"), TEXT("s4")) + TEXT("?KPToken=") + Token(TEXT("s4")));
    EXPECT_EQ(IdOf(Back), FString(TEXT("s4")));
    EXPECT_TRUE(Session->HasLiveReservation(TEXT("s2"), Now()));
    EXPECT_TRUE(Session->HasLiveReservation(TEXT("s3"), Now()));
    ASSERT_TRUE(Refusal(CoopTestJoinOptions(TEXT("New"), TEXT("n1"))).IsEmpty());
    Join(CoopTestJoinOptions(TEXT("New"), TEXT("n1")));
    EXPECT_FALSE(Session->HasLiveReservation(TEXT("s2"), Now()));
    EXPECT_TRUE(Session->HasLiveReservation(TEXT("s3"), Now()));

    // The holder of the place that went is told on its return, once, and starts afresh.
    APlayerController* Late = Join(CoopTestJoinOptions(TEXT("S"), TEXT("s2")) + TEXT("?KPToken=") + Token(TEXT("s2")));
    EXPECT_EQ(IdOf(Late), FString(TEXT("s2")));
    EXPECT_TRUE(ChatSaid(TEXT("The place kept for you went to another player while you were away: your truck went back to the depot.")));
    EXPECT_FALSE(Session->FindMember(TEXT("s2"))->bKeptPlaceTaken);
    EXPECT_FALSE(Session->HasLiveReservation(TEXT("s3"), Now())) << "the crew of four is now full of connected players";
}

TEST_F(CrewLogin, NamesAreMadeUniqueUpToNineteen)
{
    Host(TEXT("?KPMax=6"));
    Session->Settings.MaxPlayers = 30;
    TArray<FString> Names;
    for (int32 Index = 1; Index <= 20; ++Index)
        Names.Add(NameOf(Join(CoopTestJoinOptions(TEXT("Dup+Driver+Longname"), FString::Printf(TEXT("d%d"), Index)))));
    EXPECT_EQ(Names[0], FString(TEXT("Dup Driver Longname")));
    EXPECT_EQ(Names[1], FString(TEXT("Dup Driver Longn (2)")));
    EXPECT_EQ(Names[17], FString(TEXT("Dup Driver Longn (18)")));
    EXPECT_EQ(Names[18], FString(TEXT("Dup Driver Longn (19)")));
    EXPECT_EQ(Names[19], FString(TEXT("Dup Driver Longn (19)"))) << "the twentieth: the search stops at 19";
    EXPECT_TRUE(ChatSaid(TEXT("Dup Driver Longn (19) joined the crew (21/30).")));
    // Cut by characters, never inside one: a name of eighteen three-byte currency signs keeps sixteen whole.
    const FString Signs = TEXT("\u20AC\u20A4\u20A5\u20A6\u20A7\u20A8\u20A9\u20AA\u20AB");
    const FString Euros = Signs + Signs;
    Join(CoopTestJoinOptions(Euros, TEXT("e1")));
    EXPECT_EQ(NameOf(Join(CoopTestJoinOptions(Euros, TEXT("e2")))), Euros.LeftChars(16) + TEXT(" (2)"));
    EXPECT_EQ(Euros.LeftChars(16).Len(), 48);
    EXPECT_TRUE(ChatSaid(TEXT("Welcome to Kelpmoor crew. Everything the crew earns goes into one shared pool. Anyone can spend on "
                              "their own truck")));
}

TEST_F(CrewLogin, AnIdWithoutItsTokenIsANewMemberAndTouchesNothingOfTheFirst)
{
    Host();
    APlayerController* Dup = Join(CoopTestJoinOptions(TEXT("Dup"), TEXT("p1")));
    FKPCrewMember* First = Session->FindMember(TEXT("p1"));
    First->Upgrades.Add(0, 2);
    First->ValidatedUnits = 500;
    APlayerController* Twin = Join(CoopTestJoinOptions(TEXT("Twin"), TEXT("p1")));
    EXPECT_EQ(IdOf(Dup), FString(TEXT("p1")));
    EXPECT_TRUE(IdOf(Twin).StartsWith(TEXT("p1-"))) << *IdOf(Twin);
    EXPECT_NE(Token(IdOf(Twin)), Token(TEXT("p1")));
    EXPECT_EQ(Session->FindMember(TEXT("p1"))->Upgrades.FindRef(0), 2);
    EXPECT_EQ(Session->FindMember(TEXT("p1"))->ValidatedUnits, 500);
    EXPECT_EQ(NameOf(Dup), FString(TEXT("Dup")));
    EXPECT_TRUE(ChatSaid(TEXT("Twin joined the crew (3/6).")));
    // A wrong token is no token.
    APlayerController* Guess = Join(CoopTestJoinOptions(TEXT("Dup"), TEXT("p1")) + TEXT("?KPToken=0123"));
    EXPECT_NE(IdOf(Guess), FString(TEXT("p1")));
    EXPECT_EQ(NameOf(Guess), FString(TEXT("Dup (2)")));
}

// A name belongs to a member while it is in the crew or has a kept place; one gone for good (kicked, or
// back too late) leaves it to whoever comes next, itself included.
TEST_F(CrewLogin, ANameIsHeldOnlyWhileItsMemberIsInTheCrewOrHasAKeptPlace)
{
    Host();
    APlayerController* Ann = Join(CoopTestJoinOptions(TEXT("Ann"), TEXT("p1")));
    Mode->Logout(Ann);
    Ann->Destroy();
    APlayerController* Other = Join(CoopTestJoinOptions(TEXT("Ann"), TEXT("p2")));
    EXPECT_EQ(NameOf(Other), FString(TEXT("Ann (2)"))) << "her place is kept";
    Mode->Logout(Other);
    Other->Destroy();
    Session->Reservations.Reset();
    APlayerController* Back = Join(CoopTestJoinOptions(TEXT("Ann"), TEXT("p1")));
    EXPECT_NE(IdOf(Back), FString(TEXT("p1"))) << "without her token, a new member";
    EXPECT_EQ(NameOf(Back), FString(TEXT("Ann")));
}

TEST_F(CrewLogin, LeavingKeepsThePlaceAndTheTruckForTheWindow)
{
    Host();
    APlayerController* Ann = Join(CoopTestJoinOptions(TEXT("Ann"), TEXT("p1")));
    const FString AnnToken = Token(TEXT("p1"));
    Session->FindMember(TEXT("p1"))->Cargo.Add(FKPCargoLoad{2, 120.f, 30.f, 0.f});
    Mode->Logout(Ann);
    Ann->Destroy();
    EXPECT_TRUE(ChatSaid(TEXT("Ann left the session (their truck and purchases are kept for 10m).")));
    EXPECT_FALSE(Session->FindMember(TEXT("p1"))->bConnected);

    // Back in the window with the token: the same member, its load kept, and the crew hears "rejoined".
    APlayerController* Back = Join(CoopTestJoinOptions(TEXT("Ann"), TEXT("p1")) + TEXT("?KPToken=") + AnnToken);
    EXPECT_EQ(IdOf(Back), FString(TEXT("p1")));
    EXPECT_FALSE(Session->Reservations.Contains(TEXT("p1")));
    EXPECT_EQ(Session->FindMember(TEXT("p1"))->Cargo.Num(), 1);
    EXPECT_TRUE(ChatSaid(TEXT("Ann rejoined the crew (2/6).")));

    // After the window the token still says who it is, but the truck starts afresh.
    Session->FindMember(TEXT("p1"))->Cargo.Add(FKPCargoLoad{2, 80.f, 20.f, 0.f});
    Mode->Logout(Back);
    Back->Destroy();
    Session->Reservations.Find(TEXT("p1"))->ExpiresAt = Now();
    APlayerController* Late = Join(CoopTestJoinOptions(TEXT("Ann"), TEXT("p1")) + TEXT("?KPToken=") + AnnToken);
    EXPECT_EQ(IdOf(Late), FString(TEXT("p1")));
    EXPECT_TRUE(Session->FindMember(TEXT("p1"))->Cargo.IsEmpty());
    EXPECT_FALSE(Session->FindMember(TEXT("p1"))->bHasSavedTransform);
    EXPECT_TRUE(ChatSaid(TEXT("Ann joined the crew (2/6).")));

    // Without a window nothing is kept, yet the crew is told the usual words.
    GetMutableDefault<UKPCoopSettings>()->ReconnectWindowSeconds = 0.f;
    Session->Reservations.Reset();
    Mode->Logout(Late);
    Late->Destroy();
    EXPECT_TRUE(Session->Reservations.IsEmpty());
    EXPECT_TRUE(ChatSaid(TEXT("Ann left the session (their truck and purchases are kept for 0s).")));
}

// A member's game numbers its charges from 1 on each connection: back on a new one (its game started again),
// its first charge is booked, not taken for a repeat of the old connection's. What its reports said of its
// truck and driver is kept with its place (held to what a truck can be) and goes when the place goes.
TEST_F(CrewLogin, ANewConnectionNumbersItsChargesAfreshAndTheDriversStateStaysWithThePlace)
{
    using ECategory = ECompanyTransactionCategory;
    Host();
    Mode->AddPoolIncome(100000);
    APlayerController* Ann = Join(CoopTestJoinOptions(TEXT("Ann"), TEXT("p1")));
    const FString AnnToken = Token(TEXT("p1"));
    FKPCrewMember* Member = Session->FindMember(TEXT("p1"));
    Mode->HandleRunningCost(Ann, 42, 500, uint8(ECategory::Fuel), TEXT("Fuel purchase"));
    FKPDriverState Said;
    Said.bValid = true;
    Said.FuelLitres = 46.f;
    Said.Condition = 81.f;
    Said.DamageMinor = 0.2f;
    Said.Tiredness = 25.f;
    Said.Experience = 1.f;
    Mode->HandleReportStatus(Ann, EKPTruckStatus::Driving, {}, true, Said);
    // A report that says nothing of the truck (no truck yet) keeps what the last one said.
    Mode->HandleReportStatus(Ann, EKPTruckStatus::Driving, {}, true, FKPDriverState());
    Mode->Logout(Ann);
    Ann->Destroy();
    EXPECT_FLOAT_EQ(Member->Driving.FuelLitres, 46.f);
    EXPECT_FLOAT_EQ(Member->Driving.Tiredness, 25.f);
    EXPECT_FLOAT_EQ(Member->Driving.Experience, 1.f);

    APlayerController* Back = Join(CoopTestJoinOptions(TEXT("Ann"), TEXT("p1")) + TEXT("?KPToken=") + AnnToken);
    ASSERT_EQ(IdOf(Back), FString(TEXT("p1")));
    EXPECT_FLOAT_EQ(Member->Driving.FuelLitres, 46.f) << "kept for the rejoin";
    Mode->HandleRunningCost(Back, 1, 300, uint8(ECategory::Fine), TEXT("Minor damage fine: hit a lamppost at 5 mph"));
    EXPECT_EQ(Session->PoolUnits, 100000 - 800);
    EXPECT_EQ(Mode->GetSuspicionCount(Back), 0);
    EXPECT_EQ(Session->Ledger.Entries.Last().AmountUnits, -300);
    // Within one connection a number is still taken once.
    Mode->HandleRunningCost(Back, 1, 300, uint8(ECategory::Fine), TEXT("Minor damage fine: hit a lamppost at 5 mph"));
    EXPECT_EQ(Session->PoolUnits, 100000 - 800);
    EXPECT_EQ(Mode->GetSuspicionCount(Back), 1);

    // A report past anything a truck can be is held to it; one that is not a number says nothing.
    FKPDriverState Wild = Said;
    Wild.FuelLitres = 1.0e9f;
    Wild.Tiredness = -5.f;
    Mode->HandleReportStatus(Back, EKPTruckStatus::Driving, {}, true, Wild);
    EXPECT_FLOAT_EQ(Member->Driving.FuelLitres, 10000.f);
    EXPECT_FLOAT_EQ(Member->Driving.Tiredness, 0.f);
    Wild.Condition = std::numeric_limits<float>::quiet_NaN();
    Mode->HandleReportStatus(Back, EKPTruckStatus::Driving, {}, true, Wild);
    EXPECT_FLOAT_EQ(Member->Driving.Condition, 81.f);

    // Past the window the place goes, and the driver's state with it.
    Mode->Logout(Back);
    Back->Destroy();
    Session->Reservations.Find(TEXT("p1"))->ExpiresAt = Now();
    Mode->TickReconnects(Now() + 1.0);
    EXPECT_FALSE(Member->Driving.bValid);
}

// A kept place something now stands on: the truck goes to the nearest clear spot beside it, and its
// driver is told where and why.
TEST_F(CrewLogin, ATruckWhoseKeptPlaceIsTakenComesBackOnTheNearestClearSpot)
{
    Host();
    // Ground far from the start, and a post where Ann's truck stood.
    const FVector Kept(40000.0, 0.0, 0.0);
    Block(Kept - FVector(0.0, 0.0, 50.0), FVector(6000.0, 6000.0, 50.0));
    APlayerController* Ann = Join(CoopTestJoinOptions(TEXT("Ann"), TEXT("p1")));
    const FString AnnToken = Token(TEXT("p1"));
    Mode->Logout(Ann);
    Ann->Destroy();
    FKPCrewMember* Member = Session->FindMember(TEXT("p1"));
    ASSERT_TRUE(Member->bHasSavedTransform);
    Member->SavedTransform = FTransform(FRotator(0.0, 0.0, 0.0), Kept + FVector(0.0, 0.0, 40.0));
    Block(Kept + FVector(0.0, 0.0, 200.0), FVector(40.0, 40.0, 200.0));

    APlayerController* Back = Join(CoopTestJoinOptions(TEXT("Ann"), TEXT("p1")) + TEXT("?KPToken=") + AnnToken);
    ASSERT_NE(Back->GetPawn(), nullptr);
    const double Apart = FVector::Dist2D(Back->GetPawn()->GetActorLocation(), Kept);
    EXPECT_GT(Apart, 100.0) << "not on the post";
    EXPECT_LT(Apart, 1500.0) << "beside it, not on a start slot";
    bool bTold = false;
    for (const FKPChatHistoryEntry& Entry : Play->GameInstance()->GetSubsystem<UKPCoopClientSubsystem>()->GetChatHistory())
        bTold = bTold || Entry.Text.StartsWith(TEXT("Your truck stood against something where you left it: it is back on the nearest "
                                                    "clear spot, "));
    EXPECT_TRUE(bTold);
}

// A post by the side of the kept place, clear of the truck itself: the truck is back where it stood, and
// its driver hears nothing of standing against anything.
TEST_F(CrewLogin, ATruckBackOnItsOwnPlaceIsNotSaidToHaveStoodAgainstAnything)
{
    Host();
    const FVector Kept(40000.0, 0.0, 0.0);
    Block(Kept - FVector(0.0, 0.0, 50.0), FVector(6000.0, 6000.0, 50.0));
    APlayerController* Ann = Join(CoopTestJoinOptions(TEXT("Ann"), TEXT("p1")));
    const FString AnnToken = Token(TEXT("p1"));
    Mode->Logout(Ann);
    Ann->Destroy();
    FKPCrewMember* Member = Session->FindMember(TEXT("p1"));
    Member->SavedTransform = FTransform(FRotator(0.0, 0.0, 0.0), Kept + FVector(0.0, 0.0, 40.0));
    // Within the room a start keeps free around a truck, beside the truck's own sides.
    Block(Kept + FVector(0.0, 185.0, 200.0), FVector(12.0, 12.0, 200.0));

    APlayerController* Back = Join(CoopTestJoinOptions(TEXT("Ann"), TEXT("p1")) + TEXT("?KPToken=") + AnnToken);
    ASSERT_NE(Back->GetPawn(), nullptr);
    EXPECT_LT(FVector::Dist2D(Back->GetPawn()->GetActorLocation(), Kept), 100.0);
    EXPECT_TRUE(Member->ReturnNote.IsEmpty()) << *Member->ReturnNote;
    for (const FKPChatHistoryEntry& Entry : Play->GameInstance()->GetSubsystem<UKPCoopClientSubsystem>()->GetChatHistory())
        EXPECT_FALSE(Entry.Text.Contains(TEXT("stood against something"))) << *Entry.Text;
}

TEST_F(CrewLogin, TrucksStartOnTheFirstFreeSlotAndAboveTheStartWhenAllTwelveAreTaken)
{
    Host();
    // Start spots stand above the ground, as the town's does.
    AActor* Start = Play->Spawn<AActor>(FVector(50000.0, 0.0, 150.0));
    USceneComponent* Root = NewObject<USceneComponent>(Start);
    Start->SetRootComponent(Root);
    Root->RegisterComponent();
    Start->SetActorLocation(FVector(50000.0, 0.0, 150.0));
    const double Spacing = GetDefault<UKPCoopSettings>()->SpawnSlotSpacingCm;
    const auto BlockSlot = [&](const FVector& Where) { Block(Where + FVector(0.0, 0.0, 150.0), FVector(50.0, 50.0, 50.0)); };
    EXPECT_TRUE(Mode->ChooseSpawnTransform(Start, nullptr).GetLocation().Equals(FVector(50000.0, 0.0, 150.0), 0.1));
    BlockSlot(FVector(50000.0, 0.0, 150.0));
    EXPECT_TRUE(Mode->ChooseSpawnTransform(Start, nullptr).GetLocation().Equals(FVector(50000.0, -0.55 * Spacing, 150.0), 0.1));
    for (int32 Slot = 1; Slot < 12; ++Slot)
    {
        const double Sideways = Slot % 3 == 0 ? 0.0 : (Slot % 3 == 1 ? -0.55 * Spacing : 0.55 * Spacing);
        BlockSlot(FVector(50000.0 - (Slot / 3) * Spacing, Sideways, 150.0));
    }
    EXPECT_TRUE(Mode->ChooseSpawnTransform(Start, nullptr).GetLocation().Equals(FVector(50000.0, 0.0, 450.0), 0.1));

    // A kept place that is free wins, 60 cm up; a taken one falls back to the slots.
    FKPCrewMember Kept;
    Kept.bHasSavedTransform = true;
    Kept.SavedTransform = FTransform(FRotator(0.0, 90.0, 0.0), FVector(70000.0, 0.0, 150.0));
    const FTransform Place = Mode->ChooseSpawnTransform(Start, &Kept);
    EXPECT_TRUE(Place.GetLocation().Equals(FVector(70000.0, 0.0, 210.0), 0.1));
    EXPECT_NEAR(Place.Rotator().Yaw, 90.0, 0.01);
    Kept.SavedTransform = FTransform(FRotator(0.0, 0.0, 0.0), FVector(50000.0, 0.0, 150.0));
    EXPECT_TRUE(Mode->ChooseSpawnTransform(Start, &Kept).GetLocation().Equals(FVector(50000.0, 0.0, 450.0), 0.1));
}
} // namespace
