/*
 * Shows the premium shop as a row of category tabs, a grid of item cards and a detail panel, and
 * turns clicks into purchases, livery changes and vehicle reclaims. The fixed layout is built
 * once; activation then subscribes to wallet and shop changes and fills it. A change rebuilds the
 * tabs and cards from the subsystems' current data instead of patching single cards, while the
 * category and selection are kept in members so that they outlive the rebuild. An action runs from
 * a card to a handler, into the shop subsystem, and back as a status message and a fresh grid.
 */
#include "Kelpmoor/UI/Screens/PremiumShopWidget.h"

#include "Engine/Framework/DataTable.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Object/Reflection.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/ScrollBox.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Engine/UI/WrapBox.h"
#include "Kelpmoor/Economy/PremiumShopSettings.h"
#include "Kelpmoor/Economy/PremiumShopSubsystem.h"
#include "Kelpmoor/Economy/PremiumStoreProvider.h"
#include "Kelpmoor/Economy/PremiumWalletSubsystem.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/UI/ConfirmModalWidget.h"
#include "Kelpmoor/UI/Screens/ManagementScreenWidgets.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoSelectableCard.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"

#include <algorithm>
#include <cmath>

#define LOCTEXT_NAMESPACE "PremiumShop"

KP_BEGIN_CLASS(UPremiumShopWidget)
KP_REFERENCE(LidsText, Editable)
KP_REFERENCE(EarnText, Editable)
KP_REFERENCE(TabRow, Editable)
KP_REFERENCE(CardGrid, Editable)
KP_REFERENCE(DetailScroll, Editable)
KP_REFERENCE(DetailBox, Editable)
KP_REFERENCE(StatusText, Editable)
KP_END_CLASS()

namespace {
// One palette serves pills, prices and messages, so a colour keeps its meaning across the screen:
// green for owned or succeeded, red for unaffordable or failed, amber for an item waiting in
// storage.
const FLinearColor ShopGold(1.f, 0.82f, 0.25f, 1.f);
const FLinearColor ShopGreen(0.45f, 0.9f, 0.45f, 1.f);
const FLinearColor ShopRed(1.f, 0.42f, 0.32f, 1.f);
const FLinearColor ShopBlue(0.45f, 0.75f, 1.f, 1.f);
const FLinearColor ShopAmber(1.f, 0.75f, 0.1f, 1.f);
const FLinearColor ShopGrey(0.6f, 0.6f, 0.6f, 1.f);
const FLinearColor ShopLockedGrey(0.5f, 0.5f, 0.52f, 1.f);
const FLinearColor ShopLightGrey(0.8f, 0.8f, 0.8f, 1.f);
const FLinearColor ShopWhite(1.f, 1.f, 1.f, 1.f);
const FLinearColor ShopTileTint(0.42f, 0.31f, 0.07f, 1.f);

// The name comes from the settings defaults, so the title, the purchase question and the earning
// hint all follow a rename there.
FString ShopCurrencyName()
{
    return GetDefault<UPremiumShopSettings>()->CurrencyName.ToString();
}

FLinearColor ShopScaled(const FLinearColor& Colour, float Factor)
{
    return FLinearColor(Colour.R * Factor, Colour.G * Factor, Colour.B * Factor, 1.f);
}

struct FShopTab
{
    EShopItemCategory Category;
    const TCHAR* Label;
};
// The order here is the order of the buttons from left to right. A category left out of this array
// gets no button in the tab row.
const FShopTab ShopTabs[] = {{EShopItemCategory::Vehicle, TEXT("VEHICLES")}, {EShopItemCategory::Yard, TEXT("YARD")},
                             {EShopItemCategory::Helper, TEXT("HELPERS")},   {EShopItemCategory::CardPack, TEXT("CARD PACKS")},
                             {EShopItemCategory::Cosmetic, TEXT("LIVERIES")}, {EShopItemCategory::Bundle, TEXT("BUNDLES")}};
} // namespace

UPremiumShopWidget::UPremiumShopWidget()
{
    bAllowBackNavigation = true;
    bPausesGame = true;
    SetIsFocusable(true);
}

// Builds only the parts that last as long as the widget. The tab row and the grid stay empty until
// NativeOnActivated runs RefreshAll.
void UPremiumShopWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // CardGrid doubles as the mark that the layout already exists, so a repeated call does not add
    // a second column.
    if (!WidgetTree || CardGrid)
        return;
    UWidgetTree* Tree = WidgetTree;
    UCanvasPanel* Canvas = MakeDimmedScreenRoot(Tree, 0.85f);

    UVerticalBox* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("MainColumn")));
    UCanvasPanelSlot* ColumnSlot = Canvas->AddChildToCanvas(Column);
    // The anchors stretch the column between fractions of the canvas and the zero offsets add no
    // margin, so it scales with the screen. On a 1920 by 1080 canvas it is 1728 wide and about 994
    // high.
    ColumnSlot->SetAnchors(FAnchors(0.05f, 0.04f, 0.95f, 0.96f));
    ColumnSlot->SetOffsets(FMargin(0.f));

    // The header: the title, the balance and what can still be earned today.
    UHorizontalBox* Header = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(TEXT("HeaderRow")));
    Column->AddChildToVerticalBox(Header)->SetPadding(FMargin(0.f, 0.f, 0.f, 10.f));
    const FString Currency = ShopCurrencyName().ToUpper();
    UCommonTextBlock* Title =
        SorvoUI::MakeTextLine(Tree, FText::FromString(FString::Printf(TEXT("%s SHOP"), *Currency)), 24.f, ShopGold);
    UHorizontalBoxSlot* TitleSlot = Header->AddChildToHorizontalBox(Title);
    // The title takes all the width left over, which pushes the two figures to the right edge of
    // the header.
    TitleSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    TitleSlot->SetVerticalAlignment(VAlign_Center);
    // Only the value texts are kept, because RefreshHeader rewrites them later while their
    // captions stay as built.
    LidsText = AddHeaderStat(Header, FText::FromString(Currency), 22.f);
    EarnText = AddHeaderStat(Header, LOCTEXT("EarnLabel", "STILL TO EARN TODAY"), 16.f);

    TabRow = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(TEXT("TabRow")));
    UVerticalBoxSlot* TabSlot = Column->AddChildToVerticalBox(TabRow);
    TabSlot->SetHorizontalAlignment(HAlign_Left);
    TabSlot->SetPadding(FMargin(0.f, 0.f, 0.f, 10.f));

    // The body: the cards, and the details beside them, the status line and CLOSE.
    static_cast<SorvoUI::FCardShopBody&>(*this) = SorvoUI::AddCardShopBody(Tree, Column, ShopGreen, 6.f, 8.f);
    // The button is bound once, here, since the body is not rebuilt on activation. The weak
    // binding keeps the click from reaching a destroyed screen, and the UI subsystem is looked up
    // at the time of the click.
    CloseButton->OnClicked().AddWeakLambda(this, [this] {
        if (USorvoUISubsystem* UI = UGameplayStatics::GetGameInstance(this) ? UGameplayStatics::GetGameInstance(this)->GetSubsystem<USorvoUISubsystem>() : nullptr)
            UI->PopScreen();
    });
}

