// Paying in at the town's waste centre as the player does it: the van stopped on the weighbridge deck, F, the
// weighing show, the charge and the barrier; in the game's own process and through the real executable.
#include <gtest/gtest.h>

#include <cstdio>

#include "Engine/Console/ConsoleManager.h"
#include "Engine/Core/FileHelper.h"
#include "Engine/Core/Paths.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Engine/UI/TextBlock.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Sites/AccessGate.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/Sites/WasteWeighbridge.h"
#include "Kelpmoor/Sites/WeighbridgeCheckpoint.h"
#include "Kelpmoor/Sites/WeighbridgeSettings.h"
#include "Kelpmoor/UI/HUD/WayfindingSubsystem.h"
#include "Kelpmoor/UI/HUD/WeighbridgeReadoutWidget.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/WeighbridgeInteractionComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Support/NewGameIntroConfig.h"
#include "Support/PlayTest.h"

namespace
{
// Walks the world's actors of type T and returns the first whose name matches exactly. A missing
// or renamed actor gives null, so the result needs a check before use.
template <typename T> T* WasteCentreActor(UWorld* World, const TCHAR* Name)
{
    for (TActorIterator<T> It(World); It; ++It)
        if (It->GetName() == Name) return *It;
    return nullptr;
}

// Teleports the van without a sweep, so nothing in between stops it, and turns it to yaw 0, facing
// along +X. The velocity is cleared last: a van that kept its speed would still count as rolling
// and get no offer to weigh.
void WasteCentreStand(ASorvoVanPawn* Van, const FVector& At)
{
    Van->SetActorLocationAndRotation(At, FRotator(0.0, 0.0, 0.0), false, nullptr, ETeleportType::ResetPhysics);
    Van->GetVanMesh()->SetPhysicsLinearVelocity(FVector(0.0, 0.0, 0.0));
}

// The expected prompt is built from the quote, so a change of fees does not break the tests. The
// comparison is exact, which is why the game's own money formatter and discount suffix are used.
FString WasteCentrePromptFor(const FWeighbridgeFeeQuote& Quote)
{
    return FString::Printf(TEXT("F to Weigh Truck: truck %s%s + trash %s = %s"), *FormatMoney(Quote.BaseTruckFee, 2),
                           *UWeighbridgeInteractionComponent::MakeEVDiscountSuffix(Quote), *FormatMoney(Quote.TrashFee, 2),
                           *FormatMoney(Quote.TotalFee, 2));
}

// In centimetres, with the way in running along +X. Measured from here, 950 cm on (42950) leaves
// the deck free for a second van, 2200 cm on (44200) lies in the exit trigger and 4500 cm on
// (46500) is wholly past it; 40000 is 2000 cm short of here and off the deck.
const FVector DeckCentre(42000.0, -800.0, 60.0);
// Booked fees are picked out of the company records by this exact description. If the label no
// longer matches, the sum stays 0 and the booking checks fail.
constexpr const TCHAR* EntryFeeLabel = TEXT("Entry fee: Lower Tipping Waste Centre Weighbridge");

class WasteCentrePlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The saved directory is switched before the level opens, because a career is loaded from
        // there.
        UseOwnSavedDir();
        // A static call: the outcomes are shared by the vans and tests of this process. They are
        // reset before and after each test, so that a forced outcome or a fault in one does not
        // decide a weigh-in in the next.
        UWeighbridgeInteractionComponent::ResetOutcomeStream();
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(2);
        Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_NE(Van, nullptr);
        ASSERT_TRUE(Van->VehicleId.IsValid());
        Checkpoint = WasteCentreActor<AWeighbridgeCheckpoint>(Play.World(), TEXT("WasteCentre_LT_Checkpoint"));
        Gate = WasteCentreActor<AAccessGate>(Play.World(), TEXT("WasteCentre_LT_Entry"));
        ASSERT_NE(Checkpoint, nullptr);
        ASSERT_NE(Gate, nullptr);
        // The tests act on the checkpoint and read the result off the gate, so the two must be a
        // pair; otherwise they would be watching a barrier that this checkpoint does not move.
        ASSERT_EQ(Checkpoint->ControlledGate, Gate);
        Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        Economy->AddCreditsWithCategory(5000.f, ECompanyTransactionCategory::Other, TEXT("Float for the weighbridge"));
    }
    void TearDown() override { UWeighbridgeInteractionComponent::ResetOutcomeStream(); }

    FPlayTest Play;
    FScriptedInput Input;
    ASorvoVanPawn* Van = nullptr;
    AWeighbridgeCheckpoint* Checkpoint = nullptr;
    AAccessGate* Gate = nullptr;
    USorvoEconomySubsystem* Economy = nullptr;
};

