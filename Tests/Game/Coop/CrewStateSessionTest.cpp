// The crew's shared state over real sockets: a host world and crew members' worlds on 127.0.0.1. The pool
// is every member's displayed funds, collected items, the host's clock and career blobs arrive, and an
// answer to one player reaches that player alone.
#include <gtest/gtest.h>

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Audio/NewGameIntroSubsystem.h"
#include "Kelpmoor/Collection/CardboardBox.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPCoopControllerComponent.h"
#include "Kelpmoor/Coop/KPGameModeCoop.h"
#include "Kelpmoor/Coop/KPGameStateCoop.h"
#include "Kelpmoor/Coop/KPPlayerStateCoop.h"
#include "Kelpmoor/Economy/DaySummarySubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Framework/KelpmoorNames.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Game/Coop/CoopTestLogin.h"
#include "Support/NetTestSession.h"
#include "Support/PrintFString.h"

#include <cmath>

namespace
{
template <typename T>
T* CrewStateFirst(UWorld* World)
{
    TActorIterator<T> It(World);
    return It ? *It : nullptr;
}

class CrewStateSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        ASSERT_TRUE(Net.StartServer());
        A = Net.AddClient(CoopTestJoinOptions(TEXT("Ann"), TEXT("ann-1")));
        B = Net.AddClient(CoopTestJoinOptions(TEXT("Ben"), TEXT("ben-1")));
        ASSERT_TRUE(Net.WaitForJoin(A) && Net.WaitForJoin(B));
        Mode = Net.ServerWorld()->GetAuthGameMode<AKPGameModeCoop>();
        HostState = Net.ServerWorld()->GetGameState<AKPGameStateCoop>();
        AnnCoop = Net.ClientInstance(A)->GetSubsystem<UKPCoopClientSubsystem>();
        BenCoop = Net.ClientInstance(B)->GetSubsystem<UKPCoopClientSubsystem>();
        ASSERT_TRUE(Mode && HostState && AnnCoop && BenCoop);
        ASSERT_TRUE(Net.StepUntil([&] { return AnnCoop->GetCrewGameState() && BenCoop->GetCrewGameState(); }, 600));
        // Both have heard the host's welcome and the crew's news of Ben.
        const auto Heard = [](const UKPCoopClientSubsystem* Coop) {
            return Coop->GetChatHistory().ContainsByPredicate(
                [](const FKPChatHistoryEntry& Entry) { return Entry.Text == TEXT("Ben joined the crew (2/6)."); });
        };
        ASSERT_TRUE(Net.StepUntil([&] { return Heard(AnnCoop) && Heard(BenCoop); }, 600));
        AnnState = AnnCoop->GetCrewGameState();
    }

    FNetTestSession Net{TEXT("CrewStateLevel"),
                        [](UWorld& World) {
                            // Named as a level file names them, the same on every machine.
                            FActorSpawnParameters Params;
                            Params.Name = FName(TEXT("Clock"));
                            World.SpawnActor<ADayNightCycleManager>(Params);
                            Params.Name = FName(TEXT("Box_Kerb"));
                            ACardboardBox* Box = World.SpawnActor<ACardboardBox>(Params);
                            Box->SetActorLocation(FVector(3000.0, 0.0, 50.0));
                            Box->Mesh->SetSimulatePhysics(false);
                            Params.Name = FName(TEXT("Bin_Kerb"));
                            AWasteBin* Bin = World.SpawnActor<AWasteBin>(Params);
                            Bin->SetActorLocation(FVector(-3000.0, 0.0, 50.0));
                            Bin->Mesh->SetSimulatePhysics(false);
                        },
                        AKPGameModeCoop::StaticClass()};
    int32 A = 0;
    int32 B = 0;
    AKPGameModeCoop* Mode = nullptr;
    AKPGameStateCoop* HostState = nullptr;
    AKPGameStateCoop* AnnState = nullptr;
    UKPCoopClientSubsystem* AnnCoop = nullptr;
    UKPCoopClientSubsystem* BenCoop = nullptr;
};

