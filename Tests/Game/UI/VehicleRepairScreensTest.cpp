// The mechanic's counter and the breakdown question in the town: what the repair screen offers for the
// vehicle driven and those left at the mechanic, how it words damage and wear, and what the recovery
// prompt offers by the engine's state, the money and the workshops there are.
#include <gtest/gtest.h>

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/World.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/ProgressBar.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/GarageWorkshopBase.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/UI/Screens/InventoryWidget.h"
#include "Kelpmoor/UI/Screens/VehicleRecoveryPromptWidget.h"
#include "Kelpmoor/UI/Screens/VehicleRepairWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"
#include "Kelpmoor/Vehicle/VehicleDamageSubsystem.h"
#include "Kelpmoor/Vehicle/VehicleWearComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Game/UI/TownScreenTest.h"
#include "Support/PlayTest.h"
#include "Support/WidgetTexts.h"

namespace {
// Falls back to PendingLabel when the button has no text block, so a label can be read in either
// case.
FString RepairScreensLabel(const USorvoMenuButton* Button)
{
    return Button->LabelTextBlock ? Button->LabelTextBlock->GetText().ToString() : Button->PendingLabel.ToString();
}

// Looks at the widget's own visibility and nothing else: a null widget counts as not shown, but a
// Hidden one, or one inside a collapsed parent, still counts as shown.
bool RepairScreensShown(const UWidget* Widget)
{
    return Widget && Widget->GetVisibility() != ESlateVisibility::Collapsed;
}

// The raw pointers below are borrowed from the town the base fixture opens. SetUp fills them
// afresh for each test, and a fatal failure there keeps the test body from running, so the tests
// use them without checking again.
class VehicleRepairScreensTest : public FTownScreenTest
{
protected:
    void SetUp() override
    {
        FTownScreenTest::SetUp();
        // An ASSERT in the base SetUp returns from that function alone. Without this line the
        // lookups below would go on with a level that may not have opened.
        if (HasFatalFailure()) return;
        Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
        Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        Damage = Play.GameInstance()->GetSubsystem<UVehicleDamageSubsystem>();
        // UI is not looked up here but comes from the base fixture. Van is null as well when the
        // player's pawn is something other than a van.
        ASSERT_TRUE(Van && UI && Fleet && Economy && Damage);
        Workshop = AGarageWorkshopBase::FindRecoveryWorkshop(Play.World());
        ASSERT_NE(Workshop, nullptr);
    }
    // Replaces the whole damage state of the driven van instead of adding to it. Each value is a
    // fraction from 0 to 1, so Dent(0, 0, 0) makes the van whole again. An open screen has to be
    // refreshed by the test afterwards.
    void Dent(float Minor, float Moderate, float Major)
    {
        FVehicleDamageState State;
        State.Minor = Minor;
        State.Moderate = Moderate;
        State.Major = Major;
        Van->GetDamageComponent()->SetDamageState(State);
    }
    // The screen learns its workshop only after it is pushed. The result can be null, so callers
    // assert on it before use.
    UVehicleRepairWidget* OpenRepairs()
    {
        auto* Screen = Cast<UVehicleRepairWidget>(UI->PushScreen(UVehicleRepairWidget::StaticClass()));
        if (Screen)
            Screen->InitRepair(Workshop);
        return Screen;
    }
    // The flag is what the prompt is told about the engine and is separate from the van's damage.
    // A test that wants a dead engine therefore sets both: Major at 1 through Dent, and true here.
    UVehicleRecoveryPromptWidget* OpenPrompt(bool bEngineDead)
    {
        auto* Prompt = UI->PushModal<UVehicleRecoveryPromptWidget>();
        if (Prompt)
            Prompt->InitPrompt(bEngineDead);
        return Prompt;
    }
    // Null when no modal is open, which is how the tests see that a prompt has closed.
    UCommonActivatableWidget* TopModal() const { return UI->GetRootWidget()->ModalStack->GetActiveWidget(); }

