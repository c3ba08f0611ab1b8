/*
 * Lists the places the player can be moved to for a fee and carries out the choice, asking first
 * when a load would be lost. Each activation rebuilds the rows from UFastTravelSubsystem, which
 * gathers the destinations, says whether each is allowed and takes the travel request. A row's
 * button keeps only an index into DestinationList, so list and buttons are rebuilt together.
 * HandleTravelClicked either requests the trip directly and closes everything at once, or pushes a
 * confirmation modal. After a confirmed trip, bCloseWhenModalsGone makes NativeTick do the closing
 * once no modal is active.
 */
#include "Kelpmoor/UI/Screens/FastTravelWidget.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Input/Keys.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/ScrollBox.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Regions/FastTravelSettings.h"
#include "Kelpmoor/UI/ConfirmModalWidget.h"
#include "Kelpmoor/UI/Screens/ManagementScreenWidgets.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"

#include <cmath>

#define LOCTEXT_NAMESPACE "FastTravel"

KP_BEGIN_CLASS(UFastTravelWidget)
KP_PROPERTY(CargoText, Plain)
KP_PROPERTY(StatusText, Plain)
KP_PROPERTY(ListBox, Plain)
KP_END_CLASS()

namespace {
const FLinearColor TravelTitleColor(0.55f, 0.8f, 1.f, 1.f);
const FLinearColor TravelGreyColor(0.6f, 0.6f, 0.6f, 1.f);
const FLinearColor TravelOrangeColor(1.f, 0.6f, 0.3f, 1.f);
const FLinearColor TravelGreenColor(0.55f, 0.95f, 0.55f, 1.f);
const FLinearColor TravelFeeColor(1.f, 0.82f, 0.3f, 1.f);

// More than this on board is a load that travelling throws away.
constexpr float TravelEmptyKg = 0.0001f;

// The Close label and the key handler both ask here, so the key shown is the key that works,
// including when the configured one is invalid and F8 takes over.
FKey TravelScreenKey()
{
    const FKey& Configured = GetDefault<UFastTravelSettings>()->ScreenKey;
    return Configured.IsValid() ? Configured : EKeys::F8;
}

// Null when Context leads to no game instance or the subsystem is absent, so callers check before
// use.
USorvoUISubsystem* TravelUI(const UObject* Context)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(Context);
    return Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
}

UVerticalBoxSlot* AddTravelLine(UVerticalBox* Column, UWidget* Line, float Below)
{
    UVerticalBoxSlot* LineSlot = Column->AddChildToVerticalBox(Line);
    LineSlot->SetPadding(FMargin(0.f, 0.f, 0.f, Below));
    return LineSlot;
}
} // namespace

UFastTravelWidget::UFastTravelWidget()
{
    bAllowBackNavigation = true;
    bPausesGame = true;
    SetIsFocusable(true);
}

FString UFastTravelWidget::FormatTravelDistance(float DistanceCm)
{
    const float Metres = DistanceCm * 0.01f;
    if (Metres >= 1000.f)
        return FString::Printf(TEXT("%.1f km"), Metres * 0.001f);
    return FString::Printf(TEXT("%d m"), int32(std::floor(Metres + 0.5f)));
}

FString UFastTravelWidget::FormatTravelTime(float Hours)
{
    // Rounding to whole minutes comes before the split into hours, so the minutes part never reads
    // 60: 1.999 hours is 119.94 minutes, rounds to 120 and shows "2h 00m". Half an hour shows "30
    // min".
    const int32 Minutes = int32(std::floor(Hours * 60.f + 0.5f));
    if (Minutes < 60)
        return FString::Printf(TEXT("%d min"), Minutes);
    return FString::Printf(TEXT("%dh %02dm"), Minutes / 60, Minutes % 60);
}

void UFastTravelWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // A list box that already exists means the layout is in place and must not be built a second
    // time.
    if (!WidgetTree || ListBox)
        return;
    UWidgetTree* Tree = WidgetTree;
    UCanvasPanel* Canvas = MakeDimmedPanelRoot(Tree, 0.6f);

    UBorder* Panel = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Panel")));
    Panel->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(0.035f, 0.04f, 0.05f, 0.96f), 10.f,
                                              FLinearColor(1.f, 1.f, 1.f, 0.12f), 1.f));
    Panel->SetPadding(FMargin(26.f, 20.f, 26.f, 20.f));
    UCanvasPanelSlot* PanelSlot = Canvas->AddChildToCanvas(Panel);
    // One centre anchor, a centred alignment and automatic size keep the panel in the middle of
    // the screen as the list makes it taller.
    PanelSlot->SetAnchors(FAnchors(0.5f, 0.5f, 0.5f, 0.5f));
    PanelSlot->SetAlignment(FVector2D(0.5, 0.5));
    PanelSlot->SetAutoSize(true);

    USizeBox* Width = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName(TEXT("Width")));
    // The fixed width gives the wrapping texts an edge to wrap at; with automatic size alone a
    // long reason would widen the panel.
    Width->SetWidthOverride(760.f);
    Panel->SetContent(Width);
    UVerticalBox* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("Column")));
    Width->SetContent(Column);

    AddTravelLine(Column, SorvoUI::MakeTextLine(Tree, LOCTEXT("Title", "FAST TRAVEL"), 22.f, TravelTitleColor), 4.f);
    AddTravelLine(Column,
                  SorvoUI::MakeText(Tree,
                                    LOCTEXT("Hint", "Skip the drive: pay a fee by distance and lose the time the trip "
                                                    "would take. The vehicle has to be empty - a load on board can only "
                                                    "come along by throwing it away. No towing."),
                                    11.f, TravelGreyColor, true),
                  10.f);
    CargoText = SorvoUI::MakeText(Tree, FText::GetEmpty(), 14.f, FLinearColor::White, true);
    AddTravelLine(Column, CargoText, 10.f);

    USizeBox* ListHeight = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName(TEXT("ListHeight")));
    // The list takes the height of its rows up to this limit and scrolls beyond it.
    ListHeight->SetMaxDesiredHeight(520.f);
    ListBox = Tree->ConstructWidget<UScrollBox>(UScrollBox::StaticClass(), FName(TEXT("List")));
    ListHeight->SetContent(ListBox);
    AddTravelLine(Column, ListHeight, 10.f);

    StatusText = Tree->ConstructWidget<UCommonTextBlock>(UCommonTextBlock::StaticClass(), FName(TEXT("StatusText")));
    SetTextSize(StatusText, 14.f);
    StatusText->SetColorAndOpacity(FSlateColor(TravelOrangeColor));
    StatusText->SetAutoWrapText(true);
    AddTravelLine(Column, StatusText, 8.f);

    CloseButton = Tree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass(), FName(TEXT("Close")));
    CloseButton->SetActionStyle();
    CloseButton->SetFontSize(13.f);
    CloseButton->SetLabel(FText::Format(LOCTEXT("Close", "Close ({0})"), TravelScreenKey().GetDisplayName(true)));
    // Bound weakly to this widget, so the callback does not run once the widget is gone.
    CloseButton->OnClicked().AddWeakLambda(this, [this] { CloseScreen(); });
    Column->AddChildToVerticalBox(CloseButton);
}

void UFastTravelWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    // Clears a refusal left from the last time the screen was open.
    if (StatusText)
        StatusText->SetText(FText::GetEmpty());
    // A flag still set from an earlier trip would close the newly opened screen on its first tick.
    bCloseWhenModalsGone = false;
    // Has to run before the focus is set, because the focus target is picked from the buttons made
    // here.
    RefreshDestinations();
    if (UWidget* Target = NativeGetDesiredFocusTarget())
        Target->SetKeyboardFocus();
}

