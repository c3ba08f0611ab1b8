/*
 * Draws the screen on which the player hires AI helpers, gives them trucks, regions and waste
 * types, sends them out, stops them and follows their runs. The fixed frame is built once; the
 * rows are built from the helper subsystem's slots on activation and whenever the slots change,
 * and a timer then refills their texts. Building leaves the texts empty, so a refresh has to
 * follow it. Clicks carry a slot id to a handler, which asks the subsystem to act and shows its
 * answer in the status line. Which rows are expanded or being renamed is kept by slot id outside
 * the rows, so it outlives a rebuild.
 */
#include "Kelpmoor/UI/Screens/AIHelperTelemetryWidget.h"

#include <algorithm>
#include <cmath>

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Object/Reflection.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/EditableTextBox.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/ScrollBox.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/Spacer.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Jobs/AIHelperSettings.h"
#include "Kelpmoor/Jobs/AIHelperSubsystem.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/UI/Screens/ManagementScreenWidgets.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"

#define LOCTEXT_NAMESPACE "AIHelpers"

KP_BEGIN_CLASS(UAIHelperTelemetryWidget)
KP_PROPERTY(FundsText, Plain)
KP_PROPERTY(HintText, Plain)
KP_PROPERTY(StatusText, Plain)
KP_PROPERTY(BuyButton, Plain)
KP_PROPERTY(RowContainer, Plain)
KP_PROPERTY(bAtTruckYard, Plain)
KP_END_CLASS()

namespace {
// Green marks success, a working helper and a run without a loss.
const FLinearColor OkGreen(0.6f, 1.f, 0.6f, 1.f);
// Amber marks warnings and a helper that is waiting for a choice or on its way back.
const FLinearColor WarnAmber(1.f, 0.75f, 0.1f, 1.f);
const FLinearColor LossRed(1.f, 0.5f, 0.35f, 1.f);
const FLinearColor DimWhite(1.f, 1.f, 1.f, 0.7f);
const FLinearColor SoftGrey(0.8f, 0.8f, 0.8f, 1.f);
const FLinearColor TelemetryWhite(1.f, 1.f, 1.f, 1.f);

FString Money(float Amount)
{
    return FormatMoney(Amount, 0);
}

// The sign is put in front by hand and the amount passed on without it, so a loss cannot get two
// minus signs. Zero counts as a gain and gets a plus.
FString SignedMoney(float Amount)
{
    return (Amount >= 0.f ? TEXT("+") : TEXT("-")) + FormatMoney(std::fabs(Amount), 0);
}

// Goes through the enum's reflected display name, so the wording comes from the enum's own data
// and needs no table here.
FString TypeName(EWasteType Type)
{
    return UEnum::GetDisplayValueAsText(Type).ToString();
}

// Ground distance: height is left out, and the factor 0.01 turns centimetres into metres. Points
// 300 and 400 units apart on X and Y are 500 units apart, which gives 5 m.
float PlanarMetres(const FVector& A, const FVector& B)
{
    return static_cast<float>(std::hypot(A.X - B.X, A.Y - B.Y) * 0.01);
}

// The entry after Current, wrapping; the first when Current is not in the list.
template <typename T> const T& NextOf(const TArray<T>& List, const T& Current)
{
    // In a list of three, index 1 leads to 2, and index 2 leads to 3 % 3 = 0. A list of one gives
    // back its only entry. The list must not be empty, so the click handlers return early on an
    // empty one. The result refers into the list, which is why they copy it.
    const int32 Index = List.IndexOfByKey(Current);
    return List[Index == INDEX_NONE ? 0 : (Index + 1) % List.Num()];
}
} // namespace

// Falls back in two steps: no region at all gives a dash, and an id that the region settings do
// not know is shown as the raw id, so a caller can print the result without a check.
FString RegionDisplayName(FName RegionId)
{
    if (RegionId.IsNone())
        return TEXT("-");
    const URegionSettings* Regions = GetDefault<URegionSettings>();
    const FRegionDefinition* Region = Regions ? Regions->FindRegion(RegionId) : nullptr;
    return Region ? Region->DisplayName.ToString() : RegionId.ToString();
}

// Switches to kilometres with one decimal from 1000 m on: 640 gives "640 m", 1540 gives "1.5 km".
FString UAIHelperTelemetryWidget::FormatDistanceMetres(float Metres)
{
    return Metres >= 1000.f ? FString::Printf(TEXT("%.1f km"), Metres / 1000.f) : FString::Printf(TEXT("%.0f m"), Metres);
}

// Looked up afresh on each call and null without a game instance, so callers have to check the
// result before using it.
UAIHelperSubsystem* UAIHelperTelemetryWidget::GetHelpers() const
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    return Instance ? Instance->GetSubsystem<UAIHelperSubsystem>() : nullptr;
}

