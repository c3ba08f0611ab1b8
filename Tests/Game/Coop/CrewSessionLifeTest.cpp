// Crew chat and the session's life over real sockets on 127.0.0.1: the chat commands a player types and
// what the host makes of them, ownership passing on as players leave, and players removed for inactivity.
#include <gtest/gtest.h>

#include "Engine/Core/FileHelper.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/PlayerController.h"
#include "Game/Coop/CoopTestLogin.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPCoopControllerComponent.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Coop/KPEmoji.h"
#include "Kelpmoor/Coop/KPGameModeCoop.h"
#include "Kelpmoor/Coop/KPGameStateCoop.h"
#include "Kelpmoor/Coop/KPPlayerStateCoop.h"
#include "Kelpmoor/Coop/KPSessionState.h"
#include "Support/NetTestSession.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace
{
class CrewSessionLife : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        IFileManager::Get().DeleteDirectory(*(FPaths::ProjectSavedDir() + TEXT("Coop")), false, true);
    }
    void TearDown() override
    {
        UKPCoopSettings* Settings = GetMutableDefault<UKPCoopSettings>();
        Settings->AfkLimitSeconds = SavedAfk[0];
        Settings->AfkWarnSeconds = SavedAfk[1];
        Settings->AfkJoinGraceSeconds = SavedAfk[2];
    }
    bool Start(bool bListen = false)
    {
        if (!Net.StartServer(bListen, bListen ? CoopTestJoinOptions(TEXT("Hosty"), TEXT("host-1")) : FString())) return false;
        Mode = Net.ServerWorld()->GetAuthGameMode<AKPGameModeCoop>();
        return Mode != nullptr;
    }
    int32 Join(const FString& Name, const FString& Pid)
    {
        const int32 Client = Net.AddClient(CoopTestJoinOptions(Name, Pid));
        EXPECT_TRUE(Net.WaitForJoin(Client));
        UKPCoopClientSubsystem* Coop = CoopOf(Client);
        EXPECT_TRUE(Net.StepUntil([&] { return Coop->GetCrewGameState() && Heard(Client, TEXT("joined the crew")); }, 600));
        return Client;
    }
    UKPCoopClientSubsystem* CoopOf(int32 Client) const { return Net.ClientInstance(Client)->GetSubsystem<UKPCoopClientSubsystem>(); }
    bool Heard(int32 Client, const FString& Part) const
    {
        return CoopOf(Client)->GetChatHistory().ContainsByPredicate(
            [&Part](const FKPChatHistoryEntry& Entry) { return Entry.Text.Contains(Part, ESearchCase::CaseSensitive); });
    }
    int32 Count(int32 Client, const FString& Part) const
    {
        int32 Found = 0;
        for (const FKPChatHistoryEntry& Entry : CoopOf(Client)->GetChatHistory())
            if (Entry.Text.Contains(Part, ESearchCase::CaseSensitive)) ++Found;
        return Found;
    }
    bool WaitToHear(int32 Client, const FString& Part, int32 Frames = 600)
    {
        return Net.StepUntil([&] { return Heard(Client, Part); }, Frames, 30.0);
    }
    AKPPlayerStateCoop* HostStateOf(int32 Client) const { return Net.ServerControllerOf(Client)->GetPlayerState<AKPPlayerStateCoop>(); }

    FNetTestSession Net{TEXT("CrewLifeLevel"), [](UWorld&) {}, AKPGameModeCoop::StaticClass()};
    AKPGameModeCoop* Mode = nullptr;
    const float SavedAfk[3] = {GetDefault<UKPCoopSettings>()->AfkLimitSeconds, GetDefault<UKPCoopSettings>()->AfkWarnSeconds,
                               GetDefault<UKPCoopSettings>()->AfkJoinGraceSeconds};
};
} // namespace

