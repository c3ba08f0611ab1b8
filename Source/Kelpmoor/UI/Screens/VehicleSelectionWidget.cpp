/*
 * Builds the vehicle picker and carries out the choice made in it. Activation clears the status
 * line and rebuilds the list from the fleet's records, so the rows are a snapshot that later fleet
 * changes do not touch until the next rebuild. A row's button, or activating its card, hands the
 * vehicle's id to SelectVehicle, which asks the yard or the fleet for the switch and then either
 * shows the refusal or announces the new vehicle and pops the screen. Cards, ids and buttons sit
 * in three parallel arrays that are cleared and filled together, so one index means the same row
 * in each.
 */
#include "Kelpmoor/UI/Screens/VehicleSelectionWidget.h"

#include <cmath>

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Input/Keys.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/ScrollBox.h"
#include "Engine/UI/ScrollBoxSlot.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/UI/Screens/ManagementScreenWidgets.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoSelectableCard.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

#define LOCTEXT_NAMESPACE "VehicleSelection"

KP_BEGIN_CLASS(UVehicleSelectionWidget)
KP_PROPERTY(HeadingText, Plain)
KP_PROPERTY(BodyText, Plain)
KP_PROPERTY(DrivingText, Plain)
KP_PROPERTY(VehicleListBox, Plain)
KP_PROPERTY(StatusText, Plain)
KP_END_CLASS()

namespace {
const FLinearColor SelectionTitle(1.f, 0.85f, 0.3f, 1.f);
const FLinearColor SelectionLightGrey(0.8f, 0.8f, 0.8f, 1.f);
const FLinearColor SelectionDrivingGreen(0.6f, 1.f, 0.6f, 1.f);
const FLinearColor SelectionStatusRed(1.f, 0.4f, 0.3f, 1.f);
const FLinearColor SelectionBlue(0.45f, 0.75f, 1.f, 1.f);
const FLinearColor SelectionOrange(1.f, 0.75f, 0.1f, 1.f);
const FLinearColor SelectionRed(1.f, 0.42f, 0.32f, 1.f);
const FLinearColor SelectionBarGreen(0.45f, 0.9f, 0.45f, 1.f);
const FLinearColor SelectionHintGrey(0.6f, 0.6f, 0.6f, 1.f);

// Null when the context has no game instance, so callers test the result before using it.
UFleetManagementSubsystem* SelectionFleet(const UObject* Context)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(Context);
    return Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
}

// A zero or tiny maximum gives 0 instead of a division by zero, so such a record shows an empty
// gauge. The result is not clamped: 30 of 120 gives 0.25, while 150 of 120 would give 1.25.
float SelectionShare(float Value, float Max)
{
    return Max > 0.0001f ? Value / Max : 0.f;
}
} // namespace