TEST_F(CrewStateSessionTest, AMembersDisplayedFundsAreThePoolAndFollowIt)
{
    USorvoEconomySubsystem* Economy = Net.ClientInstance(A)->GetSubsystem<USorvoEconomySubsystem>();
    Economy->FundsGBP = 900.f; // her own career's money stays aside
    EXPECT_TRUE(Economy->IsCoopPoolMode());
    EXPECT_FLOAT_EQ(Economy->GetFunds(), 0.f);
    TArray<float> Changes;
    Economy->OnFundsChanged.AddLambda([&](float, float Change) { Changes.Add(Change); });
    Mode->AddPoolIncome(250000);
    Mode->AddLedgerEntry(TEXT("Crew"), TEXT("contract: Glass run"), 250000, true);
    Mode->SyncReplicatedState();
    ASSERT_TRUE(Net.StepUntil([&] { return Economy->GetFunds() > 0.f; }, 600));
    EXPECT_FLOAT_EQ(Economy->GetFunds(), 2500.f);
    ASSERT_FALSE(Changes.IsEmpty());
    EXPECT_FLOAT_EQ(Changes.Last(), 2500.f);
    ASSERT_TRUE(Net.StepUntil([&] { return AnnState->LedgerTail.Num() == 1; }, 600));
    EXPECT_EQ(AnnState->LedgerTail[0].PlayerName, FString(TEXT("Crew")));
    // The new-game intro pays no starting money into the crew's pool from a member's machine.
    EXPECT_FALSE(Net.ClientInstance(A)->GetSubsystem<UNewGameIntroSubsystem>()->PaysStartingMoney());
    EXPECT_TRUE(Net.ServerWorld()->GetGameInstance()->GetSubsystem<UNewGameIntroSubsystem>()->PaysStartingMoney());
    // The player states carry each player's co-op id from the join options, to that player's own game
    // only; everyone sees the crew handle.
    const AKPPlayerStateCoop* AnnOnHost = Net.ServerControllerOf(A)->GetPlayerState<AKPPlayerStateCoop>();
    ASSERT_NE(AnnOnHost, nullptr);
    EXPECT_EQ(AnnOnHost->CoopPlayerId, FString(TEXT("ann-1")));
    const AKPPlayerStateCoop* AnnHere = Net.ClientController(A)->GetPlayerState<AKPPlayerStateCoop>();
    ASSERT_TRUE(Net.StepUntil([&] { return AnnHere && AnnHere->CoopPlayerId == TEXT("ann-1"); }, 600));
    EXPECT_EQ(AnnHere->CrewHandle, AnnOnHost->CrewHandle);
    EXPECT_FALSE(AnnHere->CrewHandle.IsEmpty());
}