    FScriptedInput Input;
    ASorvoVanPawn* Van = nullptr;
    UFleetManagementSubsystem* Fleet = nullptr;
    USorvoEconomySubsystem* Economy = nullptr;
    UVehicleDamageSubsystem* Damage = nullptr;
    AGarageWorkshopBase* Workshop = nullptr;
};

TEST(VehicleDamageTexts, TiersReadAsWholePercentagesWithTheirNamesAndColours)
{
    // Both numbers sit where rounding shows: 0.125 is 12.5% and reads 13%, and 18.75 reads £19.
    // Rounding halves to even would give 12%. Both values are exact in a float, so no stray error
    // tips them over.
    EXPECT_EQ(MakeDamageTierRowText(0, 0.125f, 18.75f).ToString(), FString(TEXT("Bodywork (minor): 13% damaged - repair £19")));
    // 0.4% rounds down to 0% while the price still reads £1, so a row may show no damage and yet
    // ask for money.
    EXPECT_EQ(MakeDamageTierRowText(1, 0.004f, 1.f).ToString(),
              FString(TEXT("Steering & suspension (moderate): 0% damaged - repair £1")));
    // From a thousand up the price has a separator.
    EXPECT_EQ(MakeDamageTierRowText(2, 1.f, 1500.f).ToString(), FString(TEXT("Engine (major): 100% damaged - repair £1,500")));
    // Any other tier is the engine's.
    EXPECT_EQ(MakeDamageTierRowText(7, 0.5f, 0.f).ToString(), FString(TEXT("Engine (major): 50% damaged - repair £0")));
    EXPECT_EQ(GetDamageTierColour(7), GetDamageTierColour(2));
    // A tier below the range gets the engine's red too, just as 7 does above it.
    EXPECT_EQ(GetDamageTierColour(-1), FLinearColor(0.95f, 0.25f, 0.2f, 1.f));
    EXPECT_EQ(GetDamageTierColour(0), FLinearColor(0.95f, 0.8f, 0.2f, 1.f));
    EXPECT_EQ(GetDamageTierColour(1), FLinearColor(1.f, 0.55f, 0.15f, 1.f));
    EXPECT_EQ(MakeTotalRepairCostText(1840.4f).ToString(), FString(TEXT("Total repair cost £1,840")));
}

TEST(VehicleDamageTexts, TheServiceLineNamesTheWearAndColoursIt)
{
    struct FCase
    {
        float Condition;
        const TCHAR* Line;
        FLinearColor Colour;
    };
    const FLinearColor Green(0.7f, 1.f, 0.7f, 1.f), Amber(1.f, 0.8f, 0.3f, 1.f), Red(1.f, 0.4f, 0.3f, 1.f);
    // The values lie on the edges of the wording. 99.5 is shown as 100% and must read as serviced,
    // while 99.4 is shown as 99% and must read as wearing, so the line never says 100% next to a
    // call for service. 50 is already amber and 25 already red.
    const FCase Cases[] = {
        {100.f, TEXT("Condition 100%  --  serviced, running sweetly"), Green},
        {99.5f, TEXT("Condition 100%  --  serviced, running sweetly"), Green},
        {99.4f, TEXT("Condition 99%  --  wearing: a service keeps the fuel bill down"), Green},
        {50.f, TEXT("Condition 50%  --  service due: burning extra fuel and losing power"), Amber},
        {25.f, TEXT("Condition 25%  --  badly overdue: losing power and liable to stall"), Red},
        {0.f, TEXT("Condition 0%  --  badly overdue: losing power and liable to stall"), Red},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(UVehicleRepairWidget::MakeServiceLine(Case.Condition), FString(Case.Line)) << Case.Condition;
        EXPECT_EQ(UVehicleRepairWidget::GetServiceLineColour(Case.Condition), Case.Colour) << Case.Condition;
    }
}

TEST_F(VehicleRepairScreensTest, TheTiersPricesAndRepairButtonsFollowTheDamageAndTheMoney)
{
    // A trace of damage is nothing to repair.
    Dent(0.00005f, 0.00005f, 0.00005f);
    // Plenty of money, so the buttons can only be disabled for want of damage.
    Economy->FundsGBP = 10000.f;
    UVehicleRepairWidget* Screen = OpenRepairs();
    ASSERT_NE(Screen, nullptr);
    EXPECT_EQ(Screen->TitleText->GetText().ToString(), Workshop->GarageName.ToUpper() + TEXT(" - VEHICLE REPAIRS"));
    for (USorvoMenuButton* Button : {Screen->RepairAllButton, Screen->RepairMinorButton, Screen->RepairMechanicalButton})
    {
        EXPECT_FALSE(Button->GetIsEnabled());
        EXPECT_TRUE(RepairScreensLabel(Button).EndsWith(TEXT(" - nothing to repair"))) << *RepairScreensLabel(Button);
    }
    EXPECT_FALSE(RepairScreensShown(Screen->VehicleSelectorBox)) << "one vehicle, no selector";
    // The selector has to be empty as well as collapsed, so no leftover button stands for the
    // driven van.
    EXPECT_EQ(Screen->VehicleSelectorBox->GetChildrenCount(), 0);

    // Funds equal to the total are enough for everything.
    Dent(0.6f, 0.5f, 0.2f);
    // Priced after the new damage is set. The expected texts are built from this cost, so the test
    // holds when the repair prices are retuned.
    const FVehicleRepairCost Cost = Damage->GetRepairCostForVehicle(Van->GetVehicleId());
    Economy->FundsGBP = Cost.Total;
    // Damage and funds were changed behind the screen's back, so it is told to read them again
    // before anything is checked.
    Screen->RefreshRepairScreen();
    EXPECT_TRUE(Screen->RepairAllButton->GetIsEnabled());
    EXPECT_EQ(Screen->MinorText->GetText().ToString(), MakeDamageTierRowText(0, 0.6f, Cost.Minor).ToString());
    // The bar takes the raw fraction, not the rounded percentage of the text.
    EXPECT_FLOAT_EQ(Screen->ModerateBar->GetPercent(), 0.5f);
    EXPECT_EQ(Screen->TotalCostText->GetText().ToString(), MakeTotalRepairCostText(Cost.Total).ToString());
    EXPECT_FALSE(RepairScreensShown(Screen->GoToTruckYardButton));

    // A little less: REPAIR ALL says it can't be afforded, and the driven vehicle is offered the way back.
    Economy->FundsGBP = Cost.Minor;
    Screen->RefreshRepairScreen();
    EXPECT_FALSE(Screen->RepairAllButton->GetIsEnabled());
    EXPECT_EQ(RepairScreensLabel(Screen->RepairAllButton),
              FString::Printf(TEXT("REPAIR ALL - %s - can't afford"), *FormatMoneyText(Cost.Total, 0).ToString()));
    // The funds are exactly the price of the bodywork: enough for this button, too little for the
    // total, which also holds the moderate and major damage.
    EXPECT_TRUE(Screen->RepairMinorButton->GetIsEnabled());
    EXPECT_TRUE(RepairScreensShown(Screen->GoToTruckYardButton));
    EXPECT_TRUE(Screen->StatusText->GetText().ToString().StartsWith(TEXT("You can't afford to repair everything.")));

    // The result of a repair stands on the status line even though the vehicle is still stranded.
    Screen->RepairMinorButton->OnClicked().Broadcast();
    EXPECT_LT(Van->GetDamageComponent()->GetDamageState().Minor, 0.0001f);
    EXPECT_EQ(Screen->StatusText->GetText().ToString(), FString(TEXT("Repaired.")));
    // The steering and engine damage remain and the money went on the bodywork, so the way back to
    // the yard stays on offer.
    EXPECT_TRUE(RepairScreensShown(Screen->GoToTruckYardButton));
    // A refused one shows the damage subsystem's reason.
    Screen->RepairSelected(EVehicleRepairScope::MechanicalOnly);
    // Only the opening words are compared; the full text is printed if they differ.
    EXPECT_TRUE(Screen->StatusText->GetText().ToString().StartsWith(TEXT("Those repairs cost "))) << *Screen->StatusText->GetText().ToString();
}

TEST_F(VehicleRepairScreensTest, AVehicleAtTheMechanicIsChosenInTheSelectorAndNeverStranded)
{
    const FGuid Driven = Fleet->GetActiveVehicleId();
    const FGuid Left = Fleet->AddStoredVehicle(EVehicleType::MediumRecyclingTruck);
    FVehicleDamageState Wrecked;
    Wrecked.Minor = 0.8f;
    Wrecked.Major = 1.f;
    // Dent reaches only the van being driven, so the damage of the vehicle left behind is written
    // to its fleet record.
    ASSERT_TRUE(Fleet->SetVehicleDamageState(Left, Wrecked));
    Fleet->SetVehicleParkedAtMechanic(Left, true);
    // With no money at all, a driven vehicle in this state would be offered the truck yard. That
    // gives the later check, that this one is not, its meaning.
    Economy->FundsGBP = 0.f;
    UVehicleRepairWidget* Screen = OpenRepairs();
    ASSERT_NE(Screen, nullptr);
    // The order matters: the driven vehicle comes first, and the buttons below are fetched by
    // index on that basis.
    ASSERT_EQ(Screen->GetRepairableVehicleIds(), (TArray<FGuid>{Driven, Left}));
    ASSERT_TRUE(RepairScreensShown(Screen->VehicleSelectorBox));
    ASSERT_EQ(Screen->VehicleSelectorBox->GetChildrenCount(), 2);
    FFleetVehicleData DrivenRecord, LeftRecord;
    Fleet->GetVehicleData(Driven, DrivenRecord);
    Fleet->GetVehicleData(Left, LeftRecord);
    auto* First = Cast<USorvoMenuButton>(Screen->VehicleSelectorBox->GetChildAt(0));
    auto* Second = Cast<USorvoMenuButton>(Screen->VehicleSelectorBox->GetChildAt(1));
    ASSERT_TRUE(First && Second);
    EXPECT_EQ(RepairScreensLabel(First), DrivenRecord.VehicleName + TEXT(" (driving)"));
    EXPECT_EQ(RepairScreensLabel(Second), LeftRecord.VehicleName + TEXT(" (parked here)"));
    EXPECT_TRUE(First->GetSelected());

    // Clicking through the button's own delegate also tests that each selector button is bound to
    // its own vehicle.
    Second->OnClicked().Broadcast();
    EXPECT_EQ(Screen->GetSelectedVehicleId(), Left);
    EXPECT_EQ(Screen->VehicleNameText->GetText().ToString(), LeftRecord.VehicleName);
    EXPECT_TRUE(Screen->MajorText->GetText().ToString().StartsWith(TEXT("Engine (major): 100% damaged")));
    // Disabled for lack of money here, since the engine is at 100% damage.
    EXPECT_FALSE(Screen->RepairAllButton->GetIsEnabled());
    EXPECT_FALSE(RepairScreensShown(Screen->GoToTruckYardButton)) << "only the vehicle driven is stranded";
    EXPECT_TRUE(Screen->StatusText->GetText().IsEmpty());

    // Repaired, it leaves the mechanic and the selector with it.
    Economy->FundsGBP = 100000.f;
    Screen->RefreshRepairScreen();
    // Acts on the vehicle chosen in the selector, not on the one driven.
    Screen->RepairSelected(EVehicleRepairScope::All);
    EXPECT_EQ(Screen->StatusText->GetText().ToString(), FString(TEXT("Repaired.")));
    EXPECT_EQ(Screen->GetRepairableVehicleIds(), TArray<FGuid>{Driven});
    // The chosen vehicle has just dropped off the list, so the selection must fall back to one
    // still on it.
    EXPECT_EQ(Screen->GetSelectedVehicleId(), Driven);
    EXPECT_FALSE(RepairScreensShown(Screen->VehicleSelectorBox));
}

TEST_F(VehicleRepairScreensTest, TheServiceLineAndButtonFollowTheWear)
{
    Economy->FundsGBP = 100000.f;
    UVehicleRepairWidget* Screen = OpenRepairs();
    ASSERT_NE(Screen, nullptr);
    // The van starts the test in full condition, so there is nothing to sell even with the money
    // at hand.
    EXPECT_EQ(RepairScreensLabel(Screen->ServiceButton), FString(TEXT("NO SERVICE NEEDED")));
    EXPECT_FALSE(Screen->ServiceButton->GetIsEnabled());
    // Set on the van's wear component directly, so the screen needs the refresh that follows.
    Van->Wear->SetCondition(50.f);
    Screen->RefreshRepairScreen();
    EXPECT_EQ(Screen->ServiceText->GetText().ToString(),
              FString(TEXT("Condition 50%  --  service due: burning extra fuel and losing power")));
    const float Price = Fleet->GetServiceCost(Van->GetVehicleId());
    // A price of zero would let the label check below pass without proving that a worn van costs
    // anything.
    ASSERT_GT(Price, 0.f);
    EXPECT_EQ(RepairScreensLabel(Screen->ServiceButton), TEXT("FULL SERVICE - ") + FormatMoneyText(Price, 0).ToString());
    EXPECT_TRUE(Screen->ServiceButton->GetIsEnabled());
    Screen->ServiceButton->OnClicked().Broadcast();
    EXPECT_EQ(Screen->StatusText->GetText().ToString(), FString(TEXT("Serviced: back to full condition.")));
    EXPECT_NEAR(Van->Wear->GetCondition(), 100.f, 0.01f);
    // No refresh is called after the click: the screen has to bring its button up to date by
    // itself.
    EXPECT_EQ(RepairScreensLabel(Screen->ServiceButton), FString(TEXT("NO SERVICE NEEDED")));
    // Refused: the fleet's reason.
    Screen->ServiceSelected();
    EXPECT_EQ(Screen->StatusText->GetText().ToString(), FString(TEXT("It doesn't need a service.")));
}

TEST_F(VehicleRepairScreensTest, ADeadEngineForcesAChoiceAndARunningOneMayLimpOrEscape)
{
    Dent(0.5f, 0.5f, 1.f);
    // Enough for the roadside repair, so its button must be there.
    Economy->FundsGBP = 100000.f;
    // The van is under full throttle and steering when the prompt opens. The prompt has to release
    // the throttle, or the van would drive on with the old input once the pause ends.
    Van->GetVanMovementComponent()->SetThrottleInput(1.f);
    Van->GetVanMovementComponent()->SetSteeringInput(-1.f);
    UVehicleRecoveryPromptWidget* Prompt = OpenPrompt(true);
    ASSERT_NE(Prompt, nullptr);
    EXPECT_TRUE(Play.World()->IsPaused());
    EXPECT_EQ(Van->GetVanMovementComponent()->GetThrottleInput(), 0.f);
    EXPECT_FALSE(RepairScreensShown(Prompt->LimpToMechanicButton));
    EXPECT_TRUE(RepairScreensShown(Prompt->RoadsideRepairButton));
    EXPECT_EQ(RepairScreensLabel(Prompt->RoadsideRepairButton),
              TEXT("ROADSIDE REPAIR NOW - ") + FormatMoneyText(Damage->GetRoadsideRepairCost(), 0).ToString());
    EXPECT_TRUE(Prompt->DetailText->GetText().ToString().StartsWith(TEXT("The engine has cut out completely")));
    // The tap is only taken in during the steps that follow, which run although the world is
    // paused.
    Input.Tap(EKeys::Escape);
    Play.Step(2);
    EXPECT_EQ(TopModal(), Prompt) << "Esc does not close it";
    Prompt->LimpChosen(); // what its hidden button would do
    Play.Step(1);
    // The first prompt must be gone and the clock running again before the second half, or the
    // checks on the next prompt would be muddled with this one.
    EXPECT_EQ(TopModal(), nullptr);
    EXPECT_FALSE(Play.World()->IsPaused());

    // At 0.7 the engine is damaged but still runs, which matches the false passed to the prompt.
    Dent(0.5f, 0.5f, 0.7f);
    Prompt = OpenPrompt(false);
    ASSERT_NE(Prompt, nullptr);
    EXPECT_TRUE(RepairScreensShown(Prompt->LimpToMechanicButton));
    EXPECT_EQ(Prompt->DetailText->GetText().ToString(),
              FString(TEXT("The engine is damaged. You'll be towed to the Mechanic Workshop, or you can limp there yourself.")));
    // The same key as before now closes the prompt, because a running engine leaves the player
    // free to drive on.
    Input.Tap(EKeys::Escape);
    Play.Step(2);
    EXPECT_EQ(TopModal(), nullptr);
    EXPECT_FALSE(Play.World()->IsPaused());
}

TEST_F(VehicleRepairScreensTest, TheRecoveryOfferFollowsTheFeeTheRoadsideCostAndTheWorkshops)
{
    Dent(0.f, 0.f, 1.f);
    // Asked of the damage subsystem instead of written out, so the limits tested below, the fee
    // itself and one pound less, follow any change of the fee.
    const float Fee = Damage->GetRecoveryFee();
    const FString FeeText = FormatMoneyText(Fee, 0).ToString();
    // Funds equal to the fee are enough.
    Economy->FundsGBP = Fee;
    UVehicleRecoveryPromptWidget* Prompt = OpenPrompt(true);
    ASSERT_NE(Prompt, nullptr);
    EXPECT_EQ(Prompt->MessageText->GetText().ToString(), TEXT("Call recovery for ") + FeeText + TEXT("?"));
    EXPECT_TRUE(RepairScreensShown(Prompt->CallRecoveryButton));
    EXPECT_EQ(RepairScreensLabel(Prompt->CallRecoveryButton), TEXT("CALL RECOVERY - ") + FeeText);
    // Short of it: no recovery, the fee named and the yard pointed to.
    Economy->FundsGBP = Fee - 1.f;
    // The prompt stays open and is refreshed in place, so the recovery button has to disappear
    // again, not merely be absent from a new prompt.
    Prompt->RefreshPrompt();
    EXPECT_EQ(Prompt->MessageText->GetText().ToString(), FString(TEXT("Your engine has failed.")));
    EXPECT_FALSE(RepairScreensShown(Prompt->CallRecoveryButton));
    EXPECT_EQ(Prompt->DetailText->GetText().ToString(),
              TEXT("You can't afford the ") + FeeText + TEXT(" recovery fee. The Truck Yard can put you in another vehicle for free."));

    // Nothing to repair at the roadside: no roadside button, however rich.
    Dent(0.f, 0.f, 0.f);
    // With a million in hand, money cannot be the reason the roadside button is missing.
    Economy->FundsGBP = 1000000.f;
    Prompt->RefreshPrompt();
    EXPECT_FALSE(RepairScreensShown(Prompt->RoadsideRepairButton));
    EXPECT_TRUE(RepairScreensShown(Prompt->TruckYardButton));
    // Closes this prompt before the next one opens. Left on the stack, it would become the top
    // modal again when the second closes, and the check for an empty stack at the end would fail.
    Prompt->LimpChosen();

    // No workshop to tow to, a dead engine: only the way back to the yard.
    Dent(0.f, 0.f, 1.f);
    // The player is broke as well, yet the detail line must give the missing workshop as the
    // reason, not the fee. It is also why no roadside repair is offered for a dead engine.
    Economy->FundsGBP = 0.f;
    // This destroys the fixture's own Workshop too, so that pointer must not be used from here on.
    for (TActorIterator<AGarageWorkshopBase> It(Play.World()); It; ++It)
        It->Destroy();
    Play.Step(1);
    // Fatal, because the texts below mean nothing if a workshop is still found.
    ASSERT_FALSE(Damage->HasRecoveryDestination());
    Prompt = OpenPrompt(true);
    ASSERT_NE(Prompt, nullptr);
    EXPECT_EQ(Prompt->MessageText->GetText().ToString(), FString(TEXT("Your engine has failed.")));
    EXPECT_EQ(Prompt->DetailText->GetText().ToString(),
              FString(TEXT("There is no Mechanic Workshop to tow you to. The Truck Yard can put you in another vehicle.")));
    EXPECT_FALSE(RepairScreensShown(Prompt->CallRecoveryButton));
    EXPECT_FALSE(RepairScreensShown(Prompt->RoadsideRepairButton));
    EXPECT_FALSE(RepairScreensShown(Prompt->LimpToMechanicButton));
    EXPECT_TRUE(RepairScreensShown(Prompt->TruckYardButton));

    // The way back closes the prompt first, then the damage subsystem fades and swaps the vehicle.
    const FGuid Broken = Fleet->GetActiveVehicleId();
    Prompt->TruckYardButton->OnClicked().Broadcast();
    // Checked without a step in between: the prompt closes within the click itself.
    EXPECT_EQ(TopModal(), nullptr);
    EXPECT_TRUE(Damage->IsBusy());
    // The swap comes only after the fade, so the test steps until the active vehicle changes, and
    // gives up after 600.
    ASSERT_TRUE(Play.StepUntil([&] { return Fleet->GetActiveVehicleId() != Broken; }, 600));
    FFleetVehicleData Record;
    ASSERT_TRUE(Fleet->GetVehicleData(Broken, Record));
    // The broken vehicle is marked as left at the mechanic although no workshop stands in the
    // level. This is the mark that puts a vehicle in the repair screen's selector.
    EXPECT_TRUE(Record.bParkedAtMechanic);
}
} // namespace