// Builds the layout from the outside in: canvas, dimmer, panel, width box, column. The column
// stacks its children in the order they are added, so moving an AddToVerticalBox call moves that
// line on screen.
void UVehicleSelectionWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // An existing list box means the layout is already there. Building again would replace the
    // root and point the members at new widgets.
    if (!WidgetTree || VehicleListBox)
        return;
    UWidgetTree* Tree = WidgetTree;
    UCanvasPanel* Canvas = Tree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    Tree->RootWidget = Canvas;
    UBorder* Dim = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Dim")));
    Dim->SetBrushColor(FLinearColor(0.f, 0.f, 0.f, 0.5f));
    UCanvasPanelSlot* DimSlot = Canvas->AddChildToCanvas(Dim);
    // Anchors from 0 to 1 with zero offsets stretch the dimmer over the whole canvas. It is added
    // before the panel so that the panel draws on top of it.
    DimSlot->SetAnchors(FAnchors(0.f, 0.f, 1.f, 1.f));
    DimSlot->SetOffsets(FMargin(0.f));

    UBorder* Panel = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Panel")));
    Panel->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(0.035f, 0.04f, 0.05f, 0.97f), 10.f,
                                              FLinearColor(1.f, 0.85f, 0.3f, 0.45f), 2.f));
    Panel->SetPadding(FMargin(22.f, 18.f, 22.f, 18.f));
    UCanvasPanelSlot* PanelSlot = Canvas->AddChildToCanvas(Panel);
    PanelSlot->SetAnchors(FAnchors(0.5f, 0.5f));
    PanelSlot->SetAlignment(FVector2D(0.5, 0.5));
    // The panel takes its size from its content: the 860 of the width box plus 22 of padding on
    // each side makes it 904 wide, and its height follows the column. Anchor and alignment at one
    // half keep it centred as it grows.
    PanelSlot->SetAutoSize(true);
    USizeBox* Width = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    Width->SetWidthOverride(860.f);
    Panel->SetContent(Width);
    UVerticalBox* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("Column")));
    Width->SetContent(Column);

    AddToVerticalBox(Column, SorvoUI::MakeTextLine(Tree, LOCTEXT("Title", "VEHICLE SELECTION"), 26.f, SelectionTitle), false,
                     FMargin(0.f, 0.f, 0.f, 8.f), HAlign_Left);
    // This text and the two below it start empty; RefreshVehicleList words them for the current
    // state of the yard and the fleet.
    HeadingText = SorvoUI::MakeText(Tree, FText::GetEmpty(), 17.f, FLinearColor::White, true);
    AddToVerticalBox(Column, HeadingText, false, FMargin(0.f, 0.f, 0.f, 2.f), HAlign_Fill);
    BodyText = SorvoUI::MakeText(Tree, FText::GetEmpty(), 13.f, SelectionLightGrey, true);
    AddToVerticalBox(Column, BodyText, false, FMargin(0.f, 0.f, 0.f, 4.f), HAlign_Fill);
    DrivingText = SorvoUI::MakeText(Tree, FText::GetEmpty(), 13.f, SelectionDrivingGreen, true);
    AddToVerticalBox(Column, DrivingText, false, FMargin(0.f, 0.f, 0.f, 10.f), HAlign_Fill);

    USizeBox* ListBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    // The list is as tall as its rows need, up to 520, and scrolls beyond that. Without the cap
    // the auto-sized panel would grow with the fleet and push the close button off the screen.
    ListBox->SetMaxDesiredHeight(520.f);
    VehicleListBox = Tree->ConstructWidget<UScrollBox>(UScrollBox::StaticClass(), FName(TEXT("VehicleListBox")));
    ListBox->SetContent(VehicleListBox);
    AddToVerticalBox(Column, ListBox, false, FMargin(0.f), HAlign_Fill);

    StatusText = SorvoUI::MakeText(Tree, FText::GetEmpty(), 14.f, SelectionStatusRed, true);
    AddToVerticalBox(Column, StatusText, false, FMargin(0.f, 8.f, 0.f, 8.f), HAlign_Fill);
    USorvoMenuButton* Close = SorvoUI::CreateMenuButton(this, Column, LOCTEXT("Close", "CLOSE  (Tab / Esc)"));
    Close->SetFontSize(15.f);
    // The slot exists only once the button has been added to the column, so its padding and
    // alignment are set after creation.
    if (UVerticalBoxSlot* CloseSlot = Cast<UVerticalBoxSlot>(Close->Slot))
    {
        CloseSlot->SetPadding(FMargin(0.f));
        CloseSlot->SetHorizontalAlignment(HAlign_Center);
    }
    Close->OnClicked().AddUObject(this, &UVehicleSelectionWidget::ClosePage);
}

// The status is cleared before the refresh, not after it, because the refresh may write the
// message about a missing truck yard there.
void UVehicleSelectionWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    if (StatusText)
        StatusText->SetText(FText::GetEmpty());
    RefreshVehicleList();
}

// The preview pass reaches this screen before the focused child, so Tab closes the screen instead
// of moving the focus between buttons. Repeats are reported as handled too, or a held key would
// still reach that navigation.
FReply UVehicleSelectionWidget::NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
    if (InKeyEvent.GetKey() == EKeys::Tab)
    {
        if (!InKeyEvent.IsRepeat())
            ClosePage();
        return FReply::Handled();
    }
    return Super::NativeOnPreviewKeyDown(InGeometry, InKeyEvent);
}