// Stacks a caption over a value that starts empty, and returns the value text so that the caller
// can fill it once the wallet is read.
UCommonTextBlock* UPremiumShopWidget::AddHeaderStat(UHorizontalBox* Header, const FText& Caption, float ValueSize)
{
    UVerticalBox* Stat = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    Stat->AddChildToVerticalBox(SorvoUI::MakeCaption(WidgetTree, Caption));
    UCommonTextBlock* Value = SorvoUI::MakeTextLine(WidgetTree, FText::GetEmpty(), ValueSize, ShopWhite);
    Stat->AddChildToVerticalBox(Value);
    UHorizontalBoxSlot* StatSlot = Header->AddChildToHorizontalBox(Stat);
    StatSlot->SetPadding(FMargin(28.f, 0.f, 0.f, 0.f));
    StatSlot->SetVerticalAlignment(VAlign_Center);
    return Value;
}

// Subscribes first and then reads everything afresh, so changes made while the screen was inactive
// are picked up here. CurrentCategory is not reset, so the screen comes back on the tab it was
// left on. The unique binding keeps a second activation from doubling the handlers.
void UPremiumShopWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    if (UPremiumWalletSubsystem* Wallet = UPremiumWalletSubsystem::Get(this))
        Wallet->OnLidsChanged.AddUniqueDynamic(this, &UPremiumShopWidget::HandleLidsChanged);
    if (UPremiumShopSubsystem* Shop = UPremiumShopSubsystem::Get(this))
        Shop->OnShopChanged.AddUniqueDynamic(this, &UPremiumShopWidget::HandleShopChanged);
    SetStatus(FString(), true);
    // With no selection, RebuildGrid falls back to the first card of the tab.
    SelectedItemId = NAME_None;
    RefreshAll();
    // The cards exist only now: the selected one takes the focus.
    if (UWidget* Target = NativeGetDesiredFocusTarget())
        Target->SetKeyboardFocus();
}

// Mirrors the subscriptions of NativeOnActivated, so an inactive screen does not rebuild its cards
// on each wallet or shop change.
void UPremiumShopWidget::NativeOnDeactivated()
{
    if (UPremiumWalletSubsystem* Wallet = UPremiumWalletSubsystem::Get(this))
        Wallet->OnLidsChanged.RemoveDynamic(this, &UPremiumShopWidget::HandleLidsChanged);
    if (UPremiumShopSubsystem* Shop = UPremiumShopSubsystem::Get(this))
        Shop->OnShopChanged.RemoveDynamic(this, &UPremiumShopWidget::HandleShopChanged);
    Super::NativeOnDeactivated();
}

// Gives null when the selected id has no card, as on an empty tab, so callers have to check the
// result.
UWidget* UPremiumShopWidget::NativeGetDesiredFocusTarget() const
{
    return GetItemCard(SelectedItemId);
}

// The preview pass comes before the focused child handles the key, which lets the grid step take
// it first. If StepFocusAcrossGrid returns no widget, the key goes on to the base class.
FReply UPremiumShopWidget::NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
    // The cards are gathered through ShownItemIds because that array holds the order on screen,
    // while ItemCards is only a lookup by id.
    TArray<UWidget*> Cards;
    for (const FName& Id : ShownItemIds)
        if (USorvoSelectableCard* Card = GetItemCard(Id))
            Cards.Add(Card);
    if (UWidget* Focused = SorvoUI::StepFocusAcrossGrid(Cards, InKeyEvent.GetKey()))
    {
        if (GridScroll)
            GridScroll->ScrollWidgetIntoView(Focused, false);
        return FReply::Handled();
    }
    return Super::NativeOnPreviewKeyDown(InGeometry, InKeyEvent);
}

// The arguments are ignored and the balance is read again from the wallet. The cards are rebuilt
// too, since a new balance can change which items are affordable and so their pills, price colours
// and buttons.
void UPremiumShopWidget::HandleLidsChanged(int32, int32, const FString&)
{
    RefreshAll();
}

void UPremiumShopWidget::HandleShopChanged()
{
    RefreshAll();
}

// Keeps the selection where it can: RebuildGrid changes SelectedItemId only when that item no
// longer has a card. The status line is left alone, so a message set just before a refresh stays
// readable.
void UPremiumShopWidget::RefreshAll()
{
    if (UPremiumWalletSubsystem::Get(this))
        RefreshHeader();
    RebuildTabs();
    RebuildGrid();
}

