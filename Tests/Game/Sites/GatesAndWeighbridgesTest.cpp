// Barrier gates, the checkpoint's fee and charge, and the drive-over transfer station, on small built levels.
#include <gtest/gtest.h>

#include "Engine/Framework/PlayerController.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/InstancedStaticMeshComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/WasteMarketSubsystem.h"
#include "Kelpmoor/Sites/AccessGate.h"
#include "Kelpmoor/Sites/ScrapyardWeighbridge.h"
#include "Kelpmoor/Sites/WasteWeighbridge.h"
#include "Kelpmoor/Sites/WeighbridgeCheckpoint.h"
#include "Kelpmoor/Sites/WeighbridgeSettings.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/WeighbridgeInteractionComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
// The category is picked by the van's own weight with an upper bound that still belongs to it:
// 2,000 kg pays 75, while 2,000.5 kg already pays 125, although that label starts at 2,001. A
// fractional weight between two labels therefore has a category, and the last one takes whatever
// lies above 20,000 kg.
TEST(WeighbridgeSettingsTest, CategoryFeesAndLabelsFollowTheVehiclesOwnWeight)
{
    const UWeighbridgeSettings* Settings = GetDefault<UWeighbridgeSettings>();
    ASSERT_EQ(Settings->WeightCategories.Num(), 11);
    struct FCase
    {
        float Kg;
        const TCHAR* Label;
        float Fee;
    };
    for (const FCase& Case : {FCase{1500.f, TEXT("up to 2,000 kg"), 75.f}, FCase{2000.f, TEXT("up to 2,000 kg"), 75.f},
                              FCase{2000.5f, TEXT("2,001 - 3,000 kg"), 125.f}, FCase{3500.f, TEXT("3,001 - 4,000 kg"), 300.f},
                              FCase{25000.f, TEXT("over 20,000 kg"), 2200.f}})
    {
        FString Label;
        EXPECT_FLOAT_EQ(Settings->GetCategoryFee(Case.Kg, Label), Case.Fee) << Case.Kg;
        EXPECT_EQ(Label, Case.Label) << Case.Kg;
    }
    // A local object is emptied here, because GetDefault hands out the one shared default object
    // that the rest of the program reads. With no categories the lookup returns a fee of 0 and a
    // label that says so.
    UWeighbridgeSettings Empty;
    Empty.WeightCategories.Reset();
    FString Label;
    EXPECT_FLOAT_EQ(Empty.GetCategoryFee(3500.f, Label), 0.f);
    EXPECT_EQ(Label, TEXT("no categories configured"));
}

