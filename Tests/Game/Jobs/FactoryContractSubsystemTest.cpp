// The contract board: deliveries, completion rewards, expiry on its own clock, offers from the templates,
// saving, co-op refusals and the host's checks of a crew member's forwarded actions.
#include <gtest/gtest.h>

#include "Engine/Framework/PlayerController.h"
#include "Engine/Net/NetConnection.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Coop/KPCoopControllerComponent.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Jobs/ContractSettings.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Types/GameRandom.h"
#include "Support/PlayTest.h"

#include <cmath>
#include <limits>
#include <memory>

namespace {
// Builds a contract that is not yet on any board. Objectives keep the order given, and the same
// commodity may appear twice, which gives two separate objectives. With the defaults, 10 t
// delivered is worth 10 × 10 = 100 credits, and the contract runs for 1000 seconds.
FFactoryContract MakeContract(std::initializer_list<std::pair<const char*, float>> Objectives, float PerTon = 10.f,
                              float TimeLimit = 1000.f)
{
    FFactoryContract Contract;
    Contract.ContractName = TEXT("Glass run");
    Contract.RewardCreditsPerTon = PerTon;
    Contract.TimeLimitSeconds = TimeLimit;
    for (const auto& [Commodity, Tons] : Objectives)
    {
        // The reference points into the array and holds only until the next element is added, so
        // each objective is filled in completely within its own pass.
        FContractObjective& Objective = Contract.Objectives.AddDefaulted_GetRef();
        Objective.CommodityId = FName(Commodity);
        Objective.RequiredTons = Tons;
    }
    return Contract;
}

// Gives each test a running game with an empty board on which every commodity counts as
// deliverable. Settings and the random source are shared by the whole process, so whatever a test
// changes there has to be put back in TearDown.
class FactoryContractSubsystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        UContractSettings* Settings = GetMutableDefault<UContractSettings>();
        // GetMutableDefault returns the one settings object of the process. Tests overwrite its
        // templates and its limit, and without these copies the changes would leak into later
        // tests.
        SavedTemplates = Settings->ContractTemplates;
        SavedMaxAvailable = Settings->MaxAvailableContracts;
        // Seeded before the game is built, so that draws made while it starts are repeatable too.
        FGameRandom::UseSeededSource(777);
        Play = std::make_unique<FPlayTest>();
        // Steps of a whole second keep waits of several hundred seconds short; the clock checks
        // below allow a few seconds of tolerance.
        Play->FixedDt = 1.f;
        Play->OpenBuiltLevel([](UWorld&) {});
        Board = Play->GameInstance()->GetSubsystem<UFactoryContractSubsystem>();
        ASSERT_NE(Board, nullptr);
        // Anything the board holds after start-up would upset the counts and the index 0 lookups
        // in the tests.
        Board->AvailableContracts.Reset();
        Board->ActiveContracts.Reset();
        // Without this the outcome would depend on which delivery sites the level contains. The
        // test of undeliverable materials installs its own check.
        Board->DeliveryTargetCheck = [](const UGameInstance*, FName) { return true; };
        Economy = Play->GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
    }

    void TearDown() override
    {
        // The game goes first, while the settings are still those it ran with. From here on Board
        // and Economy point to nothing.
        Play.reset();
        UContractSettings* Settings = GetMutableDefault<UContractSettings>();
        Settings->ContractTemplates = SavedTemplates;
        Settings->MaxAvailableContracts = SavedMaxAvailable;
        FGameRandom::UseSharedSource();
    }

    // Posts the contract, accepts it and returns its id. It empties the whole list of offers
    // afterwards, so an offer posted before the call is lost as well. Contracts taken one after
    // the other stand in ActiveContracts in that order, which the tests use to index them.
    int32 Take(const FFactoryContract& Contract)
    {
        const int32 Id = Board->AddExternalContract(Contract);
        EXPECT_TRUE(Board->AcceptContract(Id));
        Board->AvailableContracts.Reset(); // the random offer that followed
        return Id;
    }

    // Writes the rating directly, so a test can stand exactly on either side of a threshold
    // without earning it.
    void SetReputation(float Reputation)
    {
        Play->GameInstance()->GetSubsystem<UPlayerProgressionSubsystem>()->Reputation = Reputation;
    }

    TArray<FContractTemplate> SavedTemplates;
    // Only a placeholder: SetUp replaces it with the configured limit before a test body runs.
    int32 SavedMaxAvailable = 8;
    std::unique_ptr<FPlayTest> Play;
    // Not owned. It belongs to the game instance inside Play, so a test that replaces Play must
    // fetch it again.
    UFactoryContractSubsystem* Board = nullptr;
    USorvoEconomySubsystem* Economy = nullptr;
};

