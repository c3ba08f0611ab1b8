// The host's books in a crew world of the town: the co-op game mode on L_World, its own player a member,
// and a second member the test logs in, with their requests sent straight to the host's handlers.
#include <gtest/gtest.h>

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Game/Coop/CoopTestLogin.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Collection/CardboardBox.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPCoopControllerComponent.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Coop/KPGameModeCoop.h"
#include "Kelpmoor/Coop/KPGameStateCoop.h"
#include "Kelpmoor/Coop/KPSessionState.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Events/TirednessSubsystem.h"
#include "Kelpmoor/Economy/TruckUpgradeSettings.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/Types/CompanyRecords.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"
#include "Kelpmoor/Vehicle/VehicleWearComponent.h"
#include "Engine/Input/InputRouter.h"
#include "Engine/Input/Keys.h"
#include "Support/PlayTest.h"

#include <limits>

namespace
{
using ECategory = ECompanyTransactionCategory;

class CrewBooksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        ASSERT_NE(Play.OpenLevel(TEXT("L_World?game=/Script/Kelpmoor.KPGameModeCoop") + CoopTestJoinOptions(TEXT("Hosty"), TEXT("host-1"))),
                  nullptr);
        Host = Play.World()->GetAuthGameMode<AKPGameModeCoop>();
        ASSERT_NE(Host, nullptr);
        Session = Host->GetSession();
        Crew = AddCrew(TEXT("crew-1"), TEXT("Crew"), Van, Link);
        Member = Host->FindMemberOf(Crew);
        ASSERT_NE(Member, nullptr);
    }

    APlayerController* AddCrew(const FString& Id, const FString& Name, ASorvoVanPawn*& OutVan, UKPCoopControllerComponent*& OutLink)
    {
        APlayerController* Controller = Play.World()->SpawnActor<APlayerController>();
        OutLink = NewObject<UKPCoopControllerComponent>(Controller);
        OutLink->RegisterComponent();
        CoopTestMakeMember(Host, Controller, Id, Name);
        OutVan = Play.Spawn<ASorvoVanPawn>(FVector(0.0, 0.0, 50000.0));
        OutVan->VanMesh->SetSimulatePhysics(false);
        Controller->Possess(OutVan);
        return Controller;
    }

    double Now() const { return Play.World()->GetTimeSeconds(); }
    void Wait(double Seconds) { Play.StepSeconds(Seconds); }
    // A claim of an item the host cannot see, beside the member's truck.
    bool ClaimUnseen(const FString& Key, float Kg, float Value, bool bStable = false)
    {
        return Host->HandleClaimCollection(Crew, Key, bStable, true, uint8(EWasteType::MixedWaste), Kg, Value, 1.f,
                                           FVector_NetQuantize(Van->GetActorLocation()));
    }
    const FString& LastChat() const
    {
        static const FString None;
        const auto& History = Play.GameInstance()->GetSubsystem<UKPCoopClientSubsystem>()->GetChatHistory();
        return History.IsEmpty() ? None : History.Last().Text;
    }
    // Finishes crew jobs until job JobId is on the board.
    void PayJobsUntil(int32 JobId)
    {
        for (int32 Round = 0; Round < 40 && !Session->Jobs.ContainsByPredicate([JobId](const FKPCrewJob& Job) { return Job.JobId == JobId; }); ++Round)
            Host->PayCompletedCrewJobs(Session->ProgressCrewJobs(1.0e6f));
    }
    AWasteDropOffPointBase* FirstDropOff() const
    {
        TActorIterator<AWasteDropOffPointBase> It(Play.World());
        return It ? *It : nullptr;
    }

    FPlayTest Play;
    AKPGameModeCoop* Host = nullptr;
    UKPSessionState* Session = nullptr;
    APlayerController* Crew = nullptr;
    ASorvoVanPawn* Van = nullptr;
    UKPCoopControllerComponent* Link = nullptr;
    FKPCrewMember* Member = nullptr;
};