// Builds the parts that stay for the life of the screen. Helper rows are not made here, because
// the slots can change between two activations.
void UAIHelperTelemetryWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // A set RowContainer means the frame already exists; building again would put a second set of
    // widgets on the screen.
    if (!WidgetTree || RowContainer)
        return;
    UWidgetTree* Tree = WidgetTree;
    UCanvasPanel* Canvas = MakeDimmedScreenRoot(Tree);

    UCommonTextBlock* Title = SorvoUI::MakeTextLine(Tree, Plain(TEXT("AI HELPER TELEMETRY")), 22.f, TelemetryWhite);
    Title->Rename(TEXT("TitleText"));
    UCanvasPanelSlot* TitleSlot = Canvas->AddChildToCanvas(Title);
    // Anchors are fractions of the canvas. The title hangs from a point at half the width and 3%
    // of the height; the alignment of 0.5 centres it on that point whatever its text measures.
    TitleSlot->SetAnchors(FAnchors(0.5f, 0.03f));
    TitleSlot->SetAlignment(FVector2D(0.5f, 0.f));
    TitleSlot->SetAutoSize(true);

    UVerticalBox* Header = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("HeaderBox")));
    UCanvasPanelSlot* HeaderSlot = Canvas->AddChildToCanvas(Header);
    // Here the anchors span a range and the offsets are zero, so the box stretches with the screen
    // from 8% to 92% of its width. The header, the row list, the status line and the cancel button
    // follow one another downwards, so moving one band means checking its neighbours.
    HeaderSlot->SetAnchors(FAnchors(0.08f, 0.09f, 0.92f, 0.20f));
    HeaderSlot->SetOffsets(FMargin(0.f));
    FundsText = SorvoUI::MakeText(Tree, FText::GetEmpty(), 14.f, WarnAmber, true);
    AddToVerticalBox(Header, FundsText, false, FMargin(0.f), HAlign_Fill);
    HintText = SorvoUI::MakeText(Tree, FText::GetEmpty(), 13.f, DimWhite, true);
    AddToVerticalBox(Header, HintText, false, FMargin(0.f), HAlign_Fill);
    BuyButton = Tree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass(), FName(TEXT("BuyButton")));
    BuyButton->SetActionStyle();
    BuyButton->SetFontSize(13.f);
    // The button callbacks hold the screen weakly: they do not keep it alive, and a click that
    // arrives after it is gone does nothing.
    const TWeakObjectPtr<UAIHelperTelemetryWidget> Self(this);
    BuyButton->OnClicked().AddLambda([Self] {
        if (UAIHelperTelemetryWidget* Screen = Self.Get())
            Screen->HandleHireClicked();
    });
    AddToVerticalBox(Header, BuyButton, false, FMargin(0.f, 6.f, 0.f, 0.f), HAlign_Left);

    // Only the rows scroll. Header, status line and cancel button lie outside the scroll box and
    // stay in view however many helpers there are.
    UScrollBox* Scroll = Tree->ConstructWidget<UScrollBox>(UScrollBox::StaticClass(), FName(TEXT("RowScroll")));
    UCanvasPanelSlot* ScrollSlot = Canvas->AddChildToCanvas(Scroll);
    ScrollSlot->SetAnchors(FAnchors(0.08f, 0.21f, 0.92f, 0.85f));
    ScrollSlot->SetOffsets(FMargin(0.f));
    RowContainer = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("RowContainer")));
    Scroll->AddChildToScrollBox(RowContainer);

    // Starts empty and is filled by HandleHelperMessage, both for results of clicks and for
    // messages the subsystem sends by itself.
    StatusText = SorvoUI::MakeText(Tree, FText::GetEmpty(), 14.f, OkGreen, true);
    StatusText->Rename(TEXT("StatusText"));
    UCanvasPanelSlot* StatusSlot = Canvas->AddChildToCanvas(StatusText);
    StatusSlot->SetAnchors(FAnchors(0.5f, 0.865f));
    StatusSlot->SetAlignment(FVector2D(0.5f, 0.f));
    StatusSlot->SetAutoSize(true);

    // The size box fixes the width at 240, so the automatic sizing of the canvas slot does not
    // shrink the button to its label.
    USizeBox* CancelBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    CancelBox->SetWidthOverride(240.f);
    USorvoMenuButton* Cancel =
        Tree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass(), FName(TEXT("CancelButton")));
    Cancel->SetLabel(LOCTEXT("Cancel", "CANCEL"));
    Cancel->SetActionStyle();
    Cancel->SetFontSize(13.f);
    // Closing goes through the UI subsystem's screen stack; the widget does not remove itself. If
    // the screen, the game instance or the subsystem is missing, the click is ignored.
    Cancel->OnClicked().AddLambda([Self] {
        UAIHelperTelemetryWidget* Screen = Self.Get();
        UGameInstance* Instance = Screen ? UGameplayStatics::GetGameInstance(Screen) : nullptr;
        if (USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr)
            UI->PopScreen();
    });
    CancelBox->SetContent(Cancel);
    UCanvasPanelSlot* CancelSlot = Canvas->AddChildToCanvas(CancelBox);
    CancelSlot->SetAnchors(FAnchors(0.5f, 0.92f));
    CancelSlot->SetAlignment(FVector2D(0.5f, 0.f));
    CancelSlot->SetAutoSize(true);
}

// Tells the screen whether it was opened at the yard, which decides if hiring is offered. It can
// be called before the frame exists: the flag is kept, RefreshHeader returns early, and the
// refresh on activation picks the flag up.
void UAIHelperTelemetryWidget::InitializeHiring(bool bInAtTruckYard)
{
    bAtTruckYard = bInAtTruckYard;
    RefreshHeader();
}

// Subscribes to the subsystem and brings the rows up to date. Slot changes made while the screen
// was inactive were not heard, so the rows are rebuilt every time and not reused.
void UAIHelperTelemetryWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    if (UAIHelperSubsystem* Helpers = GetHelpers())
    {
        // The unique form keeps one binding even if activation runs twice; with two, each slot
        // change would rebuild all rows twice.
        Helpers->OnSlotsChanged.AddUniqueDynamic(this, &UAIHelperTelemetryWidget::HandleSlotsChanged);
        Helpers->OnHelperMessage.AddUniqueDynamic(this, &UAIHelperTelemetryWidget::HandleHelperMessage);
    }
    // Restarting the timer avoids a second refresh right after the one done below.
    RefreshTimer = 0.f;
    RebuildRows();
    RefreshRows();
}

// Drops both bindings, so an inactive screen does no work on slot changes. The row widgets stay
// until the next activation replaces them.
void UAIHelperTelemetryWidget::NativeOnDeactivated()
{
    if (UAIHelperSubsystem* Helpers = GetHelpers())
    {
        Helpers->OnSlotsChanged.RemoveDynamic(this, &UAIHelperTelemetryWidget::HandleSlotsChanged);
        Helpers->OnHelperMessage.RemoveDynamic(this, &UAIHelperTelemetryWidget::HandleHelperMessage);
    }
    Super::NativeOnDeactivated();
}

// Keeps the figures moving between slot changes. It only refills existing rows; rows are added or
// removed through HandleSlotsChanged or a new activation.
void UAIHelperTelemetryWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    RefreshTimer += InDeltaTime;
    if (RefreshTimer < GetDefault<UAIHelperSettings>()->TelemetryRefreshSeconds)
        return;
    // Time beyond the interval is dropped, so refreshes come at the interval or a little later.
    // With an interval of 0.5 s and frames of 0.2 s, one comes every 0.6 s.
    RefreshTimer = 0.f;
    RefreshRows();
}

// The set of helpers or their data changed, so the rows are made anew. This invalidates every
// FHelperRow pointer taken before, and it can run inside a subsystem call made by one of the click
// handlers.
void UAIHelperTelemetryWidget::HandleSlotsChanged()
{
    RebuildRows();
    RefreshRows();
}

// Each message replaces the one before it, and the text stays until the next arrives, as nothing
// here clears it after a time.
void UAIHelperTelemetryWidget::HandleHelperMessage(const FString& Message, bool bIsWarning)
{
    if (!StatusText)
        return;
    StatusText->SetText(Plain(Message));
    StatusText->SetColorAndOpacity(FSlateColor(bIsWarning ? WarnAmber : OkGreen));
}

// Common end of the click handlers that change something: shows the success text or the
// subsystem's reason, then refreshes at once so that buttons and figures do not lag behind the
// click until the next timed refresh.
void UAIHelperTelemetryWidget::ShowResult(bool bOk, const FString& Reason, const FString& SuccessText)
{
    HandleHelperMessage(bOk ? SuccessText : Reason, !bOk);
    RefreshRows();
}