void UPremiumShopWidget::RefreshHeader()
{
    const UPremiumWalletSubsystem* Wallet = UPremiumWalletSubsystem::Get(this);
    if (!Wallet || !LidsText || !EarnText)
        return;
    // AsNumber groups digits by the player's culture, so 12500 reads as 12,500 in English.
    LidsText->SetText(FText::AsNumber(Wallet->GetBalance()));
    LidsText->SetColorAndOpacity(FSlateColor(ShopGold));
    EarnText->SetText(FText::AsNumber(Wallet->GetRemainingEarnToday()));
}

// The buttons are made again because the current tab is marked in its label text, so a change of
// category alters two labels.
void UPremiumShopWidget::RebuildTabs()
{
    if (!TabRow)
        return;
    TabRow->ClearChildren();
    for (const FShopTab& Tab : ShopTabs)
    {
        // The widget name is built from the enum's name, so the vehicle tab is called Tab_Vehicle,
        // whatever its visible label says.
        USorvoMenuButton* Button = WidgetTree->ConstructWidget<USorvoMenuButton>(
            USorvoMenuButton::StaticClass(), FName(*FString::Printf(TEXT("Tab_%s"), *StaticEnum<EShopItemCategory>()->GetNameStringByValue(int64(Tab.Category)))));
        Button->SetChoiceStyle();
        // The current tab is put in brackets: "[ YARD ]" when chosen, "YARD" otherwise.
        Button->SetLabel(FText::FromString(Tab.Category == CurrentCategory ? FString::Printf(TEXT("[ %s ]"), Tab.Label) : FString(Tab.Label)));
        // The click comes long after the loop has ended, so the category is captured by value.
        const EShopItemCategory Category = Tab.Category;
        Button->OnClicked().AddWeakLambda(this, [this, Category] { OnTabClicked(Category); });
        TabRow->AddChildToHorizontalBox(Button)->SetPadding(FMargin(0.f, 0.f, 8.f, 0.f));
    }
}

// Drops the old selection, so the new tab opens on its first card, and clears a message that
// belonged to the previous tab. The header is not touched, as changing tabs does not alter the
// balance.
void UPremiumShopWidget::OnTabClicked(EShopItemCategory Category)
{
    CurrentCategory = Category;
    SelectedItemId = NAME_None;
    SetStatus(FString(), true);
    RebuildTabs();
    RebuildGrid();
}

// Empties the grid together with its bookkeeping, then adds a card for each catalogue item of the
// current category, in catalogue order. ItemCards and ShownItemIds are reset along with the
// widgets, so neither still lists a card that was removed.
void UPremiumShopWidget::RebuildGrid()
{
    if (!CardGrid)
        return;
    CardGrid->ClearChildren();
    ItemCards.Reset();
    ShownItemIds.Reset();
    // This reset is needed because ShowItemDetails returns early when asked for the id it already
    // shows. Without it, reselecting the same item after a purchase would leave the cleared panel
    // empty.
    DetailItemId = NAME_None;
    if (DetailBox)
        DetailBox->ClearChildren();
    const UPremiumShopSubsystem* Shop = UPremiumShopSubsystem::Get(this);
    if (!Shop)
        return;
    // An id without a row is skipped, as is a row of another category.
    for (const FName& Id : Shop->GetCatalogItems())
        if (const FShopItemRow* Row = Shop->FindItem(Id); Row && Row->Category == CurrentCategory)
            AddItemCard(Id);
    if (!ShownItemIds.IsEmpty())
    {
        // After a purchase the same item normally stays selected. If its card is gone, or nothing
        // was selected, the first card takes over.
        if (!ItemCards.Contains(SelectedItemId))
            SelectedItemId = ShownItemIds[0];
        SelectItem(SelectedItemId);
        return;
    }
    // An empty tab has two readings: with no catalogue issues the category simply has no items,
    // and with issues the player is pointed to the log.
    const FText Empty = Shop->CatalogIssues.IsEmpty() ? LOCTEXT("EmptyTab", "Nothing here yet.")
                                                      : LOCTEXT("TablesMissing", "Shop data missing -- see the log.");
    CardGrid->AddChildToWrapBox(SorvoUI::MakeText(WidgetTree, Empty, 13.f, ShopGrey, false));
}