TEST_F(CrewBooksTest, ItemsTheHostCannotSeeHaveAKilogramsPerMinuteBudget)
{
    // Five 150 kg claims in a minute: 600 kg accepted, the fifth too fast and its item left for others.
    for (int32 Index = 0; Index < 4; ++Index)
        EXPECT_TRUE(ClaimUnseen(FString::Printf(TEXT("L_Far:Bag_%d"), Index), 150.f, 45.f, true));
    const int32 Suspicion = Host->GetSuspicionCount(Crew);
    EXPECT_FALSE(ClaimUnseen(TEXT("L_Far:Bag_4"), 150.f, 45.f, true));
    EXPECT_EQ(Host->GetSuspicionCount(Crew), Suspicion + 1);
    EXPECT_FALSE(Session->CollectedOneShot.Contains(TEXT("L_Far:Bag_4"))) << "a refused claim takes nothing away";
    const AKPGameStateCoop* State = Host->GetCoopGameState();
    EXPECT_FALSE(State->CollectedItems.Items.ContainsByPredicate([](const FKPCollectedItem& Item) { return Item.Path == TEXT("L_Far:Bag_4"); }));
    EXPECT_EQ(State->CollectedItems.Items.Num(), 4);
    EXPECT_FLOAT_EQ(Member->Contribution.CollectedKg, 600.f);
    // Taken once: a second claim of the same item is refused without counting.
    EXPECT_FALSE(ClaimUnseen(TEXT("L_Far:Bag_0"), 1.f, 1.f, true));

    // The window restarts 60 s after its start, not after its last claim.
    const double Start = Member->CollectWindowStart;
    Wait(Start + 60.05 - Now());
    EXPECT_TRUE(ClaimUnseen(TEXT("L_Far:Bag_4"), 150.f, 45.f, true));
    EXPECT_NEAR(Member->CollectWindowStart, Now(), 0.1);

    // 500 kg worth 5000 counts as 200 kg worth at most 600 credits; the validated value is four times that.
    const int64 Validated = Member->ValidatedUnits;
    EXPECT_TRUE(ClaimUnseen(FString(), 500.f, 5000.f));
    EXPECT_FLOAT_EQ(Member->Contribution.CollectedKg, 950.f);
    EXPECT_EQ(Member->ValidatedUnits - Validated, KPCoop::CreditsToUnits(600.0 * 4.0));
}

TEST_F(CrewBooksTest, ClaimedNumbersAreBoundedByTheHostsOwnItem)
{
    // The value test: 20000 kg goes on to the others, 20000.5 kg is invalid, and so is a number that isn't one.
    struct FCase
    {
        float Kg;
        float Value;
        bool bAccepted;
    };
    for (const FCase& Case : {FCase{20000.f, 1.f, true}, FCase{20000.5f, 1.f, false}, FCase{-1.f, 1.f, false},
                              FCase{std::numeric_limits<float>::quiet_NaN(), 1.f, false},
                              FCase{1.f, std::numeric_limits<float>::infinity(), false}})
    {
        Wait(61.0);
        const int32 Before = Host->GetSuspicionCount(Crew);
        EXPECT_EQ(ClaimUnseen(FString(), Case.Kg, Case.Value), Case.bAccepted) << Case.Kg;
        EXPECT_EQ(Host->GetSuspicionCount(Crew) - Before, Case.bAccepted ? 0 : 1);
    }

    // A bin of the town holding 100 kg, half emptied: a claim of more than it holds counts at most 76 kg;
    // one of what it holds counts whole (the member's copy of a bin may be fuller than the host's).
    AWasteBin* Bin = nullptr;
    for (TActorIterator<AWasteBin> It(Play.World()); It && !Bin; ++It)
        if (It->IsNameStableForNetworking()) Bin = *It;
    ASSERT_NE(Bin, nullptr);
    Bin->MaxCapacityKg = 100.f;
    Bin->CurrentFillKg = 100.f;
    Bin->RefreshFill();
    Van->SetActorLocation(Bin->GetActorLocation() + FVector(300.0, 0.0, 0.0));
    const FString Key = UKPCoopClientSubsystem::MakeItemKey(Bin);
    EXPECT_EQ(AKPGameModeCoop::ResolveItemKey(Play.World(), Key), Bin);
    EXPECT_EQ(AKPGameModeCoop::ResolveItemKey(Play.World(), Key.Replace(TEXT(":"), TEXT("_"))), nullptr) << "no colon, no item";
    EXPECT_EQ(AKPGameModeCoop::ResolveItemKey(Play.World(), TEXT("/Game/Levels/L_Elsewhere:") + Bin->GetName()), nullptr);
    float Kg = Member->Contribution.CollectedKg;
    EXPECT_TRUE(Host->HandleClaimCollection(Crew, Key, true, false, uint8(Bin->WasteType), 120.f, 999.f, 0.5f, FVector_NetQuantize()));
    EXPECT_FLOAT_EQ(Member->Contribution.CollectedKg - Kg, 76.f);
    EXPECT_NEAR(Bin->CurrentFillKg, 50.f, 0.01f) << "the host's copy is emptied for everyone";
    Bin->CurrentFillKg = 100.f;
    Bin->RefreshFill();
    Kg = Member->Contribution.CollectedKg;
    EXPECT_TRUE(Host->HandleClaimCollection(Crew, Key, true, false, uint8(Bin->WasteType), 80.f, 999.f, 0.5f, FVector_NetQuantize()));
    EXPECT_FLOAT_EQ(Member->Contribution.CollectedKg - Kg, 80.f);

    // Out of the host's range, wherever the claim says the item is.
    Van->SetActorLocation(Bin->GetActorLocation() + FVector(5000.0, 0.0, 0.0));
    EXPECT_FALSE(Host->HandleClaimCollection(Crew, Key, true, false, uint8(Bin->WasteType), 1.f, 1.f, 0.1f,
                                             FVector_NetQuantize(Van->GetActorLocation())));

    // Two players, one bag: the second hears who had it.
    ACardboardBox* Box = Play.Spawn<ACardboardBox>(Van->GetActorLocation() + FVector(200.0, 0.0, 0.0));
    Box->Mesh->SetSimulatePhysics(false);
    Box->bNetStartup = true;
    ASorvoVanPawn* OtherVan = nullptr;
    UKPCoopControllerComponent* OtherLink = nullptr;
    APlayerController* Other = AddCrew(TEXT("crew-2"), TEXT("Bea"), OtherVan, OtherLink);
    OtherVan->SetActorLocation(Van->GetActorLocation());
    const FString BoxKey = UKPCoopClientSubsystem::MakeItemKey(Box);
    EXPECT_TRUE(Host->HandleClaimCollection(Crew, BoxKey, true, true, uint8(Box->WasteType), 4.f, 1.f, 1.f, FVector_NetQuantize()));
    EXPECT_FALSE(Host->HandleClaimCollection(Other, BoxKey, true, true, uint8(Box->WasteType), 4.f, 1.f, 1.f, FVector_NetQuantize()));
    EXPECT_EQ(*Session->GetClaimRefusal(BoxKey, true), FString(TEXT("already collected by Crew")));
}