// Returns null when the slot has no row. The pointer leads into Rows and is good only until the
// next rebuild.
FHelperRow* UAIHelperTelemetryWidget::FindRow(int32 SlotId)
{
    return Rows.FindByPredicate([SlotId](const FHelperRow& Row) { return Row.SlotId == SlotId; });
}

void UAIHelperTelemetryWidget::RebuildRows()
{
    // Emptied before the checks, so no entry is left that refers to widgets about to be discarded,
    // even when the method returns early.
    Rows.Reset();
    if (!RowContainer || !WidgetTree)
        return;
    DiscardChildrenAfter(RowContainer, 0);
    const UAIHelperSubsystem* Helpers = GetHelpers();
    if (!Helpers)
        return;
    // Having no helpers is a normal state: the player gets a hint in place of the rows, and Rows
    // stays empty.
    if (Helpers->Slots.IsEmpty())
    {
        AddToVerticalBox(RowContainer,
                         SorvoUI::MakeText(WidgetTree, Plain(TEXT("No helpers hired yet - hire one at the Truck Yard HQ.")),
                                           14.f, DimWhite, true),
                         false, FMargin(0.f), HAlign_Fill);
        return;
    }
    for (const FAIHelperSlot& Slot : Helpers->Slots)
        BuildRow(Slot);
}

// The header is done first and on its own, so funds and the hire button stay current even when
// there are no rows. A row whose slot can no longer be found keeps its last texts until a rebuild
// removes it.
void UAIHelperTelemetryWidget::RefreshRows()
{
    RefreshHeader();
    const UAIHelperSubsystem* Helpers = GetHelpers();
    if (!Helpers)
        return;
    for (FHelperRow& Row : Rows)
        if (const FAIHelperSlot* Slot = Helpers->FindSlot(Row.SlotId))
            RefreshRow(Row, *Slot);
}

// Fills the funds line and decides whether hiring is offered. Without the subsystem, or before the
// frame is built, it leaves everything as it is.
void UAIHelperTelemetryWidget::RefreshHeader()
{
    const UAIHelperSubsystem* Helpers = GetHelpers();
    if (!Helpers || !FundsText)
        return;
    const UAIHelperSettings* Settings = GetDefault<UAIHelperSettings>();
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    const USorvoEconomySubsystem* Economy = Instance ? Instance->GetSubsystem<USorvoEconomySubsystem>() : nullptr;
    const int32 Hired = Helpers->GetSlotCount();
    const int32 Max = Helpers->GetMaxSlots();
    // Without an economy subsystem the funds read as zero; the fees come from the settings and are
    // shown regardless.
    FundsText->SetText(Plain(FString::Printf(
        TEXT("Funds %s   |   Helpers %d / %d   |   Activation %s, then %s per minute + fuel while out"),
        *Money(Economy ? Economy->GetFunds() : 0.f), Hired, Max, *Money(Settings->ActivationFee),
        *Money(Settings->RunningFeePerMinute))));
    // Away from the yard the hire button is collapsed, not merely disabled, so it takes no space.
    // The other texts and the rows work the same in both places.
    if (!bAtTruckYard)
    {
        HintText->SetText(Plain(TEXT("Hire new helpers at the Truck Yard HQ.")));
        BuyButton->SetVisibility(ESlateVisibility::Collapsed);
        return;
    }
    HintText->SetText(Plain(TEXT("Helpers drive your parked trucks. Costs run from GO until the truck is back in the yard.")));
    BuyButton->SetVisibility(ESlateVisibility::Visible);
    const bool bRoom = Hired < Max;
    // With room left the label names the next slot's cost, even if the purchase is currently
    // refused; the button is then greyed out. At the limit it names the limit.
    BuyButton->SetLabel(Plain(bRoom ? FString::Printf(TEXT("HIRE AN AI HELPER (%s)"), *Money(Helpers->GetNextSlotCost()))
                                    : FString::Printf(TEXT("MAXIMUM OF %d AI HELPERS REACHED"), Max)));
    FString Reason;
    // The subsystem is asked only while there is room. It wants somewhere to write its reason, but
    // that text is not shown here; a refused click on HIRE shows one through ShowResult.
    BuyButton->SetIsEnabled(bRoom && Helpers->CanPurchaseSlot(Reason));
}

