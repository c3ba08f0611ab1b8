/*
 * Builds the contracts screen, which shows contracts taken and container jobs on the left, offers
 * in the middle and details of one item on the right. The fixed frame is made once at
 * initialization, and activation then fills it from the contract and haulage subsystems. While the
 * screen is active, a throttled tick polls the contract lists and rebuilds cards when the ids
 * differ, whereas container jobs are rebuilt from a change event. Cards are registered under a key
 * of kind and id, and selection and the detail pane hold such keys instead of widgets, so they
 * carry over when cards are rebuilt. Accept, abandon and return actions go through the subsystems,
 * and a shared list of focusable widgets drives arrow navigation.
 */
#include "Kelpmoor/UI/Screens/ContractsWidget.h"

#include <algorithm>
#include <cmath>

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Input/Keys.h"
#include "Engine/Object/Reflection.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/ProgressBar.h"
#include "Engine/UI/ScrollBox.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetInput.h"
#include "Engine/UI/WidgetTree.h"
#include "Engine/UI/WrapBox.h"
#include "Engine/UI/WrapBoxSlot.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Events/RivalSettings.h"
#include "Kelpmoor/Events/RivalSubsystem.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Jobs/ContainerHaulageSettings.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
#include "Kelpmoor/Sites/ProductShipmentBay.h"
#include "Kelpmoor/Types/ContractRecords.h"
#include "Kelpmoor/UI/Screens/ContractFitCheck.h"
#include "Kelpmoor/UI/Screens/ContractScreenHelpers.h"
#include "Kelpmoor/UI/Screens/HaulageDestinationWidget.h"
#include "Kelpmoor/UI/Screens/ManagementScreenWidgets.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoSelectableCard.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

#define LOCTEXT_NAMESPACE "Contracts"

KP_BEGIN_CLASS(UContractsWidget)
KP_PROPERTY(HaulColumn, Plain)
KP_PROPERTY(ActiveColumn, Plain)
KP_PROPERTY(AvailableGrid, Plain)
KP_PROPERTY(VehicleSummary, Plain)
KP_PROPERTY(SlotsText, Plain)
KP_PROPERTY(StandingText, Plain)
KP_PROPERTY(DetailScroll, Plain)
KP_PROPERTY(DetailBox, Plain)
KP_PROPERTY(StatusText, Plain)
KP_PROPERTY(RefreshInterval, Editable)
KP_END_CLASS()

namespace {
const FLinearColor Gold(1.f, 0.78f, 0.25f, 1.f);
const FLinearColor Grey(0.6f, 0.6f, 0.6f, 1.f);
const FLinearColor LightGrey(0.8f, 0.8f, 0.8f, 1.f);
const FLinearColor CardWhite(1.f, 1.f, 1.f, 1.f);
const FLinearColor Green(0.45f, 0.9f, 0.45f, 1.f);
const FLinearColor LightBlue(0.45f, 0.75f, 1.f, 1.f);
const FLinearColor WinterBlue(0.55f, 0.8f, 1.f, 1.f);
const FLinearColor NoRed(1.f, 0.42f, 0.32f, 1.f);
const FLinearColor RivalRed(1.f, 0.45f, 0.35f, 1.f);
const FLinearColor Amber(1.f, 0.75f, 0.1f, 1.f);
const FLinearColor StateBlue(0.75f, 0.9f, 1.f, 1.f);
const FLinearColor StateGreen(0.6f, 1.f, 0.6f, 1.f);

// Looked up afresh on each call instead of being cached. The result is null when Context has no
// game instance, so callers test it before use.
UFactoryContractSubsystem* Board(const UObject* Context)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(Context);
    return Instance ? Instance->GetSubsystem<UFactoryContractSubsystem>() : nullptr;
}

// Same lookup for container jobs, with the same possible null. This subsystem also supplies the
// player level and city reputation shown in the header.
UContainerHaulageSubsystem* Haulage(const UObject* Context)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(Context);
    return Instance ? Instance->GetSubsystem<UContainerHaulageSubsystem>() : nullptr;
}


// Pay per ton times all required tons, plus the flat part. At 50 per ton for 12 t with 200 flat
// this gives 50 * 12 + 200 = 800. Early bonuses are not included; the detail pane lists them
// separately.
float ContractReward(const FFactoryContract& Contract)
{
    return Contract.RewardCreditsPerTon * Contract.GetTotalRequiredTons() + Contract.FlatRewardCredits;
}

// Delivered share: each objective counts up to what it needs.
float DeliveredShare(const FFactoryContract& Contract)
{
    float Done = 0.f, Needed = 0.f;
    for (const FContractObjective& Objective : Contract.Objectives)
    {
        // The cap keeps a surplus on one objective from hiding a shortage on another. With 15 t
        // delivered of 10 and 0 t of another 10, the share is 10 / 20 = 0.5, not 0.75.
        Done += FMath::Min(Objective.DeliveredTons, Objective.RequiredTons);
        Needed += Objective.RequiredTons;
    }
    // A contract with no objectives, or with next to nothing required, counts as 0 instead of
    // dividing by zero.
    return Needed <= 1e-4f ? 0.f : Done / Needed;
}

// Keeps the order of the list. The tick compares the result element by element with the ids last
// shown, so a reordered list counts as changed too.
TArray<int32> ContractIds(const TArray<FFactoryContract>& Contracts)
{
    TArray<int32> Ids;
    for (const FFactoryContract& Contract : Contracts)
        Ids.Add(Contract.ContractId);
    return Ids;
}

// A supply job goes where its supply is wanted; only goods from a dispatch bay have buyers to choose from.
bool IsListedJob(const FContainerHaulJob& Job)
{
    // A job without a supply id passes on the first test. A named supply passes only if it parses
    // as a shipment id; other supply jobs get no card.
    return Job.SupplyResourceId.IsNone() || !AProductShipmentBay::ParseShipmentId(Job.SupplyResourceId).IsNone();
}

// Adds Child to Row and returns its slot. A null row or child adds nothing and returns null, so
// the result of a maker can be passed straight in. With bFill the child takes a share of the width
// that the other children leave over.
UHorizontalBoxSlot* AddToRow(UHorizontalBox* Row, UWidget* Child, const FMargin& Padding, bool bFill = false,
                             EVerticalAlignment V = VAlign_Center)
{
    if (!Row || !Child)
        return nullptr;
    UHorizontalBoxSlot* Slot = Row->AddChildToHorizontalBox(Child);
    Slot->SetPadding(Padding);
    Slot->SetVerticalAlignment(V);
    if (bFill)
        Slot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    return Slot;
}

// Whether Widget hangs under Root (through nested user widgets too).
bool IsUnder(const UWidget* Widget, const UWidget* Root)
{
    // The walk starts at Widget itself, so a widget counts as being under itself. A null Widget or
    // a null Root gives false.
    for (const UWidget* W = Widget; W; W = W->GetLogicalParent())
        if (W == Root)
            return true;
    return false;
}
} // namespace