TEST_F(CrewBooksTest, DeliveriesPayThePoolUpToTheValidatedValue)
{
    AWasteDropOffPointBase* DropOff = FirstDropOff();
    ASSERT_NE(DropOff, nullptr);
    Van->SetActorLocation(FVector(0.0, 0.0, 90000.0));
    const int32 Suspicion = Host->GetSuspicionCount(Crew);
    Member->ValidatedUnits = 2000;
    Host->HandleClaimIncome(Crew, 1, 100, uint8(ECategory::WasteSale), TEXT("Sale"));
    EXPECT_EQ(Session->PoolUnits, 0) << "a sale away from any drop-off";
    EXPECT_EQ(Host->GetSuspicionCount(Crew), Suspicion + 1);
    Host->HandleClaimIncome(Crew, 2, 100, uint8(ECategory::Bonus), TEXT("Streak bonus"));
    EXPECT_EQ(Session->PoolUnits, 100) << "a bonus anywhere";

    Van->SetActorLocation(DropOff->GetActorLocation());
    // Beyond the validated value only the validated part is paid, under the player's name.
    Host->HandleClaimIncome(Crew, 3, 5000, uint8(ECategory::WasteSale), TEXT("Sold 12 kg of mixed waste"));
    EXPECT_EQ(Session->PoolUnits, 2000);
    EXPECT_EQ(Member->ValidatedUnits, 0);
    EXPECT_EQ(Session->Ledger.Entries.Last().PlayerName, FString(TEXT("Crew")));
    EXPECT_EQ(Session->Ledger.Entries.Last().AmountUnits, 1900);
    // Nothing validated: nothing paid, the id used up; a malformed or repeated claim burns nothing.
    Host->HandleClaimIncome(Crew, 4, 100, uint8(ECategory::WasteSale), TEXT("Sale"));
    EXPECT_EQ(Session->PoolUnits, 2000);
    Member->ValidatedUnits = 5000;
    Host->HandleClaimIncome(Crew, 4, 100, uint8(ECategory::WasteSale), TEXT("Sale"));
    Host->HandleClaimIncome(Crew, 0, 100, uint8(ECategory::WasteSale), TEXT("Sale"));
    Host->HandleClaimIncome(Crew, -7, 100, uint8(ECategory::WasteSale), TEXT("Sale"));
    EXPECT_EQ(Member->ValidatedUnits, 5000);
    EXPECT_EQ(Session->PoolUnits, 2000);

    // With the delivery bonus 999 units pay 1098; the same id again pays nothing.
    Session->OwnedSharedItems.Add(EKPSharedItem::DeliveryBonus);
    Host->HandleClaimIncome(Crew, 5, 999, uint8(ECategory::WasteSale), TEXT("Sale"));
    EXPECT_EQ(Session->PoolUnits, 2000 + 1098);
    Host->HandleClaimIncome(Crew, 5, 999, uint8(ECategory::WasteSale), TEXT("Sale"));
    EXPECT_EQ(Session->PoolUnits, 2000 + 1098);
    EXPECT_EQ(Member->Contribution.Deliveries, 1) << "deliveries within 10 s count as one";

    // A drop-off that begins play later (a region streaming in) counts from then on.
    const FVector Later(400000.0, 400000.0, 0.0);
    Van->SetActorLocation(Later);
    Host->HandleClaimIncome(Crew, 6, 100, uint8(ECategory::WasteSale), TEXT("Sale"));
    EXPECT_EQ(Session->PoolUnits, 2000 + 1098);
    Play.Spawn<AWasteDropOffPointBase>(Later);
    Host->HandleClaimIncome(Crew, 7, 100, uint8(ECategory::WasteSale), TEXT("Sale"));
    EXPECT_EQ(Session->PoolUnits, 2000 + 1098 + 110);
    EXPECT_EQ(Crew->GetPlayerState<AKPPlayerStateCoop>()->Contribution.EarnedUnits, Member->Contribution.EarnedUnits)
        << "each player's share on their player state";
}

