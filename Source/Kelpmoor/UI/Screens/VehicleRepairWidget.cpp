/*
 * Runs the workshop page where a player picks a vehicle, sees its damage by tier and pays for
 * repairs or a service. CollectRepairableVehicles decides which vehicles qualify and settles
 * SelectedVehicleId, RebuildVehicleSelector draws the choice between them, and RefreshRepairScreen
 * fills in the rest from the fleet, damage and economy subsystems. They have to run in that order,
 * because the later steps read the selection the first one may change. Button handlers pass the
 * work to a subsystem, refresh the page from the new state and write the outcome last. Prices and
 * funds are read afresh on each refresh rather than kept in the widget.
 */
#include "Kelpmoor/UI/Screens/VehicleRepairWidget.h"

#include <cmath>

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/GarageWorkshopBase.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/UI/HUD/SorvoProgressBar.h"
#include "Kelpmoor/UI/Screens/ManagementScreenWidgets.h"
#include "Kelpmoor/UI/Screens/InventoryWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleDamageSubsystem.h"
#include "Kelpmoor/Vehicle/WorkshopInteractionComponent.h"

// The recovery prompt uses this same text namespace, so a key added here must not already stand
// for different words there.
#define LOCTEXT_NAMESPACE "VehicleDamage"

KP_BEGIN_CLASS(UVehicleRepairWidget)
KP_PROPERTY(TitleText, Plain)
KP_PROPERTY(FundsText, Plain)
KP_PROPERTY(VehicleNameText, Plain)
KP_PROPERTY(TotalCostText, Plain)
KP_PROPERTY(ServiceText, Plain)
KP_PROPERTY(StatusText, Plain)
KP_PROPERTY(MinorText, Plain)
KP_PROPERTY(ModerateText, Plain)
KP_PROPERTY(MajorText, Plain)
KP_PROPERTY(MinorBar, Plain)
KP_PROPERTY(ModerateBar, Plain)
KP_PROPERTY(MajorBar, Plain)
KP_PROPERTY(RepairAllButton, Plain)
KP_PROPERTY(RepairMinorButton, Plain)
KP_PROPERTY(RepairMechanicalButton, Plain)
KP_PROPERTY(GoToTruckYardButton, Plain)
KP_PROPERTY(ServiceButton, Plain)
KP_PROPERTY(CloseButton, Plain)
KP_PROPERTY(RepairAllCostText, Plain)
KP_PROPERTY(RepairMinorCostText, Plain)
KP_PROPERTY(RepairMechanicalCostText, Plain)
KP_PROPERTY(VehicleSelectorBox, Plain)
KP_END_CLASS()

namespace {
// Damage at or below this fraction, a hundredth of a percent, counts as none. A tiny float
// remainder therefore does not keep a repair button enabled.
constexpr float RepairThreshold = 0.0001f;
const FLinearColor RepairLightGrey(0.8f, 0.8f, 0.8f, 1.f);
const FLinearColor RepairGold(1.f, 0.85f, 0.3f, 1.f);

// Halves go up: 49.5 gives 50 and 49.4 gives 49. The sum is done in double because in float the
// largest value below 0.5 plus 0.5 rounds to 1, which would turn it into 1 instead of 0.
int32 RepairRoundHalfUp(float Value)
{
    return int32(std::floor(double(Value) + 0.5));
}

// Tests the tiers separately instead of their sum, so the answer agrees with the per-tier tests in
// UpdateRepairButton.
bool RepairAnyDamage(const FVehicleDamageState& Damage)
{
    return Damage.Minor > RepairThreshold || Damage.Moderate > RepairThreshold || Damage.Major > RepairThreshold;
}
} // namespace