// Creates the parts that stay for the life of the widget. The refresh methods later clear and
// refill the containers stored in members here, and do not touch the frame around them.
void UContractsWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // DetailBox doubles as the mark that the tree is built, so a second call does not put a new
    // root over the first one.
    if (!WidgetTree || DetailBox)
        return;
    UWidgetTree* Tree = WidgetTree;
    UCanvasPanel* Canvas = Tree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    Tree->RootWidget = Canvas;

    UImage* Background = Tree->ConstructWidget<UImage>(UImage::StaticClass(), FName(TEXT("Background")));
    Background->SetColorAndOpacity(FLinearColor(0.f, 0.f, 0.f, 0.8f));
    // Visible makes the dimming image take pointer hits, so clicks in the gaps between columns
    // land here instead of on what lies behind.
    Background->SetVisibility(ESlateVisibility::Visible);
    UCanvasPanelSlot* BackSlot = Canvas->AddChildToCanvas(Background);
    BackSlot->SetAnchors(FAnchors(0.f, 0.f, 1.f, 1.f));
    BackSlot->SetOffsets(FMargin(0.f));

    UHorizontalBox* Header = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(TEXT("Header")));
    UCanvasPanelSlot* HeaderSlot = Canvas->AddChildToCanvas(Header);
    // The anchors stretch from 2% to 98% across but meet at 3% down. The left and right offsets
    // are therefore insets of 10, while the top and bottom offsets mean position 0 and height 60.
    HeaderSlot->SetAnchors(FAnchors(0.02f, 0.03f, 0.98f, 0.03f));
    HeaderSlot->SetOffsets(FMargin(10.f, 0.f, 10.f, 60.f));
    AddToRow(Header, SorvoUI::MakeText(Tree, LOCTEXT("Title", "CONTRACTS"), 24.f, Gold, false), FMargin(0.f));
    VehicleSummary = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("VehicleSummary")));
    // Filling the row makes the vehicle summary take the spare width, which pushes the two stats
    // added next to the right end.
    AddToRow(Header, VehicleSummary, FMargin(40.f, 0.f, 0.f, 0.f), true);
    SlotsText = MakeHeaderStat(Tree, Header, LOCTEXT("SlotsLabel", "ACTIVE"));
    StandingText = MakeHeaderStat(Tree, Header, LOCTEXT("StandingLabel", "LEVEL / REPUTATION"));

    // The three panes share their edges: 0.02 to 0.27 here, 0.27 to 0.70 for the offers and 0.70
    // to 0.98 for the details. Moving one edge means moving its neighbour too.
    UVerticalBox* Left = MakeColumn(Tree, Canvas, 0.02f, 0.27f, FName(TEXT("LeftColumn")));
    AddToVerticalBox(Left, SorvoUI::MakeText(Tree, LOCTEXT("ActiveHeading", "ACTIVE"), 16.f, Gold, false), false,
                     FMargin(0.f, 0.f, 0.f, 8.f), HAlign_Fill);
    ActiveColumn = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("ActiveColumn")));
    AddToVerticalBox(Left, ActiveColumn, false, FMargin(0.f), HAlign_Fill);
    AddToVerticalBox(Left, SorvoUI::MakeText(Tree, LOCTEXT("HaulHeading", "CONTAINER REMOVALS"), 16.f, Gold, true), false,
                     FMargin(0.f, 16.f, 0.f, 8.f), HAlign_Fill);
    HaulColumn = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("HaulColumn")));
    AddToVerticalBox(Left, HaulColumn, false, FMargin(0.f), HAlign_Fill);

    UVerticalBox* Middle = MakeColumn(Tree, Canvas, 0.27f, 0.70f, FName(TEXT("AvailableColumn")));
    AddToVerticalBox(Middle, SorvoUI::MakeText(Tree, LOCTEXT("AvailableHeading", "AVAILABLE"), 16.f, Gold, false), false,
                     FMargin(0.f, 0.f, 0.f, 8.f), HAlign_Fill);
    AvailableGrid = Tree->ConstructWidget<UWrapBox>(UWrapBox::StaticClass(), FName(TEXT("AvailableGrid")));
    AvailableGrid->SetInnerSlotPadding(FVector2D(10.f, 10.f));
    AddToVerticalBox(Middle, AvailableGrid, false, FMargin(0.f), HAlign_Fill);

    UBorder* Details = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("DetailBorder")));
    Details->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(0.035f, 0.04f, 0.05f, 0.97f), 8.f,
                                                FLinearColor(1.f, 1.f, 1.f, 0.12f), 1.f));
    Details->SetPadding(FMargin(16.f, 14.f, 16.f, 14.f));
    UCanvasPanelSlot* DetailSlot = Canvas->AddChildToCanvas(Details);
    // Both axes are stretched here, so unlike in the header all four offsets are insets from the
    // anchored edges.
    DetailSlot->SetAnchors(FAnchors(0.70f, 0.13f, 0.98f, 0.90f));
    DetailSlot->SetOffsets(FMargin(10.f, 0.f, 10.f, 0.f));
    DetailScroll = Tree->ConstructWidget<UScrollBox>(UScrollBox::StaticClass(), FName(TEXT("DetailScroll")));
    Details->SetContent(DetailScroll);
    // The content box is separate from the scroll box, so ShowDetails can empty it while the
    // scroll box and its border stay in place.
    DetailBox = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("DetailBox")));
    DetailScroll->AddChildToScrollBox(DetailBox);

    StatusText = SorvoUI::MakeText(Tree, FText::GetEmpty(), 14.f, Green, true);
    StatusText->SetJustification(ETextJustify::Center);
    UCanvasPanelSlot* StatusSlot = Canvas->AddChildToCanvas(StatusText);
    // A point anchor with centred alignment and automatic size lets the message grow evenly to
    // both sides. It sits at 0.925, just below the detail pane, which ends at 0.90.
    StatusSlot->SetAnchors(FAnchors(0.5f, 0.925f));
    StatusSlot->SetAlignment(FVector2D(0.5, 0.5));
    StatusSlot->SetAutoSize(true);
}

// Null when the player controls no pawn or one of another class. The fit checks and the header are
// then given no vehicle.
ASorvoVanPawn* UContractsWidget::GetOwningVan() const
{
    return Cast<ASorvoVanPawn>(GetOwningPlayerPawn());
}

// Connects to change events, records the vehicle state that the tick compares against, brings the
// contract lists up to date, and then builds all cards from scratch.
void UContractsWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    if (StatusText)
        StatusText->SetText(FText::GetEmpty());
    RefreshAccumulator = 0.f;
    // AddUObject does not check for an existing binding, so this relies on NativeOnDeactivated
    // removing it. Otherwise each reopening would add one more rebuild for every change.
    if (UContainerHaulageSubsystem* Jobs = Haulage(this))
        Jobs->OnHaulJobsChanged.AddUObject(this, &UContractsWidget::HandleHaulJobsChanged);
    if (AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(GetOwningPlayer()))
        Controller->OnActiveVehicleChanged.AddUniqueDynamic(this, &UContractsWidget::HandleActiveVehicleChanged);
    // Recorded before the first poll, so the tick does not mistake the current vehicle for a new
    // one and rebuild everything again.
    CachedVehicle = GetOwningVan();
    CachedCapableMask = GetCapableWasteTypeMask(CachedVehicle.Get());
    if (UFactoryContractSubsystem* Contracts = Board(this))
    {
        // The lists are pruned and topped up before any card is built, so the cards below show
        // their settled state.
        Contracts->PruneExpiredContracts();
        Contracts->FillAvailableContracts();
    }
    // Forgetting both keys makes the screen choose a fresh item instead of returning to the one
    // last viewed.
    SelectedKey = FContractsItemKey();
    DetailKey = FContractsItemKey();
    // Each of the next three calls ends by making sure something is selected, so their order
    // matters. On a first opening, a listed container job takes the selection because its cards
    // exist first; if there is none, the offers built next supply it.
    HandleHaulJobsChanged();
    RefreshOffers();
    RefreshActiveContracts();
    RefreshHeader();
    // With no card at all the target is null and keyboard focus stays where it was.
    if (UWidget* Target = NativeGetDesiredFocusTarget())
        Target->SetKeyboardFocus();
}

// Drops both bindings, so changes do not rebuild a closed screen. Nothing is lost by that, since
// the next activation refills every column.
void UContractsWidget::NativeOnDeactivated()
{
    if (UContainerHaulageSubsystem* Jobs = Haulage(this))
        Jobs->OnHaulJobsChanged.RemoveAll(this);
    if (AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(GetOwningPlayer()))
        Controller->OnActiveVehicleChanged.RemoveDynamic(this, &UContractsWidget::HandleActiveVehicleChanged);
    Super::NativeOnDeactivated();
}

void UContractsWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    if (!IsActivated())
        return;
    // Polls once RefreshInterval has built up, then restarts from zero. With an interval of 0.5 s
    // and frames of 0.2 s, the poll runs on the third frame at 0.6 s and the extra 0.1 s is
    // dropped.
    RefreshAccumulator += InDeltaTime;
    if (RefreshAccumulator < RefreshInterval)
        return;
    RefreshAccumulator = 0.f;
    UFactoryContractSubsystem* Contracts = Board(this);
    if (!Contracts)
        return;
    // Runs before the id comparisons below, so a contract that it removes loses its card in this
    // same poll.
    Contracts->PruneExpiredContracts();
    ASorvoVanPawn* Van = GetOwningVan();
    // The mask is compared as well as the vehicle, so a change in what the same vehicle can carry
    // also brings the fit badges up to date.
    if (Van != CachedVehicle.Get() || GetCapableWasteTypeMask(Van) != CachedCapableMask)
    {
        RefreshAll();
        return;
    }
    // Cards are rebuilt only when the ids differ. Rebuilding on each poll would destroy the widget
    // that has focus or lies under the pointer.
    if (ContractIds(Contracts->AvailableContracts) != ShownOfferIds)
        RefreshOffers();
    // With the same contracts still active, only their times, texts and bars are written, into the
    // existing widgets.
    if (ContractIds(Contracts->ActiveContracts) != ShownActiveIds)
        RefreshActiveContracts();
    else
        UpdateLiveContractFields();
}

// Rebuilds everything that depends on the vehicle. Both cached values are renewed here, because
// otherwise each later poll would still see a difference and rebuild again. Container cards are
// left out, as they do not use the current vehicle.
void UContractsWidget::RefreshAll()
{
    CachedVehicle = GetOwningVan();
    CachedCapableMask = GetCapableWasteTypeMask(CachedVehicle.Get());
    RefreshHeader();
    RefreshOffers();
    RefreshActiveContracts();
}

// Ignores NewVehicle, since RefreshAll reads the vehicle again through GetOwningVan. The tick then
// finds the cached values already matching.
void UContractsWidget::HandleActiveVehicleChanged(ASorvoVanPawn* NewVehicle)
{
    RefreshAll();
}

// Creates a button that arrow navigation can reach and that runs OnClick. Returns null when no
// button could be made.
USorvoMenuButton* UContractsWidget::MakeButton(const FText& Label, TFunction<void()> OnClick)
{
    USorvoMenuButton* Button = MakeActionButton(WidgetTree, Label);
    if (!Button)
        return nullptr;
    // The binding is weak on this widget, so the action is skipped once the widget is gone. That
    // is why callers may capture a plain this in OnClick.
    Button->OnClicked().AddWeakLambda(this, [Action = std::move(OnClick)] { Action(); });
    // Each rebuild leaves entries behind for destroyed buttons and cards. Clearing them on every
    // addition keeps the list from growing while the screen is open.
    FocusTargets.RemoveAll([](const TWeakObjectPtr<UWidget>& W) { return !W.IsValid(); });
    FocusTargets.Add(Button);
    return Button;
}