// The expected numbers fit one layout: the segments share the length less 65, stretched to fill
// it. For 800 that is 735 over 7 segments, a scale of 1.05 each; starting at 50 they end at 785,
// which is where the arm's tip sits. For 100 only 35 is left, and one segment shrinks to 0.35.
TEST(WasteCenterGateTest, TheArmIsBuiltToItsLength)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    AWasteCenterGate* Gate = Play.Spawn<AWasteCenterGate>();
    struct FCase
    {
        // Asked is what the caller passes and Length what the gate keeps: a request for 50 is
        // raised to 100, and the other measures follow the raised value.
        float Asked;
        float Length;
        int32 Segments;
        double SegmentScale;
        bool bSign, bMast, bNearStay, bFarStay;
    };
    for (const FCase& Case : {FCase{800.f, 800.f, 7, 1.05, true, true, true, false}, FCase{50.f, 100.f, 1, 0.35, false, false, false, false},
                              FCase{400.f, 400.f, 3, 1.1166667, true, false, false, false},
                              FCase{1000.f, 1000.f, 9, 1.0388889, true, true, true, true}})
    {
        // One gate goes through all the cases, longer and shorter in turn, so each call has to
        // replace the earlier segments and switch the sign, mast and stays both on and off.
        // Instances left from the 7-segment arm would spoil the count of 1 that follows.
        Gate->SetArmLength(Case.Asked);
        EXPECT_FLOAT_EQ(Gate->ArmLengthCm, Case.Length);
        // This stops the test on a wrong count, since the lines below read instance 0.
        ASSERT_EQ(Gate->ArmSegments->GetInstanceCount(), Case.Segments) << Case.Asked;
        FTransform First;
        Gate->ArmSegments->GetInstanceTransform(0, First);
        EXPECT_NEAR(First.GetLocation().X, 50.0, 1e-4);
        EXPECT_NEAR(First.GetScale3D().X, Case.SegmentScale, 1e-4) << Case.Asked;
        EXPECT_NEAR(Gate->ArmTip->GetRelativeLocation().X, Case.Length - 15.0, 1e-4);
        EXPECT_NEAR(Gate->EndRest->GetRelativeLocation().X, Case.Length - 25.0, 1e-4);
        EXPECT_EQ(Gate->ArmSign->IsVisible(), Case.bSign) << Case.Asked;
        EXPECT_EQ(Gate->ArmMast->IsVisible(), Case.bMast) << Case.Asked;
        EXPECT_EQ(Gate->ArmStayNear->IsVisible(), Case.bNearStay) << Case.Asked;
        EXPECT_EQ(Gate->ArmStayFar->IsVisible(), Case.bFarStay) << Case.Asked;
        // A box extent is half a size, so half the arm's length makes the blocker as long as the
        // arm.
        EXPECT_NEAR(Gate->Blocker->GetUnscaledBoxExtent().X, Case.Length / 2.0, 1e-4);
    }
}

// Times are chosen just beside the limits. Half the swing is done after 0.75 s, so a full one
// takes 1.5 s, and the further 0.8 s runs slightly past it to show that the fraction stops at 1.
TEST(WasteCenterGateTest, OpensSwingsClosesByItselfAndStopsTicking)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    AWasteCenterGate* Gate = Play.Spawn<AWasteCenterGate>();
    TArray<bool> Events;
    // Every change is kept in order, so the test can tell a missing event from a repeated one.
    Gate->OnGateOpenStateChanged.AddLambda([&](bool bOpen) { Events.Add(bOpen); });
    Play.Step();
    EXPECT_FALSE(Gate->IsActorTickEnabled()) << "a closed gate at rest does not tick";

    Gate->Open();
    Play.StepSeconds(0.75);
    EXPECT_NEAR(Gate->GetSwingFraction(), 0.5f, 0.02f);
    Play.StepSeconds(0.8);
    EXPECT_FLOAT_EQ(Gate->GetSwingFraction(), 1.f);
    EXPECT_NEAR(Gate->HingeMount->GetRelativeRotation().Pitch, 85.0, 1e-3);
    // Opening an open gate only restarts the countdown.
    Play.StepSeconds(4.0);
    Gate->Open();
    // About 4 s of the countdown had passed, so 8 here means it began anew. The single event below
    // shows that the second Open was not reported as a change.
    EXPECT_NEAR(Gate->GetAutoCloseCountdown(), 8.f, 1e-4f);
    EXPECT_EQ(Events, (TArray<bool>{true}));
    Play.StepSeconds(7.9);
    EXPECT_TRUE(Gate->IsOpen());
    // 7.9 s and 0.2 s together pass the 8 s countdown. The gate counts as closed, and reports it,
    // when the arm starts down; the swing itself needs the 1.6 s stepped afterwards.
    Play.StepSeconds(0.2);
    EXPECT_FALSE(Gate->IsOpen());
    EXPECT_EQ(Events, (TArray<bool>{true, false}));
    Play.StepSeconds(1.6);
    EXPECT_FLOAT_EQ(Gate->GetSwingFraction(), 0.f);
    EXPECT_FALSE(Gate->IsActorTickEnabled());
    Gate->Close();
    EXPECT_EQ(Events.Num(), 2) << "closing a closed gate fires nothing";

    // No swing time: the arm goes straight up, and the gate does not tick on for ever.
    Gate->SwingDurationSeconds = 0.f;
    // Without a countdown to run, the open gate has no work left once the arm is up, so its tick
    // can be expected to stop.
    Gate->bAutoCloseAfterDelay = false;
    Gate->Open();
    Play.Step();
    EXPECT_FLOAT_EQ(Gate->GetSwingFraction(), 1.f);
    Play.Step();
    EXPECT_FALSE(Gate->IsActorTickEnabled());
}

