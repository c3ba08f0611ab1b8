/*
 * Builds the destination picker for one haul job, lists the offers the haulage subsystem returns
 * for JobId and hands the player's choice back to it. The widget tree is made once; each
 * activation then clears the status line and calls Refresh, which rebuilds the rows from scratch.
 * AddOfferRow records each SELECT button in Buttons, and that list drives both the starting focus
 * and the Up and Down keys, with BACK as the last stop. A click goes to SelectDestination, which
 * pops the screen on success, or shows the reason and refreshes. JobId has to be set before the
 * screen is activated, because Refresh looks the job up by it.
 */
#include "Kelpmoor/UI/Screens/HaulageDestinationWidget.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Input/Keys.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/ScrollBox.h"
#include "Engine/UI/ScrollBoxSlot.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetInput.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Jobs/ContainerHaulageSettings.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
#include "Kelpmoor/UI/Screens/ContractScreenHelpers.h"
#include "Kelpmoor/UI/Screens/ManagementScreenWidgets.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"

#define LOCTEXT_NAMESPACE "ContainerHaulage"

KP_BEGIN_CLASS(UHaulageDestinationWidget)
KP_PROPERTY(HeaderText, Plain)
KP_PROPERTY(SummaryText, Plain)
KP_PROPERTY(OfferListBox, Plain)
KP_PROPERTY(StatusText, Plain)
KP_END_CLASS()

namespace {
const FLinearColor PickerGold(1.f, 0.78f, 0.25f, 1.f);
const FLinearColor PickerGrey(0.6f, 0.6f, 0.6f, 1.f);
const FLinearColor PickerLightGrey(0.8f, 0.8f, 0.8f, 1.f);
const FLinearColor PickerGreen(0.45f, 0.9f, 0.45f, 1.f);
const FLinearColor PickerAmber(1.f, 0.75f, 0.1f, 1.f);
const FLinearColor TypeGrey(0.5f, 0.5f, 0.52f, 1.f);
const FLinearColor Refusal(1.f, 0.5f, 0.35f, 1.f);


// Gives null when there is no game instance, so callers test the result before using it.
UContainerHaulageSubsystem* PickerHaulage(const UObject* Context)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(Context);
    return Instance ? Instance->GetSubsystem<UContainerHaulageSubsystem>() : nullptr;
}

// Pills appear left to right in the order they are added; the 6 unit right margin is the gap
// between them.
void AddPillTo(UHorizontalBox* Row, UWidget* Pill)
{
    UHorizontalBoxSlot* Slot = Row->AddChildToHorizontalBox(Pill);
    Slot->SetPadding(FMargin(0.f, 0.f, 6.f, 0.f));
    Slot->SetVerticalAlignment(VAlign_Center);
}
} // namespace

void UHaulageDestinationWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // OfferListBox doubles as the "already built" mark: once it is set, a second call leaves the
    // existing tree alone.
    if (!WidgetTree || OfferListBox)
        return;
    UWidgetTree* Tree = WidgetTree;
    UCanvasPanel* Canvas = Tree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    Tree->RootWidget = Canvas;
    UImage* Background = Tree->ConstructWidget<UImage>(UImage::StaticClass(), FName(TEXT("Background")));
    Background->SetColorAndOpacity(FLinearColor(0.f, 0.f, 0.f, 0.88f));
    // Visible also makes the image take mouse hits, so the dimmed area catches clicks instead of
    // passing them to what lies behind.
    Background->SetVisibility(ESlateVisibility::Visible);
    UCanvasPanelSlot* BackSlot = Canvas->AddChildToCanvas(Background);
    BackSlot->SetAnchors(FAnchors(0.f, 0.f, 1.f, 1.f));
    BackSlot->SetOffsets(FMargin(0.f));

    UVerticalBox* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("Column")));
    UCanvasPanelSlot* ColumnSlot = Canvas->AddChildToCanvas(Column);
    // Anchors are fractions of the canvas, so with zero offsets the column scales with the screen:
    // on a 1000 unit wide canvas it runs from 80 to 920.
    ColumnSlot->SetAnchors(FAnchors(0.08f, 0.05f, 0.92f, 0.95f));
    ColumnSlot->SetOffsets(FMargin(0.f));
    HeaderText = MakeLabel(Tree, LOCTEXT("PickerHeader", "CHOOSE A DESTINATION"), 22.f, PickerGold, true, false);
    AddToVerticalBox(Column, HeaderText, false, FMargin(0.f, 0.f, 0.f, 8.f), HAlign_Fill);
    SummaryText = MakeLabel(Tree, FText::GetEmpty(), 14.f, FLinearColor(1.f, 0.85f, 0.3f, 1.f), true, true);
    AddToVerticalBox(Column, SummaryText, false, FMargin(0.f, 0.f, 0.f, 14.f), HAlign_Fill);
    OfferListBox = Tree->ConstructWidget<UScrollBox>(UScrollBox::StaticClass(), FName(TEXT("OfferListBox")));
    AddToVerticalBox(Column, OfferListBox, true, FMargin(0.f, 0.f, 0.f, 10.f), HAlign_Fill);
    StatusText = MakeLabel(Tree, FText::GetEmpty(), 14.f, Refusal, true, true);
    AddToVerticalBox(Column, StatusText, false, FMargin(0.f, 0.f, 0.f, 8.f), HAlign_Fill);
    USorvoMenuButton* Back = SorvoUI::CreateMenuButton(this, Column, LOCTEXT("PickerBack", "BACK"));
    // The weak form ties the callback to this widget, so it is not run once the widget has been
    // destroyed.
    Back->OnClicked().AddWeakLambda(this, [this] {
        UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
        if (USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr)
            UI->PopScreen();
    });
    BackButton = Back;
}

void UHaulageDestinationWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    // Drops a refusal left from the last visit. This is done here and not in Refresh, because
    // SelectDestination sets its message just before it calls Refresh.
    if (StatusText)
        StatusText->SetText(FText::GetEmpty());
    Refresh();
}

// Picks the first SELECT button still alive, which is the topmost open destination, and falls back
// to BACK when every row is locked or the list is empty.
UWidget* UHaulageDestinationWidget::NativeGetDesiredFocusTarget() const
{
    for (const TWeakObjectPtr<UWidget>& Button : Buttons)
        if (Button.IsValid())
            return Button.Get();
    return BackButton;
}

// Rebuilds the whole list instead of patching rows, so anything that changes a job or an offer
// only needs to call this. It leaves StatusText as it is.
void UHaulageDestinationWidget::Refresh()
{
    if (!OfferListBox)
        return;
    OfferListBox->ClearChildren();
    // Reset together with the rows, since these entries point at the buttons just removed; a
    // leftover one would put focus or a key step on a button no longer in the list.
    Buttons.Reset();
    UContainerHaulageSubsystem* Jobs = PickerHaulage(this);
    const FContainerHaulJob* Job = Jobs ? Jobs->FindJob(JobId) : nullptr;
    // With no subsystem or no such job the list stays empty and the summary says so; BACK is still
    // there to leave by.
    if (!Job)
    {
        SummaryText->SetText(LOCTEXT("PickerNoJob", "This contract no longer exists."));
        return;
    }
    // Affects only the summary wording. The rental amounts shown on the rows come from each
    // offer's own payout.
    const bool bBorrowed = Jobs->GetBestOwnedHaulTruck().bBorrowed;
    SummaryText->SetText(Plain(FString::Printf(TEXT("%s  -  %s   |   %s"), *Job->ContainerName, *HaulContentsText(*Job),
                                               bBorrowed ? TEXT("Borrowed truck: rental comes off the payout")
                                                         : TEXT("Your own truck: no rental"))));
    // Rows keep the order the subsystem returns; nothing is sorted here, so that order also
    // decides which button gets the first focus.
    TArray<FHaulDestinationOffer> Offers;
    Jobs->BuildDestinationOffers(JobId, Offers);
    for (const FHaulDestinationOffer& Offer : Offers)
        AddOfferRow(Offer);
    // Covers only a world with no offers at all. When destinations exist but are all closed, their
    // locked rows are shown instead.
    if (Offers.IsEmpty())
        OfferListBox->AddChildToScrollBox(
            SorvoUI::MakeText(WidgetTree, LOCTEXT("PickerEmpty", "No destinations exist in this world yet."), 15.f, PickerLightGrey, true));
    // Clearing the rows removed the button that may have held focus, so focus is set again. The
    // IsActivated test keeps a refresh of an inactive screen from pulling focus away from another
    // one.
    if (UWidget* Target = NativeGetDesiredFocusTarget(); Target && IsActivated())
        Target->SetKeyboardFocus();
}