// Green for success, red for failure. A message stays until the next one replaces it or the screen
// is activated again.
void UContractsWidget::SetStatus(const FString& Text, bool bGood)
{
    if (!StatusText)
        return;
    StatusText->SetText(Plain(Text));
    StatusText->SetColorAndOpacity(FSlateColor(bGood ? Green : NoRed));
}

// ---- cards and selection ----

USorvoSelectableCard* UContractsWidget::AddCard(const FContractsItemKey& Key, UWidget* Content)
{
    USorvoSelectableCard* Card = WidgetTree->ConstructWidget<USorvoSelectableCard>(USorvoSelectableCard::StaticClass());
    // Called before Fill is used, because the content goes inside that part of the card.
    Card->EnsureBuilt();
    if (Card->Fill && Content)
        Card->Fill->SetContent(Content);
    // A rebuilt card has the same key as the one it replaces, so it takes over the selected look
    // without a new call to SelectItem.
    Card->SetSelected(Key == SelectedKey);
    TWeakObjectPtr<UContractsWidget> Self(this);
    // The callbacks hold a weak pointer and their own copy of the key. They do nothing once the
    // screen is gone, and they do not depend on the contract or job that the card was built from.
    Card->OnCardClicked = [Self, Key](USorvoSelectableCard*) {
        if (Self.IsValid())
            Self->SelectItem(Key);
    };
    // Hovering previews an item without selecting it, and leaving the card brings the selected
    // item back. The call is unforced, so a pane that already shows that key is not rebuilt.
    Card->OnCardHoverChanged = [Self, Key](USorvoSelectableCard*, bool bEntered) {
        if (Self.IsValid())
            Self->ShowDetails(bEntered ? Key : Self->SelectedKey, false);
    };
    // Entries keep the order in which cards were built, which decides the fallback choice in
    // EnsureSelection.
    CardEntries.Add(FCardEntry{Key, Card});
    FocusTargets.RemoveAll([](const TWeakObjectPtr<UWidget>& W) { return !W.IsValid(); });
    FocusTargets.Add(Card);
    return Card;
}

// Drops the entries of one kind, plus entries of other kinds whose card no longer exists. Refresh
// methods call it before adding new cards; otherwise a key would have two entries and FindCard
// could return the old card.
void UContractsWidget::RemoveCardEntries(uint8 Kind)
{
    CardEntries.RemoveAll([Kind](const FCardEntry& Entry) { return Entry.Key.Kind == Kind || !Entry.Card.IsValid(); });
}

// Null means that no live card stands for the key. EnsureSelection takes this as the sign that the
// selected item has gone.
USorvoSelectableCard* UContractsWidget::FindCard(const FContractsItemKey& Key) const
{
    for (const FCardEntry& Entry : CardEntries)
        if (Entry.Key == Key && Entry.Card.IsValid())
            return Entry.Card.Get();
    return nullptr;
}

// Marks the matching card, unmarks the others and shows the details. An empty key matches no card
// and leads to the hint text.
void UContractsWidget::SelectItem(const FContractsItemKey& Key)
{
    SelectedKey = Key;
    for (const FCardEntry& Entry : CardEntries)
        if (USorvoSelectableCard* Card = Entry.Card.Get())
            Card->SetSelected(Entry.Key == Key);
    // Forced, because hovering may already have put this key in the pane and its content may have
    // changed since.
    ShowDetails(Key, true);
}

// Keeps the current selection while its card exists. Otherwise it picks the first offer, then the
// first live card of another kind, and with no cards the empty key.
void UContractsWidget::EnsureSelection()
{
    if (SelectedKey.Kind != FContractsItemKey::None && FindCard(SelectedKey))
        return;
    FContractsItemKey Choice;
    bool bFound = false;
    for (const FCardEntry& Entry : CardEntries)
    {
        if (!Entry.Card.IsValid())
            continue;
        if (!bFound)
        {
            Choice = Entry.Key;
            bFound = true;
        }
        // An offer beats whatever was found earlier and ends the search. With entries Haul 4,
        // Active 7, Offer 9, the choice starts as Haul 4 and ends as Offer 9.
        if (Entry.Key.Kind == FContractsItemKey::Offer)
        {
            Choice = Entry.Key;
            break;
        }
    }
    SelectItem(Choice);
}

// The card of the selected item, or null without one. Activation, accepting an offer and the arrow
// keys all use it as their starting point.
UWidget* UContractsWidget::NativeGetDesiredFocusTarget() const
{
    return FindCard(SelectedKey);
}

// Rebuilds the pane for Key. An unforced call for the key already shown does nothing, so callers
// whose data changed under the same key must pass bForced.
void UContractsWidget::ShowDetails(const FContractsItemKey& Key, bool bForced)
{
    if (!DetailBox || (!bForced && Key == DetailKey))
        return;
    DetailKey = Key;
    DetailBox->ClearChildren();
    // These refer to lines of the item shown before. Emptying them stops the live update from
    // writing to text that is no longer in the pane, and lets line indexes start from 0 again.
    DetailObjectiveTexts.Reset();
    DetailTimeText.Reset();
    // The previous item may have been scrolled down, so the new one starts from its title.
    if (DetailScroll)
        DetailScroll->ScrollToStart();
    if (Key.Kind == FContractsItemKey::Haul)
    {
        ShowHaulJobDetails(Key.Id);
        return;
    }
    if (UFactoryContractSubsystem* Contracts = Board(this))
    {
        // The same id is looked up in the list that matches the key's kind. An accepted contract
        // is therefore found under an Active key, and no longer under its old Offer key once it
        // has left the offers.
        const TArray<FFactoryContract>* List = Key.Kind == FContractsItemKey::Offer    ? &Contracts->AvailableContracts
                                               : Key.Kind == FContractsItemKey::Active ? &Contracts->ActiveContracts
                                                                                       : nullptr;
        if (List)
            for (const FFactoryContract& Contract : *List)
                if (Contract.ContractId == Key.Id)
                {
                    ShowContractDetails(Contract, Key.Kind == FContractsItemKey::Active);
                    return;
                }
    }
    // Reached with an empty key, without the contract subsystem, or when the contract has left its
    // list, for example after pruning.
    AddWrappedText(WidgetTree, DetailBox,
                   LOCTEXT("DetailHint", "Point at or select a contract to see everything it needs."), 13.f, Grey, 0.f);
}

// ---- the offers, the contracts taken and the header ----