// Shared ground for the gate and weighbridge tests: an empty built level, vans that stay where
// they are put, and a look into the fleet's expenses. Tests move vans with MoveTo rather than by
// driving.
class GateFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld&) {});
        Play.Step();
    }
    // A van standing still where it is put, with an id unless told otherwise.
    ASorvoVanPawn* Van(const FVector& At, uint32 Id)
    {
        ASorvoVanPawn* V = Play.Spawn<ASorvoVanPawn>(At);
        // With physics off the van neither falls nor rolls, so its position changes only when a
        // test moves it.
        V->VanMesh->SetSimulatePhysics(false);
        // Id 0 gives a default FGuid, which is invalid; other numbers give distinct ids that are
        // the same on each run.
        V->VehicleId = Id ? FGuid(Id, 0, 0, 1) : FGuid();
        return V;
    }
    void MoveTo(AActor* Actor, const FVector& At)
    {
        // The move is a teleport without a sweep, so nothing between the two places stops the van
        // or is touched on the way. The step after it gives gates and decks a frame to notice the
        // new position.
        Actor->SetActorLocation(At, false, nullptr, ETeleportType::TeleportPhysics);
        Play.Step();
    }
    // What the fleet's own books hold as expenses.
    float FleetExpenses()
    {
        float Sum = 0.f;
        // Tests compare this sum before and after an action, so entries already in the books do no
        // harm.
        for (const FCompanyExpense& Expense : Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>()->ExpenseHistory)
            Sum += Expense.Amount;
        return Sum;
    }
    FPlayTest Play;
};

// A closing gate must not turn solid inside a vehicle. Closing and blocking are therefore two
// steps: the gate closes at once, and the blocker stays pending until its box is empty.
TEST_F(GateFixture, TheBlockerWaitsForItsBoxToBeClear)
{
    AWasteCenterGate* Gate = Play.Spawn<AWasteCenterGate>();
    Gate->bBlockWhenClosed = true;
    Gate->Open();
    Play.Step();
    EXPECT_FALSE(Gate->Blocker->IsCollisionEnabled());
    ASorvoVanPawn* Parked = Van(FVector(400.0, 0.0, 100.0), 1);
    Play.Step();
    Gate->Close();
    // Several frames pass, so the blocker is shown to hold back for as long as the van stands
    // there, not just on the first frame.
    Play.Step(3);
    EXPECT_FALSE(Gate->Blocker->IsCollisionEnabled()) << "never solid on top of a vehicle";
    EXPECT_TRUE(Gate->IsBlockerPending());
    // The tick has to go on while the blocker is pending: nobody calls the gate again after the
    // van leaves, yet the blocker must become solid.
    EXPECT_TRUE(Gate->IsActorTickEnabled());
    MoveTo(Parked, FVector(400.0, 2000.0, 100.0));
    Play.Step();
    EXPECT_TRUE(Gate->Blocker->IsCollisionEnabled());
    EXPECT_FALSE(Gate->IsBlockerPending());
}