void UVehicleSelectionWidget::ClosePage()
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    if (USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr)
        UI->PopScreen();
}

// The comparison ignores case, so a vehicle named "box van" whose type reads "Box Van" shows the
// type's own spelling.
FText UVehicleSelectionWidget::GetRowName(const FFleetVehicleData& Vehicle)
{
    const FText TypeName = UTruckYardSettings::GetVehicleTypeDisplayName(Vehicle.VehicleType);
    if (!Vehicle.VehicleName.IsEmpty() && !Vehicle.VehicleName.Equals(TypeName.ToString(), ESearchCase::IgnoreCase))
        return Plain(Vehicle.VehicleName);
    return TypeName;
}

FLinearColor UVehicleSelectionWidget::GetGaugeColour(float Fraction)
{
    if (Fraction >= 0.5f)
        return SelectionBarGreen;
    if (Fraction >= 0.25f)
        return SelectionOrange;
    return SelectionRed;
}

// An id that is not in the list gives an index that IsValidIndex rejects, so null means either an
// unknown vehicle or a row without an action.
USorvoMenuButton* UVehicleSelectionWidget::GetRowButton(const FGuid& VehicleId) const
{
    const int32 Index = RowVehicleIds.Find(VehicleId);
    return RowButtons.IsValidIndex(Index) ? RowButtons[Index] : nullptr;
}