// What the host books for a member (a fine, fuel) is that member's day: its own game's summary takes it
// through the game's own path (its player state, read at each money flush), and the other member's does not.
TEST_F(CrewStateSessionTest, TheHostsBooksForAMemberAreThatMembersDay)
{
    Mode->AddPoolIncome(100000);
    APlayerController* AnnOnHost = Net.ServerControllerOf(A);
    Mode->HandleRunningCost(AnnOnHost, 1, 4388, uint8(ECompanyTransactionCategory::Fine), TEXT("Minor damage fine"));
    Mode->HandleRunningCost(AnnOnHost, 2, 1299, uint8(ECompanyTransactionCategory::Fuel), TEXT("Fuel purchase"));
    UDaySummarySubsystem* AnnDay = Net.ClientInstance(A)->GetSubsystem<UDaySummarySubsystem>();
    UDaySummarySubsystem* BenDay = Net.ClientInstance(B)->GetSubsystem<UDaySummarySubsystem>();
    ASSERT_TRUE(Net.StepUntil([&] { return AnnDay->Costs > 0.f; }, 1200, 30.0)) << AnnDay->Fines;
    EXPECT_FLOAT_EQ(AnnDay->Fines, 43.88f);
    EXPECT_FLOAT_EQ(AnnDay->Costs, 12.99f);
    // A second charge of the same kind adds to it.
    Mode->HandleRunningCost(AnnOnHost, 3, 100, uint8(ECompanyTransactionCategory::Fine), TEXT("Minor damage fine"));
    ASSERT_TRUE(Net.StepUntil([&] { return AnnDay->Fines > 43.9f; }, 1200, 30.0)) << AnnDay->Fines;
    EXPECT_FLOAT_EQ(AnnDay->Fines, 44.88f);
    EXPECT_FLOAT_EQ(BenDay->Fines, 0.f);
    EXPECT_FLOAT_EQ(BenDay->Costs, 0.f);

    // Her game goes and comes back on her kept place: her day comes back with her, and what the host books
    // for her afterwards reaches it too.
    const FString Token = Mode->GetSession()->FindMember(TEXT("ann-1"))->Token;
    // As when her game dies: it goes silent, and the host hears of her again before it has noticed.
    Net.SetClientPaused(A, true);
    const int32 Again = Net.AddClient(CoopTestJoinOptions(TEXT("Ann"), TEXT("ann-1")) + TEXT("?KPToken=") + Token);
    ASSERT_TRUE(Net.WaitForJoin(Again));
    UDaySummarySubsystem* BackDay = Net.ClientInstance(Again)->GetSubsystem<UDaySummarySubsystem>();
    ASSERT_TRUE(Net.StepUntil([&] { return BackDay->Costs > 0.f; }, 1200, 30.0)) << BackDay->Fines;
    EXPECT_FLOAT_EQ(BackDay->Fines, 44.88f);
    EXPECT_FLOAT_EQ(BackDay->Costs, 12.99f);
    Mode->HandleRunningCost(Net.ServerControllerOf(Again), 4, 500, uint8(ECompanyTransactionCategory::Fuel), TEXT("Fuel purchase"));
    ASSERT_TRUE(Net.StepUntil([&] { return BackDay->Costs > 13.f; }, 1200, 30.0)) << BackDay->Costs;
    EXPECT_FLOAT_EQ(BackDay->Costs, 17.99f);
}

TEST_F(CrewStateSessionTest, ItemsCollectedOnTheHostAreEmptiedOrTakenOnEveryMembersMachine)
{
    ACardboardBox* HostBox = CrewStateFirst<ACardboardBox>(Net.ServerWorld());
    AWasteBin* HostBin = CrewStateFirst<AWasteBin>(Net.ServerWorld());
    AWasteBin* AnnBin = CrewStateFirst<AWasteBin>(Net.ClientWorld(A));
    ASSERT_TRUE(HostBox && HostBin && AnnBin && CrewStateFirst<ACardboardBox>(Net.ClientWorld(A)));
    AnnBin->CurrentFillKg = 80.f;
    ASSERT_EQ(UKPCoopClientSubsystem::MakeItemKey(AnnBin), UKPCoopClientSubsystem::MakeItemKey(HostBin));
    // An entry of Ann's own (under her crew handle) is not applied again on her machine.
    const AKPPlayerStateCoop* AnnHere = Net.ClientController(A)->GetPlayerState<AKPPlayerStateCoop>();
    ASSERT_TRUE(Net.StepUntil([&] { return AnnHere && !AnnHere->CrewHandle.IsEmpty(); }, 600));
    HostState->RecordCollectedItem(UKPCoopClientSubsystem::MakeItemKey(HostBin), AnnHere->CrewHandle, 0.5f, false);
    ASSERT_TRUE(Net.StepUntil([&] { return AnnState->CollectedItems.Items.Num() == 1; }, 600));
    Net.Step(5);
    EXPECT_FLOAT_EQ(AnnBin->CurrentFillKg, 80.f);
    HostState->RecordCollectedItem(UKPCoopClientSubsystem::MakeItemKey(HostBox), AnnHere->CrewHandle, 1.f, true);
    ASSERT_TRUE(Net.StepUntil([&] { return AnnState->CollectedItems.Items.Num() == 2; }, 600));
    Net.Step(5);
    EXPECT_TRUE(IsValid(CrewStateFirst<ACardboardBox>(Net.ClientWorld(A))));

    // The host's own: the bin loses half of what it holds, the box is gone.
    HostState->RecordCollectedItem(UKPCoopClientSubsystem::MakeItemKey(HostBin), TEXT("hana-1"), 0.5f, false);
    HostState->RecordCollectedItem(UKPCoopClientSubsystem::MakeItemKey(HostBox), TEXT("hana-1"), 1.f, true);
    ASSERT_EQ(HostState->CollectedItems.Items.Num(), 2) << "the same path updates its entry";
    EXPECT_EQ(HostState->CollectedItems.Items[0].Serial, 2);
    ASSERT_TRUE(Net.StepUntil([&] { return !IsValid(CrewStateFirst<ACardboardBox>(Net.ClientWorld(A))); }, 600));
    EXPECT_NEAR(AnnBin->CurrentFillKg, 40.f, 0.01f);
    EXPECT_EQ(AnnState->CollectedItems.Items[0].Serial, 2);
    // The item the other member took can't be claimed again; a bin always can.
    EXPECT_TRUE(AnnCoop->CanClaimItem(AnnBin));
}