TEST_F(GateFixture, AnExitGateOpensForOnePlayersVehicleFromItsOwnSideAndClosesWhenItHasLeft)
{
    AAccessGate* Gate = Play.Spawn<AAccessGate>();
    Gate->bIsExitGate = true;
    // Entry trigger at x -300, exit trigger at x 600: vehicles come from negative x.
    ASorvoVanPawn* Far = Van(FVector(500.0, 0.0, 100.0), 1);
    // The player drives this van, so the side it comes from is the only reason left for the
    // refusal. The trigger's handler is called directly to test its decision apart from real
    // overlaps.
    Play.PlayerController()->Possess(Far);
    Gate->HandleEntryTriggerBeginOverlap(Gate->EntryTrigger, Far, nullptr, 0, false, FHitResult());
    EXPECT_FALSE(Gate->IsOpen()) << "from the exit side";

    ASorvoVanPawn* Bot = Van(FVector(-300.0, 800.0, 100.0), 2);
    Gate->HandleEntryTriggerBeginOverlap(Gate->EntryTrigger, Bot, nullptr, 0, false, FHitResult());
    EXPECT_FALSE(Gate->IsOpen()) << "a vehicle no player drives";

    MoveTo(Far, FVector(-400.0, 0.0, 100.0));
    Gate->HandleEntryTriggerBeginOverlap(Gate->EntryTrigger, Far, nullptr, 0, false, FHitResult());
    EXPECT_TRUE(Gate->IsOpen());
    EXPECT_TRUE(Gate->IsAuthorizedFor(Far));
    EXPECT_NEAR(Gate->GetAutoCloseCountdown(), 15.f, 1e-4f);

    ASorvoVanPawn* Second = Van(FVector(-400.0, -800.0, 100.0), 3);
    // The player changes vans, so the second one meets both conditions, side and driver, and is
    // turned down only because the gate is taken. The permit belongs to the vehicle: the first van
    // keeps it without a player aboard.
    Play.PlayerController()->Possess(Second);
    Gate->HandleEntryTriggerBeginOverlap(Gate->EntryTrigger, Second, nullptr, 0, false, FHitResult());
    EXPECT_TRUE(Gate->IsAuthorizedFor(Far)) << "one vehicle at a time";

    MoveTo(Far, FVector(600.0, 0.0, 100.0));
    EXPECT_TRUE(Gate->IsOpen());
    // Only a few frames have passed since the gate opened, so it is the van leaving the exit
    // trigger that closes it, not the 15 s countdown.
    MoveTo(Far, FVector(3000.0, 0.0, 100.0));
    EXPECT_FALSE(Gate->IsOpen()) << "closed once the vehicle has wholly left the exit trigger";
    EXPECT_EQ(Gate->GetGateState(), EAccessGateState::Idle);
}

// Adds a checkpoint, its gate and a van of 3,500 kg, which falls in the category with a fee of
// 300. A charge runs from the checkpoint to the gate, and the gate's closing runs back to free the
// checkpoint.
class CheckpointFixture : public GateFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the level must be open before anything is spawned in
        // it.
        GateFixture::SetUp();
        Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        Checkpoint = Play.Spawn<AWeighbridgeCheckpoint>();
        Gate = Play.Spawn<AAccessGate>(FVector(1500.0, 0.0, 0.0), FRotator(0.0, 90.0, 0.0));
        // Both links are needed: through this one the checkpoint opens the gate, and through the
        // next the gate tells the checkpoint that it has closed.
        Checkpoint->ControlledGate = Gate;
        Gate->AssociatedWeighbridge = Checkpoint;
        First = Van(FVector(0.0, 0.0, 100.0), 1);
        First->VanMovement->VehicleMassKg = 3500.f;
    }
    // Funds are set by adding the difference, which may be negative: going from 1,000 to 299 adds
    // -701.
    void SetFunds(float Funds) { Economy->AddCreditsWithCategory(Funds - Economy->GetFunds(), ECompanyTransactionCategory::Other, TEXT("test")); }
    bool Charge(ASorvoVanPawn* Truck, float Multiplier = 1.f)
    {
        // Cleared first, so that a text read afterwards comes from this call and not from an
        // earlier refusal.
        Reason.Reset();
        return Checkpoint->TryChargeAndOpenGate(Truck, Quote, Reason, Multiplier);
    }

    USorvoEconomySubsystem* Economy = nullptr;
    AWeighbridgeCheckpoint* Checkpoint = nullptr;
    AAccessGate* Gate = nullptr;
    ASorvoVanPawn* First = nullptr;
    FWeighbridgeFeeQuote Quote;
    FString Reason;
};