TEST_F(CrewSessionLife, ChatCommandsRunOnTheMembersGameAndTheHostJudgesThem)
{
    ASSERT_TRUE(Start());
    const int32 Ann = Join(TEXT("Ann"), TEXT("ann-1"));
    const int32 Sam = Join(TEXT("Sam+Lee"), TEXT("sam-1"));
    UKPCoopClientSubsystem* AnnCoop = CoopOf(Ann);
    UKPCoopClientSubsystem* SamCoop = CoopOf(Sam);
    ASSERT_TRUE(Net.StepUntil([&] { return AnnCoop->GetCrewGameState()->PlayerArray.Num() == 2; }, 600));

    // Plain text goes to the host with its emojis and comes back to everyone.
    EXPECT_EQ(AnnCoop->RunChatCommand(TEXT("hello :thumbsup:")), FString());
    const FString Hello = TEXT("hello ") + KPCoop::MakeEmojiText(0);
    ASSERT_TRUE(WaitToHear(Sam, Hello));
    EXPECT_EQ(SamCoop->GetChatHistory().Last().SenderName, FString(TEXT("Ann")));
    EXPECT_EQ(SamCoop->GetChatHistory().Last().Kind, EKPChatKind::Owner);
    EXPECT_EQ(AnnCoop->RunChatCommand(TEXT("   ")), FString());

    // Replies for the typist alone.
    EXPECT_EQ(AnnCoop->RunChatCommand(TEXT("/dance")), FString(TEXT("Say who: for example /mute Sam.")));
    EXPECT_EQ(AnnCoop->RunChatCommand(TEXT("/mute")), FString(TEXT("Say who: for example /mute Sam.")));
    EXPECT_EQ(AnnCoop->RunChatCommand(TEXT("/dance Sam")), FString(TEXT("No one called Sam here.")));
    EXPECT_EQ(AnnCoop->RunChatCommand(TEXT("/dance \"sam lee\"")), FString(TEXT("Unknown command. Type /help.")));
    EXPECT_TRUE(AnnCoop->RunChatCommand(TEXT("/?")).StartsWith(TEXT("/mute name, /unmute name, /clear")));
    EXPECT_TRUE(AnnCoop->RunChatCommand(TEXT("/EMOJIS")).StartsWith(TEXT(":thumbsup: :thumbsdown: :cry: ")));

    // Sam is not the owner: his /end goes to the host, which refuses it.
    EXPECT_EQ(SamCoop->RunChatCommand(TEXT("/end")), FString());
    ASSERT_TRUE(WaitToHear(Sam, TEXT("Only the session owner can do that.")));
    EXPECT_LT(Mode->GetEndAt(), 0.0);

    // Ann's own mute list: Sam's lines stop reaching her chat, not his.
    EXPECT_EQ(AnnCoop->RunChatCommand(TEXT("/MUTE \"Sam Lee\"")), FString(TEXT("Sam Lee muted (only for you).")));
    SamCoop->RunChatCommand(TEXT("anyone there?"));
    ASSERT_TRUE(WaitToHear(Sam, TEXT("anyone there?")));
    Net.Step(20);
    EXPECT_FALSE(Heard(Ann, TEXT("anyone there?")));
    // Or by the crew handle everyone sees, never the player id the host keeps.
    EXPECT_EQ(AnnCoop->RunChatCommand(TEXT("/unmute sam-1")), FString(TEXT("No one called sam-1 here.")));
    EXPECT_EQ(AnnCoop->RunChatCommand(TEXT("/unmute ") + HostStateOf(Sam)->CrewHandle), FString(TEXT("Sam Lee unmuted (only for you).")));

    // A report with its reason in words; the host keeps it in its file and thanks Ann.
    EXPECT_EQ(AnnCoop->RunChatCommand(TEXT("/report \"Sam Lee\" spamming the chat")), FString());
    ASSERT_TRUE(WaitToHear(Ann, TEXT("Thanks: your report about Sam Lee was saved.")));
    std::ifstream File(AKPGameModeCoop::GetChatReportPath().Std());
    std::string Line;
    ASSERT_TRUE(std::getline(File, Line));
    const nlohmann::json Record = nlohmann::json::parse(Line);
    EXPECT_EQ(Record["reason"], "spamming the chat");
    EXPECT_EQ(Record["lines"], (nlohmann::json{"anyone there?"}));

    // A ping from the truck; a silence and a kick from the owner.
    EXPECT_EQ(AnnCoop->RunChatCommand(TEXT("/ping")), FString(TEXT("Ping placed at your truck.")));
    AKPGameStateCoop* Crew = Mode->GetCoopGameState();
    ASSERT_TRUE(Net.StepUntil([&] { return Crew->Pings.Num() == 1; }, 300));
    EXPECT_EQ(AnnCoop->RunChatCommand(TEXT("/silence \"Sam Lee\"")), FString());
    ASSERT_TRUE(WaitToHear(Sam, TEXT("The session owner muted you in chat.")));
    ASSERT_TRUE(Net.StepUntil([&] { return HostStateOf(Sam)->bOwnerMuted; }, 300));
    EXPECT_EQ(AnnCoop->RunChatCommand(TEXT("/kick \"Sam Lee\"")), FString());
    ASSERT_TRUE(WaitToHear(Ann, TEXT("Sam Lee was removed by the session owner.")));
    ASSERT_TRUE(Net.StepUntil([&] { return SamCoop->GetPendingLeaveReason() == EKPJoinError::Kicked; }, 300));
    // The kicked player's own logout keeps no seat.
    ASSERT_TRUE(WaitToHear(Ann, TEXT("Sam Lee left the session.")));
    EXPECT_EQ(Mode->GetSession()->CountLiveReservations(Net.ServerWorld()->GetTimeSeconds()), 0);
    EXPECT_TRUE(SamCoop->GetReconnectToken().IsEmpty());

    // An inactivity warning of no seconds clears the deadline without a line.
    UKPCoopControllerComponent* AnnLink = Net.ClientController(Ann)->FindComponentByClass<UKPCoopControllerComponent>();
    AnnCoop->AfkWarningDeadline = 12.f;
    const int32 Lines = AnnCoop->GetChatHistory().Num();
    AnnLink->ClientAfkWarning_Implementation(0.f);
    EXPECT_EQ(AnnCoop->AfkWarningDeadline, 0.f);
    EXPECT_EQ(AnnCoop->GetChatHistory().Num(), Lines);
}

