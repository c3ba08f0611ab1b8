// Container haulage jobs on a small yard: jobs from full containers, the active-job limit, hitching,
// delivery pay and its effects, a lost truck, eligibility, the payout terms, offers, demand and requests.
#include <gtest/gtest.h>

#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Audio/GameAudioSubsystem.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/WasteMarketSubsystem.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Jobs/ContainerHaulageSettings.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/Types/GameRandom.h"
#include "Kelpmoor/Vehicle/ContainerHaulageComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/PlayTest.h"

#include <memory>

namespace {
using EW = EWasteType;
using ED = EHaulageDestinationType;

// A supply destination that needs one resource.
class AHaulageTestSupplySite : public AHaulageDestination
{
    KP_CLASS(AHaulageTestSupplySite, AHaulageDestination)

public:
    AHaulageTestSupplySite() { DestinationName = FText::FromString(TEXT("Pump House")); }
    // The same id that the supply bay below reports, which is what lets the subsystem pair the two
    // without a choice by the player. A job for another id, such as Pipes, is refused.
    FName Needs = FName(TEXT("Bricks"));
    TArray<FName> Received;
    bool AcceptsSupplyResource(FName SupplyId) const override { return SupplyId == Needs; }
    bool IsSupplyDestination() const override { return true; }
    void ReceiveSupply(FName SupplyId) override { Received.Add(SupplyId); }
};

// A bay of goods to be hauled out.
class AHaulageTestSupplyBay : public AWasteDropOffPointBase
{
    KP_CLASS(AHaulageTestSupplyBay, AWasteDropOffPointBase)

public:
    AHaulageTestSupplyBay() { DropOffName = TEXT("Brick pallet"); }
    bool IsGoodsContainer() const override { return true; }
    FName GetSupplyResourceId() const override { return FName(TEXT("Bricks")); }
};
} // namespace

// The unnamed namespace is closed around these two lines so that the macros expand at file scope.
// The classes declared in it can still be named here without a qualifier.
KP_IMPLEMENT_CLASS(AHaulageTestSupplySite)
KP_IMPLEMENT_CLASS(AHaulageTestSupplyBay)