// Coming up to the deck a van is told what it will pay to weigh in, as the deck's prompt prices it; the
// scrapyard's weighbridge, which itemises what is owed on the way out, says nothing on the way in.
TEST_F(CheckpointFixture, AnApproachingVanIsToldItsFeeBeforeTheDeck)
{
    FWasteCargoLoad Load;
    Load.WasteType = EWasteType::MixedWaste;
    Load.WeightKg = 1000.f;
    First->CollectionSphere->RestoreCargoLoads({Load});
    // The trash part depends on the market, so the expected text is built from the checkpoint's
    // own quote; only the truck's 300 is fixed.
    const FWeighbridgeFeeQuote Priced = Checkpoint->CalculateFee(First);
    EXPECT_EQ(Checkpoint->GetApproachNotice(First),
              FString::Printf(TEXT("Weighbridge Checkpoint ahead: %s to weigh in this van (truck %s + trash %s)"), *FormatMoney(Priced.TotalFee, 2),
                              *FormatMoney(300.f, 2), *FormatMoney(Priced.TrashFee, 2)));
    First->bElectricVehicle = true;
    // The electric discount applies to the truck's part: 300 less 30% is 210.
    EXPECT_NE(Checkpoint->GetApproachNotice(First).Find(TEXT("(truck ") + FormatMoney(210.f, 2) + TEXT(" (EV -30%) + trash")), INDEX_NONE)
        << *Checkpoint->GetApproachNotice(First);
    EXPECT_TRUE(Play.Spawn<AScrapyardWeighbridge>(FVector(0.0, 5000.0, 0.0))->GetApproachNotice(First).IsEmpty());
}

TEST_F(CheckpointFixture, AVanPaysItsCategoryAndTheLevyAndIsLetThroughAlone)
{
    FWasteCargoLoad Load;
    Load.WasteType = EWasteType::MixedWaste;
    Load.WeightKg = 1000.f;
    First->CollectionSphere->RestoreCargoLoads({Load});
    const float Price = Play.GameInstance()->GetSubsystem<UWasteMarketSubsystem>()->GetCurrentPricePerTonForWasteType(EWasteType::MixedWaste);
    const FWeighbridgeFeeQuote Priced = Checkpoint->CalculateFee(First);
    EXPECT_EQ(Priced.WeightCategoryLabel, TEXT("3,001 - 4,000 kg"));
    EXPECT_FLOAT_EQ(Priced.BaseTruckFee, 300.f);
    // The levy is an eighth of the market price per ton, here for exactly one ton.
    EXPECT_NEAR(Priced.TrashFee, 0.125f * Price, 1e-3f);
    // The scale reads van and load together, 3,500 + 1,000 kg, yet the category above stays at
    // 3,001 - 4,000 kg because the load does not count towards it.
    EXPECT_NEAR(Priced.MeasuredWeightKg, 4500.f, 1e-3f);

    SetFunds(Priced.TotalFee);
    // The gate has to stay open beyond the 30 s wait below. If it closed by itself, it would free
    // the checkpoint and drop the first van's permit, and the second refusal could not be seen.
    Gate->bAutoCloseAfterDelay = false;
    ASSERT_TRUE(Charge(First)) << *Reason;
    EXPECT_NEAR(Economy->GetFunds(), 0.f, 0.01f) << "funds equal to the fee are enough";
    EXPECT_TRUE(Gate->IsOpen());
    EXPECT_TRUE(Gate->IsAuthorizedFor(First));
    EXPECT_FALSE(Checkpoint->IsAvailable());

    ASorvoVanPawn* Second = Van(FVector(0.0, 0.0, 100.0), 2);
    SetFunds(10000.f);
    EXPECT_FALSE(Charge(Second));
    EXPECT_EQ(Reason, TEXT("Gate is still processing the previous truck."));
    EXPECT_FLOAT_EQ(Economy->GetFunds(), 10000.f);

    // The checkpoint frees itself after its reset time; the gate still waits for the paid van.
    Play.StepSeconds(30.1);
    EXPECT_TRUE(Checkpoint->IsAvailable());
    EXPECT_FALSE(Charge(Second));
    // The reason has changed because the checkpoint is free again and the refusal now comes from
    // the gate, which is still held for the first van.
    EXPECT_EQ(Reason, TEXT("The gate can't take this truck right now."));
    EXPECT_FLOAT_EQ(Economy->GetFunds(), 10000.f) << "refused before anything was charged";
}