// Turns one catalogue row into a card: state, price and owned count choose the pill, then picture,
// name, price row and action button are stacked. The card is entered in ItemCards and ShownItemIds
// only at the end, so an early return leaves no trace in either.
void UPremiumShopWidget::AddItemCard(FName ItemId)
{
    UPremiumShopSubsystem* Shop = UPremiumShopSubsystem::Get(this);
    const UPremiumWalletSubsystem* Wallet = UPremiumWalletSubsystem::Get(this);
    const FShopItemRow* Row = Shop ? Shop->FindItem(ItemId) : nullptr;
    if (!Shop || !Wallet || !Row || !CardGrid)
        return;
    FString StateText;
    // StateText is only filled to satisfy the call here; the detail panel is where the reason is
    // shown.
    const EShopItemState State = Shop->GetItemOwnership(ItemId, StateText);
    const int32 Price = Shop->GetPriceForItem(ItemId);
    const int32 Owned = Wallet->GetOwnedCount(ItemId);

    FText Pill;
    FLinearColor PillColour = ShopBlue;
    switch (State)
    {
    // An item can be owned and still be for sale, so the count decides the pill: "OWNED x3" in
    // green with three held, "AVAILABLE" in blue with none.
    case EShopItemState::Available:
        Pill = Owned > 0 ? FText::Format(LOCTEXT("PillOwnedCount", "OWNED x{0}"), FText::AsNumber(Owned)) : LOCTEXT("PillAvailable", "AVAILABLE");
        PillColour = Owned > 0 ? ShopGreen : ShopBlue;
        break;
    case EShopItemState::Unaffordable:
        // At a price of 500 and a balance of 320 this reads "NEED 180 MORE". The floor of zero
        // keeps a negative number off the pill if the balance already covers the price.
        Pill = FText::Format(LOCTEXT("PillNeedMore", "NEED {0} MORE"), FText::AsNumber(std::max(Price - Wallet->GetBalance(), 0)));
        PillColour = ShopRed;
        break;
    case EShopItemState::Owned:
        Pill = LOCTEXT("PillOwned", "OWNED");
        PillColour = ShopGreen;
        break;
    case EShopItemState::Locked:
        Pill = LOCTEXT("PillLocked", "LOCKED");
        PillColour = ShopLockedGrey;
        break;
    case EShopItemState::Reclaim:
        Pill = LOCTEXT("PillReclaim", "IN STORAGE");
        PillColour = ShopAmber;
        break;
    }
    // An owned livery says whether it is the one on its vehicle, whatever else holds.
    if (Row->GrantType == EShopGrantType::Cosmetic && Owned > 0)
        if (const FPremiumCosmeticRow* Cosmetic = FindCosmeticRow(Row->GrantTargetId);
            Cosmetic && Wallet->GetEquippedCosmetic(Cosmetic->VehicleType) == Row->GrantTargetId)
        {
            // Replaces the pill picked from the state above. The owned count is kept under the
            // shop item's id, but the equipped livery is compared by the cosmetic row's name,
            // which is the GrantTargetId.
            Pill = LOCTEXT("PillEquipped", "EQUIPPED");
            PillColour = ShopGreen;
        }

    USorvoSelectableCard* Card = WidgetTree->ConstructWidget<USorvoSelectableCard>(
        USorvoSelectableCard::StaticClass(), FName(*FString::Printf(TEXT("Item_%s"), *ItemId.ToString())));
    // The card's content lives in the card's own tree, so a rebuild lets go of it with the card.
    UWidgetTree* Tree = Card->WidgetTree;
    USizeBox* Width = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    Width->SetWidthOverride(212.f);
    UVerticalBox* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    Width->SetContent(Column);
    if (UWidget* Visual = MakeItemVisual(Tree, *Row, 214.f, 120.f))
        Column->AddChildToVerticalBox(Visual)->SetHorizontalAlignment(HAlign_Center);

    // The fixed height keeps price rows and buttons level between neighbouring cards, whether a
    // name takes one line or wraps.
    USizeBox* NameBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    NameBox->SetHeightOverride(40.f);
    NameBox->SetContent(SorvoUI::MakeText(Tree, Row->DisplayName, 14.f, ShopWhite, true));
    Column->AddChildToVerticalBox(NameBox)->SetPadding(FMargin(0.f, 6.f, 0.f, 0.f));

    UHorizontalBox* PriceRow = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    // An item that is owned or in storage has nothing left to pay, so an empty text stands in for
    // the price. It still fills the row, which keeps the pill at the right edge. The casts give
    // both branches of the conditional one common type.
    UWidget* PriceWidget = State == EShopItemState::Owned || State == EShopItemState::Reclaim
                               ? static_cast<UWidget*>(SorvoUI::MakeTextLine(Tree, FText::GetEmpty(), 16.f, ShopWhite))
                               : static_cast<UWidget*>(MakeLidPrice(Tree, Price, 16.f, State == EShopItemState::Unaffordable ? ShopRed : ShopGold));
    UHorizontalBoxSlot* PriceSlot = PriceRow->AddChildToHorizontalBox(PriceWidget);
    PriceSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    PriceSlot->SetVerticalAlignment(VAlign_Center);
    PriceRow->AddChildToHorizontalBox(MakePill(Tree, Pill, PillColour, 10.f))->SetVerticalAlignment(VAlign_Center);
    Column->AddChildToVerticalBox(PriceRow);

    FText Label;
    TFunction<void()> Action;
    // One call decides both the label and the callback, so the button and the activation of the
    // card cannot drift apart. Without an action the button stays visible as a disabled BUY.
    const bool bHasAction = GetItemAction(ItemId, Label, Action);
    USorvoMenuButton* Button = Tree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass(),
                                                                       FName(*FString::Printf(TEXT("Action_%s"), *ItemId.ToString())));
    Button->SetActionStyle();
    Button->SetLabel(bHasAction ? Label : LOCTEXT("Buy", "BUY"));
    Button->SetIsEnabled(bHasAction);
    if (bHasAction)
        Button->OnClicked().AddLambda([Action] { Action(); });
    Column->AddChildToVerticalBox(Button)->SetPadding(FMargin(0.f, 8.f, 0.f, 0.f));

    Card->SetBody(Width);
    if (State == EShopItemState::Locked)
        Card->SetRenderOpacity(0.6f);
    // The callbacks are stored in the card, so they hold the screen weakly: they neither keep it
    // alive nor call into it once it is gone.
    const TWeakObjectPtr<UPremiumShopWidget> Self(this);
    Card->OnCardClicked = [Self, ItemId](USorvoSelectableCard*) {
        if (UPremiumShopWidget* Screen = Self.Get())
            Screen->SelectItem(ItemId);
    };
    Card->OnCardHoverChanged = [Self, ItemId](USorvoSelectableCard*, bool bEntered) {
        if (UPremiumShopWidget* Screen = Self.Get())
            Screen->OnCardHovered(ItemId, bEntered);
    };
    // Activating the card does the same as pressing its button. Without an action the callback is
    // left unset.
    if (bHasAction)
        Card->OnCardActivated = [Action](USorvoSelectableCard*) { Action(); };
    CardGrid->AddChildToWrapBox(Card);
    ItemCards.Add(ItemId, Card);
    ShownItemIds.Add(ItemId);
}