// Each matching objective receives the full tonnage, in the same contract as well as across
// contracts. The first 20 t are booked three times, yet the call returns 20 and not 60, since the
// return value is what was used of the load.
TEST_F(FactoryContractSubsystemTest, OneDeliveryCountsForEveryMatchingObjectiveWithoutSurplus)
{
    Take(MakeContract({{"Waste.Glass", 30.f}}));
    Take(MakeContract({{"Waste.Glass", 25.f}, {"Waste.Glass", 40.f}, {"Waste.Metal", 5.f}}));
    TArray<FFactoryContract> Completed;
    // Keeps copies, because a completed contract leaves ActiveContracts and could not be inspected
    // there any more.
    Board->OnContractCompleted.AddLambda([&](const FFactoryContract& C) { Completed.Add(C); });

    // A load of 0.0001 t is too small to count and reports nothing delivered.
    EXPECT_FLOAT_EQ(Board->DeliverToContracts(FName(TEXT("Waste.Glass")), 0.0001f), 0.f);
    EXPECT_FLOAT_EQ(Board->DeliverToContracts(FName(TEXT("Waste.Glass")), 20.f), 20.f);
    ASSERT_EQ(Board->ActiveContracts.Num(), 2);
    EXPECT_FLOAT_EQ(Board->ActiveContracts[0].Objectives[0].DeliveredTons, 20.f);
    EXPECT_FLOAT_EQ(Board->ActiveContracts[1].Objectives[0].DeliveredTons, 20.f);
    EXPECT_FLOAT_EQ(Board->ActiveContracts[1].Objectives[1].DeliveredTons, 20.f);

    // The glass total is now 40 t: the first contract stops at 30 and completes, the 25 t
    // objective stops at 25 and the 40 t one is exactly full. Only the 5 t of metal keep the
    // second contract open, and it moves up to index 0.
    Board->DeliverToContracts(FName(TEXT("Waste.Glass")), 20.f);
    ASSERT_EQ(Completed.Num(), 1);
    ASSERT_EQ(Board->ActiveContracts.Num(), 1);
    EXPECT_FLOAT_EQ(Board->ActiveContracts[0].Objectives[0].DeliveredTons, 25.f); // the surplus goes nowhere
    EXPECT_FLOAT_EQ(Completed[0].Objectives[0].DeliveredTons, 30.f);
    EXPECT_EQ(Completed[0].State, EContractState::Completed);

    // Within 0.0001 t of every requirement completes, though the delivery matched one objective.
    Board->ActiveContracts[0].Objectives[1].DeliveredTons = 40.f - 0.00005f;
    Board->ActiveContracts[0].Objectives[0].DeliveredTons = 25.f;
    // The metal is the last real gap. The second glass objective stands at 39.99995 t, which is
    // 0.00005 short and therefore passes, so this one delivery closes the contract.
    Board->DeliverToContracts(FName(TEXT("Waste.Metal")), 5.f);
    EXPECT_EQ(Completed.Num(), 2);
    EXPECT_TRUE(Board->ActiveContracts.IsEmpty());
    EXPECT_EQ(Board->GetContractsCompletedCount(), 2);
}