TEST_F(CrewBooksTest, RunningCostsAndTheLedgersLines)
{
    Host->AddPoolIncome(100000);
    Host->HandleRunningCost(Crew, 1, 500, uint8(ECategory::Fuel), TEXT("Fuel"));
    Wait(5.0);
    Host->HandleRunningCost(Crew, 2, 300, uint8(ECategory::Fuel), TEXT("Fuel"));
    ASSERT_FALSE(Session->Ledger.Entries.IsEmpty());
    EXPECT_EQ(Session->Ledger.Entries.Last().AmountUnits, -800) << "5 s apart: one line";
    const int32 Lines = Session->Ledger.Entries.Num();
    Host->HandleRunningCost(Crew, 2, 300, uint8(ECategory::Fuel), TEXT("Fuel"));
    EXPECT_EQ(Session->Ledger.Entries.Num(), Lines) << "a spend id not above the last is refused";
    Wait(10.5);
    Host->HandleRunningCost(Crew, 3, 100, uint8(ECategory::Fine), TEXT("Fuel"));
    EXPECT_EQ(Session->Ledger.Entries.Num(), Lines + 1) << "10 s apart: two lines";
    Host->AddLedgerEntry(TEXT("Crew"), TEXT("Fuel"), 50, true);
    EXPECT_EQ(Session->Ledger.Entries.Num(), Lines + 2) << "a charge and an income never merge";
    EXPECT_EQ(Session->PoolUnits, 100000 - 900);
    EXPECT_EQ(Member->Contribution.SpentUnits, 900);

    // A charge larger than the pool empties it and is booked at what was there.
    Host->TakeFromPool(Session->PoolUnits - 40);
    Host->HandleRunningCost(Crew, 4, 1000, uint8(ECategory::Repair), TEXT("Repairs"));
    EXPECT_EQ(Session->PoolUnits, 0);
    EXPECT_EQ(Session->Ledger.Entries.Last().AmountUnits, -40);

    // The 80-character cut and the 251st line pushing out the oldest.
    FKPLedger Ledger;
    Ledger.Capacity = GetDefault<UKPCoopSettings>()->LedgerCapacity;
    EXPECT_EQ(Ledger.Append(0.f, TEXT("Ann"), FString::ChrN(100, 'x'), 1, 1).What.Len(), 80);
    for (int32 Index = 1; Index <= 250; ++Index) Ledger.Append(0.f, TEXT("Ann"), TEXT("Sale"), 1, 1);
    EXPECT_EQ(Ledger.Entries.Num(), 250);
    EXPECT_EQ(Ledger.Entries[0].Sequence, 2);
}