void UContractsWidget::RefreshOffers()
{
    // Rebuilds the whole grid: each offer is judged against the current vehicle, the results are
    // sorted by fit, and one card is made for each.
    UFactoryContractSubsystem* Contracts = Board(this);
    if (!Contracts || !AvailableGrid)
        return;
    ++OfferBuilds;
    UWidgetTree* Tree = WidgetTree;
    AvailableGrid->ClearChildren();
    ShownOfferIds.Reset();
    RemoveCardEntries(FContractsItemKey::Offer);
    if (Contracts->AvailableContracts.IsEmpty())
        AvailableGrid->AddChildToWrapBox(
            SorvoUI::MakeText(Tree, LOCTEXT("NoneOffered", "No contracts offered right now."), 13.f, Grey, false));

    // Holds a copy of the contract with its verdict, so sorting the display does not reorder the
    // subsystem's own list.
    struct FJudged
    {
        FFactoryContract Contract;
        EContractFitState State;
        TArray<FObjectiveFitEntry> Entries;
    };
    TArray<FJudged> Judged;
    ASorvoVanPawn* Van = GetOwningVan();
    for (const FFactoryContract& Contract : Contracts->AvailableContracts)
    {
        // Recorded in the subsystem's order, before the sort below. The tick compares against that
        // order, so storing the sorted one could make every poll look like a change.
        ShownOfferIds.Add(Contract.ContractId);
        FJudged Entry{Contract, EContractFitState::Unknown, {}};
        Entry.State = EvaluateVehicleForContract(this, Contract, Van, &Entry.Entries);
        Judged.Add(MoveTemp(Entry));
    }
    // Sorts by the numeric value of the fit state, so the declaration order of EContractFitState
    // decides what comes first. The sort is stable: with states 2, 0, 2 the card with 0 moves to
    // the front and the other two keep their order.
    std::stable_sort(Judged.begin(), Judged.end(),
                     [](const FJudged& A, const FJudged& B) { return uint8(A.State) < uint8(B.State); });

    for (const FJudged& Offer : Judged)
    {
        const FFactoryContract& Contract = Offer.Contract;
        // Copied because the callbacks below run after Judged has been destroyed.
        const int32 ContractId = Contract.ContractId;
        USizeBox* Width = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
        // A fixed width keeps the cards in the wrap box even and gives their wrapped text a
        // definite limit.
        Width->SetWidthOverride(238.f);
        UVerticalBox* Content = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
        Width->SetContent(Content);

        UHorizontalBox* Title = AddRow(Tree, Content, 0.f);
        AddToRow(Title, MakeContractIcon(Tree, UnionWasteTypes(Offer.Entries), Contract.Tier, 36.f), FMargin(0.f));
        USizeBox* NameBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
        // A fixed height keeps the rows below at the same level whether the name takes one line or
        // two.
        NameBox->SetHeightOverride(38.f);
        NameBox->SetContent(SorvoUI::MakeText(Tree, Plain(Contract.ContractName), 14.f, CardWhite, true));
        AddToRow(Title, NameBox, FMargin(8.f, 0.f, 0.f, 0.f), true);

        AddWrappedText(Tree, Content, Plain(ObjectiveSummaryText(Contract)), 11.f, LightGrey, 4.f);

        UHorizontalBox* Money = AddRow(Tree, Content, 6.f);
        AddToRow(Money, SorvoUI::MakeText(Tree, FormatMoneyText(ContractReward(Contract), 0), 18.f, Gold, false),
                 FMargin(0.f), true);
        // This is the full time limit, not a running countdown. Offers are not part of the live
        // update.
        AddToRow(Money, SorvoUI::MakeText(Tree, FormatCountdown(Contract.TimeLimitSeconds), 13.f, LightGrey, false),
                 FMargin(0.f));

        UHorizontalBox* Pills = AddRow(Tree, Content, 6.f);
        AddToRow(Pills, MakePill(Tree, GetCompatibilityBadgeText(Offer.State), GetCompatibilityColor(Offer.State), 10.f),
                 FMargin(0.f));
        AddToRow(Pills, MakePill(Tree, GetContractTierText(Contract.Tier), GetContractTierColor(Contract.Tier), 10.f),
                 FMargin(5.f, 0.f, 0.f, 0.f));
        if (Contract.bIsSpecial)
            AddToRow(Pills, MakePill(Tree, LOCTEXT("SpecialPill", "REGION GOAL"), LightBlue, 10.f),
                     FMargin(5.f, 0.f, 0.f, 0.f));
        if (!Contract.EarlyBonusTiers.IsEmpty())
            AddToRow(Pills, SorvoUI::MakeText(Tree, LOCTEXT("BonusMark", "+ bonus"), 11.f, Green, false),
                     FMargin(6.f, 0.f, 0.f, 0.f));

        USorvoMenuButton* Accept = MakeButton(LOCTEXT("AcceptShort", "ACCEPT"), [this, ContractId] { AcceptOffer(ContractId); });
        AddToVerticalBox(Content, Accept, false, FMargin(0.f, 8.f, 0.f, 0.f), HAlign_Fill);

        USorvoSelectableCard* Card = AddCard({FContractsItemKey::Offer, ContractId}, Width);
        TWeakObjectPtr<UContractsWidget> Self(this);
        // Activating the card accepts the offer at once, just like its button. A plain click goes
        // through OnCardClicked and only selects it.
        Card->OnCardActivated = [Self, ContractId](USorvoSelectableCard*) {
            if (Self.IsValid())
                Self->AcceptOffer(ContractId);
        };
        // Offers that the vehicle cannot serve are dimmed but can still be accepted, for instance
        // to be done with another vehicle.
        if (Offer.State == EContractFitState::None)
            Card->SetRenderOpacity(0.6f);
        if (Offer.State == EContractFitState::Full)
        {
            // The new colour is set directly on the card, so UpdateVisuals follows to apply it.
            Card->FillColor = FLinearColor(0.07f, 0.11f, 0.07f, 0.95f);
            Card->UpdateVisuals();
        }
        AvailableGrid->AddChildToWrapBox(Card);
    }
    // The key is unchanged but the fit may not be, so the redraw is forced. If the offer has gone,
    // this shows the hint until EnsureSelection picks another item.
    if (DetailKey.Kind == FContractsItemKey::Offer)
        ShowDetails(DetailKey, true);
    EnsureSelection();
}

void UContractsWidget::RefreshActiveContracts()
{
    // Rebuilds the cards of the contracts taken and stores their changing widgets by contract id,
    // so later polls can update them without another rebuild.
    UFactoryContractSubsystem* Contracts = Board(this);
    if (!Contracts || !ActiveColumn)
        return;
    ++ActiveBuilds;
    UWidgetTree* Tree = WidgetTree;
    ActiveColumn->ClearChildren();
    ShownActiveIds.Reset();
    // The maps are emptied together with the cards, so they hold no ids of finished or abandoned
    // contracts.
    ActiveSummaryTexts.Reset();
    ActiveTimeTexts.Reset();
    ActiveProgressBars.Reset();
    RemoveCardEntries(FContractsItemKey::Active);
    if (Contracts->ActiveContracts.IsEmpty())
        AddWrappedText(Tree, ActiveColumn, LOCTEXT("NoActive", "None yet - accept one from Available."), 13.f, Grey, 0.f);
    ASorvoVanPawn* Van = GetOwningVan();
    for (const FFactoryContract& Contract : Contracts->ActiveContracts)
    {
        const int32 ContractId = Contract.ContractId;
        ShownActiveIds.Add(ContractId);
        TArray<FObjectiveFitEntry> Entries;
        const EContractFitState State = EvaluateVehicleForContract(this, Contract, Van, &Entries);
        UVerticalBox* Content = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
        UHorizontalBox* Title = AddRow(Tree, Content, 0.f);
        AddToRow(Title, MakeContractIcon(Tree, UnionWasteTypes(Entries), Contract.Tier, 28.f), FMargin(0.f));
        AddToRow(Title, SorvoUI::MakeText(Tree, Plain(Contract.ContractName), 13.f, CardWhite, true),
                 FMargin(8.f, 0.f, 0.f, 0.f), true);
        // Only a poor fit gets a badge here. A full fit, an unknown one or a missing vehicle
        // leaves the title row plain.
        if (State == EContractFitState::Partial || State == EContractFitState::None)
            AddToRow(Title, MakePill(Tree, GetCompatibilityBadgeText(State), GetCompatibilityColor(State), 9.f),
                     FMargin(6.f, 0.f, 0.f, 0.f));
        UProgressBar* Bar = MakeProgressBar(Tree, DeliveredShare(Contract), StateGreen, 8.f);
        AddToVerticalBox(Content, Bar, false, FMargin(0.f, 6.f, 0.f, 0.f), HAlign_Fill);
        ActiveProgressBars.Add(ContractId, Bar);
        UHorizontalBox* Line = AddRow(Tree, Content, 3.f);
        UCommonTextBlock* Summary = SorvoUI::MakeText(Tree, Plain(ObjectiveSummaryText(Contract)), 11.f, LightGrey, true);
        AddToRow(Line, Summary, FMargin(0.f), true);
        ActiveSummaryTexts.Add(ContractId, Summary);
        const float Left = Contracts->GetSecondsRemaining(Contract);
        UCommonTextBlock* Timer = SorvoUI::MakeText(Tree, FormatCountdown(Left), 13.f, GetCountdownColor(Left), false);
        AddToRow(Line, Timer, FMargin(8.f, 0.f, 0.f, 0.f));
        ActiveTimeTexts.Add(ContractId, Timer);
        USorvoSelectableCard* Card = AddCard({FContractsItemKey::Active, ContractId}, Content);
        AddToVerticalBox(ActiveColumn, Card, false, FMargin(0.f, 0.f, 0.f, 8.f), HAlign_Fill);
    }
    // Redraws the pane so that it fits the new list and refills the text references which the live
    // update writes to.
    if (DetailKey.Kind == FContractsItemKey::Active)
        ShowDetails(DetailKey, true);
    EnsureSelection();
    // The number of active contracts may have changed, and the header shows it against the
    // maximum.
    RefreshHeader();
}