// The first enabled travel button in list order, or Close when every destination is refused, so
// keyboard and gamepad still have somewhere to start.
UWidget* UFastTravelWidget::NativeGetDesiredFocusTarget() const
{
    for (USorvoMenuButton* Button : TravelButtons)
        if (Button && Button->GetIsEnabled())
            return Button;
    return CloseButton;
}

void UFastTravelWidget::RefreshDestinations()
{
    if (!ListBox || !WidgetTree)
        return;
    ListBox->ClearChildren();
    // Dropped together with the rows, so that focus stepping never meets a button of a removed
    // row.
    TravelButtons.Reset();
    UFastTravelSubsystem* Subsystem = UFastTravelSubsystem::Get(this);
    // Without the subsystem the list is empty and the screen shows the "nowhere to travel" line
    // instead of rows.
    DestinationList = Subsystem ? Subsystem->GatherDestinations() : TArray<FFastTravelDestination>();
    const float CargoKg = Subsystem ? GetCargoKg(Subsystem) : 0.f;
    const USorvoEconomySubsystem* Economy = USorvoEconomySubsystem::Get(this);
    const FString Funds = Economy ? FormatMoney(Economy->GetFunds(), 0) : FString();
    if (CargoText)
    {
        // The same limit as in HandleTravelClicked, so the warning shown here and the question
        // asked there agree. 0.00005 kg counts as empty, 12.6 kg as a load shown as 13 kg.
        const bool bLoaded = CargoKg > TravelEmptyKg;
        CargoText->SetText(FText::FromString(
            bLoaded ? FString::Printf(TEXT("On board: %.0f kg of garbage - travelling will throw it away.     Funds: %s"),
                                      CargoKg, *Funds)
                    : FString::Printf(TEXT("Vehicle empty - ready to travel.     Funds: %s"), *Funds)));
        CargoText->SetColorAndOpacity(FSlateColor(bLoaded ? TravelOrangeColor : TravelGreenColor));
    }
    if (DestinationList.Num() == 0)
    {
        ListBox->AddChildToScrollBox(
            SorvoUI::MakeTextLine(WidgetTree, LOCTEXT("None", "Nowhere to travel to on this map."), 13.f, TravelGreyColor));
        return;
    }
    for (int32 Index = 0; Index < DestinationList.Num(); ++Index)
        AddDestinationRow(Index, Subsystem);
}