TEST_F(CheckpointFixture, RefusalsChargeNothing)
{
    TArray<FString> Failures;
    Checkpoint->OnTransactionFailed.AddLambda([&](const FWeighbridgeFeeQuote&, const FString& Why) { Failures.Add(Why); });
    // One short of the fee: the van is empty, so it owes the 300 for its category and no levy.
    SetFunds(299.f);
    EXPECT_FALSE(Charge(First));
    EXPECT_EQ(Reason, TEXT("Insufficient funds: need ") + FormatMoney(300.f, 2) + TEXT(", have ") + FormatMoney(299.f, 2));
    EXPECT_FALSE(Charge(nullptr));
    EXPECT_EQ(Reason, TEXT("No truck present."));
    SetFunds(1000.f);
    // This van has an invalid id and the funds are ample, so only the missing id can make the gate
    // refuse it.
    ASorvoVanPawn* NoId = Van(FVector(0.0, 0.0, 100.0), 0);
    EXPECT_FALSE(Charge(NoId));
    EXPECT_EQ(Reason, TEXT("The gate can't take this truck right now."));
    EXPECT_FLOAT_EQ(Economy->GetFunds(), 1000.f);
    EXPECT_FALSE(Gate->IsOpen());
    // Each of the three refusals was announced, including the one with no truck at all.
    EXPECT_EQ(Failures.Num(), 3);
}

TEST_F(CheckpointFixture, FreeNegativeAndElectricFees)
{
    SetFunds(1000.f);
    const float BookedBefore = FleetExpenses();
    ASSERT_TRUE(Charge(First, 0.f)) << *Reason;
    EXPECT_FLOAT_EQ(Quote.TotalFee, 0.f);
    EXPECT_FLOAT_EQ(Economy->GetFunds(), 1000.f);
    EXPECT_FLOAT_EQ(FleetExpenses(), BookedBefore);
    EXPECT_FALSE(Checkpoint->IsAvailable()) << "a free weigh-in still admits the van";
    // Closing the gate by hand is needed between charges, as a checkpoint still busy with one van
    // refuses the next charge.
    Gate->Close();
    EXPECT_TRUE(Checkpoint->IsAvailable()) << "the gate closing frees its checkpoint";

    // A negative multiplier is held at a fee of 0, so it cannot pay money out.
    ASSERT_TRUE(Charge(First, -2.f));
    EXPECT_FLOAT_EQ(Quote.TotalFee, 0.f);
    Gate->Close();

    First->bElectricVehicle = true;
    ASSERT_TRUE(Charge(First));
    EXPECT_FLOAT_EQ(Quote.BaseTruckFee, 210.f);
    EXPECT_FLOAT_EQ(Quote.ElectricDiscountAmount, 90.f);
    EXPECT_EQ(UWeighbridgeInteractionComponent::MakeEVDiscountSuffix(Quote), TEXT(" (EV -30%)"));
    // 1,000 less the 210 just paid, which also confirms that the two free passes took nothing.
    EXPECT_FLOAT_EQ(Economy->GetFunds(), 790.f);
}