TEST_F(CrewStateSessionTest, AMemberTakesTheHostsClockWhenItIsMoreThanATenthOfAnHourOff)
{
    ADayNightCycleManager* HostClock = CrewStateFirst<ADayNightCycleManager>(Net.ServerWorld());
    ADayNightCycleManager* AnnClock = CrewStateFirst<ADayNightCycleManager>(Net.ClientWorld(A));
    ASSERT_TRUE(HostClock && AnnClock);
    HostClock->SetClock(3, 14.f);
    ASSERT_TRUE(Net.StepUntil([&] { return AnnState->ServerDayNumber == 3; }, 600));
    Net.Step(150); // past a check
    auto Gap = [&] {
        return std::fabs((AnnClock->GetDayNumber() - 1) * 24.0 + AnnClock->GetTimeOfDay() -
                         ((HostClock->GetDayNumber() - 1) * 24.0 + HostClock->GetTimeOfDay()));
    };
    EXPECT_LT(Gap(), 0.02);

    AnnClock->SetClock(3, HostClock->GetTimeOfDay() - 0.05f);
    Net.Step(150); // 2.5 s: at least one check
    EXPECT_NEAR(Gap(), 0.05, 0.01) << "0.05 hour off: her own clock stays";

    AnnClock->SetClock(3, HostClock->GetTimeOfDay() - 0.2f);
    Net.Step(150);
    EXPECT_LT(Gap(), 0.02) << "0.2 hour off: the host's clock at the next check";
}