TEST_F(CrewBooksTest, UpgradesFollowTheSpendingMode)
{
    const FTruckUpgradeCategoryDefinition* Definition = nullptr;
    EUpgradeCategory Category = EUpgradeCategory::Engine;
    for (int32 Index = 0; Index < StaticEnum<EUpgradeCategory>()->NumEnums() && !Definition; ++Index)
    {
        Category = EUpgradeCategory(StaticEnum<EUpgradeCategory>()->GetValueByIndex(Index));
        Definition = GetDefault<UTruckUpgradeSettings>()->FindCategory(Category);
        if (Definition && Definition->Tiers.Num() < 3) Definition = nullptr;
    }
    ASSERT_NE(Definition, nullptr);
    const uint8 Which = uint8(Category);
    Host->AddPoolIncome(KPCoop::CreditsToUnits(1000000.0));
    int32 Failed = Link->FailedPurchases;
    const auto Request = [&](APlayerController* Who, int32 Tier) {
        Wait(1.1); // the sender's rate limit
        Host->HandleRequestUpgrade(Who, Which, Tier);
    };
    Request(Crew, 1);
    EXPECT_EQ(Link->FailedPurchases, ++Failed) << "tier 1 before tier 0";
    Request(Crew, 0);
    EXPECT_EQ(Member->Upgrades.FindRef(Which), 0);
    Request(Crew, 0);
    EXPECT_EQ(Link->FailedPurchases, ++Failed) << "tier 0 twice";
    EXPECT_EQ(Session->Ledger.Entries.Last().What, FString(TEXT("bought ")) + Definition->Tiers[0].TierName);

    // The owner approves: the owner buys at once, a second identical request waits, a late approval
    // finds the pool shrunk.
    Session->Settings.SpendingMode = EKPSpendingMode::HostApproves;
    APlayerController* Owner = Play.PlayerController();
    ASSERT_TRUE(Host->IsSessionOwner(Owner));
    Request(Owner, 0);
    EXPECT_EQ(Host->FindMemberOf(Owner)->Upgrades.FindRef(Which), 0);
    Request(Crew, 1);
    Request(Crew, 1);
    ASSERT_EQ(Session->PendingPurchases.Num(), 1);
    EXPECT_EQ(Link->FailedPurchases, Failed + 2) << "sent for approval, then already waiting";
    Host->HandleDecidePurchase(Crew, Session->PendingPurchases[0].RequestId, true);
    EXPECT_EQ(Session->PendingPurchases.Num(), 1) << "only the owner decides";
    Host->TakeFromPool(Session->PoolUnits);
    Host->HandleDecidePurchase(Owner, Session->PendingPurchases[0].RequestId, true);
    EXPECT_TRUE(Session->PendingPurchases.IsEmpty());
    EXPECT_EQ(Member->Upgrades.FindRef(Which), 0);
    Session->Settings.SpendingMode = EKPSpendingMode::SharedItemsOnly;
    Request(Owner, 1);
    EXPECT_EQ(Host->FindMemberOf(Owner)->Upgrades.FindRef(Which), 0);
}

TEST_F(CrewBooksTest, RespawnsSharedItemsAndCrewJobs)
{
    ASSERT_EQ(Session->Jobs.Num(), 1);
    EXPECT_EQ(Session->Jobs[0].Title, FString(TEXT("Clear the kerbside backlog (1500 kg)")));
    EXPECT_EQ(Session->Jobs[0].RewardUnits, 250000);

    Host->AddPoolIncome(100000);
    Host->HandleRequestRespawn(Crew);
    EXPECT_EQ(Session->PoolUnits, 100000 - 25000);
    Host->HandleRequestRespawn(Crew);
    EXPECT_EQ(LastChat(), FString(TEXT("Respawn ready in 30 s.")));
    Wait(20.0);
    Host->HandleRequestRespawn(Crew);
    EXPECT_EQ(LastChat(), FString(TEXT("Respawn ready in 10 s.")));

    // The recovery crew halves the wait and waives the fee; the extra job board opens a second job.
    Host->AddPoolIncome(KPCoop::CreditsToUnits(20000.0));
    Host->HandleBuySharedItem(Crew, EKPSharedItem::RecoveryCrew);
    Host->HandleBuySharedItem(Crew, EKPSharedItem::ExtraJobBoard);
    Host->HandleBuySharedItem(Crew, EKPSharedItem::ExtraJobBoard);
    EXPECT_EQ(LastChat(), FString(TEXT("The crew already has that (or it isn't for sale).")));
    EXPECT_EQ(Session->Jobs.Num(), 2);
    const double Last = Member->LastRespawnTime;
    const int64 Pool = Session->PoolUnits;
    Host->HandleRequestRespawn(Crew);
    EXPECT_GT(Member->LastRespawnTime, Last) << "20 s later with the recovery crew";
    EXPECT_EQ(Session->PoolUnits, Pool);

    // A finished job pays, leaves and makes room for the next, larger one; job 11 asks for 3000 kg.
    PayJobsUntil(11);
    EXPECT_TRUE(Session->Jobs.ContainsByPredicate([](const FKPCrewJob& Job) {
        return Job.JobId == 11 && Job.TargetKg == 3000.f && Job.RewardUnits == 500000 && Job.Title == TEXT("Tidy the high street (3000 kg)");
    }));
}