// Builds the column in code when no designed layout supplies a root, then connects the buttons in
// either case. Texts that depend on the workshop, vehicle or prices start empty and are filled by
// InitRepair and RefreshRepairScreen.
void UVehicleRepairWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    if (WidgetTree && !WidgetTree->RootWidget)
    {
        UWidgetTree* Tree = WidgetTree;
        UCanvasPanel* Canvas = MakeDimmedScreenRoot(Tree, 0.88f);
        UVerticalBox* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("Column")));
        UCanvasPanelSlot* ColumnSlot = Canvas->AddChildToCanvas(Column);
        // Stretched anchors with zero offsets make the column follow the screen size: on a canvas
        // 1920 wide it runs from 384 to 1536.
        ColumnSlot->SetAnchors(FAnchors(0.2f, 0.05f, 0.8f, 0.95f));
        ColumnSlot->SetOffsets(FMargin(0.f));

        UCommonTextBlock* Title = SorvoUI::MakeText(Tree, FText::GetEmpty(), 24.f, RepairGold, true);
        Title->SetJustification(ETextJustify::Center);
        TitleText = Title;
        AddToVerticalBox(Column, Title, false, FMargin(0.f, 0.f, 0.f, 10.f), HAlign_Fill);

        UHorizontalBox* NameRow = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
        VehicleNameText = SorvoUI::MakeTextLine(Tree, FText::GetEmpty(), 15.f, RepairLightGrey);
        // The name takes the spare width, which pushes the funds text to the right edge of the
        // row.
        NameRow->AddChildToHorizontalBox(VehicleNameText)->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
        FundsText = SorvoUI::MakeTextLine(Tree, FText::GetEmpty(), 15.f, RepairGold);
        NameRow->AddChildToHorizontalBox(FundsText);
        AddToVerticalBox(Column, NameRow, false, FMargin(0.f, 0.f, 0.f, 6.f), HAlign_Fill);

        VehicleSelectorBox =
            Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(TEXT("VehicleSelectorBox")));
        // Starts collapsed, and RebuildVehicleSelector shows it once there are at least two
        // vehicles to choose from.
        VehicleSelectorBox->SetVisibility(ESlateVisibility::Collapsed);
        AddToVerticalBox(Column, VehicleSelectorBox, false, FMargin(0.f, 0.f, 0.f, 8.f), HAlign_Left);

        // The tier numbers 0, 1 and 2 must stay matched to minor, moderate and major here and in
        // RefreshRepairScreen, since they select both the bar colour and the row wording.
        AddTierRow(Column, 0, MinorText, MinorBar);
        AddTierRow(Column, 1, ModerateText, ModerateBar);
        AddTierRow(Column, 2, MajorText, MajorBar);

        UCommonTextBlock* Total = SorvoUI::MakeTextLine(Tree, FText::GetEmpty(), 16.f, RepairGold);
        Total->SetJustification(ETextJustify::Center);
        TotalCostText = Total;
        AddToVerticalBox(Column, Total, false, FMargin(0.f, 6.f, 0.f, 12.f), HAlign_Center);

        auto AddButton = [&](const FText& Label) {
            USorvoMenuButton* Button = SorvoUI::CreateMenuButton(this, Column, Label);
            Button->SetFontSize(15.f);
            // The slot belongs to the parent panel, so the padding can be set only after the
            // button has been added, and the cast guards against a parent that is not a vertical
            // box.
            if (UVerticalBoxSlot* ButtonSlot = Cast<UVerticalBoxSlot>(Button->Slot))
                ButtonSlot->SetPadding(FMargin(0.f, 0.f, 0.f, 8.f));
            return Button;
        };
        RepairAllButton = AddButton(FText::GetEmpty());
        RepairMinorButton = AddButton(FText::GetEmpty());
        RepairMechanicalButton = AddButton(FText::GetEmpty());
        GoToTruckYardButton =
            AddButton(LOCTEXT("GoToTruckYard", "GO TO TRUCK YARD (FREE) - LEAVE THIS VEHICLE HERE"));
        // Kept out of the layout until RefreshRepairScreen finds the driven vehicle damaged beyond
        // what the player can pay.
        GoToTruckYardButton->SetVisibility(ESlateVisibility::Collapsed);

        UCommonTextBlock* Service = SorvoUI::MakeText(Tree, FText::GetEmpty(), 14.f, RepairLightGrey, true);
        Service->SetJustification(ETextJustify::Center);
        ServiceText = Service;
        AddToVerticalBox(Column, Service, false, FMargin(0.f, 4.f, 0.f, 6.f), HAlign_Fill);
        ServiceButton = AddButton(FText::GetEmpty());

        UCommonTextBlock* Status = SorvoUI::MakeText(Tree, FText::GetEmpty(), 13.f, RepairLightGrey, true);
        Status->SetJustification(ETextJustify::Center);
        StatusText = Status;
        AddToVerticalBox(Column, Status, false, FMargin(0.f, 2.f, 0.f, 8.f), HAlign_Fill);
        CloseButton = AddButton(LOCTEXT("CloseRepairs", "CLOSE"));
        CloseButton->SetActionStyle();
    }
    // Connected outside the layout branch so that designed layouts get the same behaviour. The
    // three repair buttons share RepairSelected and differ only in the scope they pass.
    if (RepairAllButton)
        RepairAllButton->OnClicked().AddLambda([this] { RepairSelected(EVehicleRepairScope::All); });
    if (RepairMinorButton)
        RepairMinorButton->OnClicked().AddLambda([this] { RepairSelected(EVehicleRepairScope::MinorOnly); });
    if (RepairMechanicalButton)
        RepairMechanicalButton->OnClicked().AddLambda([this] { RepairSelected(EVehicleRepairScope::MechanicalOnly); });
    if (GoToTruckYardButton)
        GoToTruckYardButton->OnClicked().AddUObject(this, &UVehicleRepairWidget::GoToTruckYardFree);
    if (ServiceButton)
        ServiceButton->OnClicked().AddUObject(this, &UVehicleRepairWidget::ServiceSelected);
    if (CloseButton)
        CloseButton->OnClicked().AddUObject(this, &UVehicleRepairWidget::ClosePage);
}