// Creates the widgets of one helper's row and wires the buttons. Nearly all texts, enabled states
// and colours that depend on the slot are left to RefreshRow, so changing data never needs new
// widgets.
void UAIHelperTelemetryWidget::BuildRow(const FAIHelperSlot& Slot)
{
    UWidgetTree* Tree = WidgetTree;
    FHelperRow Row;
    Row.SlotId = Slot.SlotId;
    // The callbacks capture this copy of the id and not the slot, since the slot reference may be
    // gone by the time of a click. Each handler looks the slot up again.
    const int32 SlotId = Slot.SlotId;
    const TWeakObjectPtr<UAIHelperTelemetryWidget> Self(this);
    // Wraps a click action so that it runs only while the screen still exists and gets the live
    // screen passed in. The actions themselves therefore capture no pointer to it.
    auto Bind = [Self](USorvoMenuButton* Button, TFunction<void(UAIHelperTelemetryWidget*)> Action) {
        Button->OnClicked().AddLambda([Self, Action] {
            if (UAIHelperTelemetryWidget* Screen = Self.Get())
                Action(Screen);
        });
    };
    // The slot id becomes part of the widget name, so the buttons of different rows have different
    // names: slot 3 gets "Go_3" and "Stop_3".
    auto MakeButton = [&](const TCHAR* Name, float FontSize) {
        USorvoMenuButton* Button = Tree->ConstructWidget<USorvoMenuButton>(
            USorvoMenuButton::StaticClass(), FName(*FString::Printf(TEXT("%s_%d"), Name, SlotId)));
        Button->SetFontSize(FontSize);
        return Button;
    };
    // Every child gets the same fill weight, so the buttons of a line share its width equally
    // whatever their labels.
    auto AddToRow = [](UHorizontalBox* Box, UWidget* Child) {
        UHorizontalBoxSlot* ChildSlot = Box->AddChildToHorizontalBox(Child);
        ChildSlot->SetPadding(FMargin(0.f, 0.f, 8.f, 0.f));
        ChildSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    };

    UBorder* Frame = Tree->ConstructWidget<UBorder>(UBorder::StaticClass());
    Frame->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(0.08f, 0.085f, 0.1f, 0.95f), 8.f, FLinearColor(1.f, 1.f, 1.f, 0.08f), 1.f));
    Frame->SetPadding(FMargin(14.f));
    UHorizontalBox* Body = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    Frame->SetContent(Body);

    // The fixed size matches the size the pictures are made in, so the row keeps its layout when
    // RefreshTruckPicture swaps the content.
    Row.TruckPictureBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    Row.TruckPictureBox->SetWidthOverride(190.f);
    Row.TruckPictureBox->SetHeightOverride(106.f);
    UHorizontalBoxSlot* PictureSlot = Body->AddChildToHorizontalBox(Row.TruckPictureBox);
    PictureSlot->SetVerticalAlignment(VAlign_Top);
    PictureSlot->SetPadding(FMargin(0.f, 0.f, 14.f, 0.f));

    // Takes all the width the picture leaves; the lines below are stacked in it in the order they
    // are added.
    UVerticalBox* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    Body->AddChildToHorizontalBox(Column)->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));

    // 1. The name line.
    UHorizontalBox* NameLine = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    Row.NameText = SorvoUI::MakeTextLine(Tree, FText::GetEmpty(), 18.f, TelemetryWhite);
    NameLine->AddChildToHorizontalBox(Row.NameText)->SetVerticalAlignment(VAlign_Center);
    Row.NameEditor = Tree->ConstructWidget<UEditableTextBox>(UEditableTextBox::StaticClass(),
                                                            FName(*FString::Printf(TEXT("NameEditor_%d"), SlotId)));
    Row.NameEditor->SetHintText(LOCTEXT("NameHint", "Helper name"));
    // Hidden until HandleRenameClicked opens it. Collapsed, it takes no room on the line.
    Row.NameEditor->SetVisibility(ESlateVisibility::Collapsed);
    // The commit event brings only the text and the commit method, no slot, so HandleNameCommitted
    // learns from RenamingSlotId which helper is meant.
    Row.NameEditor->OnTextCommitted.AddUniqueDynamic(this, &UAIHelperTelemetryWidget::HandleNameCommitted);
    UHorizontalBoxSlot* EditorSlot = NameLine->AddChildToHorizontalBox(Row.NameEditor);
    EditorSlot->SetVerticalAlignment(VAlign_Center);
    EditorSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    Row.RenameButton = MakeButton(TEXT("Rename"), 12.f);
    Row.RenameButton->SetChoiceStyle();
    Bind(Row.RenameButton, [SlotId](UAIHelperTelemetryWidget* Screen) { Screen->HandleRenameClicked(SlotId); });
    USizeBox* RenameBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    RenameBox->SetMinDesiredHeight(30.f);
    RenameBox->SetContent(Row.RenameButton);
    UHorizontalBoxSlot* RenameSlot = NameLine->AddChildToHorizontalBox(RenameBox);
    RenameSlot->SetPadding(FMargin(10.f, 0.f, 0.f, 0.f));
    RenameSlot->SetVerticalAlignment(VAlign_Center);
    // An empty filler that takes up the free width and pushes the status text to the right edge.
    NameLine->AddChildToHorizontalBox(Tree->ConstructWidget<USpacer>(USpacer::StaticClass()))
        ->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    Row.StatusText = SorvoUI::MakeTextLine(Tree, FText::GetEmpty(), 14.f, OkGreen);
    NameLine->AddChildToHorizontalBox(Row.StatusText)->SetVerticalAlignment(VAlign_Center);
    AddToVerticalBox(Column, NameLine, false, FMargin(0.f), HAlign_Fill);

    // Adds a text line to the column and returns it, so the order of these calls is the order on
    // the screen.
    auto AddLine = [&](float Size, const FLinearColor& Colour) {
        UCommonTextBlock* Line = SorvoUI::MakeText(Tree, FText::GetEmpty(), Size, Colour, true);
        AddToVerticalBox(Column, Line, false, FMargin(0.f, 0.f, 0.f, 3.f), HAlign_Fill);
        return Line;
    };
    // 2-5. The telemetry lines.
    Row.OverviewText = AddLine(14.f, TelemetryWhite);
    // This line is built by hand because it holds two parts: the icon box, refilled by
    // RefreshWasteIcons, and the text beside it.
    UHorizontalBox* CollectsLine = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    Row.WasteIconBox = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    UHorizontalBoxSlot* IconsSlot = CollectsLine->AddChildToHorizontalBox(Row.WasteIconBox);
    IconsSlot->SetPadding(FMargin(0.f, 0.f, 6.f, 0.f));
    IconsSlot->SetVerticalAlignment(VAlign_Center);
    Row.CollectsText = SorvoUI::MakeTextLine(Tree, FText::GetEmpty(), 13.f, SoftGrey);
    UHorizontalBoxSlot* CollectsSlot = CollectsLine->AddChildToHorizontalBox(Row.CollectsText);
    CollectsSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    CollectsSlot->SetVerticalAlignment(VAlign_Center);
    AddToVerticalBox(Column, CollectsLine, false, FMargin(0.f), HAlign_Fill);
    Row.LoadText = AddLine(13.f, TelemetryWhite);
    Row.FuelText = AddLine(13.f, TelemetryWhite);
    Row.LocationText = AddLine(11.f, DimWhite);
    Row.MoneyText = AddLine(11.f, SoftGrey);

    // 6. The assignments.
    UHorizontalBox* Assign = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    Row.TruckButton = MakeButton(TEXT("Truck"), 13.f);
    Bind(Row.TruckButton, [SlotId](UAIHelperTelemetryWidget* Screen) { Screen->HandleTruckClicked(SlotId); });
    Row.RegionButton = MakeButton(TEXT("Region"), 13.f);
    Bind(Row.RegionButton, [SlotId](UAIHelperTelemetryWidget* Screen) { Screen->HandleRegionClicked(SlotId); });
    Row.ModeButton = MakeButton(TEXT("Mode"), 13.f);
    Bind(Row.ModeButton, [SlotId](UAIHelperTelemetryWidget* Screen) { Screen->HandleModeClicked(SlotId); });
    Row.TypeButton = MakeButton(TEXT("Type"), 13.f);
    Bind(Row.TypeButton, [SlotId](UAIHelperTelemetryWidget* Screen) { Screen->HandleTypeClicked(SlotId); });
    for (USorvoMenuButton* Button : {Row.TruckButton, Row.RegionButton, Row.ModeButton, Row.TypeButton})
        AddToRow(Assign, Button);
    AddToVerticalBox(Column, Assign, false, FMargin(0.f, 8.f, 0.f, 0.f), HAlign_Fill);

    // 7. Sending out and stopping.
    UHorizontalBox* Orders = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    Row.GoButton = MakeButton(TEXT("Go"), 14.f);
    Row.GoButton->SetGoStyle();
    Bind(Row.GoButton, [SlotId](UAIHelperTelemetryWidget* Screen) { Screen->HandleGoClicked(SlotId); });
    Row.StopButton = MakeButton(TEXT("Stop"), 14.f);
    Row.StopButton->SetStopStyle();
    Row.StopButton->SetLabel(Plain(TEXT("STOP")));
    Bind(Row.StopButton, [SlotId](UAIHelperTelemetryWidget* Screen) { Screen->HandleStopClicked(SlotId); });
    Row.DetailsButton = MakeButton(TEXT("Details"), 13.f);
    Bind(Row.DetailsButton, [SlotId](UAIHelperTelemetryWidget* Screen) { Screen->HandleDetailsClicked(SlotId); });
    for (USorvoMenuButton* Button : {Row.GoButton, Row.StopButton, Row.DetailsButton})
        AddToRow(Orders, Button);
    AddToVerticalBox(Column, Orders, false, FMargin(0.f, 6.f, 0.f, 0.f), HAlign_Fill);

    // 8. What a stopped helper does with its load.
    Row.StopChoiceRow = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    USorvoMenuButton* Unload = MakeButton(TEXT("Unload"), 13.f);
    Unload->SetLabel(Plain(TEXT("UNLOAD AT WASTE CENTER")));
    Bind(Unload, [SlotId](UAIHelperTelemetryWidget* Screen) {
        Screen->HandleStopOptionClicked(SlotId, EAIHelperStopOption::UnloadAtWasteCenter);
    });
    USorvoMenuButton* Return = MakeButton(TEXT("Return"), 13.f);
    Return->SetLabel(Plain(TEXT("RETURN TO TRUCK YARD IMMEDIATELY")));
    Bind(Return, [SlotId](UAIHelperTelemetryWidget* Screen) {
        Screen->HandleStopOptionClicked(SlotId, EAIHelperStopOption::ReturnImmediately);
    });
    AddToRow(Row.StopChoiceRow, Unload);
    AddToRow(Row.StopChoiceRow, Return);
    Row.StopChoiceRow->SetVisibility(ESlateVisibility::Collapsed);
    AddToVerticalBox(Column, Row.StopChoiceRow, false, FMargin(0.f, 8.f, 0.f, 0.f), HAlign_Fill);

    AddToVerticalBox(RowContainer, Frame, false, FMargin(0.f, 0.f, 0.f, 16.f), HAlign_Fill);
    // Applies the remembered state, so a row that was expanded before a rebuild comes back
    // expanded.
    ApplyRowDetails(Row);
    // The entry is copied in last, when all its widget pointers are set; copy and local refer to
    // the same widgets.
    Rows.Add(Row);
}