void UFastTravelWidget::AddDestinationRow(int32 Index, UFastTravelSubsystem* Subsystem)
{
    const FFastTravelDestination& Destination = DestinationList[Index];
    FText Reason;
    // A refused destination stays in the list, dimmed, with its button disabled and Reason written
    // under its details.
    const bool bCan = Subsystem && Subsystem->CanTravelTo(Destination, Reason);
    UWidgetTree* Tree = WidgetTree;

    UBorder* Card = Tree->ConstructWidget<UBorder>(UBorder::StaticClass());
    Card->SetBrush(SorvoUI::MakeRoundedBrush(bCan ? FLinearColor(0.07f, 0.09f, 0.11f, 0.95f)
                                                  : FLinearColor(0.06f, 0.06f, 0.065f, 0.85f),
                                             6.f));
    Card->SetPadding(FMargin(14.f, 8.f, 14.f, 8.f));
    Card->SetRenderOpacity(bCan ? 1.f : 0.75f);
    ListBox->AddChildToScrollBox(Card);
    // The spacing is a child of its own, so each row adds two children to the list and child
    // positions do not match Index: the card of destination 2 is child 4.
    USizeBox* Gap = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    Gap->SetHeightOverride(6.f);
    ListBox->AddChildToScrollBox(Gap);

    UHorizontalBox* Row = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    Card->SetContent(Row);
    UVerticalBox* Words = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    UHorizontalBoxSlot* WordsSlot = Row->AddChildToHorizontalBox(Words);
    // The words take all the spare width, which pushes the fee and the button to the right edge
    // and lines them up from row to row.
    WordsSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    WordsSlot->SetVerticalAlignment(VAlign_Center);
    Words->AddChildToVerticalBox(SorvoUI::MakeTextLine(Tree, Destination.PlaceName, 14.f, FLinearColor::White));
    const FString Detail = FString::Printf(TEXT("%s  ·  %s  ·  %s  ·  %s"), *Destination.KindLabel.ToString(),
                                           *FormatTravelDistance(Destination.DistanceCm),
                                           *FormatTravelTime(Destination.TravelHours), *Destination.ArrivalNote.ToString());
    Words->AddChildToVerticalBox(SorvoUI::MakeText(Tree, FText::FromString(Detail), 11.f, TravelGreyColor, true));
    if (!bCan)
        Words->AddChildToVerticalBox(SorvoUI::MakeText(Tree, Reason, 11.f, TravelOrangeColor, true));

    UHorizontalBoxSlot* FeeSlot = Row->AddChildToHorizontalBox(
        SorvoUI::MakeTextLine(Tree, FText::FromString(FormatMoney(Destination.TravelFee, 0)), 16.f, TravelFeeColor));
    FeeSlot->SetVerticalAlignment(VAlign_Center);
    FeeSlot->SetPadding(FMargin(12.f, 0.f, 16.f, 0.f));

    USorvoMenuButton* Go = Tree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass());
    Go->SetGoStyle();
    Go->SetFontSize(13.f);
    Go->SetLabel(LOCTEXT("Go", "TRAVEL"));
    Go->SetIsEnabled(bCan);
    // Captures the index by value; the Destination reference above points into DestinationList and
    // would dangle after the next refresh replaces the array.
    Go->OnClicked().AddWeakLambda(this, [this, Index] { HandleTravelClicked(Index); });
    Row->AddChildToHorizontalBox(Go)->SetVerticalAlignment(VAlign_Center);
    // Disabled buttons are added too, so a position here is also a position in DestinationList;
    // users of the array filter by enabled state.
    TravelButtons.Add(Go);
}

void UFastTravelWidget::HandleTravelClicked(int32 Index)
{
    UFastTravelSubsystem* Subsystem = UFastTravelSubsystem::Get(this);
    if (!Subsystem || !DestinationList.IsValidIndex(Index))
        return;
    // A copy, because the confirmation may be answered after the list has been rebuilt. The
    // question and the trip then still speak of the same place and fee.
    const FFastTravelDestination Destination = DestinationList[Index];
    // Measured again at the click, not taken from the figure shown when the list was filled.
    const float CargoKg = GetCargoKg(Subsystem);
    FText Reason;
    if (CargoKg > TravelEmptyKg)
    {
        USorvoUISubsystem* UI = TravelUI(this);
        UConfirmModalWidget* Modal = UI ? UI->PushModal<UConfirmModalWidget>() : nullptr;
        // If the question cannot be asked, nothing happens; the load is not thrown away without
        // consent.
        if (!Modal)
            return;
        // The modal may be answered after this screen is gone; the callback then finds no screen
        // and requests no travel.
        TWeakObjectPtr<UFastTravelWidget> Screen(this);
        Modal->Configure(FText::FromString(FString::Printf(
                             TEXT("Discard all %.0f kg of garbage on board and travel to %s for %s?\nThe discarded waste "
                                  "is not paid for."),
                             CargoKg, *Destination.PlaceName.ToString(), *FormatMoney(Destination.TravelFee, 0))),
                         FConfirmModalAction::CreateLambda([Screen, Destination] {
                             UFastTravelWidget* Self = Screen.Get();
                             UFastTravelSubsystem* Travel = Self ? UFastTravelSubsystem::Get(Self) : nullptr;
                             if (!Travel)
                                 return;
                             FText Refusal;
                             // The second argument is true only here, after the player has agreed
                             // to lose the load; the direct path below passes false. Success only
                             // sets the flag, since the modal whose callback this is may still be
                             // up. A refusal leaves the screen open with its reason in the status
                             // line.
                             if (Travel->RequestTravel(Destination, true, Refusal))
                                 Self->bCloseWhenModalsGone = true;
                             else if (Self->StatusText)
                                 Self->StatusText->SetText(Refusal);
                         }));
        return;
    }
    // The direct path has no modal of its own to wait for, so it closes at once. On refusal the
    // screen stays and shows why.
    if (Subsystem->RequestTravel(Destination, false, Reason))
        CloseAllScreens();
    else if (StatusText)
        StatusText->SetText(Reason);
}

void UFastTravelWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    if (!bCloseWhenModalsGone)
        return;
    USorvoUISubsystem* UI = TravelUI(this);
    // The flag stays set while a modal is active or the subsystem cannot be reached, so the test
    // is repeated on the next tick.
    if (!UI || UI->IsModalActive())
        return;
    // Cleared before closing, so that a further tick does not close whatever is opened next.
    bCloseWhenModalsGone = false;
    CloseAllScreens();
}

// Empties both stacks from the top, modals before menu screens, to bring the player back to the
// game. Does nothing without a root widget.
void UFastTravelWidget::CloseAllScreens()
{
    USorvoUISubsystem* UI = TravelUI(this);
    USorvoUIRootWidget* Root = UI ? UI->GetRootWidget() : nullptr;
    if (!Root)
        return;
    // The active widgets are read anew on every pass, as each removal can uncover another. One
    // modal over two screens takes three passes and the fourth breaks out. The limit of 8 ends the
    // loop even if a removal leaves the same widget active. Only locals are used inside, because
    // this screen can be among those removed.
    for (int32 Step = 0; Step < 8; ++Step)
    {
        UCommonActivatableWidget* Modal = Root->ModalStack ? Root->ModalStack->GetActiveWidget() : nullptr;
        UCommonActivatableWidget* Screen = Root->MenuStack ? Root->MenuStack->GetActiveWidget() : nullptr;
        if (Modal)
            Root->ModalStack->RemoveWidget(*Modal);
        else if (Screen)
            Root->MenuStack->RemoveWidget(*Screen);
        else
            break;
        UI->RestoreGameInputForRoot(Root);
    }
}

// Takes off a single screen, so a menu beneath this one stays open, unlike CloseAllScreens.
void UFastTravelWidget::CloseScreen()
{
    if (USorvoUISubsystem* UI = TravelUI(this))
        UI->PopScreen();
}

// The preview pass runs before the focused button sees the key, so navigation and the closing key
// work whichever button has the focus.
FReply UFastTravelWidget::NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
    const FKey& Key = InKeyEvent.GetKey();
    if (Key == TravelScreenKey())
    {
        CloseScreen();
        return FReply::Handled();
    }
    // Enabled buttons in list order with Close last: of three destinations with the second
    // refused, the cells are the first, the third and Close, and stepping passes over the refused
    // one.
    TArray<UWidget*> Cells;
    for (USorvoMenuButton* Button : TravelButtons)
        if (Button && Button->GetIsEnabled())
            Cells.Add(Button);
    if (CloseButton)
        Cells.Add(CloseButton);
    // Null means the key moves no focus, and it goes on to the base class. Close lies outside the
    // scroll box, so only travel buttons are scrolled into view.
    if (UWidget* Next = SorvoUI::StepFocusAcrossGrid(Cells, Key))
    {
        Next->SetKeyboardFocus();
        // The list follows the focus down past its fold.
        if (ListBox && Next != CloseButton)
            ListBox->ScrollWidgetIntoView(Next);
        return FReply::Handled();
    }
    return Super::NativeOnPreviewKeyDown(InGeometry, InKeyEvent);
}

#undef LOCTEXT_NAMESPACE