// Makes one damage row and hands its text and bar back through the reference parameters, so the
// caller's member pointers are set directly. WidgetTree must exist, as it does inside the layout
// branch that calls this.
void UVehicleRepairWidget::AddTierRow(UVerticalBox* Column, int32 Tier, UTextBlock*& OutText, UProgressBar*& OutBar)
{
    UWidgetTree* Tree = WidgetTree;
    UHorizontalBox* Row = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    OutText = SorvoUI::MakeTextLine(Tree, FText::GetEmpty(), 15.f, FLinearColor::White);
    UHorizontalBoxSlot* TextSlot = Row->AddChildToHorizontalBox(OutText);
    TextSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    TextSlot->SetVerticalAlignment(VAlign_Center);
    USizeBox* BarBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    // The fixed bar size, beside a text that fills the remaining width, keeps the three bars
    // aligned whatever their texts say.
    BarBox->SetWidthOverride(220.f);
    BarBox->SetHeightOverride(14.f);
    USorvoProgressBar* Bar = Tree->ConstructWidget<USorvoProgressBar>(USorvoProgressBar::StaticClass());
    Bar->WidgetStyle.BackgroundImage.TintColor = FSlateColor(FLinearColor(1.f, 1.f, 1.f, 0.12f));
    Bar->SetFillColorAndOpacity(GetDamageTierColour(Tier));
    Bar->SetPercent(0.f);
    BarBox->SetContent(Bar);
    OutBar = Bar;
    UHorizontalBoxSlot* BarSlot = Row->AddChildToHorizontalBox(BarBox);
    BarSlot->SetVerticalAlignment(VAlign_Center);
    BarSlot->SetPadding(FMargin(12.f, 0.f, 0.f, 0.f));
    AddToVerticalBox(Column, Row, false, FMargin(0.f, 3.f, 0.f, 3.f), HAlign_Fill);
}

// Ties the page to a workshop and its interaction point, then does a full reload. Activation does
// the same reload, so the content is right whichever of the two happens last. A null workshop
// gives the general title.
void UVehicleRepairWidget::InitRepair(AGarageWorkshopBase* InWorkshop, UWorkshopInteractionComponent* InWorkshopInteraction)
{
    Workshop = InWorkshop;
    WorkshopInteraction = InWorkshopInteraction;
    if (TitleText)
    {
        const AGarageWorkshopBase* Place = Workshop.Get();
        TitleText->SetText(Place ? FText::Format(LOCTEXT("RepairTitle", "{0} - VEHICLE REPAIRS"),
                                                 Plain(Place->GarageName.ToUpper()))
                                 : Plain(TEXT("MECHANIC WORKSHOP")));
    }
    CollectRepairableVehicles();
    RebuildVehicleSelector();
    RefreshRepairScreen();
}

void UVehicleRepairWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    // Clears the message from an earlier visit. This has to come before the refresh, which writes
    // its can't-afford hint only into an empty status line.
    SetStatus(FString());
    CollectRepairableVehicles();
    RebuildVehicleSelector();
    RefreshRepairScreen();
}

void UVehicleRepairWidget::NativeOnDeactivated()
{
    Super::NativeOnDeactivated();
    // Repairs or a service may have changed the vehicle while the page was open, so the
    // interaction point works out its prompt again. The pointer is resolved here because the point
    // may have gone in the meantime.
    if (UWorkshopInteractionComponent* Point = WorkshopInteraction.Get())
        Point->RefreshPrompt();
}

// Rebuilds the list from scratch and keeps the player's selection where it is still valid. The
// list is emptied before the fleet check, so without a fleet it stays empty and the old selection
// is left unchanged.
void UVehicleRepairWidget::CollectRepairableVehicles()
{
    RepairableVehicleIds.Reset();
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    const UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    if (!Fleet)
        return;
    const FGuid Active = Fleet->GetActiveVehicleId();
    // The driven vehicle goes first, which makes it the default selection, but it needs a live
    // pawn bound to it as well as a valid id.
    if (Active.IsValid() && Fleet->BoundActiveVehiclePawn.IsValid())
        RepairableVehicleIds.Add(Active);
    for (const FFleetVehicleData& Vehicle : Fleet->Vehicles)
        if (Vehicle.bParkedAtMechanic && Vehicle.VehicleId != Active)
            RepairableVehicleIds.Add(Vehicle.VehicleId);
    // With vehicles A and B listed and B selected, B stays selected. If B then drops out, the
    // selection falls to A, and with an empty list it becomes an invalid id, for which
    // RefreshRepairScreen reports no vehicle.
    if (!RepairableVehicleIds.Contains(SelectedVehicleId))
        SelectedVehicleId = RepairableVehicleIds.IsEmpty() ? FGuid() : RepairableVehicleIds[0];
}

// Recreates the buttons instead of updating them, so labels and the highlighted choice follow the
// current list. One vehicle or none offers no choice, and the row collapses.
void UVehicleRepairWidget::RebuildVehicleSelector()
{
    if (!VehicleSelectorBox)
        return;
    VehicleSelectorBox->ClearChildren();
    if (RepairableVehicleIds.Num() <= 1)
    {
        VehicleSelectorBox->SetVisibility(ESlateVisibility::Collapsed);
        return;
    }
    VehicleSelectorBox->SetVisibility(ESlateVisibility::Visible);
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    const UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    if (!Fleet || !WidgetTree)
        return;
    for (const FGuid& Id : RepairableVehicleIds)
    {
        FFleetVehicleData Vehicle;
        // An id whose data can't be found gets no button, while the remaining vehicles are still
        // shown.
        if (!Fleet->GetVehicleData(Id, Vehicle))
            continue;
        USorvoMenuButton* Button = WidgetTree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass());
        Button->SetLabel(FText::Format(LOCTEXT("SelectorLabel", "{0} ({1})"), Plain(Vehicle.VehicleName),
                                       Id == Fleet->GetActiveVehicleId() ? LOCTEXT("Driving", "driving")
                                                                         : LOCTEXT("ParkedHere", "parked here")));
        Button->SetChoiceStyle();
        Button->SetFontSize(13.f);
        Button->SetIsSelectable(true);
        Button->SetIsSelected(Id == SelectedVehicleId, false);
        // The id is captured by value because the click comes long after this loop, and by then
        // CollectRepairableVehicles may have emptied and refilled the array.
        Button->OnClicked().AddLambda([this, Id] { SelectRepairVehicle(Id); });
        VehicleSelectorBox->AddChildToHorizontalBox(Button)->SetPadding(FMargin(0.f, 0.f, 8.f, 0.f));
    }
}