namespace {
// Builds a fresh game for each test, with four bays, four destinations and one van whose fleet
// record makes it a small container hauler. Tests fill a bay to get a job, send the job to a
// destination and let the van haul it, while the fixture collects the messages the subsystem
// posts. They also write straight into the subsystems' public state to reach a case quickly.
class ContainerHaulageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come before the game is created, because the haulage state is read from the save
        // when a game starts.
        UseOwnSavedDir();
        // The settings object is shared by the whole process and some tests change it, so the
        // three values they touch are kept here and written back in TearDown. A test that changes
        // another setting needs the same treatment.
        const UContainerHaulageSettings* S = GetDefault<UContainerHaulageSettings>();
        SavedChance = S->RequestChancePerDayPerBusiness;
        SavedDurationMax = S->RequestDurationDaysMax;
        SavedRentalBase = S->BorrowedRigRentalFeeBase;
        Play = std::make_unique<FPlayTest>();
        Play->OpenBuiltLevel([this](UWorld& World) {
            for (int32 I = 0; I < 4; ++I)
            {
                AWasteDropOffPointBase* Bay =
                    World.SpawnActor<AWasteDropOffPointBase>(FVector(0.0, 3000.0 * I, 0.0), FRotator(0, 0, 0));
                Bay->DropOffName = FString::Printf(TEXT("Skip %d"), I + 1);
                // Equals the default weight of AssignedJob, so a single 10000 kg load fills a bay
                // exactly.
                Bay->MaximumCapacity = 10000.f;
                Bay->AcceptedWasteTypes = {EW::Metal, EW::Plastic};
                Bays.Add(Bay);
            }
            // Positions are in centimetres: the landfill, foundry and factory lie 3 km from the
            // first bay and the spaceport 1 km. Distance enters the payout, so moving them changes
            // the quotes.
            Landfill = AddDestination(World, ED::Landfill, TEXT("Tip Hill"), FVector(300000.0, 0.0, 0.0));
            Foundry = AddDestination(World, ED::Foundry, TEXT("Hill Foundry"), FVector(0.0, 300000.0, 0.0));
            Factory = AddDestination(World, ED::Factory, TEXT("Plastics Works"), FVector(0.0, -300000.0, 0.0));
            Spaceport = AddDestination(World, ED::Spaceport, TEXT("Spaceport"), FVector(100000.0, 0.0, 0.0));
            // Set for the spaceport alone, so that the eligibility test gets as far as its level,
            // reputation and truck checks.
            Spaceport->bUseTypeFeatureGate = false;
            Van = World.SpawnActor<ASorvoVanPawn>(FVector(500.0, 0.0, 50.0), FRotator(0, 0, 0));
        });
        Instance = Play->GameInstance();
        Haulage = Instance->GetSubsystem<UContainerHaulageSubsystem>();
        Fleet = Instance->GetSubsystem<UFleetManagementSubsystem>();
        Progression = Instance->GetSubsystem<UPlayerProgressionSubsystem>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use these
        // pointers without checking them again.
        ASSERT_TRUE(Haulage && Fleet && Progression && Van);
        // Bound after the level is open, so messages posted while it was being built are not in
        // the list. Text and colour are added together and share an index until a test resets
        // Messages alone.
        Haulage->OnHaulageMessage.AddLambda([this](const FString& M, const FLinearColor& C) {
            Messages.Add(M);
            Colours.Add(C);
        });
        Haulage->OnHaulJobsChanged.AddLambda([this] { ++JobsChanged; });
        // Emptied first so that the van's record is Vehicles[0], which the hitching test edits by
        // index.
        Fleet->Vehicles.Reset();
        // The shared id ties the pawn to its fleet record. What the van may haul follows from the
        // record's type, so changing the record changes the van.
        Van->VehicleId = OwnVehicle(EVehicleType::SmallContainerHauler);
        // High enough to sell metal and use the foundry, both at level 3, but far below the
        // spaceport's 12. Tests about level limits set their own value.
        Progression->CurrentLevel = 5;
    }

    void TearDown() override
    {
        // The game goes first, because it still writes its haulage state while ending and should
        // do so before the settings change under it. The save test has already reset it, and a
        // second reset does nothing.
        Play.reset();
        UContainerHaulageSettings* S = GetMutableDefault<UContainerHaulageSettings>();
        S->RequestChancePerDayPerBusiness = SavedChance;
        S->RequestDurationDaysMax = SavedDurationMax;
        S->BorrowedRigRentalFeeBase = SavedRentalBase;
        // The demand test switches to a seeded source; without this the tests after it would draw
        // from that sequence.
        FGameRandom::UseSharedSource();
    }

    // Type and name are set after the spawn, while the level is still being built. The demand test
    // spawns into a running level instead and registers its destination again once the fields are
    // set.
    AHaulageDestination* AddDestination(UWorld& World, ED Type, const TCHAR* Name, const FVector& Where)
    {
        AHaulageDestination* D = World.SpawnActor<AHaulageDestination>(Where, FRotator(0, 0, 0));
        D->DestinationType = Type;
        D->DestinationName = FText::FromString(Name);
        return D;
    }

    // Hands back the id and not the record, since a reference into the array may dangle as soon as
    // another vehicle is added.
    FGuid OwnVehicle(EVehicleType Type)
    {
        FFleetVehicleData& V = Fleet->Vehicles.AddDefaulted_GetRef();
        V.VehicleId = FGuid::NewGuid();
        V.VehicleType = Type;
        V.VehicleName = TEXT("Hauler");
        return V.VehicleId;
    }

    // Fills the bay to capacity with the loads, as a restored or delivered store does.
    const FContainerHaulJob* Fill(AWasteDropOffPointBase* Bay, const TArray<FWasteCargoLoad>& Loads)
    {
        float Total = 0.f;
        for (const FWasteCargoLoad& L : Loads)
            Total += L.WeightKg;
        // Without loads the bay is filled by weight alone, which leaves the job to find its type
        // elsewhere. Otherwise the stored weight is the sum of the loads: 5000 + 5000 kg reaches
        // the capacity of 10000, while a smaller sum would leave the bay short of full.
        Bay->RestoreFill(Loads.IsEmpty() ? Bay->MaximumCapacity : Total, Loads);
        // Null when the bay has no job. The pointer belongs to the subsystem, so take the job id
        // from it and read later states through JobOf.
        return Haulage->FindJobBySourceBay(Bay);
    }

    static FWasteCargoLoad Load(EW Type, float Kg) { return {Type, Kg, 0.f, 0.f}; }

    // A full bay of metal with its job sent to the destination.
    int32 AssignedJob(AWasteDropOffPointBase* Bay, AHaulageDestination* Destination, float Kg = 10000.f)
    {
        // Fitting the capacity to the load makes the bay exactly full for whatever weight is
        // asked, so a job is always due.
        Bay->MaximumCapacity = Kg;
        const FContainerHaulJob* Job = Fill(Bay, {Load(EW::Metal, Kg)});
        // The ASSERT macros return without a value and cannot be used in a function that returns
        // an int, hence EXPECT here and in JobOf.
        EXPECT_NE(Job, nullptr);
        FString Reason;
        EXPECT_TRUE(Haulage->AssignDestination(Job->JobId, Destination, Reason)) << *Reason;
        return Job->JobId;
    }

    // Returns a copy, so a state read before an action can be compared after it. An unknown id
    // fails the test and gives a default job.
    FContainerHaulJob JobOf(int32 JobId) const
    {
        FContainerHaulJob Job;
        EXPECT_TRUE(Haulage->GetJob(JobId, Job));
        return Job;
    }

    bool HasMessage(const FString& Text) const { return Messages.Contains(Text); }
    bool HasMessageStarting(const FString& Text) const
    {
        return Messages.ContainsByPredicate([&Text](const FString& M) { return M.StartsWith(Text); });
    }

    float SavedChance = 0.f;
    int32 SavedDurationMax = 0;
    float SavedRentalBase = 0.f;
    // Owns the game and with it the objects behind the raw pointers below, which must not be used
    // once this is reset.
    std::unique_ptr<FPlayTest> Play;
    UGameInstance* Instance = nullptr;
    UContainerHaulageSubsystem* Haulage = nullptr;
    UFleetManagementSubsystem* Fleet = nullptr;
    UPlayerProgressionSubsystem* Progression = nullptr;
    TArray<AWasteDropOffPointBase*> Bays;
    AHaulageDestination* Landfill = nullptr;
    AHaulageDestination* Foundry = nullptr;
    AHaulageDestination* Factory = nullptr;
    AHaulageDestination* Spaceport = nullptr;
    ASorvoVanPawn* Van = nullptr;
    TArray<FString> Messages;
    TArray<FLinearColor> Colours;
    int32 JobsChanged = 0;
};

TEST_F(ContainerHaulageTest, AFullContainerMakesOneJobWithItsHeaviestLoad)
{
    // The bay lists metal before plastic, so plastic as the result shows that the order of the
    // loads decides a tie and not the order of the accepted types.
    const FContainerHaulJob* Job = Fill(Bays[0], {Load(EW::Plastic, 5000.f), Load(EW::Metal, 5000.f)});
    ASSERT_NE(Job, nullptr);
    EXPECT_EQ(Job->JobId, 1);
    EXPECT_EQ(Job->ContainerName, TEXT("Skip 1"));
    EXPECT_EQ(Job->DominantType, EW::Plastic) << "equal loads: the earlier one";
    EXPECT_FLOAT_EQ(Job->TotalWeightKg, 10000.f);
    EXPECT_EQ(Job->State, EHaulJobState::AwaitingDestination);
    ASSERT_EQ(Messages.Num(), 1);
    EXPECT_EQ(Messages[0], TEXT("Skip 1 is full - container removal contract added (J)"));
    EXPECT_EQ(Colours[0], UContainerHaulageSubsystem::AmberColour);

    // The same bay filling again adds nothing and says nothing.
    const int32 Changes = JobsChanged;
    // Raises the event by hand while the job exists, which must leave the job list, the messages
    // and the change counter as they were.
    Bays[0]->OnContainerFilled.Broadcast(Bays[0]);
    EXPECT_EQ(Haulage->GetJobs().Num(), 1);
    EXPECT_EQ(Messages.Num(), 1);
    EXPECT_EQ(JobsChanged, Changes);

    // A bay without loads: its stored weight and first accepted type; a site skip says so.
    Bays[1]->bIsSiteSkip = true;
    // Glass is put first and differs from the first type of the other bays, so the result can only
    // come from this bay's own list.
    Bays[1]->AcceptedWasteTypes = {EW::Glass, EW::Metal};
    const FContainerHaulJob* Bare = Fill(Bays[1], {});
    ASSERT_NE(Bare, nullptr);
    EXPECT_EQ(Bare->JobId, 2);
    EXPECT_EQ(Bare->DominantType, EW::Glass);
    EXPECT_FLOAT_EQ(Bare->TotalWeightKg, 10000.f);
    EXPECT_EQ(Messages.Last(), TEXT("Skip 2 is full - skip collection contract added (J)"));

    // A bay that goes away takes its job with it.
    Bays[1]->Destroy();
    EXPECT_EQ(Haulage->GetJobs().Num(), 1);
}