TEST_F(CrewSessionLife, OwnershipPassesToTheEarliestJoinedAndWaitsForAnOwnerWhoLeftNobody)
{
    ASSERT_TRUE(Start());
    const int32 Ann = Join(TEXT("Ann"), TEXT("ann-1"));
    const int32 Ben = Join(TEXT("Ben"), TEXT("ben-1"));
    const int32 Cal = Join(TEXT("Cal"), TEXT("cal-1"));
    AKPGameStateCoop* Crew = Mode->GetCoopGameState();
    EXPECT_EQ(Crew->OwnerPlayerId, FString(TEXT("ann-1")));
    EXPECT_FALSE(Heard(Ann, TEXT("is now the session owner")));

    // Ben leaves first: Ann keeps it. Then Ann leaves: Cal, the earliest left, is told to everyone.
    Net.RemoveClient(Ben);
    ASSERT_TRUE(WaitToHear(Cal, TEXT("Ben left the session")));
    EXPECT_EQ(Crew->OwnerPlayerId, FString(TEXT("ann-1")));
    Net.RemoveClient(Ann);
    ASSERT_TRUE(WaitToHear(Cal, TEXT("Cal is now the session owner.")));
    EXPECT_TRUE(HostStateOf(Cal)->bSessionOwner);
    // Cal leaves nobody behind: his kept place holds the session for him, so the next arrival is not the
    // owner; once the place lapses, ownership passes to those connected.
    Net.RemoveClient(Cal);
    ASSERT_TRUE(Net.StepUntil([&] { return Mode->CountConnectedPlayers() == 0; }, 600));
    ASSERT_TRUE(Mode->GetSession()->HasLiveReservation(TEXT("cal-1"), Net.ServerWorld()->GetTimeSeconds()));
    EXPECT_EQ(Crew->OwnerPlayerId, FString(TEXT("cal-1")));

    const int32 Dee = Join(TEXT("Dee"), TEXT("dee-1"));
    Net.Step(30);
    EXPECT_EQ(Crew->OwnerPlayerId, FString(TEXT("cal-1")));
    EXPECT_FALSE(HostStateOf(Dee)->bSessionOwner);
    Mode->GetSession()->Reservations.Find(TEXT("cal-1"))->ExpiresAt = Net.ServerWorld()->GetTimeSeconds();
    ASSERT_TRUE(WaitToHear(Dee, TEXT("Dee is now the session owner.")));
    EXPECT_EQ(Crew->OwnerPlayerId, FString(TEXT("dee-1")));
    EXPECT_TRUE(HostStateOf(Dee)->bSessionOwner);
    EXPECT_FALSE(Mode->IsSessionEnded());

    // With nobody connected when it lapses, the session has no owner, and the next arrival owns it silently.
    Net.RemoveClient(Dee);
    ASSERT_TRUE(Net.StepUntil([&] { return Mode->CountConnectedPlayers() == 0; }, 600));
    Mode->GetSession()->Reservations.Find(TEXT("dee-1"))->ExpiresAt = Net.ServerWorld()->GetTimeSeconds();
    ASSERT_TRUE(Net.StepUntil([&] { return Crew->OwnerPlayerId.IsEmpty(); }, 600));
    const int32 Eve = Join(TEXT("Eve"), TEXT("eve-1"));
    Net.Step(30);
    EXPECT_EQ(Crew->OwnerPlayerId, FString(TEXT("eve-1")));
    EXPECT_FALSE(Heard(Eve, TEXT("is now the session owner")));
    EXPECT_FALSE(Mode->IsSessionEnded());
}