// Adds one row: name and pills on the left, and for an open offer also the pay and a SELECT button
// on the right. A closed offer ends early with its reason.
void UHaulageDestinationWidget::AddOfferRow(const FHaulDestinationOffer& Offer)
{
    UWidgetTree* Tree = WidgetTree;
    if (!Tree || !OfferListBox)
        return;
    const bool bOpen = Offer.bEligible;
    UBorder* Row = Tree->ConstructWidget<UBorder>(UBorder::StaticClass());
    Row->SetBrush(SorvoUI::MakeRoundedBrush(bOpen ? FLinearColor(0.08f, 0.10f, 0.08f, 0.92f)
                                                  : FLinearColor(0.07f, 0.06f, 0.06f, 0.85f),
                                            6.f));
    Row->SetPadding(FMargin(14.f, 10.f, 14.f, 10.f));
    if (!bOpen)
        Row->SetRenderOpacity(0.7f);
    UHorizontalBox* Line = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    Row->SetContent(Line);

    UVerticalBox* Left = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    UHorizontalBoxSlot* LeftSlot = Line->AddChildToHorizontalBox(Left);
    LeftSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    LeftSlot->SetPadding(FMargin(0.f, 0.f, 14.f, 0.f));
    LeftSlot->SetVerticalAlignment(VAlign_Center);
    FString Title = Offer.DestinationName.ToString();
    // The business is added only when its name differs, ignoring case: "North Quay" with "NORTH
    // QUAY" shows just "North Quay", while "North Quay" with "Marsh Foods" shows "North Quay  -
    // Marsh Foods".
    if (!Offer.BusinessName.ToString().Equals(Title, ESearchCase::IgnoreCase))
        Title += FString::Printf(TEXT("  -  %s"), *Offer.BusinessName.ToString());
    Left->AddChildToVerticalBox(
        SorvoUI::MakeText(Tree, Plain(Title), 16.f, bOpen ? FLinearColor(1.f, 1.f, 1.f, 1.f) : FLinearColor(1.f, 1.f, 1.f, 0.7f), true));
    UHorizontalBox* Pills = AddRow(Tree, Left, 4.f);
    AddPillTo(Pills, MakePill(Tree, Plain(UContainerHaulageSettings::GetDestinationTypeName(Offer.Type).ToString().ToUpper()),
                              TypeGrey, 10.f));
    if (Offer.bPreferredPartner)
        AddPillTo(Pills, MakePill(Tree, LOCTEXT("PreferredPill", "PREFERRED PARTNER"), PickerGold, 10.f));
    // A locked row stops here: no payout, no tooltip and no SELECT button. As nothing is added to
    // Buttons, focus and the arrow keys skip the row.
    if (!bOpen)
    {
        AddPillTo(Pills, MakePill(Tree, LOCTEXT("LockedPill", "LOCKED"), TypeGrey, 10.f));
        AddWrappedText(Tree, Left, Plain(Offer.IneligibleReason), 11.f, Refusal, 4.f);
        OfferListBox->AddChildToScrollBox(Row)->SetPadding(FMargin(0.f, 0.f, 0.f, 8.f));
        return;
    }
    const FHaulPayoutBreakdown& Pay = Offer.Payout;
    // A request wins over the plain demand pill, so at most one of the two is shown. Without a
    // request, a multiplier within 0.02 of 1 is treated as normal and gets none: 1.01 shows
    // nothing, 1.25 gives a green "DEMAND x1.25" and 0.80 an amber one.
    if (Pay.bRequested)
        AddPillTo(Pills, MakePill(Tree, Plain(FString::Printf(TEXT("REQUESTED  x%.2f"), Pay.DemandMultiplier)), PickerGreen, 10.f));
    else if (FMath::Abs(Pay.DemandMultiplier - 1.f) > 0.02f)
        AddPillTo(Pills, MakePill(Tree, Plain(FString::Printf(TEXT("DEMAND x%.2f"), Pay.DemandMultiplier)),
                                  Pay.DemandMultiplier > 1.f ? PickerGreen : PickerAmber, 10.f));
    // Short trips read better in metres: 0.85 km becomes 850 and prints "850 m", while 2.4 km
    // becomes 2400 and prints "2.4 km".
    const float Metres = Pay.DistanceKm * 1000.f;
    const FString Distance = Metres >= 1000.f ? FString::Printf(TEXT("%.1f km"), Metres / 1000.f) : FString::Printf(TEXT("%.0f m"), Metres);
    AddPillTo(Pills, SorvoUI::MakeText(Tree, Plain(Distance), 13.f, PickerLightGrey, false));

    const UContainerHaulageSettings* Settings = GetDefault<UContainerHaulageSettings>();
    // Stays empty when there is no fee, so the tooltip's first line is then just the gross amount.
    // The net figure appears only on the row itself.
    const FString Rental = Pay.RentalFee > 0.f ? FString::Printf(TEXT(", truck rental -%s"), *FormatMoney(Pay.RentalFee, 0)) : FString();
    Row->SetToolTipText(Plain(FString::Printf(TEXT("Gross %s%s\n%.0f EXP\n+%.0f reputation with %s\n+%.0f with %s"),
                                              *FormatMoney(Pay.GrossPayout, 0), *Rental, Pay.XP, Pay.BusinessReputation,
                                              *Offer.BusinessName.ToString(), Pay.CityReputation,
                                              Settings ? *Settings->DefaultCityName.ToString() : TEXT(""))));
    UVerticalBox* Right = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    UHorizontalBoxSlot* RightSlot = Line->AddChildToHorizontalBox(Right);
    RightSlot->SetPadding(FMargin(0.f, 0.f, 14.f, 0.f));
    RightSlot->SetVerticalAlignment(VAlign_Center);
    AddToVerticalBox(Right, SorvoUI::MakeText(Tree, FormatMoneyText(Pay.NetPayout, 0), 22.f, PickerGold, false), false, FMargin(0.f),
                     HAlign_Right);
    // The small line explains the net figure when rental was taken off it, and otherwise shows the
    // EXP. The tooltip has the EXP in both cases.
    const FString Under = Pay.RentalFee > 0.f ? FString::Printf(TEXT("after %s rental"), *FormatMoney(Pay.RentalFee, 0))
                                              : FString::Printf(TEXT("%.0f EXP"), Pay.XP);
    AddToVerticalBox(Right, SorvoUI::MakeText(Tree, Plain(Under), 11.f, PickerGrey, false), false, FMargin(0.f), HAlign_Right);
    USorvoMenuButton* Select = MakeActionButton(Tree, LOCTEXT("SelectButton", "SELECT"));
    // Copied out because Offer is an element of a local array in Refresh, which is gone by the
    // time the button is clicked. The weak pointer also lets SelectDestination notice a
    // destination that has since been destroyed.
    const TWeakObjectPtr<AHaulageDestination> Destination = Offer.Destination;
    Select->OnClicked().AddWeakLambda(this, [this, Destination] { SelectDestination(Destination); });
    UHorizontalBoxSlot* ButtonSlot = Line->AddChildToHorizontalBox(Select);
    ButtonSlot->SetVerticalAlignment(VAlign_Center);
    // The order of these additions is the order in which Up and Down step, so it has to match the
    // rows on screen.
    Buttons.Add(Select);
    OfferListBox->AddChildToScrollBox(Row)->SetPadding(FMargin(0.f, 0.f, 0.f, 8.f));
}