// Follows one supply job and three waste jobs through assignment. The supply job is Assigned from
// the moment its site appears, yet the count stays at 2 with two waste jobs under way, so goods
// never use up the player's limit.
TEST_F(ContainerHaulageTest, TheActiveJobLimitCountsWasteJobsOnly)
{
    AWasteDropOffPointBase* SupplyBay = nullptr;
    AHaulageTestSupplySite* Site = nullptr;
    // A supply bay and site arriving later: the job is made at once and linked to the site.
    SupplyBay = Play->World()->SpawnActor<AHaulageTestSupplyBay>(FVector(0.0, -5000.0, 0.0), FRotator(0, 0, 0));
    const FContainerHaulJob* Supply = Haulage->FindJobBySourceBay(SupplyBay);
    ASSERT_NE(Supply, nullptr);
    EXPECT_EQ(Supply->State, EHaulJobState::AwaitingDestination);
    // The id is kept because the job is read again after other jobs and actors have been added.
    const int32 SupplyJobId = Supply->JobId;
    Site = Play->World()->SpawnActor<AHaulageTestSupplySite>(FVector(0.0, -90000.0, 0.0), FRotator(0, 0, 0));
    EXPECT_EQ(JobOf(SupplyJobId).State, EHaulJobState::Assigned);
    EXPECT_EQ(JobOf(SupplyJobId).Destination.Get(), Site);

    const int32 A = AssignedJob(Bays[0], Landfill);
    AssignedJob(Bays[1], Landfill);
    EXPECT_EQ(Haulage->GetActiveJobCount(), 2);
    EXPECT_EQ(Messages.Last(), TEXT("Destination set: Tip Hill. Hitch Skip 2 with a haulage truck."));

    const FContainerHaulJob* Third = Fill(Bays[2], {Load(EW::Metal, 10000.f)});
    FString Reason;
    // Two waste jobs already have a destination and the shipped limit is 2, so the third is
    // refused and stays without one.
    EXPECT_FALSE(Haulage->AssignDestination(Third->JobId, Landfill, Reason));
    EXPECT_EQ(Reason, TEXT("You already have 2 active container contracts - finish or return one first."));
    // An Assigned job may still change where it goes.
    EXPECT_TRUE(Haulage->AssignDestination(A, Foundry, Reason)) << *Reason;
    EXPECT_EQ(JobOf(A).Destination.Get(), Foundry);
    // No job has this id; the refusal must come from the lookup, before the destination or the
    // limit matters.
    EXPECT_FALSE(Haulage->AssignDestination(999, Landfill, Reason));
    EXPECT_EQ(Reason, TEXT("That contract no longer exists."));

    // A destination leaving sends its Assigned jobs back to wait for another.
    Foundry->Destroy();
    // Job A was moved to the foundry just above, so losing the foundry affects it and not the
    // second job, which still goes to the landfill.
    EXPECT_EQ(JobOf(A).State, EHaulJobState::AwaitingDestination);
    EXPECT_FALSE(JobOf(A).Destination.IsValid());
    // The reset succeeds and is announced like one of a waste job, but the supply job ends
    // Assigned because its site still stands and takes the goods.
    EXPECT_TRUE(Haulage->ResetJob(SupplyJobId));
    EXPECT_EQ(JobOf(SupplyJobId).State, EHaulJobState::Assigned) << "a supply job keeps its valid destination";
    EXPECT_EQ(Messages.Last(), TEXT("Destination cleared for Brick pallet."));
}