// Hovering only previews an item. When the pointer leaves, the panel goes back to the selected
// item, whose id was not changed.
void UPremiumShopWidget::OnCardHovered(FName ItemId, bool bEntered)
{
    ShowItemDetails(bEntered ? ItemId : SelectedItemId);
}

// Works out what a player can do with an item now and returns the label and callback for it. On
// false neither output has been written, so the caller must supply its own label.
bool UPremiumShopWidget::GetItemAction(FName ItemId, FText& OutLabel, TFunction<void()>& OutAction)
{
    UPremiumShopSubsystem* Shop = UPremiumShopSubsystem::Get(this);
    const UPremiumWalletSubsystem* Wallet = UPremiumWalletSubsystem::Get(this);
    const FShopItemRow* Row = Shop ? Shop->FindItem(ItemId) : nullptr;
    if (!Shop || !Wallet || !Row)
        return false;
    const TWeakObjectPtr<UPremiumShopWidget> Self(this);
    // An owned livery is dealt with before the state switch, because the Owned state has no action
    // there, while a livery can still be put on or taken off.
    if (Row->GrantType == EShopGrantType::Cosmetic && Wallet->GetOwnedCount(ItemId) > 0)
        if (const FPremiumCosmeticRow* Cosmetic = FindCosmeticRow(Row->GrantTargetId))
        {
            const EVehicleType Type = Cosmetic->VehicleType;
            const FName CosmeticId = Row->GrantTargetId;
            // The flag is captured as it stands when the card is built. OnEquipClicked rebuilds
            // the grid afterwards, so the next click gets a fresh value.
            const bool bEquipped = Wallet->GetEquippedCosmetic(Type) == CosmeticId;
            OutLabel = bEquipped ? LOCTEXT("Unequip", "REMOVE") : LOCTEXT("Equip", "EQUIP");
            OutAction = [Self, Type, CosmeticId, bEquipped] {
                if (UPremiumShopWidget* Screen = Self.Get())
                    Screen->OnEquipClicked(Type, CosmeticId, bEquipped);
            };
            return true;
        }
    FString StateText;
    switch (Shop->GetItemOwnership(ItemId, StateText))
    {
    case EShopItemState::Available:
        OutLabel = LOCTEXT("Buy", "BUY");
        OutAction = [Self, ItemId] {
            if (UPremiumShopWidget* Screen = Self.Get())
                Screen->ConfirmPurchase(ItemId);
        };
        return true;
    case EShopItemState::Reclaim:
        OutLabel = LOCTEXT("Reclaim", "TAKE OUT");
        OutAction = [Self, ItemId] {
            if (UPremiumShopWidget* Screen = Self.Get())
                Screen->OnTakeOutClicked(ItemId);
        };
        return true;
    // Owned, Locked and Unaffordable items end here and offer nothing to press.
    default: return false;
    }
}

// Marks the chosen card and unmarks the rest by comparing ids, then brings the detail panel in
// line. The cards are held weakly, so each is checked before use.
void UPremiumShopWidget::SelectItem(FName ItemId)
{
    SelectedItemId = ItemId;
    for (const auto& [Id, Card] : ItemCards)
        if (USorvoSelectableCard* Shown = Card.Get())
            Shown->SetSelected(Id == ItemId);
    ShowItemDetails(ItemId);
}

void UPremiumShopWidget::AddDetailCaption(UVerticalBox* Box, const FText& Text)
{
    AddToVerticalBox(Box, SorvoUI::MakeCaption(WidgetTree, Text), false, FMargin(0.f, 12.f, 0.f, 2.f), HAlign_Fill);
}

void UPremiumShopWidget::AddDetailLine(UVerticalBox* Box, const FString& Text, const FLinearColor& Colour, float Size)
{
    AddToVerticalBox(Box, SorvoUI::MakeText(WidgetTree, FText::FromString(Text), Size, Colour, true), false,
                     FMargin(0.f, 3.f, 0.f, 0.f), HAlign_Fill);
}