// The bonus depends on the share of time left at completion, and only the highest tier reached
// applies; tiers are not multiplied together. A played card then multiplies the payout on its own.
TEST_F(FactoryContractSubsystemTest, EarlyCompletionPaysTheBestTierReachedAndCardsMultiply)
{
    struct FCase
    {
        double SecondsUsed;
        float Multiplier;
    };
    // After 150 of 1000 seconds a share of 0.85 is left, which reaches all three tiers, and the
    // best pays 100 × 1.3 = 130. After 610 seconds 0.39 is left, just under the lowest tier at
    // 0.4, so the plain 100 is paid.
    const FCase Cases[] = {{150.0, 1.3f}, {610.0, 1.f}};
    for (const FCase& Case : Cases)
    {
        FFactoryContract Contract = MakeContract({{"Waste.Glass", 10.f}}, 10.f, 1000.f);
        Contract.EarlyBonusTiers = {{0.4f, 1.1f}, {0.6f, 1.2f}, {0.8f, 1.3f}};
        Take(Contract);
        Play->StepSeconds(Case.SecondsUsed);
        // Read after the waiting time, so that the difference holds only what the delivery paid.
        const float Before = Economy->GetFunds();
        Board->DeliverToContracts(FName(TEXT("Waste.Glass")), 10.f);
        EXPECT_NEAR(Economy->GetFunds() - Before, 100.f * Case.Multiplier, 0.01f) << Case.SecondsUsed;
    }

    UCardSubsystem* Cards = Play->GameInstance()->GetSubsystem<UCardSubsystem>();
    ASSERT_TRUE(Cards->GrantCard(FName(TEXT("GoldenContract"))));
    // The completions above have dealt cards already, so the one just granted is found at the end
    // of the list, not at index 0.
    ASSERT_TRUE(Cards->PlayCard(Cards->OwnedCards.Last().InstanceId));
    // No bonus tiers are set on this contract, so its base is 10 t × 10 = 100 credits and the
    // expected 500 is the card's factor of five alone.
    Take(MakeContract({{"Waste.Glass", 10.f}}, 10.f, 1000.f));
    const float Before = Economy->GetFunds();
    Board->DeliverToContracts(FName(TEXT("Waste.Glass")), 10.f);
    EXPECT_NEAR(Economy->GetFunds() - Before, 500.f, 0.01f);
    // Its one use went with that contract; every completion also deals a card.
    EXPECT_FALSE(Cards->ActiveEffects.ContainsByPredicate(
        [](const FActiveCardEffect& E) { return E.CardId == FName(TEXT("GoldenContract")); }));
    EXPECT_GE(Cards->OwnedCards.Num(), 1);
}

// Running out and being abandoned are both announced through OnContractExpired; a listener can
// tell them apart only by the state, Expired or Failed.
TEST_F(FactoryContractSubsystemTest, ContractsRunOutOnTheBoardClockAndAbandoningFails)
{
    TArray<FFactoryContract> Ended;
    Board->OnContractExpired.AddLambda([&](const FFactoryContract& C) { Ended.Add(C); });
    // A limit of zero is the edge case: the remaining fraction must come out as 0 rather than as
    // the result of dividing by zero. No time is stepped before the prune, so a contract with
    // exactly nothing left already counts as expired.
    const int32 Instant = Take(MakeContract({{"Waste.Glass", 10.f}}, 10.f, 0.f));
    EXPECT_FLOAT_EQ(Board->GetTimeRemainingFraction(Board->ActiveContracts[0]), 0.f);
    Board->PruneExpiredContracts();
    ASSERT_EQ(Ended.Num(), 1);
    EXPECT_EQ(Ended[0].ContractId, Instant);
    EXPECT_EQ(Ended[0].State, EContractState::Expired);

    const int32 Left = Take(MakeContract({{"Waste.Glass", 10.f}}));
    // An id that is not on the board is refused, and the contract that is there stays active.
    EXPECT_FALSE(Board->AbandonContract(Left + 100));
    EXPECT_TRUE(Board->AbandonContract(Left));
    ASSERT_EQ(Ended.Num(), 2);
    EXPECT_EQ(Ended[1].State, EContractState::Failed);
    EXPECT_TRUE(Board->ActiveContracts.IsEmpty());
}

// Deadlines are measured on the board's own clock, not on the time of the current level, which
// would start again with each level.
TEST_F(FactoryContractSubsystemTest, TheClockKeepsCountingAcrossALevelChangeAndThroughASave)
{
    Play->StepSeconds(300.0);
    // Accepted at about 300 seconds on the clock. Another 200 before and 100 after the level
    // change bring it to 600, so 300 of the 1000 seconds are used and 700 remain.
    const int32 Id = Take(MakeContract({{"Waste.Glass", 10.f}}, 10.f, 1000.f));
    Play->StepSeconds(200.0);
    // The board belongs to the game instance, which outlives the level, so the same pointer is
    // used before and after.
    Play->OpenBuiltLevel([](UWorld&) {});
    Play->StepSeconds(100.0);
    EXPECT_NEAR(Board->GetContractClockSeconds(), 600.f, 3.f);
    ASSERT_EQ(Board->ActiveContracts.Num(), 1);
    EXPECT_NEAR(Board->GetSecondsRemaining(Board->ActiveContracts[0]), 700.f, 3.f);

    // Saved and loaded into a fresh career: the same seconds remain, and numbering goes on above the ids.
    FContractBoardSaveData Data = Board->MakeSaveData();
    // Pretends that the saved counter is too low. Loading has to lift it above the highest id
    // among the loaded contracts, otherwise a new contract could share an id with this one.
    Data.NextContractId = 1;
    // The old game is gone before the new one is built, and Board is unusable until it is fetched
    // again three lines below.
    Play.reset();
    Play = std::make_unique<FPlayTest>();
    Play->OpenBuiltLevel([](UWorld&) {});
    Board = Play->GameInstance()->GetSubsystem<UFactoryContractSubsystem>();
    Board->LoadSaveData(Data);
    ASSERT_EQ(Board->ActiveContracts.Num(), 1);
    EXPECT_NEAR(Board->GetSecondsRemaining(Board->ActiveContracts[0]), 700.f, 3.f);
    EXPECT_GT(Board->NextContractId, Id);
}