TEST_F(CrewBooksTest, CareerActionsAndTheCrewFleet)
{
    // Contract tonnes: 20 t and then 15 t in a minute count 30 t; 61 s later the full limit again.
    Host->HandleCareerAction(Crew, EKPCareerAction::DeliverToContracts, 0, FName("Waste.Glass"), 20.f);
    const int32 Suspicion = Host->GetSuspicionCount(Crew);
    Host->HandleCareerAction(Crew, EKPCareerAction::DeliverToContracts, 0, FName("Waste.Glass"), 15.f);
    EXPECT_FLOAT_EQ(Member->ContractWindowTons, 30.f);
    EXPECT_EQ(Host->GetSuspicionCount(Crew), Suspicion + 1);
    Wait(61.0);
    Host->HandleCareerAction(Crew, EKPCareerAction::DeliverToContracts, 0, FName("Waste.Glass"), 30.f);
    EXPECT_FLOAT_EQ(Member->ContractWindowTons, 30.f);
    Wait(61.0);
    Host->HandleCareerAction(Crew, EKPCareerAction::DeliverToContracts, 0, FName("Waste.Glass"), std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(Member->ContractWindowTons, 0.f) << "a tonnage that isn't a number delivers nothing";

    // Uses of a trigger outside 0..63 reach no card.
    UCardSubsystem* Cards = Play.GameInstance()->GetSubsystem<UCardSubsystem>();
    for (const int32 Trigger : {64, -1})
    {
        const auto History = Cards->CardHistory.Num();
        Host->HandleCareerAction(Crew, EKPCareerAction::ConsumeCardUses, Trigger, NAME_None, 0.f);
        EXPECT_EQ(Cards->CardHistory.Num(), History);
    }

    // The crew fleet: bought from the pool up to the yard's size.
    const UTruckYardSettings* Yard = GetDefault<UTruckYardSettings>();
    EVehicleType Type = EVehicleType::SorvoTruck;
    for (const auto& Pair : Yard->BasePurchasePriceByType)
        if (Pair.Value > 0.f && Yard->VehicleClassByType.FindRef(Pair.Key).Get() && Pair.Key != EVehicleType::RetiredContainerHaulageTruck)
            Type = Pair.Key;
    Host->AddPoolIncome(KPCoop::MaxPoolUnits / 2);
    for (int32 Count = 0; Count < 9; ++Count)
    {
        Wait(0.2);
        Host->HandleCareerAction(Crew, EKPCareerAction::BuyCrewVehicle, int32(Type), NAME_None, 0.f);
    }
    EXPECT_EQ(Session->CrewFleet.Num(), 8);
    EXPECT_EQ(LastChat(), FString(TEXT("The crew yard is full (8 trucks).")));

    // Driving a crew truck: not with more than 1 kg on board, and the same truck again changes nothing.
    Member->Cargo = {FKPCargoLoad{uint8(EWasteType::Glass), 1.5f, 1.f, 0.f}};
    Host->HandleCareerAction(Crew, EKPCareerAction::DriveCrewVehicle, 1, NAME_None, 0.f);
    EXPECT_EQ(LastChat(), FString(TEXT("Deliver your load before you change trucks.")));
    EXPECT_EQ(Member->CrewVehicleId, 0);
    Member->Cargo[0].WeightKg = 1.f;
    Host->HandleCareerAction(Crew, EKPCareerAction::DriveCrewVehicle, 1, NAME_None, 0.f);
    EXPECT_EQ(Member->CrewVehicleId, 1);
    EXPECT_EQ(Session->CrewFleet[0].DriverPlayerId, Member->PlayerId);
    ASSERT_NE(Crew->GetPawn(), nullptr);
    EXPECT_NE(Crew->GetPawn(), Van) << "a new truck";
    APawn* Driven = Crew->GetPawn();
    Host->HandleCareerAction(Crew, EKPCareerAction::DriveCrewVehicle, 1, NAME_None, 0.f);
    EXPECT_EQ(Crew->GetPawn(), Driven);
}

TEST_F(CrewBooksTest, CardsThatOnlyCountDownKeepTheirBlobsVersion)
{
    UCardSubsystem* Cards = Play.GameInstance()->GetSubsystem<UCardSubsystem>();
    FActiveCardEffect Effect;
    Effect.CardId = FName("QuickHands");
    Effect.EffectType = ECardEffectType::InstantCollectionCharges;
    Effect.DurationMode = ECardDurationMode::Time;
    Effect.ExpiryWorldTimeSeconds = static_cast<float>(Now() + 300.0);
    Cards->ActiveEffects = {Effect};
    Host->RefreshCareerBlobs();
    const auto Version = [&] {
        const FKPCareerBlob* Blob = Host->GetCoopGameState()->CareerBlobs.FindByPredicate([](const FKPCareerBlob& Each) { return Each.System == FName("cards"); });
        return Blob ? Blob->Version : 0;
    };
    const int32 First = Version();
    ASSERT_GT(First, 0);
    Wait(2.0); // the effect counts down
    Host->RefreshCareerBlobs();
    EXPECT_EQ(Version(), First);
    Cards->ActiveEffects[0].RemainingUses = 3;
    Host->RefreshCareerBlobs();
    EXPECT_EQ(Version(), First + 1);
}
} // namespace