// Fills the detail panel for a selected or hovered item. Asking for the item already shown does
// nothing, which spares a rebuild when the pointer crosses the selected card; a caller that needs
// a redraw must clear DetailItemId first, as RebuildGrid does.
void UPremiumShopWidget::ShowItemDetails(FName ItemId)
{
    if (ItemId == DetailItemId || !DetailBox)
        return;
    DetailItemId = ItemId;
    DetailBox->ClearChildren();
    // The last item may have been scrolled down, so the new one starts at its top.
    if (DetailScroll)
        DetailScroll->ScrollToStart();
    const UPremiumShopSubsystem* Shop = UPremiumShopSubsystem::Get(this);
    const UPremiumWalletSubsystem* Wallet = UPremiumWalletSubsystem::Get(this);
    const FShopItemRow* Row = Shop ? Shop->FindItem(ItemId) : nullptr;
    if (!Shop || !Wallet || !Row)
        return;
    UWidgetTree* Tree = WidgetTree;
    FString StateText;
    const EShopItemState State = Shop->GetItemOwnership(ItemId, StateText);
    if (UWidget* Visual = MakeItemVisual(Tree, *Row, 366.f, 206.f))
        AddToVerticalBox(DetailBox, Visual, false, FMargin(0.f), HAlign_Left);
    AddToVerticalBox(DetailBox, SorvoUI::MakeText(Tree, Row->DisplayName, 22.f, ShopGold, true), false, FMargin(0.f, 10.f, 0.f, 0.f), HAlign_Fill);
    AddToVerticalBox(DetailBox, MakeLidPrice(Tree, Shop->GetPriceForItem(ItemId), 18.f, ShopWhite), false, FMargin(0.f, 2.f, 0.f, 0.f), HAlign_Left);
    if (!Row->Description.IsEmpty())
        AddToVerticalBox(DetailBox, SorvoUI::MakeText(Tree, Row->Description, 13.f, ShopLightGrey, true), false,
                         FMargin(0.f, 8.f, 0.f, 0.f), HAlign_Fill);

    // A card pack lists its cards one by one with their pictures; the other grant types use the
    // text lines that DescribeItem returns.
    if (Row->GrantType == EShopGrantType::CardPack)
    {
        AddDetailCaption(DetailBox, LOCTEXT("PackContents", "CONTAINS EXACTLY"));
        const UCardSubsystem* Cards = UCardSubsystem::Get(this);
        if (const FCardPackRow* Pack = FindCardPackRow(Row->GrantTargetId); Pack && Cards)
            for (const FName& CardId : Pack->CardIds)
            {
                FCardDefinition Definition;
                if (!Cards->GetCardDefinition(CardId, Definition))
                    continue;
                UHorizontalBox* Line = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
                UHorizontalBoxSlot* FaceSlot = Line->AddChildToHorizontalBox(MakeCardEffectTile(Tree, Definition, 96.f, 60.f));
                FaceSlot->SetVerticalAlignment(VAlign_Top);
                FaceSlot->SetPadding(FMargin(0.f, 0.f, 10.f, 0.f));
                UVerticalBox* Words = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
                Line->AddChildToHorizontalBox(Words)->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
                Words->AddChildToVerticalBox(SorvoUI::MakeText(Tree, Definition.CardName, 14.f, ShopWhite, true));
                // The words name the rarity, but their colour comes from the card's category.
                Words->AddChildToVerticalBox(SorvoUI::MakeText(
                    Tree, StaticEnum<ECardRarity>()->GetDisplayNameTextByValue(int64(Definition.Rarity)), 11.f,
                    GetColorForCardCategory(Definition.Category), false));
                Words->AddChildToVerticalBox(SorvoUI::MakeText(Tree, Definition.Description, 11.f, ShopLightGrey, true));
                AddToVerticalBox(DetailBox, Line, false, FMargin(0.f, 6.f, 0.f, 0.f), HAlign_Fill);
            }
    }
    else
    {
        const TArray<FText> Lines = Shop->DescribeItem(ItemId);
        if (!Lines.IsEmpty())
        {
            AddDetailCaption(DetailBox, LOCTEXT("WhatYouGet", "WHAT YOU GET"));
            for (const FText& Line : Lines)
                AddToVerticalBox(DetailBox, SorvoUI::MakeText(Tree, Line, 13.f, ShopWhite, true), false, FMargin(0.f, 3.f, 0.f, 0.f), HAlign_Fill);
        }
    }
    if (!StateText.IsEmpty())
    {
        // The same state text serves two purposes. For an item that is owned or in storage it is a
        // status in green; otherwise it is the reason against buying, in red.
        const bool bHeld = State == EShopItemState::Owned || State == EShopItemState::Reclaim;
        AddDetailCaption(DetailBox, bHeld ? LOCTEXT("StatusCaption", "STATUS") : LOCTEXT("WhyNot", "CAN'T BUY YET"));
        AddDetailLine(DetailBox, StateText, bHeld ? ShopGreen : ShopRed, 13.f);
    }
    // Lids are only earned here: without a store, say how.
    const IPremiumStoreProvider* Store = Shop->GetStoreProvider();
    if (!Store || !Store->IsStoreAvailable())
        AddToVerticalBox(DetailBox,
                         SorvoUI::MakeText(Tree,
                                           FText::Format(LOCTEXT("EarnHint", "Earn {0} from day grades, golden bins, milestones and new regions."),
                                                         FText::FromString(ShopCurrencyName())),
                                           11.f, ShopGrey, true),
                         false, FMargin(0.f, 14.f, 0.f, 0.f), HAlign_Fill);
}