// Shows or hides the location and money lines and sets the button's label to match. RefreshRow
// keeps filling both lines while they are hidden, so they are current the moment they appear.
void UAIHelperTelemetryWidget::ApplyRowDetails(FHelperRow& Row)
{
    const bool bExpanded = ExpandedSlots.Contains(Row.SlotId);
    // When shown, the lines are visible but do not take the mouse themselves.
    const ESlateVisibility Shown = bExpanded ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed;
    Row.LocationText->SetVisibility(Shown);
    Row.MoneyText->SetVisibility(Shown);
    Row.DetailsButton->SetLabel(Plain(bExpanded ? TEXT("LESS") : TEXT("DETAILS")));
}

// Compares the truck's type with the one last drawn and makes a new picture only on a difference,
// as this runs on every refresh. Another truck of the same type keeps the picture.
void UAIHelperTelemetryWidget::RefreshTruckPicture(FHelperRow& Row, const FAIHelperSlot& Slot)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    const UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    FFleetVehicleData Vehicle;
    // -1 stands for no truck and also for a truck the fleet does not know. Any other value means
    // the lookup succeeded, so Vehicle is filled wherever it is used below.
    const int32 Type = Slot.VehicleId.IsValid() && Fleet && Fleet->GetVehicleData(Slot.VehicleId, Vehicle)
                           ? static_cast<int32>(Vehicle.VehicleType)
                           : -1;
    if (Type == Row.ShownTruckType)
        return;
    Row.ShownTruckType = Type;
    Row.TruckPictureBox->SetContent(
        Type >= 0 ? SorvoUI::MakePictureOfVehicle(WidgetTree, Vehicle.VehicleType, 190.f, 106.f, true)
                  : SorvoUI::MakePicture(WidgetTree, nullptr, 190.f, 106.f, FLinearColor(0.5f, 0.5f, 0.52f, 1.f),
                                         LOCTEXT("NoTruck", "NO TRUCK"), nullptr));
}

// Shows one icon for a helper limited to a single type, otherwise icons for what its truck can
// carry.
void UAIHelperTelemetryWidget::RefreshWasteIcons(FHelperRow& Row, const FAIHelperSlot& Slot)
{
    TArray<EWasteType> Types;
    if (Slot.Preference == EAIHelperPreference::OnlyType)
        Types.Add(Slot.PreferredType);
    else if (const UAIHelperSubsystem* Helpers = GetHelpers())
        Helpers->GetCarryableWasteTypes(Slot.SlotId, Types);
    // Text key of the icons on display: types 1 and 12 give "1,12,". The comma keeps them apart
    // from 11 and 2, which give "11,2,". Order counts too, so the same types in another order are
    // drawn again.
    FString Signature;
    for (EWasteType Type : Types)
        Signature += FString::Printf(TEXT("%d,"), static_cast<int32>(Type));
    if (Signature == Row.WasteIconSignature)
        return;
    Row.WasteIconSignature = Signature;
    // The old icons go first, even when the new list is empty; a helper with nothing to carry then
    // shows none.
    Row.WasteIconBox->ClearChildren();
    if (!Types.IsEmpty())
        Row.WasteIconBox->AddChildToHorizontalBox(MakeWasteTypeIconRow(WidgetTree, Types, 18.f, 8));
}