// Works out what may be selected, words the texts to match, then adds the driven vehicle, the
// caption and the other vehicles in that order. Without a list box or a fleet it returns before
// changing anything.
void UVehicleSelectionWidget::RefreshVehicleList()
{
    UFleetManagementSubsystem* Fleet = SelectionFleet(this);
    if (!VehicleListBox || !Fleet)
        return;
    VehicleListBox->ClearChildren();
    // These must be emptied along with the list box, or the indices would no longer match the rows
    // and the arrays would keep cards that are no longer shown.
    RowCards.Reset();
    RowVehicleIds.Reset();
    RowButtons.Reset();

    ATruckYardBase* Yard = ATruckYardBase::FindYard(this);
    const ASorvoVanPawn* Driven = Fleet->BoundActiveVehiclePawn.Get();
    // Needs both a yard and a driven pawn, so it is false in a region without a yard.
    const bool bParked = Yard && Driven && Yard->IsVehicleParkedInYard(Driven);
    // A parked driven vehicle goes back into the yard on a switch and so frees its own place. With
    // two active and the driven one parked there is room; with two active and the driven one out
    // on the road there is none.
    const bool bRoom = Fleet->GetActiveVehicleCount() < 2 || bParked;
    // Governs only vehicles that have to come out of the yard. Switching to one already on the map
    // adds no active vehicle, so those rows stay enabled even when this is false.
    const bool bCanSelect = Yard && bRoom;

    if (HeadingText)
        HeadingText->SetText(bRoom ? LOCTEXT("Heading", "Select another active vehicle") : LOCTEXT("HeadingFull", "Two vehicles active"));
    if (BodyText)
        BodyText->SetText(bRoom ? LOCTEXT("Body", "You can have up to two active vehicles at a time. To activate a different "
                                                  "vehicle, return one of your active vehicles to the truck yard and park it.")
                                : LOCTEXT("BodyFull", "Return one of your active vehicles to the truck yard and park it before "
                                                      "selecting another vehicle."));
    if (!Yard && StatusText)
        StatusText->SetText(LOCTEXT("NoYard", "There is no truck yard in this region to take a vehicle out of."));

    const FGuid ActiveId = Fleet->GetActiveVehicleId();
    FFleetVehicleData Active;
    // The driven vehicle gets the first row, with no action because there is nothing to switch to.
    // When no record is found for the active id, the row is left out and its text is emptied, so
    // no wording from an earlier refresh remains.
    if (Fleet->GetVehicleData(ActiveId, Active))
    {
        if (DrivingText)
            DrivingText->SetText(bParked ? LOCTEXT("DrivingParked", "Your current vehicle is parked at the truck yard -- it goes "
                                                                    "back into the yard when you select another vehicle.")
                                         : LOCTEXT("DrivingOut", "Your current vehicle stays where it is, still active, if you "
                                                                 "select another vehicle."));
        AddVehicleRow(Active, LOCTEXT("TagDriving", "DRIVING"), SelectionDrivingGreen, FText::GetEmpty(), false);
    }
    else if (DrivingText)
        DrivingText->SetText(FText::GetEmpty());

    // Two passes put the vehicles left on the map first and keep the fleet's own order within each
    // group. The pointers refer to elements of the fleet's array, so they must not be kept beyond
    // this call or across a change to that array.
    TArray<const FFleetVehicleData*> Others;
    for (const FFleetVehicleData& Vehicle : Fleet->Vehicles)
        if (Vehicle.VehicleId != ActiveId && Fleet->IsVehicleLeftOnMap(Vehicle.VehicleId))
            Others.Add(&Vehicle);
    for (const FFleetVehicleData& Vehicle : Fleet->Vehicles)
        if (Vehicle.VehicleId != ActiveId && !Fleet->IsVehicleLeftOnMap(Vehicle.VehicleId))
            Others.Add(&Vehicle);

    UCommonTextBlock* Caption = SorvoUI::MakeCaption(WidgetTree, LOCTEXT("YourFleet", "YOUR FLEET"));
    VehicleListBox->AddChild(Caption);
    // The caption is added before this test, so an otherwise empty fleet still shows the heading
    // with the hint beneath it.
    if (Others.IsEmpty())
    {
        VehicleListBox->AddChild(SorvoUI::MakeText(
            WidgetTree, LOCTEXT("Empty", "No other vehicles in your fleet -- buy one at the Vehicle Showroom."), 14.f,
            SelectionHintGrey, true));
        return;
    }
    for (const FFleetVehicleData* Vehicle : Others)
    {
        const bool bLeft = Fleet->IsVehicleLeftOnMap(Vehicle->VehicleId);
        // The first matching case wins, so the order matters: a deployed vehicle or one at the
        // mechanic is blocked even if it also counts as left on the map. A dead engine, 0.999 or
        // more of major damage, blocks only a vehicle that is not on the map; one standing outside
        // can still be switched to. Blocked rows pass no action text and are dimmed to 0.7.
        if (Vehicle->Status == EVehicleStatus::Deployed)
            AddVehicleRow(*Vehicle, LOCTEXT("BlockedHelper", "OUT WITH AN AI HELPER"), SelectionOrange, FText::GetEmpty(), false)
                ->SetRenderOpacity(0.7f);
        else if (Vehicle->bParkedAtMechanic)
            AddVehicleRow(*Vehicle, LOCTEXT("BlockedMechanic", "AT THE MECHANIC - NEEDS REPAIRS"), SelectionRed,
                          FText::GetEmpty(), false)
                ->SetRenderOpacity(0.7f);
        else if (!bLeft && Vehicle->Damage.Major >= 0.999f)
            AddVehicleRow(*Vehicle, LOCTEXT("BlockedEngine", "ENGINE DEAD - NEEDS REPAIRS"), SelectionRed, FText::GetEmpty(), false)
                ->SetRenderOpacity(0.7f);
        else if (bLeft)
            AddVehicleRow(*Vehicle, LOCTEXT("TagActive", "ACTIVE - ON THE MAP"), SelectionDrivingGreen,
                          LOCTEXT("SwitchTo", "SWITCH TO"), true);
        else
            AddVehicleRow(*Vehicle, LOCTEXT("TagInactive", "IN THE TRUCK YARD"), SelectionBlue, LOCTEXT("Select", "SELECT"),
                          bCanSelect);
    }
}