TEST_F(CrewStateSessionTest, ACareerBlobOfTheBoardArrivesOncePerVersion)
{
    UFactoryContractSubsystem* AnnBoard = Net.ClientInstance(A)->GetSubsystem<UFactoryContractSubsystem>();
    UFactoryContractSubsystem* HostBoard = Net.ServerWorld()->GetGameInstance()->GetSubsystem<UFactoryContractSubsystem>();
    ASSERT_TRUE(AnnBoard && HostBoard);
    const auto HostBlob = [&]() -> FKPCareerBlob* {
        return HostState->CareerBlobs.FindByPredicate([](const FKPCareerBlob& Blob) { return Blob.System == FKelpmoorNames::Contracts; });
    };
    const auto MakeBoard = [](int32 Completed) {
        FContractBoardSaveData Board;
        Board.bValid = true;
        Board.ContractsCompletedCount = Completed;
        Board.NextContractId = 40 + Completed;
        return Board;
    };
    // The host's board goes out as a new version when it changes, and only then.
    HostBoard->CoopImportState(MakeBoard(3));
    Mode->RefreshCareerBlobs();
    ASSERT_NE(HostBlob(), nullptr);
    const int32 First = HostBlob()->Version;
    Mode->RefreshCareerBlobs();
    EXPECT_EQ(HostBlob()->Version, First) << "unchanged";
    ASSERT_TRUE(Net.StepUntil([&] { return AnnState->GetAppliedCareerVersions().FindRef(FKelpmoorNames::Contracts) == First; }, 600));
    EXPECT_EQ(AnnBoard->ContractsCompletedCount, 3);

    // The same version again with other contents (the host's checksum kept, so that it leaves the blob
    // alone): not applied a second time.
    AnnBoard->ContractsCompletedCount = 0;
    FKPCareerBlob Other = *HostBlob();
    const FContractBoardSaveData Five = MakeBoard(5);
    ASSERT_TRUE(FKPCareerBlob::Encode(FContractBoardSaveData::StaticStruct(), &Five, Other.Bytes));
    *HostBlob() = Other;
    ASSERT_TRUE(Net.StepUntil([&] {
        const FKPCareerBlob* Blob = AnnState->CareerBlobs.FindByPredicate([](const FKPCareerBlob& Each) { return Each.System == FKelpmoorNames::Contracts; });
        return Blob && Blob->Bytes == Other.Bytes;
    }, 600));
    Net.Step(5);
    EXPECT_EQ(AnnBoard->ContractsCompletedCount, 0);
    HostBoard->CoopImportState(Five);
    Mode->RefreshCareerBlobs();
    EXPECT_EQ(HostBlob()->Version, First + 1);
    ASSERT_TRUE(Net.StepUntil([&] { return AnnState->GetAppliedCareerVersions().FindRef(FKelpmoorNames::Contracts) == First + 1; }, 600));
    EXPECT_EQ(AnnBoard->ContractsCompletedCount, 5);
    // A blob that does not read still moves the version on.
    HostBlob()->Version = First + 2;
    HostBlob()->Bytes = {1, 2, 3};
    ASSERT_TRUE(Net.StepUntil([&] { return AnnState->GetAppliedCareerVersions().FindRef(FKelpmoorNames::Contracts) == First + 2; }, 600));
    EXPECT_EQ(AnnBoard->ContractsCompletedCount, 5);
}

TEST_F(CrewStateSessionTest, AnAnswerToOnePlayerReachesThatPlayersChatAlone)
{
    UKPCoopControllerComponent* AnnOnHost = Net.ServerControllerOf(A)->FindComponentByClass<UKPCoopControllerComponent>();
    ASSERT_NE(AnnOnHost, nullptr);
    const int32 BenLines = BenCoop->GetChatHistory().Num();
    AnnOnHost->ClientSystemMessage(TEXT("Respawn ready in 12 s."));
    const int32 AnnLines = AnnCoop->GetChatHistory().Num();
    ASSERT_TRUE(Net.StepUntil([&] { return AnnCoop->GetChatHistory().Num() > AnnLines; }, 600));
    EXPECT_EQ(AnnCoop->GetChatHistory().Last().Text, FString(TEXT("Respawn ready in 12 s.")));
    EXPECT_EQ(AnnCoop->GetChatHistory().Last().Kind, EKPChatKind::System);
    Net.Step(30);
    EXPECT_EQ(BenCoop->GetChatHistory().Num(), BenLines);

    // Pings expire on the host at their time.
    FKPMapPing Ping;
    Ping.ExpiresAtServerTime = static_cast<float>(HostState->GetServerWorldTimeSeconds());
    HostState->Pings = {Ping};
    Net.Step(20);
    EXPECT_TRUE(HostState->Pings.IsEmpty());
}
} // namespace