TEST_F(WasteCentrePlayTest, AnOverchargedWeighInOpensTheBarrierForThatVanAloneUntilItHasDrivenThrough)
{
    // Rolling across the deck: asked to stop first, and F does not start a weighing.
    WasteCentreStand(Van, DeckCentre - FVector(400.0, 0.0, 0.0));
    Play.StepSeconds(1.0);
    UWeighbridgeInteractionComponent* Sensor = Van->GetWeighbridgeComponent();
    Van->GetVanMesh()->SetPhysicsLinearVelocity(FVector(300.0, 0.0, 0.0));
    Play.Step(2);
    EXPECT_EQ(Sensor->GetPromptText().ToString(), TEXT("Stop on the weighbridge to weigh"));
    EXPECT_FALSE(Sensor->TryStartWeighing());
    WasteCentreStand(Van, DeckCentre);
    Play.StepSeconds(2.0);
    const FWeighbridgeFeeQuote Quote = Checkpoint->CalculateFee(Van);
    // With a fee of 0 the overcharge checks would hold even if nothing had been charged.
    ASSERT_GT(Quote.BaseTruckFee, 0.f);
    ASSERT_TRUE(Sensor->IsPromptVisible());
    EXPECT_EQ(Sensor->GetPromptText().ToString(), WasteCentrePromptFor(Quote));

    // Forced before F is pressed, because the outcome is drawn as the weighing starts. The odd
    // capitals check that the name is matched whatever its case.
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Weighbridge.ForceOutcome OVERcharge"), Play.World());
    const float FundsBefore = Economy->GetFunds();
    Input.Tap(EKeys::F);
    Play.Step();
    ASSERT_TRUE(Sensor->IsWeighing());
    EXPECT_FLOAT_EQ(Sensor->GetSequenceSeconds(), 3.6f) << "the larger of the checkpoint's 2.5 s and the shortest show";
    EXPECT_EQ(Sensor->GetPromptText().ToString(), TEXT("Weighing Truck..."));
    // Half of 3.6 s is 1.8 s: after 1.7 s the weight is still moving, and 0.15 s later, at 1.85 s,
    // it has settled.
    Play.StepSeconds(1.7);
    EXPECT_FALSE(Sensor->Readout.bWeightSettled);
    Play.StepSeconds(0.15);
    EXPECT_TRUE(Sensor->Readout.bWeightSettled) << "the weight settles half way through";
    const UWeighbridgeReadoutWidget* Display = Cast<AKelpmoorPlayerController>(Play.PlayerController())->WeighbridgeReadoutWidget;
    ASSERT_NE(Display, nullptr);
    EXPECT_TRUE(Display->IsPanelShown()) << "the HUD shows the readout";
    EXPECT_EQ(Display->WeightValue->GetText().ToString(),
              FText::AsNumber(FMath::RoundToInt(Quote.MeasuredWeightKg)).ToString() + TEXT(" kg"));
    EXPECT_FLOAT_EQ(Sensor->Readout.DisplayWeightKg, Quote.MeasuredWeightKg);
    EXPECT_FLOAT_EQ(Economy->GetFunds(), FundsBefore) << "nothing is charged before the show ends";
    ASSERT_TRUE(Play.StepUntil([&] { return !Sensor->IsWeighing(); }, 200));

    EXPECT_NEAR(FundsBefore - Economy->GetFunds(), 1.5f * Quote.TotalFee, 0.01f);
    EXPECT_EQ(Sensor->Readout.ResultTitle, TEXT("OVERCHARGED!"));
    EXPECT_EQ(Sensor->Readout.ResultDetail, TEXT("Dodgy scales - x1.5. Gate open"));
    EXPECT_EQ(Sensor->GetPromptText().ToString(),
              FString::Printf(TEXT("Overcharged! Paid %s (x1.5) -- Gate Open"), *FormatMoney(1.5f * Quote.TotalFee, 2)));
    EXPECT_TRUE(Gate->IsOpen());
    EXPECT_TRUE(Gate->IsAuthorizedFor(Van));
    // Fees are booked as negative amounts. Adding up the matching entries also catches a fee
    // booked twice: a quote of 40.00 must give -60.00, where a double entry would give -120.00.
    float Booked = 0.f;
    for (const FCompanyTransaction& T : Play.GameInstance()->GetSubsystem<UCompanyRecordsSubsystem>()->RecordsData.Transactions)
        if (T.Description == EntryFeeLabel) Booked += T.Amount;
    EXPECT_NEAR(Booked, -1.5f * Quote.TotalFee, 0.01f);

    // The van rolls towards the barrier; a second van stops on the deck behind it and is told to wait.
    WasteCentreStand(Van, FVector(42950.0, -800.0, 60.0));
    // The player still drives the first van, so this one gets no key presses: the test reads its
    // component's prompt and calls TryStartWeighing directly.
    ASorvoVanPawn* Second = Play.World()->SpawnActor<ASorvoVanPawn>(Van->GetClass(), DeckCentre, FRotator(0.0, 0.0, 0.0));
    ASSERT_NE(Second, nullptr);
    Second->VehicleId = FGuid(7, 7, 7, 7);
    Play.StepSeconds(2.0);
    EXPECT_EQ(Second->GetWeighbridgeComponent()->GetPromptText().ToString(), TEXT("Gate busy -- waiting for previous truck to clear"));
    EXPECT_FALSE(Second->GetWeighbridgeComponent()->TryStartWeighing());

    // Through the barrier: in the exit trigger the gate stays up; once the van is wholly past it, it closes.
    WasteCentreStand(Van, FVector(44200.0, -800.0, 60.0));
    Play.StepSeconds(0.5);
    EXPECT_TRUE(Gate->IsOpen());
    WasteCentreStand(Van, FVector(46500.0, -800.0, 60.0));
    Play.StepSeconds(0.5);
    EXPECT_FALSE(Gate->IsOpen());
    EXPECT_EQ(Gate->GetGateState(), EAccessGateState::Idle);
    EXPECT_TRUE(Checkpoint->IsAvailable());
    // The second van has not been moved. Its prompt changes from waiting to a price of its own
    // because the checkpoint is free again.
    Play.StepSeconds(0.5);
    EXPECT_EQ(Second->GetWeighbridgeComponent()->GetPromptText().ToString(), WasteCentrePromptFor(Checkpoint->CalculateFee(Second)));
}