void UHaulageDestinationWidget::SelectDestination(TWeakObjectPtr<AHaulageDestination> Destination)
{
    UContainerHaulageSubsystem* Jobs = PickerHaulage(this);
    FString Reason;
    // The tests run left to right, so Reason is filled only if AssignDestination is reached.
    // Without a subsystem, or with a destination that has gone, it stays empty and the general
    // message below is used.
    if (Jobs && Destination.IsValid() && Jobs->AssignDestination(JobId, Destination.Get(), Reason))
    {
        UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
        if (USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr)
            UI->PopScreen();
        return;
    }
    if (StatusText)
    {
        StatusText->SetText(Plain(Reason.IsEmpty() ? FString(TEXT("Could not select that destination.")) : Reason));
        StatusText->SetColorAndOpacity(FSlateColor(Refusal));
    }
    // A refusal can mean the offers on screen are out of date, so they are read again; the message
    // just set survives.
    Refresh();
}

FReply UHaulageDestinationWidget::NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
    const FKey& Key = InKeyEvent.GetKey();
    const bool bUp = Key == EKeys::Up || Key == EKeys::Gamepad_DPad_Up;
    const bool bDown = Key == EKeys::Down || Key == EKeys::Gamepad_DPad_Down;
    // Other keys, such as confirm or cancel, go on to the base class.
    if (!bUp && !bDown)
        return Super::NativeOnKeyDown(InGeometry, InKeyEvent);
    // Built afresh on each press from the buttons still alive, followed by BACK, so the index
    // below refers to what is on screen now.
    TArray<UWidget*> Order;
    for (const TWeakObjectPtr<UWidget>& Button : Buttons)
        if (Button.IsValid())
            Order.Add(Button.Get());
    if (BackButton)
        Order.Add(BackButton);
    if (Order.IsEmpty())
        return FReply::Handled();
    int32 Index = Order.Find(FWidgetInput::Get().GetFocusedWidget());
    // The ends do not wrap. With three SELECT buttons and BACK, the indices are 0 to 3: Down on 3
    // stays on 3, and Up on 0 stays on 0. If focus is on none of them, either key goes to index 0.
    Index = Index == INDEX_NONE ? 0 : FMath::Clamp(Index + (bDown ? 1 : -1), 0, Order.Num() - 1);
    FWidgetInput::Get().SetFocus(Order[Index], EFocusCause::Navigation);
    // A long list may have the newly focused row outside the visible part, so it is scrolled into
    // view.
    if (OfferListBox)
        OfferListBox->ScrollWidgetIntoView(Order[Index], false);
    return FReply::Handled();
}

#undef LOCTEXT_NAMESPACE