// Switches the page to another listed vehicle. The old message goes first because it concerned the
// previous vehicle, and an empty line lets the refresh show the can't-afford hint for the new one.
// The selector is rebuilt to move the highlight.
void UVehicleRepairWidget::SelectRepairVehicle(const FGuid& VehicleId)
{
    SelectedVehicleId = VehicleId;
    SetStatus(FString());
    RebuildVehicleSelector();
    RefreshRepairScreen();
}

void UVehicleRepairWidget::SetTierRow(UTextBlock* Text, UProgressBar* Bar, int32 Tier, float Damage, float Cost)
{
    if (Text)
        Text->SetText(MakeDamageTierRowText(Tier, Damage, Cost));
    if (Bar)
        Bar->SetPercent(Damage);
}

// Works out whether a scope has damage to mend and what it costs, then sets the button and the
// optional cost text from the same result. With costs of 20 minor, 100 moderate and 50 major and
// funds of 120, minor only costs 20 and is enabled, mechanical costs 150 and is refused, and
// repairing everything is refused as well if the total is the sum of 170.
void UVehicleRepairWidget::UpdateRepairButton(USorvoMenuButton* Button, UTextBlock* CostText, EVehicleRepairScope Scope,
                                              const FText& Label, bool bHasVehicle, const FVehicleDamageState& Damage,
                                              const FVehicleRepairCost& Cost, float Funds)
{
    bool bSomething = false;
    float Price = 0.f;
    switch (Scope)
    {
    case EVehicleRepairScope::MinorOnly:
        bSomething = Damage.Minor > RepairThreshold;
        Price = Cost.Minor;
        break;
    case EVehicleRepairScope::MechanicalOnly:
        bSomething = Damage.Moderate > RepairThreshold || Damage.Major > RepairThreshold;
        Price = Cost.Moderate + Cost.Major;
        break;
    // The full scope lands here, and so would a scope added later without a case of its own, which
    // would then show the price of a full repair.
    default:
        bSomething = RepairAnyDamage(Damage);
        Price = Cost.Total;
        break;
    }
    // The small margin lets a price equal to the funds pass when float rounding has left it a hair
    // above them.
    const bool bAffordable = Price <= Funds + 0.0001f;
    // Having nothing to repair is tested before the price, so an undamaged vehicle does not read
    // as unaffordable.
    const FText Detail = !bHasVehicle || !bSomething ? LOCTEXT("NothingToRepair", "nothing to repair")
                         : !bAffordable ? FText::Format(LOCTEXT("CantAffordDetail", "{0} - can't afford"), FormatMoneyText(Price, 0))
                                        : FormatMoneyText(Price, 0);
    if (Button)
    {
        Button->SetIsEnabled(bHasVehicle && bSomething && bAffordable);
        Button->SetLabel(FText::Format(LOCTEXT("RepairButtonLabel", "{0} - {1}"), Label, Detail));
    }
    // The layout built here makes no separate cost texts, which is why the label above carries the
    // price as well.
    if (CostText)
        CostText->SetText(Detail);
}

// The phrase is chosen from the exact value and the number is rounded afterwards. A condition of
// 50.4 therefore prints as 50% but still reads as wearing, while exactly 50 reads as service due.
// The top limit of 99.5 is the point where the figure rounds to 100%.
FString UVehicleRepairWidget::MakeServiceLine(float Condition)
{
    const TCHAR* Phrase = Condition >= 99.5f ? TEXT("serviced, running sweetly")
                          : Condition > 50.f ? TEXT("wearing: a service keeps the fuel bill down")
                          : Condition > 25.f ? TEXT("service due: burning extra fuel and losing power")
                                             : TEXT("badly overdue: losing power and liable to stall");
    return FString::Printf(TEXT("Condition %d%%  --  %s"), RepairRoundHalfUp(Condition), Phrase);
}