// A fault costs nothing and sets a guard under which the next weighing cannot fault. Breaking off
// a weighing leaves the guard in place, and finishing one lifts it. The test steers chance through
// FailureOneIn instead of sampling it.
TEST_F(WasteCentrePlayTest, AFaultChargesNothingAndTheNextWeighInCannotFault)
{
    WasteCentreStand(Van, DeckCentre);
    Play.StepSeconds(2.0);
    UWeighbridgeInteractionComponent* Sensor = Van->GetWeighbridgeComponent();
    const float FundsBefore = Economy->GetFunds();
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Weighbridge.ForceOutcome fail"), Play.World());
    Input.Tap(EKeys::F);
    Play.Step();
    ASSERT_EQ(Sensor->GetPendingOutcome(), EWeighbridgeOutcome::Failure);
    // The glitch comes at a fraction, from 0.35 to 0.8, of the 1.8 s the weight takes to settle.
    // At 0.5 it comes after 0.9 s and the test looks at 0.95 s; over the whole range it looks
    // between 0.68 s and 1.49 s.
    const float GlitchAt = Sensor->GetGlitchAtFraction();
    EXPECT_GE(GlitchAt, 0.35f);
    EXPECT_LE(GlitchAt, 0.8f);
    Play.StepSeconds(1.8 * GlitchAt + 0.05);
    EXPECT_TRUE(Sensor->Readout.bGlitching);
    ASSERT_TRUE(Play.StepUntil([&] { return !Sensor->IsWeighing(); }, 120));
    EXPECT_EQ(Sensor->Readout.ResultTitle, TEXT("WEIGHBRIDGE FAULT"));
    EXPECT_EQ(Sensor->GetPromptText().ToString(), TEXT("Weighbridge fault! No charge -- press F to try again"));
    ASSERT_TRUE(Sensor->Readout.bActive) << "the result still shows";
    {
        // The HUD's readout: no weight, and no fee row.
        const UWeighbridgeReadoutWidget* Display = Cast<AKelpmoorPlayerController>(Play.PlayerController())->WeighbridgeReadoutWidget;
        ASSERT_NE(Display, nullptr);
        EXPECT_EQ(Display->WeightValue->GetText().ToString(), TEXT("- - - -"));
        EXPECT_FALSE(Display->FeeValue->IsVisible());
    }
    EXPECT_FLOAT_EQ(Economy->GetFunds(), FundsBefore);
    EXPECT_FALSE(Gate->IsOpen());

    // Every weighing may fault now, but not right after a fault.
    UWeighbridgeSettings* Settings = GetMutableDefault<UWeighbridgeSettings>();
    // The default settings object is shared by the whole process, so the old value is kept and put
    // back at the end. One in 1 makes a fault certain wherever the guard does not forbid it, so a
    // weighing without a fault shows the guard at work.
    const int32 OneIn = Settings->FailureOneIn;
    Settings->FailureOneIn = 1;
    Input.Tap(EKeys::F);
    Play.Step();
    EXPECT_NE(Sensor->GetPendingOutcome(), EWeighbridgeOutcome::Failure);
    // Driving off the deck mid-weighing stops it: no charge, no prompt.
    WasteCentreStand(Van, FVector(40000.0, -800.0, 60.0));
    Play.Step(2);
    EXPECT_FALSE(Sensor->IsWeighing());
    EXPECT_FALSE(Sensor->IsPromptVisible());
    EXPECT_FALSE(Sensor->Readout.bActive);
    EXPECT_FLOAT_EQ(Economy->GetFunds(), FundsBefore);
    // An aborted weighing is no finish: the one after it still cannot fault; a weighing that finishes
    // clears the guard, and the next one faults.
    WasteCentreStand(Van, DeckCentre);
    Play.StepSeconds(2.0);
    Input.Tap(EKeys::F);
    Play.Step();
    EXPECT_NE(Sensor->GetPendingOutcome(), EWeighbridgeOutcome::Failure);
    ASSERT_TRUE(Play.StepUntil([&] { return !Sensor->IsWeighing(); }, 300));
    EXPECT_TRUE(Sensor->Readout.bSucceeded);
    // The finished weigh-in left the barrier up for this van. Closing it by hand, with a pause
    // after it, lets the same van weigh again without driving through.
    Gate->Close();
    Play.StepSeconds(2.6);
    Input.Tap(EKeys::F);
    Play.Step();
    EXPECT_EQ(Sensor->GetPendingOutcome(), EWeighbridgeOutcome::Failure);
    // Zero turns chance faults off. The weighing in progress had its outcome drawn at the key
    // press, so the change counts from the next press on.
    Settings->FailureOneIn = 0;
    ASSERT_TRUE(Play.StepUntil([&] { return !Sensor->IsWeighing(); }, 300));
    // Each round starts a weighing, reads the outcome drawn for it, then leaves the deck and comes
    // back. Breaking off spares the fee and the trip through the barrier before the next round.
    for (int32 I = 0; I < 3; ++I)
    {
        Play.StepSeconds(2.6);
        Input.Tap(EKeys::F);
        Play.Step();
        EXPECT_NE(Sensor->GetPendingOutcome(), EWeighbridgeOutcome::Failure) << "no fault by chance with FailureOneIn 0";
        WasteCentreStand(Van, FVector(40000.0, -800.0, 60.0));
        Play.Step(2);
        WasteCentreStand(Van, DeckCentre);
        Play.StepSeconds(1.5);
    }
    Settings->FailureOneIn = OneIn;
}