// Fills three independent parts: vehicle, contract slots and standing. Each is skipped when its
// widget or subsystem is missing, so one gap does not blank the others.
void UContractsWidget::RefreshHeader()
{
    UWidgetTree* Tree = WidgetTree;
    if (VehicleSummary)
    {
        VehicleSummary->ClearChildren();
        ASorvoVanPawn* Van = GetOwningVan();
        if (Van && Van->UpgradeComponent)
        {
            FString Name = LOCTEXT("CurrentVehicle", "Current vehicle").ToString();
            UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
            UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
            FFleetVehicleData Record;
            // The fleet record is used only if the fleet's active pawn is the very vehicle being
            // driven. Otherwise its name could belong to another vehicle, and the general wording
            // stays. A custom name wins over the name of the vehicle type.
            if (Fleet && Fleet->BoundActiveVehiclePawn.Get() == Van && Fleet->GetVehicleData(Fleet->ActiveVehicleId, Record))
                Name = !Record.VehicleName.IsEmpty() ? Record.VehicleName
                                                     : UTruckYardSettings::GetVehicleTypeDisplayName(Record.VehicleType).ToString();
            VehicleSummary->AddChildToVerticalBox(SorvoUI::MakeText(
                Tree, FText::Format(LOCTEXT("YourVehicleCarries", "YOUR VEHICLE: {0} - CARRIES"), Plain(Name.ToUpper())),
                11.f, Grey, false));
            TArray<EWasteType> Carried;
            const UEnum* Enum = StaticEnum<EWasteType>();
            // Goes through the enum by reflection, so a newly added waste type is asked about
            // without an edit here.
            for (int32 Index = 0; Index < Enum->NumEnums(); ++Index)
            {
                const EWasteType Type = static_cast<EWasteType>(Enum->GetValueByIndex(Index));
                if (Van->UpgradeComponent->CanCollectWasteType(Type))
                    Carried.Add(Type);
            }
            AddToVerticalBox(VehicleSummary, MakeWasteTypeIconRow(Tree, Carried, 22.f, 16), false,
                             FMargin(0.f, 2.f, 0.f, 0.f), HAlign_Left);
        }
        else
        {
            VehicleSummary->AddChildToVerticalBox(
                SorvoUI::MakeText(Tree, LOCTEXT("YourVehicleCaption", "YOUR VEHICLE"), 11.f, Grey, false));
            VehicleSummary->AddChildToVerticalBox(
                SorvoUI::MakeText(Tree, LOCTEXT("NoVehicle", "None - get in a vehicle"), 13.f, Grey, false));
        }
    }
    if (UFactoryContractSubsystem* Contracts = Board(this); Contracts && SlotsText)
    {
        const int32 Count = Contracts->ActiveContracts.Num(), Max = Contracts->GetMaxActiveContracts();
        SlotsText->SetText(FText::Format(LOCTEXT("SlotsValue", "{0} / {1}"), FText::AsNumber(Count), FText::AsNumber(Max)));
        // Amber warns that no slot is free: 2 of 3 is white, 3 of 3 is amber.
        SlotsText->SetColorAndOpacity(FSlateColor(Count < Max ? CardWhite : Amber));
    }
    if (UContainerHaulageSubsystem* Jobs = Haulage(this); Jobs && StandingText)
    {
        const UContainerHaulageSettings* Settings = GetDefault<UContainerHaulageSettings>();
        const int32 Level = Jobs->GetPlayerLevel();
        // Reputation is kept per city, and the header shows the one for the default city from the
        // settings. The format rounds it to a whole number, so 12.6 appears as 13.
        const float Reputation = Settings ? Jobs->GetCityReputation(Settings->DefaultCityId) : 0.f;
        StandingText->SetText(Plain(FString::Printf(TEXT("Lv %d  /  %.0f"), Level, Reputation)));
        StandingText->SetToolTipText(Plain(FString::Printf(
            TEXT("Level %d, %s reputation %.0f -- they decide which destinations and contracts are open to you."), Level,
            Settings ? *Settings->DefaultCityName.ToString() : TEXT(""), Reputation)));
    }
}

// ---- the two contract actions ----

void UContractsWidget::AcceptOffer(int32 ContractId)
{
    // Tries to take an offer and reports the outcome. A full slot list is tested first, so the
    // player gets the reason and not just a general refusal.
    UFactoryContractSubsystem* Contracts = Board(this);
    bool bAccepted = false;
    if (!Contracts)
        SetStatus(TEXT("Could not accept that contract."), false);
    else if (!Contracts->CanAcceptMoreContracts())
        SetStatus(FString::Printf(TEXT("You already have %d active contracts - finish or abandon one first."),
                                  Contracts->GetMaxActiveContracts()),
                  false);
    else
    {
        // The subsystem decides. It can still refuse, so both the message and the selection depend
        // on its answer.
        bAccepted = Contracts->AcceptContract(ContractId);
        SetStatus(bAccepted ? TEXT("Contract accepted.") : TEXT("Could not accept that contract."), bAccepted);
    }
    // The contract keeps its id but changes its kind. Switching the key lets selection, details
    // and focus follow it into the active column.
    if (bAccepted)
        SelectedKey = {FContractsItemKey::Active, ContractId};
    // Active cards come first, so the newly selected key already has a card when RefreshOffers
    // calls EnsureSelection. In the reverse order that call would find none and jump to an offer.
    RefreshActiveContracts();
    RefreshOffers();
    SelectItem(SelectedKey);
    // The rebuild removed the button or card that was pressed, so focus is given to the selected
    // card for the keyboard or gamepad to continue from.
    if (UWidget* Target = NativeGetDesiredFocusTarget())
        Target->SetKeyboardFocus();
}

void UContractsWidget::AbandonActiveContract(int32 ContractId)
{
    UFactoryContractSubsystem* Contracts = Board(this);
    const bool bDone = Contracts && Contracts->AbandonContract(ContractId);
    SetStatus(bDone ? TEXT("Contract abandoned.") : TEXT("Could not abandon that contract."), bDone);
    // Clearing the key makes EnsureSelection choose again. After a failure the key stays, so the
    // contract remains selected.
    if (bDone)
        SelectedKey = FContractsItemKey();
    // With no offers, the choice made here may still be an old active card. RefreshActiveContracts
    // then removes those entries and chooses again from the new cards.
    RefreshOffers();
    RefreshActiveContracts();
}

// Writes current values into existing widgets, which keeps focus, hover and scroll position. The
// stored references are weak and are tested before each use, as a card may have been destroyed
// meanwhile.
void UContractsWidget::UpdateLiveContractFields()
{
    UFactoryContractSubsystem* Contracts = Board(this);
    if (!Contracts)
        return;
    for (const FFactoryContract& Contract : Contracts->ActiveContracts)
    {
        const int32 Id = Contract.ContractId;
        const float Left = Contracts->GetSecondsRemaining(Contract);
        if (const TWeakObjectPtr<UCommonTextBlock>* Text = ActiveSummaryTexts.Find(Id); Text && Text->IsValid())
            (*Text)->SetText(Plain(ObjectiveSummaryText(Contract)));
        if (const TWeakObjectPtr<UProgressBar>* Bar = ActiveProgressBars.Find(Id); Bar && Bar->IsValid())
            (*Bar)->SetPercent(DeliveredShare(Contract));
        if (const TWeakObjectPtr<UCommonTextBlock>* Timer = ActiveTimeTexts.Find(Id); Timer && Timer->IsValid())
        {
            (*Timer)->SetText(FormatCountdown(Left));
            (*Timer)->SetColorAndOpacity(FSlateColor(GetCountdownColor(Left)));
        }
        // The rest concerns the detail pane, so it runs only for the active contract on show
        // there.
        if (DetailKey.Kind != FContractsItemKey::Active || DetailKey.Id != Id)
            continue;
        // The line index is also the objective index, because ShowContractDetails adds exactly one
        // stored line per objective, in order.
        for (int32 Index = 0; Index < DetailObjectiveTexts.Num(); ++Index)
            if (UCommonTextBlock* Line = DetailObjectiveTexts[Index].Get())
                Line->SetText(Plain(ObjectiveProgressText(Contract, Index)));
        if (UCommonTextBlock* Timer = DetailTimeText.Get())
        {
            Timer->SetText(FormatCountdown(Left));
            Timer->SetColorAndOpacity(FSlateColor(GetCountdownColor(Left)));
        }
    }
}

// ---- the details pane of a contract ----

void UContractsWidget::AddCaption(const FText& Text)
{
    AddToVerticalBox(DetailBox, SorvoUI::MakeText(WidgetTree, Text, 11.f, Grey, false), false,
                     FMargin(0.f, 14.f, 0.f, 2.f), HAlign_Fill);
}