// Removes one obstacle at a time, so each refusal names the next check in line: no job, no truck,
// no destination, no haul profile. Then it hitches, tries what towing forbids and finally loses
// the truck.
TEST_F(ContainerHaulageTest, HitchingChecksInOrderAndTowsTheLoad)
{
    FString Reason;
    // Both outputs start with values that a successful check must overwrite. If the call left them
    // alone, the later expectations of false and 0 would fail.
    bool bBorrowed = true;
    float Rental = -1.f;
    EXPECT_FALSE(Haulage->CanHitchContainer(Bays[0], Van, Reason, bBorrowed, Rental));
    EXPECT_EQ(Reason, TEXT("This container has no removal contract."));
    const int32 JobId = Fill(Bays[0], {Load(EW::Metal, 10000.f)})->JobId;
    // The job has no destination yet either, so this answer shows that the truck is checked before
    // the destination.
    EXPECT_FALSE(Haulage->CanHitchContainer(Bays[0], nullptr, Reason, bBorrowed, Rental));
    EXPECT_EQ(Reason, TEXT("No truck."));
    EXPECT_FALSE(Haulage->CanHitchContainer(Bays[0], Van, Reason, bBorrowed, Rental));
    EXPECT_EQ(Reason, TEXT("Choose a destination for this container in Contracts (J) first."));
    ASSERT_TRUE(Haulage->AssignDestination(JobId, Landfill, Reason)) << *Reason;

    // A vehicle the fleet has no haul profile for must borrow.
    Fleet->Vehicles[0].VehicleType = EVehicleType::StarterCollectionTruck;
    // The van itself is unchanged; editing its fleet record is enough to turn it into a vehicle
    // that cannot haul.
    EXPECT_FALSE(Haulage->CanHitchContainer(Bays[0], Van, Reason, bBorrowed, Rental));
    EXPECT_EQ(Reason, TEXT("This vehicle can't carry a container - borrow a haulage truck for it."));
    EXPECT_TRUE(Haulage->NeedsBorrowedTruck(Van));
    Fleet->Vehicles[0].VehicleType = EVehicleType::SmallContainerHauler;
    EXPECT_FALSE(Haulage->NeedsBorrowedTruck(Van));

    ASSERT_TRUE(Haulage->CanHitchContainer(Bays[0], Van, Reason, bBorrowed, Rental)) << *Reason;
    EXPECT_FALSE(bBorrowed);
    EXPECT_EQ(Rental, 0.f);
    ASSERT_TRUE(Haulage->HitchContainer(Bays[0], Van, Reason)) << *Reason;
    const FContainerHaulJob Hitched = JobOf(JobId);
    EXPECT_EQ(Hitched.State, EHaulJobState::InTransit);
    EXPECT_EQ(Hitched.HaulingTruck.Get(), Van);
    EXPECT_FLOAT_EQ(Hitched.TruckTowedMassFactor, 0.06f);
    EXPECT_FLOAT_EQ(Hitched.TruckPayoutMultiplier, 1.1f);
    EXPECT_TRUE(Bays[0]->IsContainerAway());
    EXPECT_EQ(Van->GetHaulageComponent()->GetHitchedJobId(), JobId);
    // The movement component feels only part of the load: 10000 kg times the truck's towed mass
    // factor of 0.06 is 600 kg.
    EXPECT_FLOAT_EQ(Van->GetVanMovementComponent()->GetTowedLoadWeightKg(), 600.f);
    EXPECT_EQ(Haulage->FindJobByTruck(Van)->JobId, JobId);
    EXPECT_EQ(Messages.Last(), TEXT("Container hitched. Deliver to Tip Hill."));

    // Towing already, and the container on a truck.
    AssignedJob(Bays[1], Landfill);
    // The second bay has a job and a destination, so the container already behind the van is the
    // only thing left to refuse.
    EXPECT_FALSE(Haulage->CanHitchContainer(Bays[1], Van, Reason, bBorrowed, Rental));
    EXPECT_EQ(Reason, TEXT("Already hauling a container."));
    FString Assign;
    EXPECT_FALSE(Haulage->AssignDestination(JobId, Foundry, Assign));
    EXPECT_EQ(Assign, TEXT("The container is already on a truck - release it before choosing another destination."));
    // The job goes to the landfill, so the foundry must refuse it. The refusal leaves the
    // container on the truck, which the lost truck below depends on.
    EXPECT_FALSE(Haulage->DeliverContainer(JobId, Van, Foundry, Reason));
    EXPECT_EQ(Reason, TEXT("This isn't the contract's destination."));

    // The truck lost on the way: the container is back in its bay, the job still goes to the landfill.
    Van->Destroy();
    // Read after the truck is destroyed: the job falls back one step to Assigned and keeps its
    // destination, so the player only has to hitch again.
    const FContainerHaulJob Lost = JobOf(JobId);
    EXPECT_EQ(Lost.State, EHaulJobState::Assigned);
    EXPECT_EQ(Lost.Destination.Get(), Landfill);
    EXPECT_FALSE(Lost.HaulingTruck.IsValid());
    EXPECT_FALSE(Bays[0]->IsContainerAway());
    EXPECT_EQ(Messages.Last(), TEXT("Haulage truck lost - Skip 1 returned to its bay."));
}