// Builds one row, from left to right: colour stripe, picture, text lines with gauges, and the
// action button. An empty ActionText means no button and a card that cannot be clicked. The card
// is returned so the caller can adjust it, as the blocked rows do with their opacity.
USorvoSelectableCard* UVehicleSelectionWidget::AddVehicleRow(const FFleetVehicleData& Vehicle, const FText& TagText,
                                                            const FLinearColor& TagColour, const FText& ActionText,
                                                            bool bEnabled)
{
    const FLinearColor Accent = SorvoUI::GetColorOfVehicleType(Vehicle.VehicleType);
    const FLinearColor Light = FLinearColor::LerpUsingHSV(Accent, FLinearColor::White, 0.3f);
    USorvoSelectableCard* Card = WidgetTree->ConstructWidget<USorvoSelectableCard>(USorvoSelectableCard::StaticClass());
    // The row's widgets live in the card's own tree and go with it on the next rebuild.
    UWidgetTree* Tree = Card->WidgetTree;
    UHorizontalBox* Row = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());

    USizeBox* Stripe = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    Stripe->SetWidthOverride(4.f);
    UBorder* StripeFill = MakeBorder(Tree, Accent, FMargin(0.f));
    Stripe->SetContent(StripeFill);
    // Filling vertically makes the stripe, which has only a width of its own, as tall as the row.
    Row->AddChildToHorizontalBox(Stripe)->SetVerticalAlignment(VAlign_Fill);

    UWidget* Picture = nullptr;
    UTexture2D* Art = SorvoUI::GetArtIcon(Vehicle.VehicleType);
    // A thumbnail is preferred, and the vehicle picture is also the fallback when there is no icon
    // art. The tinted icon tile is used only when art exists without a thumbnail.
    if (SorvoUI::GetThumbnail(Vehicle.VehicleType) || !Art)
        Picture = SorvoUI::MakePictureOfVehicle(Tree, Vehicle.VehicleType, 176.f, 98.f, false);
    else
    {
        FLinearColor Tint = FLinearColor::LerpUsingHSV(FLinearColor(0.15f, 0.17f, 0.21f, 1.f), Accent, 0.45f);
        // The blend also mixes alpha, so it is set back to opaque afterwards.
        Tint.A = 1.f;
        Picture = MakeIconTile(Tree, Art, 176.f, 98.f, Tint);
    }
    if (Picture)
    {
        UHorizontalBoxSlot* PictureSlot = Row->AddChildToHorizontalBox(Picture);
        PictureSlot->SetPadding(FMargin(8.f, 0.f, 12.f, 0.f));
        PictureSlot->SetVerticalAlignment(VAlign_Center);
    }

    UVerticalBox* Lines = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    UHorizontalBox* NameLine = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    UHorizontalBoxSlot* NameSlot = NameLine->AddChildToHorizontalBox(SorvoUI::MakeTextLine(Tree, GetRowName(Vehicle), 17.f, FLinearColor::White));
    NameSlot->SetVerticalAlignment(VAlign_Center);
    UHorizontalBoxSlot* TagSlot = NameLine->AddChildToHorizontalBox(MakePill(Tree, TagText, TagColour, 10.f));
    TagSlot->SetPadding(FMargin(10.f, 0.f, 0.f, 0.f));
    TagSlot->SetVerticalAlignment(VAlign_Center);
    Lines->AddChildToVerticalBox(NameLine)->SetPadding(FMargin(0.f, 0.f, 0.f, 3.f));

    UHorizontalBox* TypeLine = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    UHorizontalBoxSlot* TypeSlot = TypeLine->AddChildToHorizontalBox(
        SorvoUI::MakeTextLine(Tree, UTruckYardSettings::GetVehicleTypeDisplayName(Vehicle.VehicleType), 12.f, Light));
    TypeSlot->SetVerticalAlignment(VAlign_Center);
    const TArray<EWasteType> Types = SorvoUI::GetBaseWasteTypes(Vehicle.VehicleType);
    if (!Types.IsEmpty())
    {
        UHorizontalBoxSlot* IconSlot = TypeLine->AddChildToHorizontalBox(MakeWasteTypeIconRow(Tree, Types, 18.f, 7));
        IconSlot->SetPadding(FMargin(10.f, 0.f, 0.f, 0.f));
        IconSlot->SetVerticalAlignment(VAlign_Center);
    }
    Lines->AddChildToVerticalBox(TypeLine)->SetPadding(FMargin(0.f, 0.f, 0.f, 6.f));

    UHorizontalBox* Gauges = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    AddVehicleBar(Tree, Gauges,
                  UTruckYardSettings::IsElectricVehicleType(Vehicle.VehicleType) ? LOCTEXT("Battery", "BATTERY") : LOCTEXT("Fuel", "FUEL"),
                  SelectionShare(Vehicle.CurrentFuel, Vehicle.MaxFuel));
    AddVehicleBar(Tree, Gauges, LOCTEXT("Condition", "CONDITION"),
                  SelectionShare(Vehicle.CurrentCondition, Vehicle.MaxCondition));
    Lines->AddChildToVerticalBox(Gauges);
    UHorizontalBoxSlot* LinesSlot = Row->AddChildToHorizontalBox(Lines);
    // The text lines take all the width left over, which lines the action buttons up at the right
    // edge whatever the length of the name.
    LinesSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    LinesSlot->SetVerticalAlignment(VAlign_Center);

    USorvoMenuButton* Action = nullptr;
    const FGuid Id = Vehicle.VehicleId;
    // The callbacks below hold the screen weakly and the id by value. They do nothing once the
    // screen is gone, and they do not depend on the fleet record passed in here, which may have
    // moved or changed by the time of the click.
    const TWeakObjectPtr<UVehicleSelectionWidget> Self(this);
    if (!ActionText.IsEmpty())
    {
        USizeBox* ActionBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
        ActionBox->SetWidthOverride(150.f);
        Action = Tree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass());
        Action->SetLabel(ActionText);
        Action->SetActionStyle();
        Action->SetFontSize(15.f);
        // With the two-vehicle limit reached, a vehicle in the yard still shows its SELECT button,
        // but disabled.
        Action->SetIsEnabled(bEnabled);
        Action->OnClicked().AddLambda([Self, Id] {
            if (UVehicleSelectionWidget* Screen = Self.Get())
                Screen->SelectVehicle(Id);
        });
        ActionBox->SetContent(Action);
        UHorizontalBoxSlot* ActionSlot = Row->AddChildToHorizontalBox(ActionBox);
        ActionSlot->SetPadding(FMargin(12.f, 0.f, 4.f, 0.f));
        ActionSlot->SetVerticalAlignment(VAlign_Center);
    }

    Card->SetBody(Row);
    Card->SetAccentColor(Light);
    FLinearColor Fill = Accent * 0.16f + FLinearColor(0.03f, 0.035f, 0.03f, 0.f);
    // Scaling the accent scales its alpha as well, 1 becoming 0.16, so the alpha is set explicitly
    // to keep the card nearly opaque.
    Fill.A = 0.96f;
    Card->SetFillColour(Fill);
    if (!Action)
        Card->SetClickable(false);
    else
    {
        // A click only highlights the row, even when its button is disabled. Switching vehicles
        // takes an activation of the card, which is connected only for enabled rows.
        Card->OnCardClicked = [Self](USorvoSelectableCard* Clicked) {
            if (UVehicleSelectionWidget* Screen = Self.Get())
                Screen->HighlightVehicleRow(Clicked);
        };
        if (bEnabled)
            Card->OnCardActivated = [Self, Id](USorvoSelectableCard*) {
                if (UVehicleSelectionWidget* Screen = Self.Get())
                    Screen->SelectVehicle(Id);
            };
    }
    VehicleListBox->AddChildToScrollBox(Card)->SetPadding(FMargin(0.f, 4.f, 0.f, 4.f));
    // Exactly one entry goes into each array for every row. The button entry is null for rows
    // without an action, because skipping it would shift the later rows.
    RowCards.Add(Card);
    RowVehicleIds.Add(Id);
    RowButtons.Add(Action);
    return Card;
}