// Appends to DetailBox without clearing it, so it depends on ShowDetails having emptied the box.
// bActive selects between time left and time limit, between abandon and accept, and whether a
// rival bid is looked up.
void UContractsWidget::ShowContractDetails(const FFactoryContract& Contract, bool bActive)
{
    UWidgetTree* Tree = WidgetTree;
    UVerticalBox* Box = DetailBox;
    if (!Tree || !Box)
        return;
    TArray<FObjectiveFitEntry> Entries;
    const EContractFitState State = EvaluateVehicleForContract(this, Contract, GetOwningVan(), &Entries);
    // The buttons capture this copy and not the Contract reference, which points into a subsystem
    // list that may change before the click.
    const int32 ContractId = Contract.ContractId;

    UHorizontalBox* Title = AddRow(Tree, Box, 0.f);
    AddToRow(Title, MakeContractIcon(Tree, UnionWasteTypes(Entries), Contract.Tier, 44.f), FMargin(0.f));
    AddToRow(Title, SorvoUI::MakeText(Tree, Plain(Contract.ContractName), 18.f, Gold, true), FMargin(10.f, 0.f, 0.f, 0.f),
             true);

    UHorizontalBox* Pills = AddRow(Tree, Box, 8.f);
    AddToRow(Pills, MakePill(Tree, GetContractTierText(Contract.Tier), GetContractTierColor(Contract.Tier), 10.f), FMargin(0.f));
    const FMargin Gap(6.f, 0.f, 0.f, 0.f);
    if (Contract.bIsSpecial)
        AddToRow(Pills, MakePill(Tree, LOCTEXT("SpecialPill", "REGION GOAL"), LightBlue, 10.f), Gap);
    if (Contract.bIsServiceContract)
        AddToRow(Pills, MakePill(Tree, LOCTEXT("WinterPill", "WINTER SERVICE"), WinterBlue, 10.f), Gap);
    if (Contract.bIsCleanupContract)
        AddToRow(Pills, MakePill(Tree, LOCTEXT("CleanupPill", "CLEAN-UP"), Green, 10.f), Gap);
    AddToRow(Pills, MakePill(Tree, GetCompatibilityBadgeText(State), GetCompatibilityColor(State), 10.f), Gap);
    AddToRow(Pills, SorvoUI::MakeText(Tree, GetCompatibilityLabel(State), 11.f, GetCompatibilityColor(State), true), Gap, true);

    // A rival can only compete for a contract nobody has taken yet, so active contracts skip the
    // lookup.
    if (!bActive)
        if (URivalSubsystem* Rivals = URivalSubsystem::Get(this))
            if (const FRivalBid* Bid = Rivals->FindBid(ContractId))
            {
                // If the settings have no entry for the rival, its raw id serves as the name.
                const FRivalDef* Rival = GetDefault<URivalSettings>() ? GetDefault<URivalSettings>()->FindRival(Bid->RivalId) : nullptr;
                const FString Name = Rival ? Rival->DisplayName.ToString() : Bid->RivalId.ToString();
                // Rounds up so that a bid with 0.4 s left reads 0:01 and not 0:00, and clamps
                // negative times to zero. 125.2 s becomes 126, shown as 2:06.
                const int32 S = FMath::Max(0, static_cast<int32>(std::ceil(Rivals->GetBidTimeRemaining(*Bid))));
                AddWrappedText(Tree, Box,
                               Plain(FString::Printf(TEXT("RIVAL BID: %s will take this in %d:%02d unless you accept it."),
                                                     *Name, S / 60, S % 60)),
                               14.f, RivalRed, 6.f);
            }

    AddCaption(Contract.bIsServiceContract ? LOCTEXT("ServiceObjectivesCaption", "THE JOB")
                                           : LOCTEXT("ObjectivesCaption", "DELIVER"));
    // Without a vehicle there is nothing to judge, so the pill is left out instead of showing a
    // misleading NO.
    auto YesNo = [&](UHorizontalBox* Row, bool bCanCarry) {
        if (State == EContractFitState::NoVehicle)
            return;
        AddToRow(Row, MakePill(Tree, bCanCarry ? LOCTEXT("RowYes", "YES") : LOCTEXT("RowNo", "NO"), bCanCarry ? Green : NoRed, 9.f),
                 Gap);
    };
    for (int32 Index = 0; Index < Contract.Objectives.Num(); ++Index)
    {
        // If the fit check returned fewer entries than there are objectives, an empty entry stands
        // in, which avoids reading past the end.
        const FObjectiveFitEntry Entry = Entries.IsValidIndex(Index) ? Entries[Index] : FObjectiveFitEntry();
        // Stored before either continue below, so every objective has its line and the indexes
        // used by the live update stay aligned.
        DetailObjectiveTexts.Add(AddWrappedText(Tree, Box, Plain(ObjectiveProgressText(Contract, Index)), 14.f, CardWhite, 4.f));
        // Service work depends on a type of vehicle and not on waste types, so it gets one row and
        // skips the material rows.
        if (Contract.bIsServiceContract)
        {
            UHorizontalBox* Row = AddRow(Tree, Box, 3.f);
            AddToRow(Row,
                     SorvoUI::MakeText(Tree,
                                       FText::Format(LOCTEXT("ServiceNeeds", "Needs a {0}"),
                                                     UTruckYardSettings::GetVehicleTypeDisplayName(Contract.RequiredVehicleType)),
                                       11.f, LightGrey, true),
                     FMargin(0.f), true);
            YesNo(Row, Entry.bCanCarry);
            continue;
        }
        // No waste type is linked to this objective, so there is no vehicle to name and no verdict
        // to show.
        if (Entry.WasteTypes.IsEmpty())
        {
            AddWrappedText(Tree, Box, LOCTEXT("RequiresUnknown", "Processed material - source not known"), 11.f, Grey, 2.f);
            continue;
        }
        // Several waste types are alternatives, so rows after the first begin with "or". The
        // verdict belongs to the whole objective, which is why each row repeats the same one.
        for (int32 TypeIndex = 0; TypeIndex < Entry.WasteTypes.Num(); ++TypeIndex)
        {
            const EWasteType Type = Entry.WasteTypes[TypeIndex];
            UHorizontalBox* Row = AddRow(Tree, Box, 3.f);
            AddToRow(Row, MakeWasteTypeIconRow(Tree, {Type}, 18.f, 8), FMargin(8.f, 0.f, 0.f, 0.f));
            AddToRow(Row,
                     SorvoUI::MakeText(Tree,
                                       Plain(FString::Printf(TEXT("%s%s  -  %s"), TypeIndex == 0 ? TEXT("") : TEXT("or "),
                                                             *SorvoUI::WasteTypeName(Type), *DescribeVehiclesForWasteType(Type))),
                                       11.f, LightGrey, true),
                     Gap, true);
            YesNo(Row, Entry.bCanCarry);
        }
    }

    AddCaption(LOCTEXT("RewardCaption", "REWARD"));
    UHorizontalBox* Reward = AddRow(Tree, Box, 0.f);
    AddToRow(Reward, SorvoUI::MakeText(Tree, FormatMoneyText(ContractReward(Contract), 0), 22.f, Gold, false), FMargin(0.f));
    if (Contract.RewardEXP > 0.f)
        AddToRow(Reward,
                 SorvoUI::MakeStat(Tree, LOCTEXT("XPLabel", "XP"), FText::AsNumber(FMath::RoundToInt(Contract.RewardEXP)), CardWhite, 13.f),
                 FMargin(18.f, 0.f, 0.f, 0.f));
    if (Contract.RewardReputation > 0.f)
        AddToRow(Reward,
                 SorvoUI::MakeStat(Tree, LOCTEXT("RepLabel", "REPUTATION"),
                                   Plain(FString::Printf(TEXT("+%d"), FMath::RoundToInt(Contract.RewardReputation))), CardWhite, 13.f),
                 FMargin(18.f, 0.f, 0.f, 0.f));
    // A multiplier of 1.25 with a fraction of 0.5 reads "+25% if finished with 50% of the time
    // left". Rounding matters because 1.15 is stored slightly low as a float, and plain truncation
    // would show 14 instead of 15.
    for (const FContractBonusTier& Tier : Contract.EarlyBonusTiers)
        AddWrappedText(Tree, Box,
                       FText::Format(LOCTEXT("EarlyBonusLine", "+{0}% if finished with {1}% of the time left"),
                                     FText::AsNumber(FMath::RoundToInt((Tier.RewardMultiplier - 1.f) * 100.f)),
                                     FText::AsNumber(FMath::RoundToInt(Tier.MinTimeRemainingFraction * 100.f))),
                       11.f, Green, 3.f);
    // A guaranteed choice takes precedence, so the chance line is left out even if a chance is
    // also set. A chance of 0.35 is shown as 35%.
    if (Contract.bOffersCardChoice)
        AddWrappedText(Tree, Box, LOCTEXT("CardChoice", "Pick a card on completion"), 11.f, LightBlue, 3.f);
    else if (Contract.CardRewardChance > 0.f)
        AddWrappedText(Tree, Box,
                       FText::Format(LOCTEXT("CardChance", "{0}% chance of a card"),
                                     FText::AsNumber(FMath::RoundToInt(Contract.CardRewardChance * 100.f))),
                       11.f, LightBlue, 3.f);

    AddCaption(bActive ? LOCTEXT("TimeLeftCaption", "TIME LEFT") : LOCTEXT("TimeLimitCaption", "TIME LIMIT"));
    UFactoryContractSubsystem* Contracts = Board(this);
    // Falls back to the full limit if the subsystem is missing.
    const float Seconds = bActive && Contracts ? Contracts->GetSecondsRemaining(Contract) : Contract.TimeLimitSeconds;
    UCommonTextBlock* Time = SorvoUI::MakeText(Tree, FormatCountdown(Seconds), 16.f, bActive ? GetCountdownColor(Seconds) : CardWhite, false);
    AddToVerticalBox(Box, Time, false, FMargin(0.f), HAlign_Left);
    // Stored only for active contracts. An offer's limit does not run down, so the live update has
    // nothing to write there.
    if (bActive)
        DetailTimeText = Time;

    USorvoMenuButton* Action =
        bActive ? MakeButton(LOCTEXT("Abandon", "ABANDON CONTRACT"), [this, ContractId] { AbandonActiveContract(ContractId); })
                : MakeButton(LOCTEXT("Accept", "ACCEPT CONTRACT"), [this, ContractId] { AcceptOffer(ContractId); });
    AddToVerticalBox(Box, Action, false, FMargin(0.f, 16.f, 0.f, 0.f), HAlign_Fill);
}

// ---- container removals ----