// The net mode alone decides here; no second player is connected. AddExternalContract answers 0
// for a refusal, so a posted contract always has an id other than 0.
TEST_F(FactoryContractSubsystemTest, CoopSessionsRefuseCleanupContractsAndClientsAnyExternalOne)
{
    FFactoryContract Cleanup = MakeContract({{"Cleanup.Glass", 1.f}});
    Cleanup.bIsCleanupContract = true;
    FFactoryContract Service = MakeContract({{"Winter.Grit.A", 1.f}});
    Service.bIsServiceContract = true;
    Play->World()->SetNetMode(NM_ListenServer);
    EXPECT_EQ(Board->AddExternalContract(Cleanup), 0);
    EXPECT_NE(Board->AddExternalContract(Service), 0);
    Play->World()->SetNetMode(NM_Client);
    EXPECT_EQ(Board->AddExternalContract(Service), 0);
    // A client draws no offers of its own. The count of one below is the service contract that was
    // posted as host.
    Board->GenerateRandomContract();
    Play->World()->SetNetMode(NM_Standalone);
    EXPECT_EQ(Board->AvailableContracts.Num(), 1);
    // Cleanup contracts are never saved.
    Board->AddExternalContract(Cleanup);
    // The save must carry the service offer alone, whatever cleanup work is on the board.
    EXPECT_EQ(Board->MakeSaveData().AvailableContracts.Num(), 1);
}

// Cleanup offers take no place from ordinary ones. With 7 ordinary and 3 cleanup offers the board
// holds 10, above the limit of 8, and still gets its eighth ordinary offer.
TEST_F(FactoryContractSubsystemTest, RandomOffersStopAtTheLimitOfOrdinaryOffers)
{
    struct FCase
    {
        int32 Random;
        int32 Limit;
        bool bOffered;
    };
    // The last two rows cover a limit of 0, which behaves like 1: an empty board still receives
    // one offer, and a board with one ordinary offer receives none.
    const FCase Cases[] = {{8, 8, false}, {7, 8, true}, {1, 0, false}, {0, 0, true}};
    for (const FCase& Case : Cases)
    {
        Board->AvailableContracts.Reset();
        GetMutableDefault<UContractSettings>()->MaxAvailableContracts = Case.Limit;
        // These contracts carry no cleanup, service or special flag, so they count as ordinary
        // offers although they were not drawn from a template.
        for (int32 Index = 0; Index < Case.Random; ++Index)
            Board->AddExternalContract(MakeContract({{"Waste.Glass", 1.f}}));
        for (int32 Index = 0; Index < 3; ++Index)
        {
            FFactoryContract Cleanup = MakeContract({{"Cleanup.Glass", 1.f}});
            Cleanup.bIsCleanupContract = true;
            Board->AddExternalContract(Cleanup);
        }
        const int32 Before = Board->AvailableContracts.Num();
        Board->GenerateRandomContract();
        EXPECT_EQ(Board->AvailableContracts.Num() - Before, Case.bOffered ? 1 : 0) << Case.Random << "/" << Case.Limit;
    }
}