// Carries the slot's present state into the row's widgets. It changes no slot data, so it can run
// as often as needed, and the buttons it enables reflect the phase at this moment.
void UAIHelperTelemetryWidget::RefreshRow(FHelperRow& Row, const FAIHelperSlot& Slot)
{
    const UAIHelperSubsystem* Helpers = GetHelpers();
    if (!Helpers)
        return;
    const bool bRenaming = RenamingSlotId == Slot.SlotId;
    // The number shown is the place in the list counted from 1, not the slot id: ids 4 and 9
    // appear as helpers 1 and 2. A slot missing from the list would give -1 + 1 = 0.
    const int32 Position = Helpers->Slots.IndexOfByPredicate([&](const FAIHelperSlot& S) { return S.SlotId == Slot.SlotId; }) + 1;
    // During a rename the label stops after the number, because the edit box beside it holds the
    // name.
    Row.NameText->SetText(Plain(bRenaming ? FString::Printf(TEXT("AI HELPER %d  -"), Position)
                                          : FString::Printf(TEXT("AI HELPER %d  -  %s"), Position, *Slot.DriverName)));
    Row.RenameButton->SetLabel(bRenaming ? LOCTEXT("RenameOk", "OK") : LOCTEXT("Rename", "RENAME"));

    RefreshWasteIcons(Row, Slot);
    RefreshTruckPicture(Row, Slot);

    // Three phases are singled out here; every other phase counts as being at work, for the status
    // text as well as for the stop button.
    const bool bParked = Slot.Phase == EAIHelperPhase::Inactive;
    const bool bAwaiting = Slot.Phase == EAIHelperPhase::AwaitingStopChoice;
    const bool bReturning = Slot.Phase == EAIHelperPhase::ReturningToYard;
    const bool bHasTruck = Slot.VehicleId.IsValid();
    if (bParked)
    {
        Row.StatusText->SetText(UAIHelperSubsystem::GetStatusText(EAIHelperStatus::Stopped));
        Row.StatusText->SetColorAndOpacity(FSlateColor(DimWhite));
    }
    else
    {
        Row.StatusText->SetText(Plain(bAwaiting ? TEXT("STOPPED") : bReturning ? TEXT("RETURNING") : TEXT("ACTIVE")));
        Row.StatusText->SetColorAndOpacity(FSlateColor(bAwaiting || bReturning ? WarnAmber : OkGreen));
    }

    // The region is asked from the subsystem and not read from the slot; HandleRegionClicked
    // starts from the same answer, so label and next choice agree.
    const FString Region = RegionDisplayName(Helpers->GetHelperRegion(Slot));
    Row.OverviewText->SetText(Plain(FString::Printf(TEXT("Truck: %s   |   Works in: %s   |   %s   |   %s"),
                                                    bHasTruck ? *Slot.VehicleName : TEXT("none assigned"), *Region,
                                                    *UAIHelperSubsystem::GetPhaseText(Slot.Phase).ToString(), *Slot.TaskText)));

    FString Location;
    if (bParked)
        Location = TEXT("Location: parked in the Truck Yard");
    else
    {
        // World units are centimetres, so 12300 is shown as 123 m. The distance to the yard is
        // added only if the subsystem can name its location.
        Location = FString::Printf(TEXT("Location: X %.0f m, Y %.0f m"), Slot.Location.X * 0.01, Slot.Location.Y * 0.01);
        FVector Yard;
        if (Helpers->GetYardLocation(Yard))
            Location += FString::Printf(TEXT(" (%s from the yard)"), *FormatDistanceMetres(PlanarMetres(Slot.Location, Yard)));
        if (Slot.bHasDestination)
            Location += FString::Printf(TEXT("   |   Destination: %s (%s away)   |   Progress %d%%"), *Slot.DestinationName,
                                        *FormatDistanceMetres(PlanarMetres(Slot.Location, Slot.Destination)),
                                        static_cast<int32>(std::lround(Slot.RouteProgress * 100.f)));
        else
            Location += TEXT("   |   Destination: none");
    }
    Row.LocationText->SetText(Plain(Location));

    Row.CollectsText->SetText(Plain(FString::Printf(
        TEXT("Collects: %s"), Slot.Preference == EAIHelperPreference::OnlyType
                                  ? *FString::Printf(TEXT("%s only"), *TypeName(Slot.PreferredType))
                                  : TEXT("everything the truck can carry"))));

    // The total is summed from the cargo entries on each refresh, so it always fits the list
    // printed after it.
    float Total = 0.f;
    for (const FWasteCargoLoad& Load : Slot.Cargo)
        Total += Load.WeightKg;
    // With no capacity to speak of, only the weight is printed. The free part never goes below
    // zero: 5200 kg on a capacity of 5000 shows 0 kg free, not -200.
    const float Capacity = UAIHelperSubsystem::GetTotalCapacityKg(Slot);
    FString LoadLine = Capacity > 0.0001f ? FString::Printf(TEXT("Load: %.0f / %.0f kg  (%.0f kg free)"), Total, Capacity,
                                                            std::max(Capacity - Total, 0.f))
                                          : FString::Printf(TEXT("Load: %.0f kg"), Total);
    TArray<FString> Entries;
    for (const FWasteCargoLoad& Load : Slot.Cargo)
    {
        // A type may have no capacity entry, or one of zero; then its weight is printed without a
        // limit.
        const float* TypeCapacity = Slot.CapacityByType.Find(Load.WasteType);
        Entries.Add(TypeCapacity && *TypeCapacity > 0.f
                        ? FString::Printf(TEXT("%s %.0f/%.0f kg"), *TypeName(Load.WasteType), Load.WeightKg, *TypeCapacity)
                        : FString::Printf(TEXT("%s %.0f kg"), *TypeName(Load.WasteType), Load.WeightKg));
    }
    LoadLine += TEXT("   |   ") + (Entries.IsEmpty() ? FString(TEXT("empty")) : FString::Join(Entries, TEXT(", ")));
    Row.LoadText->SetText(Plain(LoadLine));

    // While the helper is out, the slot holds the running fuel figures. For a parked one the
    // fleet's record is used if it can be read, otherwise the slot's figures remain.
    float Fuel = Slot.Fuel;
    float MaxFuel = Slot.MaxFuel;
    float Rate = bParked ? 0.f : Slot.FuelBurnPerMinute;
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    const UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    FFleetVehicleData Vehicle;
    if (bParked && bHasTruck && Fleet && Fleet->GetVehicleData(Slot.VehicleId, Vehicle))
    {
        Fuel = Vehicle.CurrentFuel;
        MaxFuel = Vehicle.MaxFuel;
        Rate = 0.f;
    }
    // Rounded to the nearest whole percent: 45.5 of 80 L is 56.875 and shows as 57%. The test
    // keeps a tank size of zero out of the division and shows 0%.
    const int32 Percent = MaxFuel > 0.0001f ? static_cast<int32>(std::lround(Fuel / MaxFuel * 100.f)) : 0;
    Row.FuelText->SetText(
        Plain(FString::Printf(TEXT("Fuel: %.1f / %.1f L (%d%%)   |   using %.2f L/min"), Fuel, MaxFuel, Percent, Rate)));

    // Earned 500, operating 120 and fuel 45 leave 335. This figure covers the current run only and
    // also sets the line's colour; the lifetime result is worked out separately from its own
    // totals.
    const float RunProfit = Slot.RunEarnings - Slot.RunOperatingCost - Slot.RunFuelCost;
    Row.MoneyText->SetText(Plain(FString::Printf(
        TEXT("This run: earned %s, operating %s, fuel %s  =  %s profit   |   Lifetime: earned %s, costs %s (%s)"),
        *Money(Slot.RunEarnings), *Money(Slot.RunOperatingCost), *Money(Slot.RunFuelCost), *SignedMoney(RunProfit),
        *Money(Slot.LifetimeEarnings), *Money(Slot.LifetimeCosts), *SignedMoney(Slot.LifetimeEarnings - Slot.LifetimeCosts))));
    // A parked helper without earnings or operating cost has no run to judge, so its line stays
    // white. Otherwise its profit of zero would turn it green.
    const bool bQuiet = bParked && Slot.RunEarnings <= 0.f && Slot.RunOperatingCost <= 0.f;
    Row.MoneyText->SetColorAndOpacity(FSlateColor(bQuiet ? TelemetryWhite : RunProfit >= 0.f ? OkGreen : LossRed));

    // Both lists are fetched here for the labels and enabled states, and again by the click
    // handlers, since they may have changed by then.
    TArray<FFleetVehicleData> Eligible;
    Helpers->GetEligibleTrucks(Slot.SlotId, Eligible);
    TArray<FName> Regions;
    Helpers->GetAvailableRegions(Regions);
    if (bHasTruck)
        Row.TruckButton->SetLabel(Plain(FString::Printf(TEXT("TRUCK: %s%s"), *Slot.VehicleName,
                                                        Eligible.Num() >= 2 && bParked ? TEXT("  (change)") : TEXT(""))));
    else
        Row.TruckButton->SetLabel(Plain(Eligible.IsEmpty() ? TEXT("NO TRUCK AVAILABLE IN THE YARD") : TEXT("ASSIGN A TRUCK")));
    // One available truck is enough for a click, unlike the region button below, which needs two
    // to offer a change. Both work only while the helper is parked.
    Row.TruckButton->SetIsEnabled(bParked && !Eligible.IsEmpty());
    Row.RegionButton->SetLabel(Plain(FString::Printf(TEXT("REGION: %s%s"), *Region,
                                                     Regions.Num() >= 2 && bParked ? TEXT("  (change)") : TEXT(""))));
    Row.RegionButton->SetIsEnabled(bParked && Regions.Num() >= 2);
    const bool bOnlyType = Slot.Preference == EAIHelperPreference::OnlyType;
    Row.ModeButton->SetLabel(Plain(bOnlyType ? TEXT("COLLECT: ONLY ONE TYPE") : TEXT("COLLECT: GET ALL TYPES")));
    // Needs a truck but not a parked one, so the collecting mode can be changed during a run.
    Row.ModeButton->SetIsEnabled(bHasTruck);
    Row.TypeButton->SetLabel(Plain(FString::Printf(TEXT("TYPE: %s  (change)"), *TypeName(Slot.PreferredType))));
    Row.TypeButton->SetVisibility(bOnlyType ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
    Row.GoButton->SetLabel(Plain(bAwaiting ? TEXT("RESUME WORK") : TEXT("GO")));
    // The same button starts a parked helper that has a truck and resumes one that waits for a
    // choice. Both cases end in HandleGoClicked.
    Row.GoButton->SetIsEnabled(bAwaiting || (bParked && bHasTruck));
    // Stopping makes sense only for a helper at work; one that is waiting or already returning has
    // been stopped or is on its way home.
    Row.StopButton->SetIsEnabled(!bParked && !bAwaiting && !bReturning);
    Row.StopChoiceRow->SetVisibility(bAwaiting ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
}

// The purchase is decided by the subsystem at the click, not by the button's state, which dates
// from the last refresh. On refusal its reason is shown.
void UAIHelperTelemetryWidget::HandleHireClicked()
{
    UAIHelperSubsystem* Helpers = GetHelpers();
    if (!Helpers)
        return;
    FString Reason;
    const bool bOk = Helpers->PurchaseSlot(Reason);
    ShowResult(bOk, Reason, TEXT("AI helper hired. Assign a truck and press GO."));
}

void UAIHelperTelemetryWidget::HandleGoClicked(int32 SlotId)
{
    UAIHelperSubsystem* Helpers = GetHelpers();
    if (!Helpers)
        return;
    FString Reason;
    const bool bOk = Helpers->StartHelper(SlotId, Reason);
    ShowResult(bOk, Reason, TEXT("Helper is on the job."));
}

// First of two steps: it asks for the stop, and once the phase is AwaitingStopChoice the row
// offers what to do with the load.
void UAIHelperTelemetryWidget::HandleStopClicked(int32 SlotId)
{
    UAIHelperSubsystem* Helpers = GetHelpers();
    if (!Helpers)
        return;
    FString Reason;
    const bool bOk = Helpers->RequestStop(SlotId, Reason);
    ShowResult(bOk, Reason, TEXT("Stopping -- check the load, then choose what it should do."));
}

// Second step of stopping. Both option buttons come here; the option goes to the subsystem and
// also picks the success text.
void UAIHelperTelemetryWidget::HandleStopOptionClicked(int32 SlotId, EAIHelperStopOption Option)
{
    UAIHelperSubsystem* Helpers = GetHelpers();
    if (!Helpers)
        return;
    FString Reason;
    const bool bOk = Helpers->ChooseStopOption(SlotId, Option, Reason);
    ShowResult(bOk, Reason,
               Option == EAIHelperStopOption::UnloadAtWasteCenter ? TEXT("Taking the load to a waste center, then home.")
                                                                   : TEXT("Returning to the yard now with its load."));
}

// Moves the helper on to the next available truck, so repeated clicks walk through the list and
// start over at its end.
void UAIHelperTelemetryWidget::HandleTruckClicked(int32 SlotId)
{
    UAIHelperSubsystem* Helpers = GetHelpers();
    const FAIHelperSlot* Slot = Helpers ? Helpers->FindSlot(SlotId) : nullptr;
    if (!Slot)
        return;
    TArray<FFleetVehicleData> Eligible;
    Helpers->GetEligibleTrucks(SlotId, Eligible);
    if (Eligible.IsEmpty())
        return;
    // The ids are listed in the same order as the trucks, so an index found in one fits the other.
    // With trucks A, B, C and B assigned, C is next; a helper without a truck gets A.
    TArray<FGuid> Ids;
    for (const FFleetVehicleData& Truck : Eligible)
        Ids.Add(Truck.VehicleId);
    const FGuid Next = NextOf(Ids, Slot->VehicleId);
    // Next was taken from Ids, so the search always finds it.
    const FString Name = Eligible[Ids.IndexOfByKey(Next)].VehicleName;
    FString Reason;
    const bool bOk = Helpers->AssignTruck(SlotId, Next, Reason);
    ShowResult(bOk, Reason, FString::Printf(TEXT("Assigned %s."), *Name));
}

void UAIHelperTelemetryWidget::HandleRegionClicked(int32 SlotId)
{
    UAIHelperSubsystem* Helpers = GetHelpers();
    const FAIHelperSlot* Slot = Helpers ? Helpers->FindSlot(SlotId) : nullptr;
    if (!Slot)
        return;
    TArray<FName> Regions;
    Helpers->GetAvailableRegions(Regions);
    if (Regions.IsEmpty())
        return;
    const FName Next = NextOf(Regions, Helpers->GetHelperRegion(*Slot));
    // Copied before the call, so the message does not depend on the slot pointer, which the change
    // of region might leave stale.
    const FString Driver = Slot->DriverName;
    FString Reason;
    const bool bOk = Helpers->SetHelperRegion(SlotId, Next, Reason);
    ShowResult(bOk, Reason, FString::Printf(TEXT("%s will work in %s."), *Driver, *RegionDisplayName(Next)));
}

// Switches between collecting all types and a single one. Only the way to a single type needs to
// know what the truck can carry.
void UAIHelperTelemetryWidget::HandleModeClicked(int32 SlotId)
{
    UAIHelperSubsystem* Helpers = GetHelpers();
    const FAIHelperSlot* Slot = Helpers ? Helpers->FindSlot(SlotId) : nullptr;
    if (!Slot)
        return;
    FString Reason;
    if (Slot->Preference == EAIHelperPreference::OnlyType)
    {
        // The preferred type is passed along unchanged, so it is still there as first choice when
        // the player switches back to one type.
        const bool bOk = Helpers->SetPreference(SlotId, EAIHelperPreference::AllTypes, Slot->PreferredType, Reason);
        ShowResult(bOk, Reason, TEXT("Collecting all types."));
        return;
    }
    TArray<EWasteType> Carryable;
    Helpers->GetCarryableWasteTypes(SlotId, Carryable);
    if (Carryable.IsEmpty())
    {
        ShowResult(false, TEXT("Assign a truck first -- what it can carry decides which types you can pick."), FString());
        return;
    }
    // Keeps the earlier preference if the truck can carry it; otherwise takes the first type it
    // can, so the helper is not limited to something it cannot load.
    const EWasteType Type = Carryable.Contains(Slot->PreferredType) ? Slot->PreferredType : Carryable[0];
    const bool bOk = Helpers->SetPreference(SlotId, EAIHelperPreference::OnlyType, Type, Reason);
    ShowResult(bOk, Reason, FString::Printf(TEXT("Collecting only %s."), *TypeName(Type)));
}

// Steps to the next type the truck can carry. If the current one is not among them, NextOf starts
// from the first.
void UAIHelperTelemetryWidget::HandleTypeClicked(int32 SlotId)
{
    UAIHelperSubsystem* Helpers = GetHelpers();
    const FAIHelperSlot* Slot = Helpers ? Helpers->FindSlot(SlotId) : nullptr;
    if (!Slot)
        return;
    TArray<EWasteType> Carryable;
    Helpers->GetCarryableWasteTypes(SlotId, Carryable);
    if (Carryable.IsEmpty())
        return;
    const EWasteType Type = NextOf(Carryable, Slot->PreferredType);
    FString Reason;
    const bool bOk = Helpers->SetPreference(SlotId, EAIHelperPreference::OnlyType, Type, Reason);
    ShowResult(bOk, Reason, FString::Printf(TEXT("Collecting only %s."), *TypeName(Type)));
}

// Flips the slot's entry in ExpandedSlots and adjusts this one row; neither a rebuild nor a
// refresh of the figures is needed.
void UAIHelperTelemetryWidget::HandleDetailsClicked(int32 SlotId)
{
    if (ExpandedSlots.Contains(SlotId))
        ExpandedSlots.Remove(SlotId);
    else
        ExpandedSlots.Add(SlotId);
    if (FHelperRow* Row = FindRow(SlotId))
        ApplyRowDetails(*Row);
}

// The button has two roles: the first click opens the edit box, a second one on the same row, then
// labelled OK, commits the text as Enter would.
void UAIHelperTelemetryWidget::HandleRenameClicked(int32 SlotId)
{
    UAIHelperSubsystem* Helpers = GetHelpers();
    const FAIHelperSlot* Slot = Helpers ? Helpers->FindSlot(SlotId) : nullptr;
    FHelperRow* Row = FindRow(SlotId);
    if (!Slot || !Row)
        return;
    if (RenamingSlotId == SlotId)
    {
        HandleNameCommitted(Row->NameEditor->GetText(), ETextCommit::OnEnter);
        return;
    }
    // Only one name can be edited at a time. Starting on another row closes the open editor, and
    // its text is not saved here.
    for (FHelperRow& Other : Rows)
        Other.NameEditor->SetVisibility(ESlateVisibility::Collapsed);
    RenamingSlotId = SlotId;
    Row->NameEditor->SetText(Plain(Slot->DriverName));
    // The box has to be visible before it is given the focus, as a collapsed widget cannot take
    // it.
    Row->NameEditor->SetVisibility(ESlateVisibility::Visible);
    Row->NameEditor->SetKeyboardFocus();
    // Updates the name label and the button's label, both of which depend on RenamingSlotId, so it
    // must come after that is set.
    RefreshRows();
}

void UAIHelperTelemetryWidget::HandleNameCommitted(const FText& Text, ETextCommit::Type CommitMethod)
{
    // Zero means that no rename is running. A commit that arrives then has no helper to go to and
    // is ignored.
    if (RenamingSlotId == 0)
        return;
    const int32 SlotId = RenamingSlotId;
    // Cleared before anything else happens: should hiding the editor or renaming cause another
    // commit, it stops at the check above and the name is not sent twice.
    RenamingSlotId = 0;
    for (FHelperRow& Row : Rows)
        Row.NameEditor->SetVisibility(ESlateVisibility::Collapsed);
    UAIHelperSubsystem* Helpers = GetHelpers();
    // Only OnCleared discards the text; every other way of committing goes on to the rename. The
    // refresh brings the name label and button back to normal.
    if (CommitMethod == ETextCommit::OnCleared || !Helpers)
    {
        RefreshRows();
        return;
    }
    FString Reason;
    const bool bOk = Helpers->RenameHelper(SlotId, Text.ToString(), Reason);
    // Looked up after the rename, so the message shows the name as stored, which need not be
    // exactly the text typed.
    const FAIHelperSlot* Slot = Helpers->FindSlot(SlotId);
    ShowResult(bOk, Reason, FString::Printf(TEXT("Renamed to %s."), Slot ? *Slot->DriverName : TEXT("")));
}

// Previewed keys reach the screen before the focused child, so the arrows can move the focus
// across the screen without a button or the scroll box using them first.
FReply UAIHelperTelemetryWidget::NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
    // The arrows move the caret while a name is being edited.
    if (RenamingSlotId == 0 && StepFocusAcrossScreen(WidgetTree, InKeyEvent.GetKey()))
        return FReply::Handled();
    // Keys that moved no focus, and all keys during a rename, take the usual route and so reach
    // the edit box.
    return Super::NativeOnPreviewKeyDown(InGeometry, InKeyEvent);
}

#undef LOCTEXT_NAMESPACE