void UContractsWidget::HandleHaulJobsChanged()
{
    // Rebuilds the container cards and the business requests. It runs on activation and whenever
    // the haulage subsystem reports a change, so the tick does not poll these jobs.
    UContainerHaulageSubsystem* Jobs = Haulage(this);
    if (!Jobs || !HaulColumn)
        return;
    UWidgetTree* Tree = WidgetTree;
    HaulColumn->ClearChildren();
    RemoveCardEntries(FContractsItemKey::Haul);
    // Counts cards made, not jobs held. The "none waiting" text therefore also appears when all
    // jobs are supply jobs that IsListedJob leaves out.
    int32 Built = 0;
    for (const FContainerHaulJob& Job : Jobs->Jobs)
    {
        if (!IsListedJob(Job))
            continue;
        const int32 JobId = Job.JobId;
        UVerticalBox* Content = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
        UHorizontalBox* Title = AddRow(Tree, Content, 0.f);
        USizeBox* Picture = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
        // The box keeps its size without an icon, so the names stay aligned from card to card.
        Picture->SetWidthOverride(40.f);
        Picture->SetHeightOverride(30.f);
        if (UTexture2D* Icon = GetContainerIconForWasteType(Job.DominantType, true))
        {
            UImage* Image = Tree->ConstructWidget<UImage>(UImage::StaticClass());
            Image->SetBrushFromTexture(Icon, false);
            Picture->SetContent(Image);
        }
        AddToRow(Title, Picture, FMargin(0.f));
        UVerticalBox* Names = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
        Names->AddChildToVerticalBox(SorvoUI::MakeText(Tree, Plain(Job.ContainerName), 14.f, CardWhite, true));
        // The weight is held in kilograms and shown in tonnes: 3460 kg reads "3.5 t".
        Names->AddChildToVerticalBox(SorvoUI::MakeText(
            Tree, Plain(FString::Printf(TEXT("FULL - %.1f t"), Job.TotalWeightKg / 1000.f)), 11.f, LightGrey, false));
        AddToRow(Title, Names, FMargin(8.f, 0.f, 0.f, 0.f), true);

        UHorizontalBox* Pills = AddRow(Tree, Content, 6.f);
        const FText StateText = Job.State == EHaulJobState::AwaitingDestination ? LOCTEXT("CollectNow", "COLLECT NOW")
                                                                                 : Plain(SorvoUI::StatusText(Job.State));
        AddToRow(Pills, MakePill(Tree, StateText, Job.State == EHaulJobState::InTransit ? StateGreen : Amber, 10.f), FMargin(0.f));
        if (Job.State == EHaulJobState::Assigned)
            AddWrappedText(Tree, Content, Plain(FString::Printf(TEXT("Hitch it: drive to %s, press F"), *Job.ContainerName)),
                           11.f, LightBlue, 6.f);
        // Only a job that still lacks a destination has the button on its card. An assigned one
        // can still be changed by activating the card or from the detail pane.
        if (Job.State == EHaulJobState::AwaitingDestination)
            AddToVerticalBox(Content,
                             MakeButton(LOCTEXT("ChooseDestination", "CHOOSE DESTINATION"),
                                        [this, JobId] { OpenDestinationPicker(JobId); }),
                             false, FMargin(0.f, 8.f, 0.f, 0.f), HAlign_Fill);

        USorvoSelectableCard* Card = AddCard({FContractsItemKey::Haul, JobId}, Content);
        // Until the container is on the road its destination can be chosen or changed, so the card
        // opens the picker and stands out in yellow. Once in transit, it keeps the normal look and
        // activating it does not open the picker.
        if (Job.State != EHaulJobState::InTransit)
        {
            TWeakObjectPtr<UContractsWidget> Self(this);
            Card->OnCardActivated = [Self, JobId](USorvoSelectableCard*) {
                if (Self.IsValid())
                    Self->OpenDestinationPicker(JobId);
            };
            Card->FillColor = FLinearColor(0.3f, 0.22f, 0.02f, 0.95f);
            Card->AccentColor = FLinearColor(1.f, 0.9f, 0.3f, 1.f);
            Card->UpdateVisuals();
        }
        AddToVerticalBox(HaulColumn, Card, false, FMargin(0.f, 0.f, 0.f, 8.f), HAlign_Fill);
        ++Built;
    }
    if (Built == 0)
        AddWrappedText(Tree, HaulColumn, LOCTEXT("NoHauls", "None waiting. A full waste-centre container appears here."),
                       13.f, Grey, 0.f);
    if (!Jobs->Requests.IsEmpty())
    {
        AddToVerticalBox(HaulColumn,
                         SorvoUI::MakeText(Tree, LOCTEXT("RequestsCaption", "BUSINESS REQUESTS"), 11.f, Grey, false), false,
                         FMargin(0.f, 8.f, 0.f, 2.f), HAlign_Fill);
        for (const FBusinessRequest& Request : Jobs->Requests)
        {
            UHorizontalBox* Row = AddRow(Tree, HaulColumn, 3.f);
            AddToRow(Row, MakeWasteTypeIconRow(Tree, {Request.WasteType}, 18.f, 8), FMargin(0.f));
            // A request that expires on day 12 shows 2 d on day 10. One that is past its day but
            // still listed shows 0 and not a negative number.
            const int32 DaysLeft = FMath::Max(0, Request.ExpiresOnDay - Jobs->GetCurrentDay());
            AddToRow(Row,
                     SorvoUI::MakeText(Tree,
                                       Plain(FString::Printf(TEXT("%s  x%.1f  -  %s, %d d"), *SorvoUI::WasteTypeName(Request.WasteType),
                                                             Request.DemandMultiplier, *Request.BusinessName.ToString(), DaysLeft)),
                                       11.f, Green, true),
                     FMargin(6.f, 0.f, 0.f, 0.f), true);
        }
    }
    // The state of the shown job may have changed under the same key, and text and buttons differ
    // by state, so the pane is redrawn by force.
    if (DetailKey.Kind == FContractsItemKey::Haul)
        ShowDetails(DetailKey, true);
    EnsureSelection();
    // Level and reputation come from the haulage subsystem as well, so the header is brought up to
    // date together with its jobs.
    RefreshHeader();
}

void UContractsWidget::ShowHaulJobDetails(int32 JobId)
{
    // Like ShowContractDetails, this fills a box that ShowDetails has already cleared. Job points
    // into the subsystem's data and is used only during this call; the button actions capture
    // JobId instead.
    UContainerHaulageSubsystem* Jobs = Haulage(this);
    const FContainerHaulJob* Job = Jobs ? Jobs->FindJob(JobId) : nullptr;
    UWidgetTree* Tree = WidgetTree;
    UVerticalBox* Box = DetailBox;
    if (!Job || !Tree || !Box)
        return;
    UHorizontalBox* Title = AddRow(Tree, Box, 0.f);
    USizeBox* Picture = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    Picture->SetWidthOverride(56.f);
    Picture->SetHeightOverride(44.f);
    if (UTexture2D* Icon = GetContainerIconForWasteType(Job->DominantType, true))
    {
        UImage* Image = Tree->ConstructWidget<UImage>(UImage::StaticClass());
        Image->SetBrushFromTexture(Icon, false);
        Picture->SetContent(Image);
    }
    AddToRow(Title, Picture, FMargin(0.f));
    AddToRow(Title, SorvoUI::MakeText(Tree, Plain(Job->ContainerName), 18.f, Gold, true), FMargin(10.f, 0.f, 0.f, 0.f), true);

    UHorizontalBox* Pills = AddRow(Tree, Box, 8.f);
    const FLinearColor StateColor = Job->State == EHaulJobState::AwaitingDestination ? Amber
                                    : Job->State == EHaulJobState::Assigned          ? StateBlue
                                                                                     : StateGreen;
    AddToRow(Pills, MakePill(Tree, Plain(SorvoUI::StatusText(Job->State)), StateColor, 10.f), FMargin(0.f));

    AddCaption(LOCTEXT("ContentsCaption", "CONTENTS"));
    AddWrappedText(Tree, Box, Plain(HaulContentsText(*Job)), 13.f, CardWhite, 0.f);
    AddCaption(LOCTEXT("DestinationCaption", "DESTINATION"));

    // Each state adds its own buttons here. They are placed in one loop at the end, so they come
    // below all the text.
    TArray<USorvoMenuButton*> Buttons;
    // May be null, for a job without a destination or one whose destination no longer exists. The
    // texts below then show a question mark.
    const AHaulageDestination* Destination = Job->Destination.Get();
    if (Job->State == EHaulJobState::AwaitingDestination)
    {
        TArray<FHaulDestinationOffer> Offers;
        Jobs->BuildDestinationOffers(JobId, Offers);
        const int32 Open = Offers.FilterByPredicate([](const FHaulDestinationOffer& O) { return O.bEligible; }).Num();
        // Open above zero also proves that Offers is not empty, so reading element 0 is valid.
        // That element is presented as the best, so the text depends on the order in which
        // BuildDestinationOffers returns them.
        if (Open == 0)
            AddWrappedText(Tree, Box, LOCTEXT("NoDestination", "None open to you yet - level up or build reputation."), 13.f,
                           Amber, 0.f);
        else
            AddWrappedText(Tree, Box,
                           Plain(FString::Printf(TEXT("Best: %s - %s"), *Offers[0].DestinationName.ToString(),
                                                 *FormatMoney(Offers[0].Payout.NetPayout, 0))),
                           13.f, Green, 0.f);
        AddWrappedText(Tree, Box, Plain(FString::Printf(TEXT("%d of %d destinations open"), Open, Offers.Num())), 11.f, Grey, 2.f);
        // This only explains the limit. The button below is still added, so destinations can be
        // looked at meanwhile.
        if (Jobs->GetActiveJobCount() >= Jobs->GetMaxActiveJobs())
            AddWrappedText(Tree, Box,
                           Plain(FString::Printf(TEXT("Container contract limit reached (%d/%d) - finish or return one first."),
                                                 Jobs->GetActiveJobCount(), Jobs->GetMaxActiveJobs())),
                           11.f, Amber, 4.f);
        Buttons.Add(MakeButton(LOCTEXT("ChooseDestination", "CHOOSE DESTINATION"), [this, JobId] { OpenDestinationPicker(JobId); }));
    }
    else if (Job->State == EHaulJobState::Assigned)
    {
        const FString Name = Destination ? Destination->DestinationName.ToString() : FString(TEXT("?"));
        const FString Type = Destination ? UContainerHaulageSettings::GetDestinationTypeName(Destination->DestinationType).ToString()
                                         : FString(TEXT("?"));
        AddWrappedText(Tree, Box, Plain(FString::Printf(TEXT("%s (%s)"), *Name, *Type)), 13.f, CardWhite, 0.f);
        FHaulPayoutBreakdown Payout;
        // The truck is assumed to be the best one owned, since the job is not yet under way. The
        // text therefore says "about".
        Jobs->ComputeHaulPayout(*Job, Destination, Jobs->GetBestOwnedHaulTruck(), Payout);
        AddWrappedText(Tree, Box, FText::Format(LOCTEXT("AboutPayout", "Pays about {0}"), Plain(FormatMoney(Payout.NetPayout, 0))),
                       16.f, Gold, 4.f);
        if (Payout.RentalFee > 0.f)
            AddWrappedText(Tree, Box, Plain(FString::Printf(TEXT("Includes a borrowed truck: -%s"), *FormatMoney(Payout.RentalFee, 0))),
                           11.f, Grey, 2.f);
        AddWrappedText(Tree, Box, Plain(FString::Printf(TEXT("Next: drive to %s and press F to hitch it."), *Job->ContainerName)),
                       13.f, LightBlue, 8.f);
        Buttons.Add(MakeButton(LOCTEXT("ChangeDestination", "CHANGE DESTINATION"), [this, JobId] { OpenDestinationPicker(JobId); }));
        Buttons.Add(MakeButton(LOCTEXT("AbandonHaul", "ABANDON CONTRACT"), [this, JobId] { ReturnHaulJob(JobId); }));
    }
    else
    {
        AddWrappedText(Tree, Box,
                       Plain(FString::Printf(TEXT("Delivering to %s"),
                                             Destination ? *Destination->DestinationName.ToString() : TEXT("?"))),
                       13.f, Green, 0.f);
        // Uses the fee recorded on the job and not a new estimate as in the assigned state.
        if (Job->bBorrowedTruck)
            AddWrappedText(Tree, Box, Plain(FString::Printf(TEXT("Borrowed truck: -%s from the payout"), *FormatMoney(Job->RentalFee, 0))),
                           11.f, Grey, 2.f);
        Buttons.Add(MakeButton(LOCTEXT("ReturnContainer", "ABANDON (RETURN CONTAINER)"), [this, JobId] { ReturnHaulJob(JobId); }));
    }
    // The first button gets a wider gap of 16 to set it off from the text, and further ones follow
    // at 6.
    for (int32 Index = 0; Index < Buttons.Num(); ++Index)
        AddToVerticalBox(Box, Buttons[Index], false, FMargin(0.f, Index == 0 ? 16.f : 6.f, 0.f, 0.f), HAlign_Fill);
}