namespace
{
// The host's own player claims through the same door; its claim from the host's own bin, which its
// collection emptied a moment ago, is accepted whole.
TEST_F(CrewBooksTest, TheHostsOwnClaimFromItsOwnBinIsAcceptedWhole)
{
    ASorvoVanPawn* Own = Cast<ASorvoVanPawn>(Play.PlayerController()->GetPawn());
    ASSERT_NE(Own, nullptr);
    AWasteBin* Bin = nullptr;
    for (TActorIterator<AWasteBin> It(Play.World()); It && !Bin; ++It)
        if (It->IsNameStableForNetworking()) Bin = *It;
    ASSERT_NE(Bin, nullptr);
    Bin->MaxCapacityKg = 100.f;
    Bin->CurrentFillKg = 100.f;
    Bin->RefreshFill();
    Own->SetActorLocation(Bin->GetActorLocation() + FVector(300.0, 0.0, 0.0));
    const EWasteType Type = Bin->WasteType;
    Own->CollectionSphere->AddCargoWeight(Type, 80.f);
    UKPCoopClientSubsystem* Coop = Play.GameInstance()->GetSubsystem<UKPCoopClientSubsystem>();
    const int32 Accepted = Coop->GetAcceptedClaims();
    Coop->NotifyCollected(Bin, Type, 80.f, 24.f, 0.5f);
    EXPECT_EQ(Coop->GetAcceptedClaims(), Accepted + 1);
    EXPECT_NEAR(Own->CollectionSphere->GetCargoWeightForType(Type), 80.f, 0.01f);
    EXPECT_TRUE(Host->GetCoopGameState()->CollectedItems.Items.ContainsByPredicate(
        [&](const FKPCollectedItem& Item) { return Item.Path == UKPCoopClientSubsystem::MakeItemKey(Bin) && !Item.bOneShot; }));
    // A bin is always claimable; another member's bag is not, one's own is.
    EXPECT_TRUE(Coop->CanClaimItem(Bin));
    ACardboardBox* Bag = Play.Spawn<ACardboardBox>(Own->GetActorLocation());
    Bag->Mesh->SetSimulatePhysics(false);
    // Collectors are named by crew handle: the host's own player is the crew's first.
    Host->GetCoopGameState()->RecordCollectedItem(UKPCoopClientSubsystem::MakeItemKey(Bag), TEXT("#9"), 1.f, true);
    EXPECT_FALSE(Coop->CanClaimItem(Bag));
    Host->GetCoopGameState()->RecordCollectedItem(UKPCoopClientSubsystem::MakeItemKey(Bag), TEXT("#1"), 1.f, true);
    EXPECT_TRUE(Coop->CanClaimItem(Bag));
}
} // namespace