// A draw prefers templates that are not yet on the board and repeats one only when all candidates
// are used up. An export order becomes a candidate at a rating of 100.
TEST_F(FactoryContractSubsystemTest, FreshTemplatesComeBeforeRepeatsAndTheRatingGatesExportOrders)
{
    UContractSettings* Settings = GetMutableDefault<UContractSettings>();
    ASSERT_TRUE(Settings->FindTemplate(FName(TEXT("ExportOrderRecycledGlass"))));
    // Copies are needed, because FindTemplate points into the very array that is replaced a few
    // lines below.
    const FContractTemplate ExportTemplate = *Settings->FindTemplate(FName(TEXT("ExportOrderRecycledGlass")));
    const FContractTemplate Glass = *Settings->FindTemplate(FName(TEXT("NeighborhoodGlassPickup")));
    const FContractTemplate Cardboard = *Settings->FindTemplate(FName(TEXT("QuickCardboardRun")));
    const FContractTemplate* Export = &ExportTemplate;
    Settings->ContractTemplates = {ExportTemplate, Glass, Cardboard};

    SetReputation(99.f);
    // One round would prove little: with two candidates, a draw that ignored repeats would still
    // give two different offers half the time. Twenty such rounds in a row would be about one
    // chance in a million.
    for (int32 Round = 0; Round < 20; ++Round)
    {
        Board->AvailableContracts.Reset();
        Board->GenerateRandomContract();
        Board->GenerateRandomContract();
        ASSERT_EQ(Board->AvailableContracts.Num(), 2);
        EXPECT_NE(Board->AvailableContracts[0].TemplateId, Board->AvailableContracts[1].TemplateId);
        for (const FFactoryContract& Offer : Board->AvailableContracts)
            EXPECT_NE(Offer.TemplateId, Export->TemplateId);
    }
    // Every candidate on offer: the next draw repeats one.
    Board->GenerateRandomContract();
    // Both candidates are already on the board, and the draw still adds an offer instead of giving
    // up.
    EXPECT_EQ(Board->AvailableContracts.Num(), 3);

    // Exactly 100 is enough; 99 above was not. With the export order as the sole template, the
    // offer that appears can be nothing else.
    SetReputation(100.f);
    Settings->ContractTemplates = {*Export};
    Board->AvailableContracts.Reset();
    Board->GenerateRandomContract();
    ASSERT_EQ(Board->AvailableContracts.Num(), 1);
    EXPECT_EQ(Board->AvailableContracts[0].ContractName, FString(TEXT("Export Order: Recycled Glass")));
    // Ordinary templates draw their tonnage from a range, so only the bounds of 40 and 80 t can be
    // checked.
    const float Tons = Board->AvailableContracts[0].Objectives[0].RequiredTons;
    EXPECT_TRUE(Tons >= 40.f && Tons <= 80.f) << Tons;
}

// A refill first drops ordinary offers that can no longer be delivered, then draws only from
// templates that can. Specials are exempt from the sweep.
TEST_F(FactoryContractSubsystemTest, UndeliverableMaterialsAreNoCandidatesAndTheRefillSweepsThem)
{
    Board->DeliveryTargetCheck = [](const UGameInstance*, FName Id) {
        return !Id.ToString().StartsWith(TEXT("Material."));
    };
    FFactoryContract Stale = MakeContract({{"Material.RefinedMetal", 10.f}});
    Stale.TemplateId = FName(TEXT("ManufacturingPlantMetalOrder"));
    Board->AddExternalContract(Stale);
    // Asks for the same undeliverable metal as the stale offer above, so the special flag is what
    // saves it.
    FFactoryContract Special = MakeContract({{"Material.RefinedMetal", 10.f}});
    Special.bIsSpecial = true;
    Board->AddExternalContract(Special);
    Board->FillAvailableContracts();
    EXPECT_TRUE(Board->AvailableContracts.ContainsByPredicate([](const FFactoryContract& C) { return C.bIsSpecial; }));
    for (const FFactoryContract& Offer : Board->AvailableContracts)
    {
        if (Offer.bIsSpecial)
            continue;
        for (const FContractObjective& Objective : Offer.Objectives)
            EXPECT_FALSE(Objective.CommodityId.ToString().StartsWith(TEXT("Material."))) << *Offer.ContractName;
    }
    // The refill stops at the limit of ordinary offers.
    EXPECT_EQ(Board->AvailableContracts.Num() - Board->GetAvailableExternalContractCount(), 8);
}