// Picks a picture by grant type, for the grid at 214 by 120 and for the detail panel at 366 by
// 206. The widgets are made in the tree passed in, so a card's picture belongs to the card and not
// to the screen.
UWidget* UPremiumShopWidget::MakeItemVisual(UWidgetTree* Tree, const FShopItemRow& Row, float Width, float Height) const
{
    if (!Tree)
        return nullptr;
    // The badge size follows the picture height, rounded and held between 10 and 22. A height of
    // 120 gives 13; a height of 206 gives 22.3, which rounds to 22.
    const float BadgeSize = float(std::clamp(int32(std::floor(Height * 0.10833334f + 0.5f)), 10, 22));
    auto Badge = [Tree, BadgeSize](const TCHAR* Text, const FLinearColor& Colour) {
        return MakeChip(Tree, FText::FromString(Text), Colour, BadgeSize);
    };
    auto Tile = [Tree, Width, Height](UTexture2D* Icon, UTexture2D* Corner, UWidget* TopRight, const FLinearColor& Tint) {
        return MakeIconTile(Tree, Icon, Width, Height, Tint, Corner, TopRight);
    };
    // Artwork for the vehicle type is preferred. Without it the vehicle picture is used, and the
    // corner icon, badge and tint are not passed on to it.
    auto VehiclePicture = [&](EVehicleType Type, UTexture2D* Corner, UWidget* TopRight, const FLinearColor& Tint) -> UWidget* {
        if (UTexture2D* Art = SorvoUI::GetArtIcon(Type))
            return Tile(Art, Corner, TopRight, Tint);
        return SorvoUI::MakePictureOfVehicle(Tree, Type, Width, Height, false);
    };
    // Used when no better picture can be found: the row's swatch colour with its display name.
    auto Fallback = [&]() -> UWidget* { return SorvoUI::MakePicture(Tree, nullptr, Width, Height, Row.SwatchColor, Row.DisplayName, nullptr); };
    switch (Row.GrantType)
    {
    case EShopGrantType::YardAnnex:
        // The badges of the yard and helper items are fixed texts, not values read from the row.
        return Tile(SorvoUI::GetGlyphIcon(TEXT("Fleet")), SorvoUI::GetGlyphIcon(TEXT("Office")), Badge(TEXT("+50%"), ShopGreen), ShopTileTint);
    case EShopGrantType::HelperSlot:
        return Tile(SorvoUI::GetGlyphIcon(TEXT("AIHelpers")), nullptr, Badge(TEXT("+1"), ShopGreen), ShopTileTint);
    case EShopGrantType::HelperPerk:
        return Tile(SorvoUI::GetGlyphIcon(TEXT("AIHelpers")), SorvoUI::GetGlyphIcon(TEXT("Star")), Badge(TEXT("PRO"), ShopGold), ShopTileTint);
    case EShopGrantType::CardPack:
    {
        // The pack shows its best card: the highest rarity, the earlier on a tie.
        const FCardPackRow* Pack = FindCardPackRow(Row.GrantTargetId);
        const UCardSubsystem* Cards = UCardSubsystem::Get(this);
        bool bBest = false;
        FCardDefinition Best;
        if (Pack && Cards)
            for (const FName& CardId : Pack->CardIds)
            {
                // bBest lets the first known card win whatever its rarity; after that only a
                // strictly higher one replaces it. With rarities ranked 1, 3, 3 the second card is
                // shown.
                FCardDefinition Definition;
                if (Cards->GetCardDefinition(CardId, Definition) && (!bBest || Definition.Rarity > Best.Rarity))
                {
                    Best = Definition;
                    bBest = true;
                }
            }
        // Reached when the pack row, the card subsystem or all of the pack's definitions are
        // missing. Past this point Pack is known to be set, since bBest can only become true with
        // it.
        if (!bBest)
            return Tile(SorvoUI::GetGlyphIcon(TEXT("Documents")), nullptr, nullptr, ShopTileTint);
        return Tile(GetCardEffectIcon(Best), SorvoUI::GetGlyphIcon(TEXT("Documents")),
                    Badge(*FString::Printf(TEXT("x%d"), Pack->CardIds.Num()), ShopBlue),
                    ShopScaled(GetColorForCardCategory(Best.Category), 0.75f));
    }
    case EShopGrantType::Cosmetic:
        if (const FPremiumCosmeticRow* Cosmetic = FindCosmeticRow(Row.GrantTargetId))
            return VehiclePicture(Cosmetic->VehicleType, nullptr, nullptr, ShopScaled(Row.SwatchColor, 0.8f));
        return Fallback();
    case EShopGrantType::PremiumVehicle:
    case EShopGrantType::Bundle:
    {
        // Type has no value until ResolveItemVehicleType returns true, so it must not be read
        // before that check.
        EVehicleType Type;
        if (!ResolveItemVehicleType(Row, Type))
            return Fallback();
        if (Row.GrantType == EShopGrantType::PremiumVehicle)
            return VehiclePicture(Type, SorvoUI::GetGlyphIcon(TEXT("GoldLid")), Badge(TEXT("GOLD"), ShopGold), ShopTileTint);
        // The picture stands for one item of the bundle and the badge counts the others: three
        // items give "+2", and one or none gives "+0".
        const int32 More = Row.BundleItemIds.Num() < 2 ? 0 : Row.BundleItemIds.Num() - 1;
        return VehiclePicture(Type, SorvoUI::GetGlyphIcon(TEXT("Documents")), Badge(*FString::Printf(TEXT("+%d"), More), ShopBlue),
                              ShopTileTint);
    }
    default: return Fallback();
    }
}

// Puts the lid glyph in front of the amount, in a square box 8 units larger than the font size, so
// 24 for a 16 point price. If the glyph cannot be found, the amount appears alone.
UHorizontalBox* UPremiumShopWidget::MakeLidPrice(UWidgetTree* Tree, int32 Lids, float FontSize, const FLinearColor& Colour)
{
    if (!Tree)
        return nullptr;
    UHorizontalBox* Row = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    if (UTexture2D* Glyph = SorvoUI::GetGlyphIcon(TEXT("GoldLid")))
    {
        USizeBox* Box = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
        Box->SetWidthOverride(FontSize + 8.f);
        Box->SetHeightOverride(FontSize + 8.f);
        UImage* Image = Tree->ConstructWidget<UImage>(UImage::StaticClass());
        Image->SetBrushFromTexture(Glyph, false);
        // The glyph is drawn white; a lid is gold.
        Image->SetColorAndOpacity(ShopGold);
        Box->SetContent(Image);
        UHorizontalBoxSlot* GlyphSlot = Row->AddChildToHorizontalBox(Box);
        GlyphSlot->SetPadding(FMargin(0.f, 0.f, 5.f, 0.f));
        GlyphSlot->SetVerticalAlignment(VAlign_Center);
    }
    Row->AddChildToHorizontalBox(SorvoUI::MakeTextLine(Tree, FText::AsNumber(Lids), FontSize, Colour))->SetVerticalAlignment(VAlign_Center);
    return Row;
}

// Shop needs no check of its own after the row test, because a row can only have been found
// through it. An unknown item gives an empty text.
FText UPremiumShopWidget::GetPurchaseQuestion(FName ItemId) const
{
    const UPremiumShopSubsystem* Shop = UPremiumShopSubsystem::Get(this);
    const FShopItemRow* Row = Shop ? Shop->FindItem(ItemId) : nullptr;
    if (!Row)
        return FText::GetEmpty();
    return FText::FromString(FString::Printf(TEXT("Buy %s for %d %s?"), *Row->DisplayName.ToString(), Shop->GetPriceForItem(ItemId),
                                             *ShopCurrencyName()));
}