// Uses the same limits of 50 and 25 as MakeServiceLine, so change them together or colour and
// wording will disagree. The two best phrases share the green, and exactly 50 is already amber.
FLinearColor UVehicleRepairWidget::GetServiceLineColour(float Condition)
{
    if (Condition > 50.f)
        return FLinearColor(0.7f, 1.f, 0.7f, 1.f);
    if (Condition > 25.f)
        return FLinearColor(1.f, 0.8f, 0.3f, 1.f);
    return FLinearColor(1.f, 0.4f, 0.3f, 1.f);
}

// Redraws everything below the selector for SelectedVehicleId. It needs all three subsystems and
// otherwise leaves the page as it was, so figures from different moments are not mixed. It does
// not check the selection against the list, so callers that may have changed the fleet's parked
// vehicles collect first.
void UVehicleRepairWidget::RefreshRepairScreen()
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    const UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    const UVehicleDamageSubsystem* Repairs = Instance ? Instance->GetSubsystem<UVehicleDamageSubsystem>() : nullptr;
    const USorvoEconomySubsystem* Economy = Instance ? Instance->GetSubsystem<USorvoEconomySubsystem>() : nullptr;
    if (!Fleet || !Repairs || !Economy)
        return;

    FFleetVehicleData Vehicle;
    // An invalid or unknown id gives false here, and the flag then disables the repair and service
    // buttons whatever the costs say.
    const bool bHasVehicle = Fleet->GetVehicleData(SelectedVehicleId, Vehicle);
    FVehicleDamageState Damage;
    if (bHasVehicle)
        Fleet->GetVehicleDamageState(SelectedVehicleId, Damage);
    const FVehicleRepairCost Cost = Repairs->GetRepairCostForVehicle(SelectedVehicleId);
    const float Funds = Economy->GetFunds();

    if (VehicleNameText)
        VehicleNameText->SetText(bHasVehicle ? Plain(Vehicle.VehicleName) : LOCTEXT("NoVehicle", "No vehicle to repair"));
    if (FundsText)
        FundsText->SetText(FText::Format(LOCTEXT("FundsLabel", "Funds {0}"), FormatMoneyText(Funds, 0)));
    SetTierRow(MinorText, MinorBar, 0, Damage.Minor, Cost.Minor);
    SetTierRow(ModerateText, ModerateBar, 1, Damage.Moderate, Cost.Moderate);
    SetTierRow(MajorText, MajorBar, 2, Damage.Major, Cost.Major);
    if (TotalCostText)
        TotalCostText->SetText(MakeTotalRepairCostText(Cost.Total));

    UpdateRepairButton(RepairAllButton, RepairAllCostText, EVehicleRepairScope::All, LOCTEXT("RepairAll", "REPAIR ALL"),
                       bHasVehicle, Damage, Cost, Funds);
    UpdateRepairButton(RepairMinorButton, RepairMinorCostText, EVehicleRepairScope::MinorOnly,
                       LOCTEXT("RepairMinor", "REPAIR MINOR ONLY"), bHasVehicle, Damage, Cost, Funds);
    UpdateRepairButton(RepairMechanicalButton, RepairMechanicalCostText, EVehicleRepairScope::MechanicalOnly,
                       LOCTEXT("RepairMechanical", "REPAIR MECHANICAL ONLY"), bHasVehicle, Damage, Cost, Funds);

    // Stranded is measured against the full repair: with a total of 300 and funds of 200 the way
    // out appears even if minor repairs alone cost 50. It applies only to the vehicle being
    // driven, since a parked one doesn't hold the player here.
    const bool bStranded = bHasVehicle && SelectedVehicleId == Fleet->GetActiveVehicleId() && RepairAnyDamage(Damage) &&
                           Cost.Total > Funds + 0.0001f;
    if (GoToTruckYardButton)
        GoToTruckYardButton->SetVisibility(bStranded ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
    // Written only into an empty line, so the hint does not replace a message that is already
    // showing. Handlers that report a result do so after the refresh.
    if (bStranded && StatusText && StatusText->GetText().IsEmpty())
        SetStatus(LOCTEXT("CantAffordHint", "You can't afford to repair everything. You can go back to the Truck Yard for "
                                            "free in another vehicle -- this one stays here, damaged, until you can pay.")
                      .ToString());

    const float Condition = Fleet->GetVehicleCondition(SelectedVehicleId);
    const float ServiceCost = Fleet->GetServiceCost(SelectedVehicleId);
    if (ServiceText)
    {
        ServiceText->SetText(Plain(MakeServiceLine(Condition)));
        ServiceText->SetColorAndOpacity(GetServiceLineColour(Condition));
    }
    if (ServiceButton)
    {
        // The button is enabled only when a service costs something and can be paid for. With a
        // cost of 80 and funds of 50 the label still shows the price, but the button is disabled.
        ServiceButton->SetIsEnabled(bHasVehicle && ServiceCost > 0.f && ServiceCost <= Funds + 0.0001f);
        ServiceButton->SetLabel(bHasVehicle && ServiceCost > 0.f
                                    ? FText::Format(LOCTEXT("ServiceButton", "FULL SERVICE - {0}"), FormatMoneyText(ServiceCost, 0))
                                    : LOCTEXT("NoService", "NO SERVICE NEEDED"));
    }
    // Comes last, so an override of this hook sees the finished page and can adjust it without
    // being overwritten by the same refresh.
    OnRepairScreenRefreshed(Damage, Cost, Funds);
}