// Opens the destination screen for one job. Nothing happens without the UI subsystem or if the
// pushed screen is not of the expected class.
void UContractsWidget::OpenDestinationPicker(int32 JobId)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    if (!UI)
        return;
    if (UHaulageDestinationWidget* Picker = Cast<UHaulageDestinationWidget>(UI->PushScreen(UHaulageDestinationWidget::StaticClass())))
    {
        // The id can be set only after PushScreen has returned the widget. If the screen was
        // activated during the push, it was filled before it knew the job, so it is refreshed now.
        Picker->JobId = JobId;
        if (Picker->IsActivated())
            Picker->Refresh();
    }
}

// Gives up a container job through the subsystem. It rebuilds nothing itself; the cards follow
// when the subsystem reports a change to HandleHaulJobsChanged.
void UContractsWidget::ReturnHaulJob(int32 JobId)
{
    UContainerHaulageSubsystem* Jobs = Haulage(this);
    const FContainerHaulJob* Job = Jobs ? Jobs->FindJob(JobId) : nullptr;
    // Read before ResetJob, which may change the state or the job list that Job points into.
    // Afterwards it could no longer tell which message applies.
    const bool bWasInTransit = Job && Job->State == EHaulJobState::InTransit;
    const bool bDone = Jobs && Jobs->ResetJob(JobId);
    SetStatus(!bDone          ? TEXT("Could not abandon that contract.")
              : bWasInTransit ? TEXT("Contract abandoned - container returned to its bay.")
                              : TEXT("Contract abandoned - choose a new destination when you're ready."),
              bDone);
}

// ---- the arrows ----

FReply UContractsWidget::NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
    const FKey& Key = InKeyEvent.GetKey();
    // A unit step in screen space, where Y grows downwards, so up is -1. Keys other than the
    // arrows and the direction pad go to the base class.
    FVector2D Direction(0.0, 0.0);
    if (Key == EKeys::Up || Key == EKeys::Gamepad_DPad_Up)
        Direction = FVector2D(0.0, -1.0);
    else if (Key == EKeys::Down || Key == EKeys::Gamepad_DPad_Down)
        Direction = FVector2D(0.0, 1.0);
    else if (Key == EKeys::Left || Key == EKeys::Gamepad_DPad_Left)
        Direction = FVector2D(-1.0, 0.0);
    else if (Key == EKeys::Right || Key == EKeys::Gamepad_DPad_Right)
        Direction = FVector2D(1.0, 0.0);
    else
        return Super::NativeOnKeyDown(InGeometry, InKeyEvent);

    // Removed cards can stay alive for a while after leaving the tree, so being valid is not
    // enough and they must still hang under this screen. After this step no entry is null, which
    // the search below relies on.
    FocusTargets.RemoveAll([this](const TWeakObjectPtr<UWidget>& W) { return !W.IsValid() || !IsUnder(W.Get(), this); });
    UWidget* Focused = nullptr;
    // Focus may sit on a widget inside a card or button, so the walk goes upwards until it meets a
    // registered target. The innermost one wins, such as a button before the card around it.
    for (UWidget* W = FWidgetInput::Get().GetFocusedWidget(); W && !Focused; W = W->GetLogicalParent())
        for (const TWeakObjectPtr<UWidget>& Target : FocusTargets)
            if (Target.Get() == W)
                Focused = W;
    // Absolute coordinates make widgets from different columns and scroll boxes comparable.
    auto Centre = [](const UWidget* W) {
        const FGeometry& G = W->GetCachedGeometry();
        return G.GetAbsolutePosition() + G.GetAbsoluteSize() * 0.5;
    };
    UWidget* Best = nullptr;
    // With no registered widget in focus there is no starting point, so the first press goes to
    // the selected card.
    if (!Focused)
        Best = NativeGetDesiredFocusTarget();
    else
    {
        const FVector2D From = Centre(Focused);
        double BestScore = 0.0;
        for (const TWeakObjectPtr<UWidget>& Target : FocusTargets)
        {
            UWidget* W = Target.Get();
            // Leaves out the focused widget, anything containing it or inside it, and widgets with
            // no width, such as those not laid out yet. A card and its own button are thus not
            // neighbours for the arrows.
            if (W == Focused || IsUnder(Focused, W) || IsUnder(W, Focused) || W->GetCachedGeometry().GetAbsoluteSize().X <= 0.0)
                continue;
            const FVector2D Delta = Centre(W) - From;
            const double Along = Delta.X * Direction.X + Delta.Y * Direction.Y;
            // The projection onto the pressed direction must exceed one unit, which rules out
            // widgets behind or level with the starting point.
            if (Along <= 1.0)
                continue;
            // The cross product with a unit direction gives the sideways distance, whichever side
            // the widget lies on.
            const double Across = std::fabs(Delta.X * Direction.Y - Delta.Y * Direction.X);
            // Sideways distance counts double, so a widget straight ahead beats a nearer one off
            // to the side. Pressing right, an offset of (100, 10) scores 100 + 20 = 120 and wins
            // over (60, 50) with 60 + 100 = 160.
            const double Score = Along + 2.0 * Across;
            // The lowest score wins, and on a tie the target registered earlier stays.
            if (!Best || Score < BestScore)
            {
                Best = W;
                BestScore = Score;
            }
        }
    }
    if (Best)
    {
        FWidgetInput::Get().SetFocus(Best, EFocusCause::Navigation);
        // Brings a target in the detail pane into view, since its buttons can lie below the
        // visible part of a long contract.
        if (DetailScroll && IsUnder(Best, DetailScroll))
            DetailScroll->ScrollWidgetIntoView(Best, false);
        // Does the same for the nearest scroll box around the target, whichever column it belongs
        // to, and stops there.
        for (UWidget* W = Best; W; W = W->GetLogicalParent())
            if (UScrollBox* Scroll = Cast<UScrollBox>(W))
            {
                Scroll->ScrollWidgetIntoView(Best, false);
                break;
            }
    }
    // Counts as handled even when nothing lies in that direction, so an arrow press at the edge is
    // not passed on for other navigation.
    return FReply::Handled();
}

#undef LOCTEXT_NAMESPACE