void UVehicleSelectionWidget::AddVehicleBar(UWidgetTree* Tree, UHorizontalBox* GaugeRow, const FText& Label, float Fraction)
{
    UVerticalBox* Gauge = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    // Rounds half up: 0.256 becomes 26.1 and shows as 26%. The colour and the bar use the
    // unrounded fraction, so 0.496 reads 50% but is still orange.
    const int32 Percent = int32(std::floor(double(Fraction) * 100.0 + 0.5));
    Gauge->AddChildToVerticalBox(SorvoUI::MakeTextLine(
        Tree, FText::Format(LOCTEXT("BarLabel", "{0}  {1}%"), Label, Plain(FString::Printf(TEXT("%d"), Percent))), 11.f,
        SelectionLightGrey));
    Gauge->AddChildToVerticalBox(SorvoUI::MakeBar(Tree, Fraction, GetGaugeColour(Fraction), 130.f, 6.f))
        ->SetPadding(FMargin(0.f, 2.f, 0.f, 0.f));
    GaugeRow->AddChildToHorizontalBox(Gauge)->SetPadding(FMargin(0.f, 0.f, 18.f, 0.f));
}

// Every row is set, not just the clicked one, so the previous highlight is removed in the same
// pass.
void UVehicleSelectionWidget::HighlightVehicleRow(USorvoSelectableCard* Card)
{
    for (USorvoSelectableCard* Row : RowCards)
        if (Row)
            Row->SetSelected(Row == Card);
}