// The money is taken when the show ends, so a checkpoint lost after 1 s of the 3.6 s must cost
// nothing, whatever outcome was drawn. The component has to drop the weighing, the readout and the
// prompt within three steps.
TEST_F(WasteCentrePlayTest, ACheckpointThatGoesAwayMidWeighingChargesNothing)
{
    WasteCentreStand(Van, DeckCentre);
    Play.StepSeconds(2.0);
    UWeighbridgeInteractionComponent* Sensor = Van->GetWeighbridgeComponent();
    const float FundsBefore = Economy->GetFunds();
    Input.Tap(EKeys::F);
    Play.StepSeconds(1.0);
    ASSERT_TRUE(Sensor->IsWeighing());
    Checkpoint->Destroy();
    Play.Step(3);
    EXPECT_FALSE(Sensor->IsWeighing());
    EXPECT_FALSE(Sensor->Readout.bActive);
    EXPECT_FALSE(Sensor->IsPromptVisible());
    EXPECT_FLOAT_EQ(Economy->GetFunds(), FundsBefore);
    Play.StepSeconds(4.0);
    EXPECT_FALSE(Sensor->IsWeighing());
}

// The real game: a career whose van was left on the deck; the console forces an overcharge and the script
// presses F.
TEST(WasteCentreExecutableTest, TheGameItselfWeighsAndChargesAtTheWasteCentre)
{
    UseOwnSavedDir();
    // The child process is given this same directory, which is how it finds the career saved below
    // and how its own bookings get back to this test.
    const FString Saved = FString(getenv("KP_SAVED_DIR"));
    SkipNewGameIntroIn(Saved);
    float Fee = 0.f;
    {
        FPlayTest Play;
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(2);
        ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_NE(Van, nullptr);
        Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>()->AddCreditsWithCategory(
            5000.f, ECompanyTransactionCategory::Other, TEXT("Float for the weighbridge"));
        WasteCentreStand(Van, DeckCentre);
        Play.StepSeconds(2.0);
        const AWeighbridgeCheckpoint* Checkpoint = WasteCentreActor<AWeighbridgeCheckpoint>(Play.World(), TEXT("WasteCentre_LT_Checkpoint"));
        ASSERT_NE(Checkpoint, nullptr);
        // The executable starts with the van where it was saved, so this has to hold now: off the
        // deck, the scripted F would start no weighing.
        ASSERT_TRUE(Checkpoint->IsTruckOnDeck(Van));
        Fee = Checkpoint->CalculateFee(Van).TotalFee;
    } // the world's teardown saves the career, the van where it stands

    const FString Script = FPaths::Combine(Saved, TEXT("PressF.txt"));
    // F goes down at 240 and up at 250 of the 600 frames, which leaves time before it for loading
    // and settling, and after it for the show and the charge.
    ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("240 F down\n250 F up\n"), *Script));
    // Input comes from /dev/null so the child cannot wait on a terminal, and error output is
    // merged into the pipe so that a failure message carries it too. The shortened name "over"
    // stands for Overcharge, as the console's reply below confirms.
    const FString Command =
        FString::Printf(TEXT("KP_SAVED_DIR=%s %s L_World -headless -Frames=600 -ExecCmds=\"Weighbridge.ForceOutcome over\" -InputScript=%s < /dev/null 2>&1"),
                        *Saved, KP_GAME_EXECUTABLE, *Script);
    FILE* Pipe = popen(*Command, "r");
    ASSERT_NE(Pipe, nullptr);
    FString Output;
    char Buffer[4096];
    while (fgets(Buffer, sizeof(Buffer), Pipe)) Output += Buffer;
    ASSERT_EQ(pclose(Pipe), 0) << *Output;
    EXPECT_TRUE(Output.Contains(TEXT("the next weigh-in is Overcharge"))) << *Output;

    // A new session in this process reads the records back from the save. The first session never
    // pressed F, so an entry fee found here was booked by the executable, at 1.5 times the quote
    // taken earlier.
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    float Booked = 0.f;
    for (const FCompanyTransaction& T : Play.GameInstance()->GetSubsystem<UCompanyRecordsSubsystem>()->RecordsData.Transactions)
        if (T.Description == EntryFeeLabel) Booked += T.Amount;
    EXPECT_NEAR(Booked, -1.5f * Fee, 0.01f) << *Output;
}