// An empty message clears the line, which also allows the next refresh to put the can't-afford
// hint there.
void UVehicleRepairWidget::SetStatus(const FString& Message)
{
    if (StatusText)
        StatusText->SetText(Plain(Message));
}

// Asks for the repair, then reloads the page whether it succeeded or not, since damage, funds and
// the list of vehicles may have changed.
void UVehicleRepairWidget::RepairSelected(EVehicleRepairScope Scope)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    UVehicleDamageSubsystem* Repairs = Instance ? Instance->GetSubsystem<UVehicleDamageSubsystem>() : nullptr;
    if (!Repairs)
        return;
    FString Reason;
    const bool bDone = Repairs->RepairVehicle(SelectedVehicleId, Scope, Reason, false);
    SetStatus(FString());
    CollectRepairableVehicles();
    RebuildVehicleSelector();
    RefreshRepairScreen();
    // Set after the refresh because that may have filled the cleared line with the can't-afford
    // hint, and the result of the click matters more. On failure the subsystem's own reason is
    // shown.
    SetStatus(bDone ? LOCTEXT("Repaired", "Repaired.").ToString() : Reason);
}

// Refreshes without collecting again, so the selection and the selector stay as they are. The
// outcome is written last, replacing whatever the line held before.
void UVehicleRepairWidget::ServiceSelected()
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    if (!Fleet)
        return;
    FString Reason;
    const bool bDone = Fleet->ServiceVehicle(SelectedVehicleId, Reason);
    RefreshRepairScreen();
    SetStatus(bDone ? LOCTEXT("Serviced", "Serviced: back to full condition.").ToString() : Reason);
}

// Leaves the damaged vehicle and goes back to the yard. The subsystem is checked before anything
// closes, so without it the page stays open.
void UVehicleRepairWidget::GoToTruckYardFree()
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    UVehicleDamageSubsystem* Repairs = Instance ? Instance->GetSubsystem<UVehicleDamageSubsystem>() : nullptr;
    USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    if (!Repairs)
        return;
    // The controller is taken before the screen leaves its owner behind.
    APlayerController* Controller = GetOwningPlayer();
    if (!Controller)
        if (const UWorld* World = GetWorld())
            Controller = World->GetFirstPlayerController();
    // Closes the whole stack of menu screens, not just this page, before the move. The limit of 8
    // ends the loop even if a screen refuses to go and the menu still reports itself active.
    for (int32 Pops = 0; UI && UI->IsMenuScreenActive() && Pops < 8; ++Pops)
        UI->PopScreen();
    FString Reason;
    Repairs->GoToTruckYard(Controller, Reason);
}

// Removes one screen, so whatever lay beneath this page returns, unlike the Truck Yard route,
// which clears the menus.
void UVehicleRepairWidget::ClosePage()
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    if (USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr)
        UI->PopScreen();
}

#undef LOCTEXT_NAMESPACE