// A special is offered by name, at fixed tonnages, and only one time: it is refused while it is on
// offer and also after it was accepted.
TEST_F(FactoryContractSubsystemTest, SpecialsAreOfferedOnRequestAtTheirExactTonnageOnce)
{
    ASSERT_TRUE(Board->OfferContractFromTemplate(FName(TEXT("Special.PortBacklog"))));
    // A copy, since the calls below change the list it comes from.
    const FFactoryContract Offer = Board->AvailableContracts.Last();
    EXPECT_TRUE(Offer.bIsSpecial);
    EXPECT_FLOAT_EQ(Offer.Objectives[0].RequiredTons, 80.f);
    EXPECT_FLOAT_EQ(Offer.Objectives[1].RequiredTons, 60.f);
    EXPECT_FALSE(Board->OfferContractFromTemplate(FName(TEXT("Special.PortBacklog"))));
    EXPECT_FALSE(Board->OfferContractFromTemplate(FName(TEXT("NoSuchTemplate"))));
    ASSERT_TRUE(Board->AcceptContract(Offer.ContractId));
    // Neither removing the cleanup contracts nor emptying the offers may make the special
    // available again. With no offers left, the refusal below cannot come from the list of offers.
    Board->RemoveAllCleanupContracts();
    Board->AvailableContracts.Reset();
    EXPECT_FALSE(Board->OfferContractFromTemplate(FName(TEXT("Special.PortBacklog"))));
}

// The host credits a crew member only with tonnage that it recorded itself through
// RecordCrewUnload, and each accepted report uses up part of that credit. Sender, amount,
// commodity and contract id are each given a bad value in turn.
TEST_F(FactoryContractSubsystemTest, TheHostRefusesForwardedDeliveriesItCannotVouchFor)
{
    const int32 Id = Take(MakeContract({{"Waste.Glass", 50.f}}));
    // A crew member who joined over the network.
    APlayerController* Member = Play->Spawn<APlayerController>();
    ASSERT_NE(Member, nullptr);
    // The connection is what marks this controller as a remote player; the host's own controller
    // further down is given none.
    Member->NetConnection = NewObject<UNetConnection>();
    if (!Member->FindComponentByClass<UKPCoopControllerComponent>())
        NewObject<UKPCoopControllerComponent>(Member)->RegisterComponent();
    Play->World()->SetNetMode(NM_ListenServer);
    // The sender must be among the players of this world. The stranger at the end of the test
    // fails on exactly this point.
    ASSERT_TRUE(Play->World()->GetPlayerControllers().Contains(Member));
    Board->RecordCrewUnload(Member, FName(TEXT("Waste.Glass")), 10.f);
    const FName Glass(TEXT("Waste.Glass"));
    // Not a number, infinite, negative, below the smallest amount that counts, and more than the
    // 10 t recorded. NaN needs a check of its own, because every ordered comparison with it is
    // false and a plain range test can let it through.
    const float Refused[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -5.f,
                             0.00005f, 10.5f};
    for (float Tons : Refused)
    {
        EXPECT_FALSE(Board->HostApplyCrewAction(Member, EKPCareerAction::DeliverToContracts, 0, Glass, Tons)) << Tons;
        Play->StepSeconds(1.0); // out of the rate limit
    }
    EXPECT_FALSE(Board->HostApplyCrewAction(nullptr, EKPCareerAction::DeliverToContracts, 0, Glass, 5.f));
    // Glass was recorded for this member but metal never was, so the credit must be kept per
    // commodity.
    EXPECT_FALSE(
        Board->HostApplyCrewAction(Member, EKPCareerAction::DeliverToContracts, 0, FName(TEXT("Waste.Metal")), 5.f));
    EXPECT_FALSE(Board->HostApplyCrewAction(Member, EKPCareerAction::AbandonContract, Id + 50, NAME_None, 0.f));
    EXPECT_FLOAT_EQ(Board->ActiveContracts[0].Objectives[0].DeliveredTons, 0.f);

    // 6 of the recorded 10 t are accepted, after none of the refused reports has used up any
    // credit.
    EXPECT_TRUE(Board->HostApplyCrewAction(Member, EKPCareerAction::DeliverToContracts, 0, Glass, 6.f));
    EXPECT_FLOAT_EQ(Board->ActiveContracts[0].Objectives[0].DeliveredTons, 6.f);
    // What was reported is spent: only 4 t are left to report.
    EXPECT_FALSE(Board->HostApplyCrewAction(Member, EKPCareerAction::DeliverToContracts, 0, Glass, 6.f));
    // A flood from one sender is cut off within the second.
    Board->RecordCrewUnload(Member, Glass, 100.f);
    // Twenty reports of 0.5 t make 10 t, far less than the 100 t just recorded and the 44 t the
    // contract still needs. No time is stepped between them, so only the rate limit can refuse
    // one.
    int32 Applied = 0;
    for (int32 Try = 0; Try < 20; ++Try)
        Applied += Board->HostApplyCrewAction(Member, EKPCareerAction::DeliverToContracts, 0, Glass, 0.5f) ? 1 : 0;
    EXPECT_LT(Applied, 20);

    // The host's own player reports what the host's own drop-offs weighed.
    APlayerController* Host = Play->PlayerController();
    if (!Host->FindComponentByClass<UKPCoopControllerComponent>())
        NewObject<UKPCoopControllerComponent>(Host)->RegisterComponent();
    // Read afresh, because the test does not fix how many reports of the flood got through.
    const float Before = Board->ActiveContracts[0].Objectives[0].DeliveredTons;
    // Nothing was recorded for the host, and no time has passed since the flood: the host needs no
    // credit, and the rate limit of one sender does not hold back another.
    EXPECT_TRUE(Board->HostApplyCrewAction(Host, EKPCareerAction::DeliverToContracts, 0, Glass, 2.f));
    EXPECT_FLOAT_EQ(Board->ActiveContracts[0].Objectives[0].DeliveredTons, Before + 2.f);
    // Someone who is not a player of this session.
    APlayerController* Stranger = NewObject<APlayerController>();
    EXPECT_FALSE(Board->HostApplyCrewAction(Stranger, EKPCareerAction::DeliverToContracts, 0, Glass, 1.f));
    Play->World()->SetNetMode(NM_Standalone);
}