// Delivers twice, first for full pay and then with the pay scaled to nothing. The first run checks
// every effect of a delivery against a quote taken beforehand; the second shows which effects do
// not depend on money.
TEST_F(ContainerHaulageTest, DeliveryPaysBooksAndRewards)
{
    UCardSubsystem* Cards = Instance->GetSubsystem<UCardSubsystem>();
    UCompanyRecordsSubsystem* Records = Instance->GetSubsystem<UCompanyRecordsSubsystem>();
    UGameAudioSubsystem* Audio = Instance->GetSubsystem<UGameAudioSubsystem>();
    USorvoEconomySubsystem* Economy = Instance->GetSubsystem<USorvoEconomySubsystem>();
    ASSERT_TRUE(Cards && Records && Audio && Economy);
    int32 Delivered = 0;
    Haulage->OnHaulDelivered.AddLambda([&Delivered](const FHaulDeliveryResult&) { ++Delivered; });
    TArray<float> Arrivals;
    Foundry->OnContainerDelivered.AddLambda([&Arrivals](AHaulageDestination*, float Kg) { Arrivals.Add(Kg); });

    // 10 t of metal to the foundry: pay, experience, reputation and demand relief.
    Haulage->BusinessDemand.FindOrAdd(Foundry->GetBusinessId()).Add(EW::Metal, 0.7f);
    FBusinessRequest Glass;
    Glass.BusinessId = Foundry->GetBusinessId();
    Glass.WasteType = EW::Glass;
    // Far beyond the current day, so a request can only disappear by being filled.
    Glass.ExpiresOnDay = 50;
    FBusinessRequest Metal = Glass;
    Metal.WasteType = EW::Metal;
    // Replaces whatever requests the game started with, so the count after the delivery depends on
    // these two alone.
    Haulage->Requests = {Glass, Metal};
    const int32 JobId = AssignedJob(Bays[0], Foundry);
    FString Reason;
    ASSERT_TRUE(Haulage->HitchContainer(Bays[0], Van, Reason)) << *Reason;
    FHaulPayoutBreakdown Quote;
    // The quote must be taken before the delivery, which removes the job, lowers the demand, fills
    // the request and raises the reputation. Asked afterwards, it would no longer match what was
    // paid.
    Haulage->ComputeHaulPayout(JobOf(JobId), Foundry, Haulage->ResolveHaulTruck(Van), Quote);
    EXPECT_TRUE(Quote.bRequested);
    const float FundsBefore = Economy->GetFunds();
    // Every delivery deals a card, as does every level its experience brings.
    const int32 CardsBefore = Cards->OwnedCards.Num();
    const int32 LevelBefore = Progression->GetCurrentLevel();
    const int32 SoundsBefore = Audio->MoneyEarnedPlayed;
    ASSERT_TRUE(Haulage->DeliverContainer(JobId, Van, Foundry, Reason)) << *Reason;
    EXPECT_NEAR(Economy->GetFunds(), FundsBefore + Quote.NetPayout, 0.01f);
    EXPECT_EQ(Audio->MoneyEarnedPlayed, SoundsBefore + 1);
    const int32 CardsAfterFirst = Cards->OwnedCards.Num();
    // One card for the delivery and one for each level gained, so a delivery that lifts the player
    // by two levels deals three.
    EXPECT_EQ(CardsAfterFirst, CardsBefore + 1 + Progression->GetCurrentLevel() - LevelBefore);
    EXPECT_EQ(Delivered, 1);
    EXPECT_EQ(Arrivals, TArray<float>({10000.f}));
    EXPECT_EQ(Haulage->FindJob(JobId), nullptr);
    EXPECT_FALSE(Bays[0]->IsContainerAway());
    EXPECT_EQ(Bays[0]->CurrentStoredWeight, 0.f);
    EXPECT_EQ(Van->GetHaulageComponent()->GetHitchedJobId(), 0);
    EXPECT_NEAR(Haulage->GetDemandMultiplier(Foundry->GetBusinessId(), EW::Metal), 0.6f, 1e-5f)
        << "0.7 - 10 t x 0.015 stops at 0.6";
    ASSERT_EQ(Haulage->Requests.Num(), 1) << "the metal request is filled, the glass one stays";
    EXPECT_EQ(Haulage->Requests[0].WasteType, EW::Glass);
    // The foundry's shipped gain of 15 is multiplied by 1.5 here and gives 22.5, while the city's
    // gain of 8 is not scaled. The message below shows the 22.5 as a whole 22.
    EXPECT_FLOAT_EQ(Haulage->GetBusinessReputation(Foundry->GetBusinessId()), 15.f * 1.5f);
    EXPECT_FLOAT_EQ(Haulage->GetCityReputation(FName(TEXT("City.Main"))), 8.f);
    const FString Expected = FString::Printf(TEXT("Delivered Skip 1 to Hill Foundry: %s, +%.0f EXP"),
                                             *FormatMoneySigned(Quote.NetPayout, 0), Quote.XP);
    EXPECT_TRUE(HasMessage(Expected)) << *Expected;
    EXPECT_EQ(Messages.Last(), TEXT("Reputation: +22 Hill Foundry, +8 Sorvo City"));
    const FCompletedContractRecord& Logged = Records->RecordsData.Contracts.Last();
    EXPECT_EQ(Logged.Name, TEXT("Container haul: Skip 1"));
    EXPECT_EQ(Logged.Detail, TEXT("Delivered to Hill Foundry"));

    // A delivery that pays nothing still logs, teaches, deals a card, and is silent about money and reputation.
    Bays[1]->RewardScale = 0.f;
    // With this and the bay's reward scale at 0, neither the destination nor the container adds
    // any pay.
    Landfill->PayoutMultiplierScale = 0.f;
    const int32 Free = AssignedJob(Bays[1], Landfill);
    ASSERT_TRUE(Haulage->HitchContainer(Bays[1], Van, Reason)) << *Reason;
    const int32 LoggedBefore = Records->RecordsData.Contracts.Num();
    const float EXPBefore = Progression->GetCurrentEXP();
    const int32 LevelBeforeFree = Progression->GetCurrentLevel();
    // Clears the reputation message of the first delivery, which would otherwise make the check
    // for silence fail.
    Messages.Reset();
    ASSERT_TRUE(Haulage->DeliverContainer(Free, Van, Landfill, Reason)) << *Reason;
    // The same count as after the first delivery: earning nothing plays no second money sound.
    EXPECT_EQ(Audio->MoneyEarnedPlayed, SoundsBefore + 1);
    EXPECT_EQ(Cards->OwnedCards.Num(), CardsAfterFirst + 1 + Progression->GetCurrentLevel() - LevelBeforeFree);
    EXPECT_EQ(Records->RecordsData.Contracts.Num(), LoggedBefore + 1);
    // The landfill's flat 120 is absent with the scales at 0, which leaves 1.5 for each of the 10
    // tonnes, or 15.
    EXPECT_NEAR(Progression->GetCurrentEXP() - EXPBefore, 1.5f * 10.f, 0.01f) << "only the per-tonne experience";
    EXPECT_FALSE(HasMessageStarting(TEXT("Reputation:")));
    EXPECT_TRUE(HasMessage(TEXT("Delivered Skip 2 to Tip Hill: +£0, +15 EXP"))) << *FString::Join(Messages, TEXT("|"));
}