// The Port Area's waste centre works the same way: its checkpoint quotes and admits through its own gate.
TEST(WasteCentrePortTest, ThePortAreasWasteCentreChargesAndOpensItsGate)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("/Game/Levels/Regions/L_PortArea")), nullptr);
    Play.Step(2);
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    ASSERT_NE(Van, nullptr);
    AWeighbridgeCheckpoint* Checkpoint = WasteCentreActor<AWeighbridgeCheckpoint>(Play.World(), TEXT("WasteCentre_PA_Checkpoint"));
    AAccessGate* Gate = WasteCentreActor<AAccessGate>(Play.World(), TEXT("WasteCentre_PA_Entry"));
    ASSERT_NE(Checkpoint, nullptr);
    ASSERT_EQ(Checkpoint->ControlledGate, Gate);
    Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>()->AddCreditsWithCategory(5000.f, ECompanyTransactionCategory::Other,
                                                                                       TEXT("Float for the weighbridge"));
    WasteCentreStand(Van, FVector(-17500.0, -800.0, 60.0));
    Play.StepSeconds(2.0);
    UWeighbridgeInteractionComponent* Sensor = Van->GetWeighbridgeComponent();
    EXPECT_EQ(Sensor->GetPromptText().ToString(), WasteCentrePromptFor(Checkpoint->CalculateFee(Van)));
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Weighbridge.ForceOutcome normal"), Play.World());
    FScriptedInput Input;
    Input.Tap(EKeys::F);
    Play.Step();
    ASSERT_TRUE(Sensor->IsWeighing());
    ASSERT_TRUE(Play.StepUntil([&] { return !Sensor->IsWeighing(); }, 300));
    EXPECT_EQ(Sensor->Readout.ResultTitle, TEXT("GATE OPEN"));
    EXPECT_TRUE(Gate->IsAuthorizedFor(Van));
    // There is no fixture here to do it, so the shared outcomes are reset by hand for the tests
    // that follow.
    UWeighbridgeInteractionComponent::ResetOutcomeStream();
}