// Asks for the switch and acts on the answer. The checks behind the row's enabled state are not
// repeated here; a refusal comes back through Reason.
void UVehicleSelectionWidget::SelectVehicle(const FGuid& VehicleId)
{
    UFleetManagementSubsystem* Fleet = SelectionFleet(this);
    APawn* Pawn = GetOwningPlayerPawn();
    // Falls back to the first local player's pawn when the screen has no owning pawn. The switch
    // needs that pawn's controller, so without one the request is dropped silently.
    if (!Pawn)
        Pawn = UGameplayStatics::GetPlayerPawn(this, 0);
    AController* Controller = Pawn ? Pawn->GetController() : nullptr;
    if (!Fleet || !Controller)
        return;
    const bool bLeft = Fleet->IsVehicleLeftOnMap(VehicleId);
    FString Reason;
    bool bOk = false;
    // The yard handles the request whenever the region has one, even for a vehicle already on the
    // map. Without a yard, only a vehicle left on the map can be driven, directly through the
    // fleet; anything else is refused here.
    if (ATruckYardBase* Yard = ATruckYardBase::FindYard(this))
        bOk = Yard->RequestSelectVehicle(VehicleId, Controller, Reason);
    else if (bLeft)
        bOk = Fleet->DriveActiveVehicle(VehicleId, Controller, false, Reason);
    else
        Reason = TEXT("There is no truck yard in this region to take a vehicle out of.");
    // On a refusal the screen stays open with the reason shown and the rows as they were, so
    // another vehicle can be chosen.
    if (!bOk)
    {
        if (StatusText)
            StatusText->SetText(Plain(Reason));
        return;
    }
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    URegionSubsystem* Regions = Instance ? Instance->GetSubsystem<URegionSubsystem>() : nullptr;
    FFleetVehicleData Vehicle;
    // The count is read after the switch, so it already includes the new vehicle: taking a second
    // one out of the yard while the first stays on the road gives 2 and adds the Tab hint. A
    // missing subsystem or record skips only this message; the screen still closes.
    if (Regions && Fleet->GetVehicleData(VehicleId, Vehicle))
        Regions->OnRegionMessage.Broadcast(
            Fleet->GetActiveVehicleCount() >= 2
                ? FString::Printf(TEXT("Now driving %s. Two vehicles active -- press Tab to switch between them."), *Vehicle.VehicleName)
                : FString::Printf(TEXT("Now driving %s."), *Vehicle.VehicleName),
            false);
    ClosePage();
}

#undef LOCTEXT_NAMESPACE