namespace
{
// Every two seconds the member's game tells the host whether the player was there: a key or a move of
// more than 2 m since the last report.
TEST_F(CrewBooksTest, StatusReportsSayWhetherThePlayerWasThere)
{
    UKPCoopClientSubsystem* Coop = Play.GameInstance()->GetSubsystem<UKPCoopClientSubsystem>();
    APawn* Own = Play.PlayerController()->GetPawn();
    ASSERT_NE(Own, nullptr);
    Cast<ASorvoVanPawn>(Own)->VanMesh->SetSimulatePhysics(false);
    const auto NextReport = [&] {
        const int32 Sent = Coop->GetStatusReportsSent();
        EXPECT_TRUE(Play.StepUntil([&] { return Coop->GetStatusReportsSent() > Sent; }, 200));
        return Coop->DidLastReportHaveInput();
    };
    NextReport();
    EXPECT_FALSE(NextReport()) << "parked, no key";
    FInputRouter::Get().InputKey(EKeys::G, IE_Pressed);
    FInputRouter::Get().InputKey(EKeys::G, IE_Released);
    EXPECT_TRUE(NextReport()) << "a key";
    EXPECT_FALSE(NextReport());
    Own->SetActorLocation(Own->GetActorLocation() + FVector(250.0, 0.0, 0.0));
    EXPECT_TRUE(NextReport()) << "2.5 m";
    EXPECT_FALSE(NextReport()) << "parked again";
}

// What the host restores after a join waits for the truck, and a restored tier brings the ones before it.
TEST_F(CrewBooksTest, ARestoreWaitsForTheTruckAndFitsEveryTierUpToTheRestoredOne)
{
    UKPCoopClientSubsystem* Coop = Play.GameInstance()->GetSubsystem<UKPCoopClientSubsystem>();
    APlayerController* Player = Play.PlayerController();
    ASorvoVanPawn* Own = Cast<ASorvoVanPawn>(Player->GetPawn());
    ASSERT_NE(Own, nullptr);
    EUpgradeCategory Category = EUpgradeCategory::Engine;
    const FTruckUpgradeCategoryDefinition* Definition = nullptr;
    for (int32 Index = 0; Index < StaticEnum<EUpgradeCategory>()->NumEnums() && !Definition; ++Index)
    {
        Category = EUpgradeCategory(StaticEnum<EUpgradeCategory>()->GetValueByIndex(Index));
        Definition = GetDefault<UTruckUpgradeSettings>()->FindCategory(Category);
        if (Definition && Definition->Tiers.Num() < 3) Definition = nullptr;
    }
    ASSERT_NE(Definition, nullptr);
    Player->UnPossess();
    Coop->StoreRestoredSession(TEXT("host-1"), TEXT("token"), {uint8(Category)}, {2}, {});
    Play.Step(3);
    EXPECT_EQ(Own->GetUpgradeComponent()->GetCurrentTierIndex(Category), -1) << "no truck yet";
    Player->Possess(Own);
    Play.Step(1);
    EXPECT_EQ(Own->GetUpgradeComponent()->GetCurrentTierIndex(Category), 2);
}

// A rejoin gives the truck back its tank, wear and damage and the driver their tiredness and experience, once
// the truck exists; experience never goes back below what the game already knows.
TEST_F(CrewBooksTest, ARestoreGivesBackTheTankTheWearTheTirednessAndTheExperience)
{
    UKPCoopClientSubsystem* Coop = Play.GameInstance()->GetSubsystem<UKPCoopClientSubsystem>();
    APlayerController* Player = Play.PlayerController();
    ASorvoVanPawn* Own = Cast<ASorvoVanPawn>(Player->GetPawn());
    ASSERT_TRUE(Own && Own->GetFuelComponent() && Own->Wear && Own->GetDamageComponent());
    UTirednessSubsystem* Tiredness = Play.GameInstance()->GetSubsystem<UTirednessSubsystem>();
    UPlayerProgressionSubsystem* Progression = Play.GameInstance()->GetSubsystem<UPlayerProgressionSubsystem>();
    ASSERT_TRUE(Tiredness && Progression);
    FKPDriverState Kept;
    Kept.bValid = true;
    Kept.FuelLitres = 31.5f;
    Kept.Condition = 72.f;
    Kept.DamageModerate = 0.4f;
    Kept.Tiredness = 25.f;
    Kept.Experience = Progression->GetCurrentEXP() + 40.f;
    Player->UnPossess();
    Coop->StoreRestoredSession(TEXT("host-1"), TEXT("token"), {}, {}, {}, Kept);
    Play.Step(3);
    EXPECT_GT(Own->GetFuelComponent()->GetCurrentFuel(), 31.5f + 1.f) << "no truck yet";
    Player->Possess(Own);
    Play.Step(1);
    EXPECT_NEAR(Own->GetFuelComponent()->GetCurrentFuel(), 31.5f, 0.05f);
    EXPECT_NEAR(Own->Wear->GetCondition(), 72.f, 0.05f);
    EXPECT_NEAR(Own->GetDamageComponent()->GetModerateDamage(), 0.4f, 0.001f);
    EXPECT_NEAR(Tiredness->GetCurrentTiredness(), 25.f, 0.1f);
    EXPECT_NEAR(Progression->GetCurrentEXP(), Kept.Experience, 0.01f);
    // What the game reports from then on is the truck and driver as restored.
    const FKPDriverState Reported = Coop->ReadDriverState();
    EXPECT_TRUE(Reported.bValid);
    EXPECT_NEAR(Reported.FuelLitres, 31.5f, 0.05f);

    const float Known = Progression->GetCurrentEXP();
    Kept.Experience = 0.f;
    Coop->StoreRestoredSession(TEXT("host-1"), TEXT("token"), {}, {}, {}, Kept);
    Play.Step(1);
    EXPECT_FLOAT_EQ(Progression->GetCurrentEXP(), Known);
}
} // namespace