// Raises the player step by step, so that the reason returned shows which check comes first when
// several would refuse.
TEST_F(ContainerHaulageTest, EligibilityRefusesInItsOrder)
{
    Progression->CurrentLevel = 1;
    // Built by hand and never added to the subsystem; the check works on the job it is given, so
    // no bay has to be filled.
    FContainerHaulJob Plastic;
    Plastic.Loads = {Load(EW::Plastic, 3000.f)};
    const FHaulTruckInfo Own = Haulage->GetBestOwnedHaulTruck();
    FString Reason;
    EXPECT_TRUE(Haulage->GetEligibility(Plastic, Landfill, Own, Reason)) << *Reason;
    EXPECT_FALSE(Haulage->GetEligibility(Plastic, Factory, Own, Reason));
    EXPECT_EQ(Reason, TEXT("Requires level 2 to sell Plastic.")) << "the load check comes before the factory's level 4";
    Progression->CurrentLevel = 2;
    EXPECT_FALSE(Haulage->GetEligibility(Plastic, Factory, Own, Reason));
    EXPECT_EQ(Reason, TEXT("Requires level 4 (you are level 2)."));
    EXPECT_FALSE(Haulage->GetEligibility(Plastic, Foundry, Own, Reason));
    EXPECT_EQ(Reason, TEXT("Doesn't accept Plastic."));
    EXPECT_FALSE(Haulage->GetEligibility(Plastic, nullptr, Own, Reason));
    EXPECT_EQ(Reason, TEXT("This destination no longer exists."));

    // The spaceport at level 12 and 120 city reputation, by truck.
    Progression->CurrentLevel = 12;
    FContainerHaulJob Metal;
    Metal.Loads = {Load(EW::Metal, 3000.f)};
    EXPECT_FALSE(Haulage->GetEligibility(Metal, Spaceport, Own, Reason));
    // Level 12 now satisfies the spaceport, so the missing city reputation is the next thing to be
    // refused.
    EXPECT_EQ(Reason, TEXT("Requires 120 reputation in Sorvo City (you have 0)."));
    Haulage->CityReputation.Add(FName(TEXT("City.Main")), 120.f);
    struct FCase
    {
        FHaulTruckInfo Truck;
        const TCHAR* Reason;
    };
    FHaulTruckInfo Small;
    Small.bBorrowed = false;
    FHaulTruckInfo Large = Small;
    Large.Tier = 1;
    // The borrowed truck is refused for its ownership, the small one for its tier, and the large
    // one passes. An empty reason in a row stands for success.
    const FCase Cases[] = {
        {Haulage->MakeBorrowedTruckInfo(EVehicleType::LargeContainerHauler),
         TEXT("Requires your own haulage truck - a borrowed waste-centre truck can't serve this facility.")},
        {Small, TEXT("Requires a tier 1 haulage truck.")},
        {Large, TEXT("")},
    };
    for (const FCase& Case : Cases)
    {
        const bool bOk = Haulage->GetEligibility(Metal, Spaceport, Case.Truck, Reason);
        EXPECT_EQ(bOk, FString(Case.Reason).IsEmpty());
        // Reason still holds the refusal of the row before, so the last row also shows that a
        // success clears it.
        EXPECT_EQ(Reason, Case.Reason);
    }
    // The best own truck is the highest tier in the fleet, the first of equals.
    OwnVehicle(EVehicleType::LargeContainerHauler);
    OwnVehicle(EVehicleType::HeavyIndustrialHauler);
    const FHaulTruckInfo Best = Haulage->GetBestOwnedHaulTruck();
    EXPECT_FALSE(Best.bBorrowed);
    EXPECT_EQ(Best.Tier, 1);
    // The large and the heavy hauler are both tier 1. The heavy one pays 1.35, so 1.3 proves that
    // the large one, added first, was kept.
    EXPECT_FLOAT_EQ(Best.PayoutMultiplier, 1.3f);

    // Supply and waste do not mix.
    AHaulageTestSupplySite* Site =
        Play->World()->SpawnActor<AHaulageTestSupplySite>(FVector(0.0, -90000.0, 0.0), FRotator(0, 0, 0));
    EXPECT_FALSE(Haulage->GetEligibility(Metal, Site, Own, Reason));
    EXPECT_EQ(Reason, TEXT("Only takes restoration supplies."));
    // A supply id makes this a supply job even without loads. The site needs Bricks, so it refuses
    // Pipes, and the landfill refuses with the same wording.
    FContainerHaulJob Pipes;
    Pipes.ContainerName = TEXT("Pipe crate");
    Pipes.SupplyResourceId = FName(TEXT("Pipes"));
    EXPECT_FALSE(Haulage->GetEligibility(Pipes, Site, Own, Reason));
    EXPECT_EQ(Reason, TEXT("Pump House doesn't need Pipe crate."));
    EXPECT_FALSE(Haulage->GetEligibility(Pipes, Landfill, Own, Reason));
    EXPECT_EQ(Reason, TEXT("Tip Hill doesn't need Pipe crate."));
}