// The town's drive-over transfer station on Tip Road, with the van in the town.
class WasteCentreTransferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(2);
        Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_NE(Van, nullptr);
        Station = WasteCentreActor<AWasteWeighbridge>(Play.World(), TEXT("TransferStation_TipRoad"));
        ASSERT_NE(Station, nullptr);
    }
    FPlayTest Play;
    ASorvoVanPawn* Van = nullptr;
    AWasteWeighbridge* Station = nullptr;
};

// It buys a whole load as the van rolls onto it.
TEST_F(WasteCentreTransferTest, TheTipRoadTransferStationBuysTheLoadOnce)
{
    // A list instead of a flag, so the broadcasts can be counted: one after the van rolls on, and
    // still one after it has stood there for another second.
    TArray<FWasteSiteWeighingResult> Weighed;
    Station->OnVehicleWeighed.AddLambda([&](const FWasteSiteWeighingResult& R) { Weighed.Add(R); });
    FWasteCargoLoad Load;
    Load.WasteType = EWasteType::Recycling;
    Load.WeightKg = 800.f;
    Van->CollectionSphere->RestoreCargoLoads({Load});
    USorvoEconomySubsystem* Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
    const float Before = Economy->GetFunds();
    WasteCentreStand(Van, Station->GetActorLocation() + FVector(0.0, 0.0, 60.0));
    Play.StepSeconds(1.0);
    ASSERT_EQ(Weighed.Num(), 1);
    EXPECT_EQ(Weighed[0].SiteName, TEXT("Tip Road Transfer Station"));
    EXPECT_FLOAT_EQ(Van->CollectionSphere->GetTotalCargoWeightKg(), 0.f);
    EXPECT_GT(Economy->GetFunds(), Before) << "800 kg of recycling is worth more than the 25 disposal charge";
    Play.StepSeconds(1.0);
    EXPECT_EQ(Weighed.Num(), 1);
}

// Wayfinding sends a load from along Tip Road to the transfer station's bay, which stands past the deck, so
// the way there crosses the deck.
TEST_F(WasteCentreTransferTest, WayfindingSendsALoadOnTipRoadToTheTransferStationPastItsDeck)
{
    AWasteDropOffPointBase* Bay = WasteCentreActor<AWasteDropOffPointBase>(Play.World(), TEXT("TransferStation_TipRoad_Bay"));
    ASSERT_NE(Bay, nullptr);
    EXPECT_FALSE(Bay->bRequiresWeighBridge) << "the deck, not a waste centre's checkpoint, weighs the way in";
    EXPECT_GT(Bay->GetActorLocation().Y, Station->GetActorLocation().Y + 1000.0) << "the bay lies past the deck, up Tip Road";
    // 15 m south of the deck, with the bay more than 10 m north of it: the trip is over 25 m and
    // the deck lies between its ends.
    const FVector SouthOfDeck = Station->GetActorLocation() - FVector(0.0, 1500.0, 0.0);
    for (EWasteType Type : {EWasteType::MixedWaste, EWasteType::Recycling, EWasteType::Cardboard})
    {
        FWayfindingTarget Target;
        ASSERT_TRUE(UWayfindingSubsystem::FindNearestDropOffForType(Play.World(), Type, SouthOfDeck, Target, Van, 300.f))
            << int32(Type);
        EXPECT_EQ(Target.Actor.Get(), Bay) << int32(Type) << ": " << *Target.Title.ToString();
        EXPECT_EQ(Target.Title.ToString(), TEXT("Tip Road Transfer Station")) << int32(Type);
    }
}
} // namespace