// In a session every board and card action goes to the host's entry: a crew member's game only sends it.
TEST_F(FactoryContractSubsystemTest, SessionActionsTravelToTheHostsCheckedEntry)
{
    // Taken while still in standalone mode, so the contract is really active on this board before
    // the modes change.
    Take(MakeContract({{"Waste.Glass", 50.f}}));
    APlayerController* Local = Play->PlayerController();
    UKPCoopControllerComponent* Component = Local->FindComponentByClass<UKPCoopControllerComponent>();
    if (!Component)
    {
        Component = NewObject<UKPCoopControllerComponent>(Local);
        Component->RegisterComponent();
    }
    UCardSubsystem* Cards = Play->GameInstance()->GetSubsystem<UCardSubsystem>();
    ASSERT_TRUE(Cards->GrantCard(FName(TEXT("BiggerBin"))));
    const int32 Card = Cards->OwnedCards.Last().InstanceId;

    // A crew member's game sends and changes nothing itself.
    Play->World()->SetNetMode(NM_Client);
    // On a client the return value means that the request was passed on, not that anything was
    // booked: 5 is returned while the objective stays at 0.
    EXPECT_FLOAT_EQ(Board->DeliverToContracts(FName(TEXT("Waste.Glass")), 5.f), 5.f);
    EXPECT_TRUE(Cards->PlayCard(Card));
    // An instance id that the player does not own is turned down on the spot, on a client too.
    EXPECT_FALSE(Cards->PlayCard(Card + 1000));
    // Nothing is kept where no host exists to send it to.
    EXPECT_FLOAT_EQ(Board->ActiveContracts[0].Objectives[0].DeliveredTons, 0.f);
    EXPECT_EQ(Cards->OwnedCards.Num(), 1);
    EXPECT_TRUE(Cards->ActiveEffects.IsEmpty());

    // On a host without the co-op game mode the request finds no handler and changes nothing either.
    Play->World()->SetNetMode(NM_ListenServer);
    Board->DeliverToContracts(FName(TEXT("Waste.Glass")), 5.f);
    EXPECT_FLOAT_EQ(Board->ActiveContracts[0].Objectives[0].DeliveredTons, 0.f);
    EXPECT_FALSE(Cards->HostApplyCrewAction(Local, EKPCareerAction::ConsumeCardUses, 99, NAME_None));
    Play->World()->SetNetMode(NM_Standalone);
}

// The part before the dot is matched without regard to case, as the lower-case rows show. A blend
// names two types, and the comparison also fixes their order. Grit is served by no waste type and
// gives an empty list.
TEST_F(FactoryContractSubsystemTest, ObjectivesNameTheWasteTypesThatServeThem)
{
    struct FCase
    {
        const TCHAR* CommodityId;
        TArray<EWasteType> Types;
    };
    const FCase Cases[] = {{TEXT("Waste.Glass"), {EWasteType::Glass}},
                           {TEXT("cleanup.Metal"), {EWasteType::Metal}},
                           {TEXT("Material.RecycledGlass"), {EWasteType::Glass}},
                           {TEXT("material.MetalAndGlassBlend"), {EWasteType::Glass, EWasteType::Metal}},
                           {TEXT("Winter.Grit.A1"), {}}};
    for (const FCase& Case : Cases)
    {
        FContractObjective Objective;
        Objective.CommodityId = FName(Case.CommodityId);
        // The contract passed in is a default one, so in these cases the commodity id alone
        // decides.
        EXPECT_EQ(ResolveObjectiveWasteTypes(Play->World(), FFactoryContract(), Objective), Case.Types)
            << Case.CommodityId;
    }
}