// Nothing is bought here: the purchase starts only when the modal's action calls
// OnPurchaseConfirmed. The weak binding drops the answer if the screen has been destroyed
// meanwhile.
void UPremiumShopWidget::ConfirmPurchase(FName ItemId)
{
    UPremiumShopSubsystem* Shop = UPremiumShopSubsystem::Get(this);
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    if (!Shop || !UI || !Shop->FindItem(ItemId))
        return;
    if (UConfirmModalWidget* Modal = UI->PushModal<UConfirmModalWidget>())
        Modal->Configure(GetPurchaseQuestion(ItemId),
                         FConfirmModalAction::CreateWeakLambda(this, [this, ItemId] { OnPurchaseConfirmed(ItemId); }));
}

void UPremiumShopWidget::OnPurchaseConfirmed(FName ItemId)
{
    UPremiumShopSubsystem* Shop = UPremiumShopSubsystem::Get(this);
    if (!Shop)
        return;
    FString Message;
    // Only the id is handed over, not the price quoted in the question. The message is shown for
    // success and failure alike, and the flag just picks its colour.
    const bool bBought = Shop->PurchaseItem(ItemId, Message);
    SetStatus(Message, bBought);
    RefreshAll();
}

// Works as a toggle: for a livery that was equipped, NAME_None is passed to take it off, otherwise
// its own id is passed to put it on. The rebuild then updates the EQUIPPED pill and the button
// label.
void UPremiumShopWidget::OnEquipClicked(EVehicleType VehicleType, FName CosmeticId, bool bWasEquipped)
{
    UPremiumShopSubsystem* Shop = UPremiumShopSubsystem::Get(this);
    if (!Shop)
        return;
    FString Message;
    const bool bDone = Shop->EquipLivery(VehicleType, bWasEquipped ? NAME_None : CosmeticId, Message);
    SetStatus(Message, bDone);
    RefreshHeader();
    RebuildTabs();
    RebuildGrid();
}

// Brings a vehicle back from storage, then rebuilds the cards so that the pill and the button
// follow the new state.
void UPremiumShopWidget::OnTakeOutClicked(FName ItemId)
{
    UPremiumShopSubsystem* Shop = UPremiumShopSubsystem::Get(this);
    if (!Shop)
        return;
    FString Message;
    const bool bDone = Shop->ReclaimVehicle(ItemId, Message);
    SetStatus(Message, bDone);
    RefreshHeader();
    RebuildTabs();
    RebuildGrid();
}

// An empty message clears the line, which is how activation and a change of tab use it.
void UPremiumShopWidget::SetStatus(const FString& Message, bool bGood)
{
    if (!StatusText)
        return;
    StatusText->SetText(FText::FromString(Message));
    StatusText->SetColorAndOpacity(FSlateColor(bGood ? ShopGreen : ShopRed));
}

// Gives null both for an id that is not in the grid now and for a card that has since been
// destroyed, as the map holds weak pointers.
USorvoSelectableCard* UPremiumShopWidget::GetItemCard(FName ItemId) const
{
    const TWeakObjectPtr<USorvoSelectableCard>* Card = ItemCards.Find(ItemId);
    return Card ? Card->Get() : nullptr;
}

// The button sits in the card's own widget tree, so the search has to start there. The name format
// must match the one used in AddItemCard, or nothing is found.
USorvoMenuButton* UPremiumShopWidget::GetItemButton(FName ItemId) const
{
    const USorvoSelectableCard* Card = GetItemCard(ItemId);
    return Card && Card->WidgetTree
               ? Card->WidgetTree->FindWidget<USorvoMenuButton>(FName(*FString::Printf(TEXT("Action_%s"), *ItemId.ToString())))
               : nullptr;
}

// The false argument turns off the warning for a missing row, so callers handle null as an
// ordinary result. A missing table gives null as well.
const FCardPackRow* UPremiumShopWidget::FindCardPackRow(FName RowName) const
{
    const UPremiumShopSubsystem* Shop = UPremiumShopSubsystem::Get(this);
    return Shop && Shop->CardPacks ? Shop->CardPacks->FindRow<FCardPackRow>(RowName, TEXT("Premium shop"), false) : nullptr;
}

const FPremiumCosmeticRow* UPremiumShopWidget::FindCosmeticRow(FName RowName) const
{
    const UPremiumShopSubsystem* Shop = UPremiumShopSubsystem::Get(this);
    return Shop && Shop->Cosmetics ? Shop->Cosmetics->FindRow<FPremiumCosmeticRow>(RowName, TEXT("Premium shop"), false) : nullptr;
}

// Finds the vehicle type that pictures an item. A premium vehicle uses its variant's base type; a
// bundle uses its first premium vehicle, in list order, that resolves. Other grant types return
// false and leave the output unwritten.
bool UPremiumShopWidget::ResolveItemVehicleType(const FShopItemRow& Row, EVehicleType& OutVehicleType) const
{
    const UPremiumShopSubsystem* Shop = UPremiumShopSubsystem::Get(this);
    if (!Shop)
        return false;
    if (Row.GrantType == EShopGrantType::PremiumVehicle)
    {
        const FPremiumVehicleVariantRow* Variant = Shop->FindVehicleVariant(Row.GrantTargetId);
        if (!Variant)
            return false;
        OutVehicleType = Variant->BaseType;
        return true;
    }
    // Only premium vehicle items are followed, so the recursion goes one level deep. A bundle
    // inside a bundle is passed over and cannot cause a loop.
    if (Row.GrantType == EShopGrantType::Bundle)
        for (const FName& Id : Row.BundleItemIds)
            if (const FShopItemRow* Item = Shop->FindItem(Id);
                Item && Item->GrantType == EShopGrantType::PremiumVehicle && ResolveItemVehicleType(*Item, OutVehicleType))
                return true;
    return false;
}

#undef LOCTEXT_NAMESPACE