// Isolates one term of the payout at a time by changing a single input and quoting again. The job
// is never registered, so no quote alters the game, and each block undoes what would leak into the
// next.
TEST_F(ContainerHaulageTest, PayoutTerms)
{
    UWasteMarketSubsystem* Market = Instance->GetSubsystem<UWasteMarketSubsystem>();
    ASSERT_NE(Market, nullptr);
    FContainerHaulJob Job;
    Job.SourceBay = Bays[0];
    // One tonne of metal, so the value per tonne can be read straight from the result.
    Job.Loads = {Load(EW::Metal, 1000.f)};
    Job.TotalWeightKg = 1000.f;
    FHaulTruckInfo Own;
    Own.bBorrowed = false;
    FHaulPayoutBreakdown Pay;

    // Relationship: 0.004 a point up to 0.4, and 0.15 more for a preferred partner; none for a negative one.
    const FName Business = Landfill->GetBusinessId();
    // The landfill was given no business id of its own; it comes from the name Tip Hill with the
    // space dropped. Renaming a destination therefore changes the key of its reputation and
    // demand.
    EXPECT_EQ(Business, FName(TEXT("Business.TipHill")));
    // At 50 points the bonus is 0.2 plus 0.15 for a partner, giving 1.35. At 200 points 0.8 is cut
    // to 0.4, giving 1.55. At -40 the factor stays at 1, so a bad name costs nothing here.
    for (const auto& [Reputation, Multiplier] : TArray<TPair<float, float>>{{50.f, 1.35f}, {200.f, 1.55f}, {-40.f, 1.f}})
    {
        Haulage->BusinessReputation.Add(Business, Reputation);
        Haulage->ComputeHaulPayout(Job, Landfill, Own, Pay);
        EXPECT_FLOAT_EQ(Pay.RelationshipMultiplier, Multiplier) << Reputation;
    }
    Haulage->BusinessReputation.Reset();

    // The market ratio is clamped to 2.0 and counts 1.0 without a base value.
    FMarketCommodityState& State = Market->FindOrAddCommodity(UWasteMarketSubsystem::GetCommodityIdForWasteType(EW::Metal));
    State.BaseValuePerTon = 50.f;
    // 150 over 50 would be a ratio of 3, which is cut to 2 and gives 100 x 1 t x 2 = 200.
    State.CurrentPricePerTon = 150.f;
    Haulage->ComputeHaulPayout(Job, Landfill, Own, Pay);
    EXPECT_FLOAT_EQ(Pay.MaterialValue, 100.f * 1.f * 2.f);
    // A base of 0 cannot be divided by; the ratio then counts as 1 and the plain 100 remains.
    State.BaseValuePerTon = 0.f;
    Haulage->ComputeHaulPayout(Job, Landfill, Own, Pay);
    EXPECT_FLOAT_EQ(Pay.MaterialValue, 100.f);

    // A lent truck over 3 km at scale 1 rents for 3 x 400 + 150.
    AHaulageDestination* Near = Play->World()->SpawnActor<AHaulageDestination>(FVector(300000.0, 0.0, 0.0), FRotator(0, 0, 0));
    Haulage->ComputeHaulPayout(Job, Near, Haulage->MakeBorrowedTruckInfo(EVehicleType::SmallContainerHauler), Pay);
    EXPECT_NEAR(Pay.DistanceKm, 3.f, 1e-5f);
    EXPECT_NEAR(Pay.RentalFee, 1350.f, 0.01f);
    EXPECT_NEAR(Pay.NetPayout, Pay.GrossPayout - 1350.f, 0.01f);
    // A fee far above the gross pay: the net stops at 0, so a job never costs the player money.
    // TearDown puts the setting back.
    GetMutableDefault<UContainerHaulageSettings>()->BorrowedRigRentalFeeBase = 1.0e6f;
    Haulage->ComputeHaulPayout(Job, Near, Haulage->MakeBorrowedTruckInfo(EVehicleType::SmallContainerHauler), Pay);
    EXPECT_EQ(Pay.NetPayout, 0.f);

    // A 0.05 kg load is no tonnage: no material value, the experience counts the job's weight.
    Job.Loads = {Load(EW::Metal, 0.05f)};
    Job.TotalWeightKg = 4000.f;
    Haulage->ComputeHaulPayout(Job, Landfill, Own, Pay);
    EXPECT_EQ(Pay.MaterialValue, 0.f);
    // The landfill's base of 120 plus 1.5 for each of 4 tonnes gives 126. The tonnes come from the
    // job's weight, since the load is too small to count.
    EXPECT_FLOAT_EQ(Pay.XP, 120.f + 1.5f * 4.f);
    // Running experience cards for any source or for contracts count, those for collection do not; a
    // card of uses is not spent by the quote.
    UCardSubsystem* Cards = Instance->GetSubsystem<UCardSubsystem>();
    Cards->ActiveEffects.Reset();
    // Two of the three cards apply and they multiply: 126 x 1.5 x 1.5 = 283.5. Adding them would
    // give 252, and counting the collection card as well would give 425.25.
    for (const ECardExpSource Source : {ECardExpSource::Any, ECardExpSource::Contract, ECardExpSource::Collection})
    {
        FActiveCardEffect& Effect = Cards->ActiveEffects.AddDefaulted_GetRef();
        Effect.EffectType = ECardEffectType::EXPBonus;
        Effect.Magnitude = 0.5f;
        Effect.RemainingUses = 1;
        Effect.ExpSource = Source;
    }
    FActiveCardEffect& Expired = Cards->ActiveEffects.AddDefaulted_GetRef();
    Expired.EffectType = ECardEffectType::EXPBonus;
    Expired.Magnitude = 1.f;
    Expired.DurationMode = ECardDurationMode::Time;
    // An expiry before the world's start has passed at any time, so this card must be ignored; if
    // it counted, it would double the experience.
    Expired.ExpiryWorldTimeSeconds = -1.f;
    Haulage->ComputeHaulPayout(Job, Landfill, Own, Pay);
    EXPECT_FLOAT_EQ(Pay.XP, (120.f + 1.5f * 4.f) * 1.5f * 1.5f);
    EXPECT_EQ(Cards->ActiveEffects[0].RemainingUses, 1);
    Cards->ActiveEffects.Reset();
    Progression->CurrentLevel = 1;
    FString Reason;
    EXPECT_FALSE(Haulage->GetEligibility(Job, Foundry, Own, Reason)) << "the tiny load is still checked";
    // Metal and the foundry both open at level 3, so only the wording tells that the check of the
    // load refused.
    EXPECT_EQ(Reason, TEXT("Requires level 3 to sell Metal."));
}

TEST_F(ContainerHaulageTest, OffersListTheRightKindSorted)
{
    // Opens the landfill at level 1 and the foundry at 3, but not the factory at 4 or the
    // spaceport at 12. That gives two eligible offers and two refused ones.
    Progression->CurrentLevel = 3;
    AHaulageTestSupplySite* Site =
        Play->World()->SpawnActor<AHaulageTestSupplySite>(FVector(0.0, -90000.0, 0.0), FRotator(0, 0, 0));
    const FContainerHaulJob* Job = Fill(Bays[0], {Load(EW::Metal, 10000.f)});
    TArray<FHaulDestinationOffer> Offers;
    Haulage->BuildDestinationOffers(Job->JobId, Offers);
    ASSERT_EQ(Offers.Num(), 4) << "the supply site is left out";
    EXPECT_TRUE(Offers[0].bEligible && Offers[1].bEligible);
    // Eligible offers come before the refused ones, and among them the better net pay comes first.
    EXPECT_GE(Offers[0].Payout.NetPayout, Offers[1].Payout.NetPayout);
    EXPECT_FALSE(Offers[2].bEligible || Offers[3].bEligible);
    for (const FHaulDestinationOffer& Offer : Offers)
        EXPECT_NE(Offer.Destination.Get(), Site);

    AWasteDropOffPointBase* SupplyBay =
        Play->World()->SpawnActor<AHaulageTestSupplyBay>(FVector(0.0, -5000.0, 0.0), FRotator(0, 0, 0));
    Haulage->BuildDestinationOffers(Haulage->FindJobBySourceBay(SupplyBay)->JobId, Offers);
    // The array still held four offers, so a count of 1 also shows that the call replaces its
    // contents.
    ASSERT_EQ(Offers.Num(), 1);
    EXPECT_EQ(Offers[0].Destination.Get(), Site);
    EXPECT_TRUE(Offers[0].bEligible) << *Offers[0].IneligibleReason;
}