// A client takes over the host's contracts and clock, lets the clock run on between updates, and
// leaves expiry to the host.
TEST_F(FactoryContractSubsystemTest, ClientsMirrorTheHostsBoardAndItsClock)
{
    Take(MakeContract({{"Waste.Glass", 10.f}}));
    Play->StepSeconds(100.0);
    FContractBoardSaveData Export;
    Board->CoopExportState(Export);
    EXPECT_TRUE(Export.bValid);

    TArray<int32> Accepted;
    // Attached after the contract was taken, so only acceptances caused by the import are counted.
    Board->OnContractAccepted.AddLambda([&](const FFactoryContract& C) { Accepted.Add(C.ContractId); });
    // With the active list empty, the imported contract is new to this board and must be announced
    // once.
    Board->ActiveContracts.Reset();
    Play->World()->SetNetMode(NM_Client);
    // Far from the 100 seconds counted locally, so the check shows that the host's clock was
    // adopted. It also puts the contract about 4000 seconds past its limit of 1000, so the later
    // prune would remove it if a client decided expiry.
    Export.ContractClockSeconds = 5000.0;
    Board->CoopImportState(Export);
    EXPECT_EQ(Accepted.Num(), 1);
    Play->StepSeconds(10.0);
    EXPECT_NEAR(Board->GetContractClockSeconds(), 5010.f, 1.5f);
    Board->CoopImportState(Export); // nothing new became active
    EXPECT_EQ(Accepted.Num(), 1);
    Board->PruneExpiredContracts(); // the host decides expiry
    EXPECT_EQ(Board->ActiveContracts.Num(), 1);

    // Reset as host, because a client draws no offers and the refill to eight would not happen.
    Play->World()->SetNetMode(NM_ListenServer);
    Board->CoopResetState();
    EXPECT_TRUE(Board->ActiveContracts.IsEmpty());
    EXPECT_EQ(Board->GetContractsCompletedCount(), 0);
    EXPECT_EQ(Board->AvailableContracts.Num(), 8); // refilled as the contracts screen would
    Play->World()->SetNetMode(NM_Standalone);
}

// The tier of a contract sets the lowest rarity of its reward. The comparisons rely on the rarity
// values rising in order.
TEST_F(FactoryContractSubsystemTest, CompletionDealsACardOfTheTiersRarityOrOffersAChoice)
{
    UCardSubsystem* Cards = Play->GameInstance()->GetSubsystem<UCardSubsystem>();
    // Emptied so that the card at index 0 can only be the one dealt for this completion.
    Cards->OwnedCards.Reset();
    FFactoryContract Large = MakeContract({{"Waste.Glass", 1.f}});
    Large.Tier = EContractTier::Large;
    Take(Large);
    Board->DeliverToContracts(FName(TEXT("Waste.Glass")), 1.f);
    ASSERT_EQ(Cards->OwnedCards.Num(), 1);
    FCardDefinition Dealt;
    ASSERT_TRUE(Cards->GetCardDefinition(Cards->OwnedCards[0].CardId, Dealt));
    EXPECT_GE(Dealt.Rarity, ECardRarity::Uncommon);

    TArray<FName> Offered;
    Board->OnCardChoiceOffered.AddLambda([&](const TArray<FName>& Ids) { Offered = Ids; });
    FFactoryContract Major = MakeContract({{"Waste.Glass", 1.f}});
    Major.Tier = EContractTier::Major;
    // With this flag the completion announces card ids to choose from instead of dealing a card,
    // so the number of owned cards stays at one.
    Major.bOffersCardChoice = true;
    Take(Major);
    Board->DeliverToContracts(FName(TEXT("Waste.Glass")), 1.f);
    ASSERT_EQ(Offered.Num(), 3);
    for (const FName& Id : Offered)
    {
        FCardDefinition Choice;
        ASSERT_TRUE(Cards->GetCardDefinition(Id, Choice));
        EXPECT_GE(Choice.Rarity, ECardRarity::Rare);
    }
    EXPECT_NE(Offered[0], Offered[1]);
    EXPECT_EQ(Cards->OwnedCards.Num(), 1); // the choice grants nothing yet
}
} // namespace