TEST_F(CheckpointFixture, WithoutAnAutoResetOnlyTheGateFreesTheCheckpoint)
{
    // Zero means no timer at all, not an immediate reset. The 90 s below are three times the usual
    // wait, and with the gate's own closing switched off too, only the explicit Close is left to
    // free the checkpoint.
    Checkpoint->AutoResetSeconds = 0.f;
    Gate->bAutoCloseAfterDelay = false;
    SetFunds(1000.f);
    ASSERT_TRUE(Charge(First));
    Play.StepSeconds(90.0);
    EXPECT_FALSE(Checkpoint->IsAvailable());
    EXPECT_TRUE(Gate->IsOpen());
    Gate->Close();
    EXPECT_TRUE(Checkpoint->IsAvailable());
}

TEST_F(GateFixture, TheTransferStationBuysAWholeLoadOncePerVisit)
{
    AWasteWeighbridge* Station = Play.Spawn<AWasteWeighbridge>(FVector(5000.0, 0.0, 100.0));
    USorvoEconomySubsystem* Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
    TArray<FWasteSiteWeighingResult> Weighed;
    Station->OnVehicleWeighed.AddLambda([&](const FWasteSiteWeighingResult& R) { Weighed.Add(R); });
    ASorvoVanPawn* Truck = Van(FVector(0.0, 0.0, 100.0), 1);
    FWasteCargoLoad Load;
    Load.WasteType = EWasteType::MixedWaste;
    Load.WeightKg = 4000.f;
    Truck->CollectionSphere->RestoreCargoLoads({Load});
    // The movement component holds its own figure for the cargo's weight beside the collection's
    // loads, so the test sets both here and checks further down that the sale clears both.
    Truck->VanMovement->SetCargoWeightKg(4000.f);
    const float Price = Play.GameInstance()->GetSubsystem<UWasteMarketSubsystem>()->GetCurrentPricePerTonForWasteType(EWasteType::MixedWaste);
    const float FundsBefore = Economy->GetFunds();
    // Weighing by a direct call while the truck is still away gives the expected costs without
    // counting as a visit: the list of weighings holds just one entry after the truck arrives.
    const FWasteSiteWeighingResult Expected = Station->WeighVehicle(Truck);
    // Weight above 5,000 kg costs 0.08 per kg, so 7,500 kg would add 200. The formula has no floor
    // and fits only a truck heavier than the limit.
    EXPECT_NEAR(Expected.WeightSurcharge, (Expected.MeasuredWeightKg - 5000.f) * 0.08f, 1e-3f);

    MoveTo(Truck, FVector(5000.0, 0.0, 100.0));
    ASSERT_EQ(Weighed.Num(), 1);
    // 4,000 kg is 4 tons. The site's costs come off the load's value, and the result stops at 0,
    // so a load worth less than its costs earns nothing but takes nothing either.
    EXPECT_NEAR(Economy->GetFunds() - FundsBefore, FMath::Max(4.f * Price - Expected.TotalSiteCost, 0.f), 0.05f);
    EXPECT_FLOAT_EQ(Truck->CollectionSphere->GetTotalCargoWeightKg(), 0.f);
    EXPECT_FLOAT_EQ(Truck->VanMovement->GetSorvoWeightKg(), 0.f);
    MoveTo(Truck, FVector(5100.0, 0.0, 100.0));
    EXPECT_EQ(Weighed.Num(), 1) << "staying on the deck is one visit";

    // Empty now: the funds path takes no site cost from a load worth nothing, and books none.
    const float BookedBefore = FleetExpenses();
    const float FundsEmpty = Economy->GetFunds();
    // The truck has to leave the deck first, because only a fresh arrival starts another weighing.
    MoveTo(Truck, FVector(0.0, 0.0, 100.0));
    MoveTo(Truck, FVector(5000.0, 0.0, 100.0));
    ASSERT_EQ(Weighed.Num(), 2) << "leaving and coming back is a new visit";
    EXPECT_FLOAT_EQ(Economy->GetFunds(), FundsEmpty);
    EXPECT_FLOAT_EQ(FleetExpenses(), BookedBefore);
}
} // namespace