// Moves the day by hand and watches demand and requests. Expiry runs at every level, posting only
// from level 3, and the chance is set to 1 or 0 so that no result depends on luck.
TEST_F(ContainerHaulageTest, DemandDriftsAndRequestsComeAndGo)
{
    // Refers to the same shared object that the test changes further down, so it shows the changed
    // values as well.
    const UContainerHaulageSettings& S = *GetDefault<UContainerHaulageSettings>();
    // The demand-driven businesses have one value per accepted type, within 1 +- 0.25.
    const TMap<EW, float>* FoundryDemand = Haulage->BusinessDemand.Find(Foundry->GetBusinessId());
    ASSERT_NE(FoundryDemand, nullptr);
    EXPECT_EQ(FoundryDemand->Num(), 3);
    for (const auto& Pair : *FoundryDemand)
        EXPECT_NEAR(Pair.Value, 1.f, 0.25f + 1e-5f);
    // The landfill is not demand driven, so it has no entry at all and not one filled with 1.0.
    EXPECT_EQ(Haulage->BusinessDemand.Find(Landfill->GetBusinessId()), nullptr);

    // 2.2 drifts to 1.84 and moves at most 0.18 more.
    Haulage->BusinessDemand.FindOrAdd(Foundry->GetBusinessId()).Add(EW::Metal, 2.2f);
    Progression->CurrentLevel = 2;
    FBusinessRequest Old;
    Old.BusinessId = Factory->GetBusinessId();
    // The expiry day is the first day without the request: it is still there after day 12 and gone
    // on day 13.
    Old.ExpiresOnDay = 13;
    Haulage->Requests = {Old};
    Haulage->AdvanceDay(12);
    // The drift covers 0.3 of the way back to 1.0: 2.2 - 0.3 x 1.2 = 1.84. The random part may
    // then shift it by up to 0.18 either way.
    EXPECT_NEAR(Haulage->BusinessDemand[Foundry->GetBusinessId()][EW::Metal], 1.84f, 0.18f + 1e-5f);
    EXPECT_EQ(Haulage->Requests.Num(), 1) << "below level 3 nothing is posted";
    Haulage->AdvanceDay(13);
    EXPECT_TRUE(Haulage->Requests.IsEmpty()) << "requests still expire below level 3";
    EXPECT_EQ(Haulage->GetCurrentDay(), 13);

    // Every day at level 3 with a sure chance: one request per business, whatever its destinations.
    AHaulageDestination* Second = Play->World()->SpawnActor<AHaulageDestination>(FVector(0.0, 0.0, 0.0), FRotator(0, 0, 0));
    Second->DestinationType = ED::Foundry;
    Second->BusinessId = Foundry->GetBusinessId();
    // The spawn registered the destination before its type and business were known, so it is
    // registered again with the final values.
    Haulage->RegisterHaulageDestination(Second);
    GetMutableDefault<UContainerHaulageSettings>()->RequestChancePerDayPerBusiness = 1.f;
    GetMutableDefault<UContainerHaulageSettings>()->RequestDurationDaysMax = 3;
    Progression->CurrentLevel = 3;
    // Fixes the draws for waste type and multiplier, so a failure can be repeated.
    FGameRandom::UseSeededSource(7);
    Messages.Reset();
    // The day goes back from 13 to 10. The subsystem takes the day it is given, and expiry is
    // counted from it.
    Haulage->AdvanceDay(10);
    EXPECT_EQ(Haulage->BusinessDemand.Num(), 3) << "foundry, factory and spaceport";
    const int32 FoundryRequests = Haulage->Requests.FilterByPredicate([this](const FBusinessRequest& R) {
        return R.BusinessId == Foundry->GetBusinessId();
    }).Num();
    EXPECT_EQ(FoundryRequests, 1);
    ASSERT_EQ(Haulage->Requests.Num(), 3);
    const FBusinessRequest& First = Haulage->Requests[0];
    // Posted on day 10 for 3 days, hence day 13, which is also the day the last step uses to clear
    // the list.
    EXPECT_EQ(First.ExpiresOnDay, 13);
    EXPECT_GE(First.DemandMultiplier, S.RequestDemandMultiplierMin);
    EXPECT_LE(First.DemandMultiplier, S.RequestDemandMultiplierMax);
    EXPECT_TRUE(Haulage->HasActiveRequest(First.BusinessId, First.WasteType));
    // Messages was emptied before the day advanced, so its first entry belongs to the first
    // request, the foundry's.
    EXPECT_EQ(Messages[0], FString::Printf(TEXT("Hill Foundry is requesting %s (x%.1f for 3 days)"),
                                           *UEnum::GetDisplayValueAsText(First.WasteType).ToString(),
                                           First.DemandMultiplier));
    Haulage->AdvanceDay(11);
    EXPECT_EQ(Haulage->Requests.Num(), 3) << "an open request keeps its business from posting another";
    // With no chance of new requests, the list after day 13 shows the expiry alone.
    GetMutableDefault<UContainerHaulageSettings>()->RequestChancePerDayPerBusiness = 0.f;
    Haulage->AdvanceDay(13);
    EXPECT_TRUE(Haulage->Requests.IsEmpty());
}

// Saves once on request and checks the data itself, then lets the game end and starts a second one
// to check how the data is read back.
TEST_F(ContainerHaulageTest, TheHaulageStateIsSavedAndRead)
{
    Haulage->BusinessReputation.Add(FName(TEXT("Business.X")), 7.f);
    Haulage->CurrentDay = 9;
    Fill(Bays[0], {Load(EW::Metal, 10000.f)});
    Haulage->SaveHaulageData();
    FHaulageSaveData Data;
    USorvoSaveSubsystem* Save = Instance->GetSubsystem<USorvoSaveSubsystem>();
    ASSERT_TRUE(Save->LoadHaulage(Data));
    EXPECT_TRUE(Data.bValid);
    // The filled bay took job id 1, so the next free id in the save is 2.
    EXPECT_EQ(Data.NextJobId, 2);
    EXPECT_EQ(Data.CurrentDay, 9);
    EXPECT_EQ(Data.BaseDemand.Num(), 3);
    EXPECT_FLOAT_EQ(Data.BusinessReputation.FindRef(FName(TEXT("Business.X"))), 7.f);

    // A saved next id of 0 starts at 1 again (the game's end writes the part once more).
    Haulage->NextJobId = 0;
    // Neither 0 is a usable value: loading must raise both the day and the next id to 1.
    Haulage->CurrentDay = 0;
    // Ending the game writes the two zeros over the first save, so this must happen before the
    // second game starts. The fixture's pointers are dead from here on.
    Play.reset();
    FPlayTest Again;
    const UContainerHaulageSubsystem* Loaded = Again.GameInstance()->GetSubsystem<UContainerHaulageSubsystem>();
    EXPECT_EQ(Loaded->NextJobId, 1);
    EXPECT_EQ(Loaded->CurrentDay, 1);
    EXPECT_FLOAT_EQ(Loaded->GetBusinessReputation(FName(TEXT("Business.X"))), 7.f);
    // The second game has opened no level and has no destinations, so these three businesses can
    // only come from the save.
    EXPECT_EQ(Loaded->BusinessDemand.Num(), 3);
}
} // namespace