TEST_F(CrewSessionLife, AnIdlePlayerIsWarnedOnceThenRemovedButNeverTheHostsOwnPlayer)
{
    UKPCoopSettings* Settings = GetMutableDefault<UKPCoopSettings>();
    Settings->AfkLimitSeconds = 6.f;
    Settings->AfkWarnSeconds = 3.f;
    Settings->AfkJoinGraceSeconds = 0.f;
    ASSERT_TRUE(Start(/*bListen=*/true));
    APlayerController* HostPlayer = Net.ServerWorld()->GetFirstPlayerController();
    ASSERT_TRUE(HostPlayer && HostPlayer->IsLocalController());
    const int32 Ann = Join(TEXT("Ann"), TEXT("ann-1"));
    UKPCoopClientSubsystem* AnnCoop = CoopOf(Ann);
    const FString Warning = TEXT("Are you still there? You'll be removed for inactivity in");
    ASSERT_TRUE(WaitToHear(Ann, Warning, 600));
    EXPECT_GT(AnnCoop->AfkWarningDeadline, 0.f);
    Net.Step(60);
    EXPECT_EQ(Count(Ann, Warning), 1) << "warned once";

    // A status report with input is a sign of life: the warning is taken back.
    Mode->HandleReportStatus(Net.ServerControllerOf(Ann), EKPTruckStatus::Driving, {}, true);
    ASSERT_TRUE(Net.StepUntil([&] { return AnnCoop->AfkWarningDeadline == 0.f; }, 300));
    EXPECT_FALSE(HostStateOf(Ann)->bAfkWarned);

    // Idle to the limit: removed, told why, and the place is kept like any departure.
    ASSERT_TRUE(Net.StepUntil([&] { return AnnCoop->GetPendingLeaveReason() == EKPJoinError::RemovedForInactivity; }, 900, 30.0));
    EXPECT_EQ(Count(Ann, Warning), 2);
    UKPCoopClientSubsystem* HostCoop = Net.ServerWorld()->GetGameInstance()->GetSubsystem<UKPCoopClientSubsystem>();
    EXPECT_TRUE(HostCoop->GetChatHistory().ContainsByPredicate(
        [](const FKPChatHistoryEntry& Entry) { return Entry.Text == TEXT("Ann was removed for inactivity."); }));
    ASSERT_TRUE(Net.StepUntil([&] { return Mode->GetSession()->HasLiveReservation(TEXT("ann-1"), Net.ServerWorld()->GetTimeSeconds()); },
                              300));
    // The host's own player, idle all along, was never warned.
    EXPECT_FALSE(HostPlayer->GetPlayerState<AKPPlayerStateCoop>()->bAfkWarned);
    EXPECT_FALSE(HostCoop->GetChatHistory().ContainsByPredicate(
        [&Warning](const FKPChatHistoryEntry& Entry) { return Entry.Text.StartsWith(Warning); }));
    EXPECT_FALSE(Mode->IsSessionEnded());
}
