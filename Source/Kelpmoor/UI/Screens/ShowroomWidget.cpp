/*
 * Draws the shop screen of one vehicle showroom: a grid of cards for the vehicles and trailers it
 * stocks, and beside it the details of a single offer. InitShowroom supplies the showroom and
 * activation draws the screen, in either order. Vehicles and trailers share one integer id space,
 * where trailers start at TrailerOfferBase and -1 means no offer; the cards, the selection and the
 * shown details all use these ids. A purchase goes through the showroom, which accepts it or gives
 * a reason for refusing, and afterwards the funds, the yard count and the cards are redrawn, since
 * one purchase can change them all.
 */
#include "Kelpmoor/UI/Screens/ShowroomWidget.h"

#include <cmath>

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
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Economy/VehicleShowroom.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/UI/Screens/ManagementScreenWidgets.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoSelectableCard.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"
#include "Kelpmoor/Vehicle/ShowroomInteractionComponent.h"

// Keys are looked up within this namespace. Some are used twice below (PillOwned, OwnedLabel,
// WhyNot, DetailsCaption), so their English text has to stay the same in both places.
#define LOCTEXT_NAMESPACE "Showroom"

KP_BEGIN_CLASS(UShowroomWidget)
KP_PROPERTY(HeaderText, Plain)
KP_PROPERTY(FundsText, Plain)
KP_PROPERTY(YardText, Plain)
KP_PROPERTY(CardGrid, Plain)
KP_PROPERTY(DetailScroll, Plain)
KP_PROPERTY(DetailBox, Plain)
KP_PROPERTY(StatusText, Plain)
KP_PROPERTY(CloseButton, Plain)
KP_END_CLASS()

const FLinearColor UShowroomWidget::Amber(1.f, 0.78f, 0.25f, 1.f);
// Something already owned, repairs cheaper than normal, and a purchase that went through.
const FLinearColor UShowroomWidget::Green(0.45f, 0.9f, 0.45f, 1.f);
// Can be bought and none owned yet; also the electric power row.
const FLinearColor UShowroomWidget::Blue(0.45f, 0.75f, 1.f, 1.f);
// Worth noticing but not a refusal in itself: dearer repairs or a trailer needed. The full yard
// uses it too, both on the pill and in the header.
const FLinearColor UShowroomWidget::Orange(1.f, 0.75f, 0.1f, 1.f);
// Refusals: too expensive, a trailer that can't be bought, a failed purchase, and the reason text
// in the details.
const FLinearColor UShowroomWidget::Red(1.f, 0.42f, 0.32f, 1.f);
// Pills of the offers whose whole card is faded as well.
const FLinearColor UShowroomWidget::Grey(0.5f, 0.5f, 0.52f, 1.f);
const FLinearColor UShowroomWidget::LightGrey(0.8f, 0.8f, 0.8f, 1.f);
const FLinearColor UShowroomWidget::HintGrey(0.6f, 0.6f, 0.6f, 1.f);
const FLinearColor UShowroomWidget::White(1.f, 1.f, 1.f, 1.f);

namespace {
// Null when there is no game instance, for example outside a running game, so callers check the
// result before using it.
UFleetManagementSubsystem* ShowroomFleet(const UObject* Context)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(Context);
    return Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
}

// The base price from the settings, or 0 when the settings are null or their table has no entry
// for the type.
float ShowroomVehiclePrice(const UTruckYardSettings* Settings, EVehicleType Type)
{
    const float* Price = Settings ? Settings->BasePurchasePriceByType.Find(Type) : nullptr;
    return Price ? *Price : 0.f;
}

// Counts by walking the whole fleet; each comparison adds 1 or 0. Fleet must not be null, which
// the callers check first.
int32 ShowroomOwnedVehicles(const UFleetManagementSubsystem* Fleet, EVehicleType Type)
{
    int32 Count = 0;
    for (const FFleetVehicleData& Vehicle : Fleet->Vehicles)
        Count += Vehicle.VehicleType == Type;
    return Count;
}

// The trailer counterpart of the count above, with the same need for a valid Fleet.
int32 ShowroomOwnedTrailers(const UFleetManagementSubsystem* Fleet, ETrailerType Type)
{
    int32 Count = 0;
    for (const FFleetTrailerData& Trailer : Fleet->Trailers)
        Count += Trailer.TrailerType == Type;
    return Count;
}

// Formats digits without grouping, so 1200 reads "1200" and not "1,200".
FText ShowroomPlainNumber(int32 Value)
{
    return FText::FromString(FString::Printf(TEXT("%d"), Value));
}
} // namespace

// Builds the fixed frame once: header, card area, details and CLOSE. No offers are made here,
// because the showroom may not be known yet; RebuildOffers fills the grid later.
void UShowroomWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // A CardGrid that already exists means the frame was built before; building again would put a
    // second one on top.
    if (!WidgetTree || CardGrid)
        return;
    UWidgetTree* Tree = WidgetTree;
    UCanvasPanel* Canvas = MakeDimmedScreenRoot(Tree);

    UVerticalBox* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("MainColumn")));
    UCanvasPanelSlot* ColumnSlot = Canvas->AddChildToCanvas(Column);
    // Stretched anchors with zero offsets: the column takes 90% of the width and 92% of the
    // height, so 1728 by about 994 on a 1920 by 1080 canvas.
    ColumnSlot->SetAnchors(FAnchors(0.05f, 0.04f, 0.95f, 0.96f));
    ColumnSlot->SetOffsets(FMargin(0.f));

    // The header: the title, then the funds and the yard.
    UHorizontalBox* Header =
        Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(TEXT("HeaderRow")));
    Column->AddChildToVerticalBox(Header)->SetPadding(FMargin(0.f, 0.f, 0.f, 12.f));
    HeaderText = SorvoUI::MakeTextLine(Tree, LOCTEXT("Header", "VEHICLE SHOWROOM"), 26.f, Amber);
    UHorizontalBoxSlot* TitleSlot = Header->AddChildToHorizontalBox(HeaderText);
    // The title takes all the spare width, which pushes the funds and yard figures to the right
    // edge.
    TitleSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    TitleSlot->SetVerticalAlignment(VAlign_Center);
    // Adds a caption with an empty value line under it and returns the value line, so that
    // RefreshFundsAndYard can fill it in later.
    auto AddStat = [&](const FText& Caption) {
        UVerticalBox* Stat = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
        Stat->AddChildToVerticalBox(SorvoUI::MakeCaption(Tree, Caption));
        UCommonTextBlock* Value = SorvoUI::MakeTextLine(Tree, FText::GetEmpty(), 18.f, White);
        Stat->AddChildToVerticalBox(Value);
        UHorizontalBoxSlot* StatSlot = Header->AddChildToHorizontalBox(Stat);
        StatSlot->SetPadding(FMargin(28.f, 0.f, 0.f, 0.f));
        StatSlot->SetVerticalAlignment(VAlign_Center);
        return Value;
    };
    FundsText = AddStat(LOCTEXT("FundsLabel", "FUNDS"));
    YardText = AddStat(LOCTEXT("YardLabel", "TRUCK YARD"));

    // The body: the cards, and the details beside them, the status line and CLOSE.
    static_cast<SorvoUI::FCardShopBody&>(*this) = SorvoUI::AddCardShopBody(Tree, Column, Green, 8.f, 0.f);
    // Has to follow the assignment above, which replaces the FCardShopBody part of this widget and
    // with it the button pointer.
    CloseButton->OnClicked().AddUObject(this, &UShowroomWidget::CloseScreen);
}

// Works before or after activation. Before it, the pointers are just stored and NativeOnActivated
// draws; after it, the screen was drawn without this showroom, so it is redrawn here and the focus
// given again.
void UShowroomWidget::InitShowroom(AVehicleShowroom* InShowroom, UShowroomInteractionComponent* InShowroomInteraction)
{
    Showroom = InShowroom;
    ShowroomInteraction = InShowroomInteraction;
    if (IsActivated())
    {
        RefreshShowroom();
        if (UWidget* Target = NativeGetDesiredFocusTarget())
            Target->SetKeyboardFocus();
    }
}

// Starts each visit afresh: the last purchase message is cleared and the selection dropped.
void UShowroomWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    if (StatusText)
        StatusText->SetText(FText::GetEmpty());
    // No card has id -1, so RebuildOffers falls back to the first offer in the list.
    SelectedOfferId = -1;
    RefreshShowroom();
    // The cards exist only now: the first one takes the focus.
    if (UWidget* Target = NativeGetDesiredFocusTarget())
        Target->SetKeyboardFocus();
}

// Lets the interaction point update its prompt once the screen has closed. The point is null if
// InitShowroom was never called or if it no longer exists.
void UShowroomWidget::NativeOnDeactivated()
{
    Super::NativeOnDeactivated();
    if (UShowroomInteractionComponent* Point = ShowroomInteraction.Get())
        Point->RefreshPrompt();
}

// The selected card, or null when nothing is selected or the showroom has no offers; callers here
// test for null before giving focus.
UWidget* UShowroomWidget::NativeGetDesiredFocusTarget() const
{
    return GetOfferCard(SelectedOfferId);
}

// Moves the focus between cards by key. Keys that lead to no card go on to the base class.
FReply UShowroomWidget::NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
    // Listed by OfferOrder, the order in which the cards were put in the grid. The OfferCards map
    // promises no order, so stepping through it could jump about.
    TArray<UWidget*> Cards;
    for (int32 Id : OfferOrder)
        Cards.Add(GetOfferCard(Id));
    if (UWidget* Focused = SorvoUI::StepFocusAcrossGrid(Cards, InKeyEvent.GetKey()))
    {
        // The newly focused card may lie outside the visible part of the grid.
        if (GridScroll)
            GridScroll->ScrollWidgetIntoView(Focused, false);
        return FReply::Handled();
    }
    return Super::NativeOnPreviewKeyDown(InGeometry, InKeyEvent);
}

// Null for an unknown id, -1 included, and for a card that has since been destroyed, as the map
// holds weak pointers only.
USorvoSelectableCard* UShowroomWidget::GetOfferCard(int32 Id) const
{
    const TWeakObjectPtr<USorvoSelectableCard>* Card = OfferCards.Find(Id);
    return Card ? Card->Get() : nullptr;
}

// Finds the button by name in the card's own widget tree. The name pattern must match the one
// AddOfferCard gives the button, "Buy_" and then the id, or the search finds nothing.
USorvoMenuButton* UShowroomWidget::GetOfferBuyButton(int32 Id) const
{
    const USorvoSelectableCard* Card = GetOfferCard(Id);
    return Card && Card->WidgetTree
               ? Card->WidgetTree->FindWidget<USorvoMenuButton>(FName(*FString::Printf(TEXT("Buy_%d"), Id)))
               : nullptr;
}

// Leaves through the UI subsystem's screen stack instead of removing the widget directly.
void UShowroomWidget::CloseScreen()
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    if (USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr)
        UI->PopScreen();
}

// Redraws everything that depends on the showroom. Without one, the title keeps its earlier text
// and RebuildOffers empties the screen.
void UShowroomWidget::RefreshShowroom()
{
    if (const AVehicleShowroom* Place = Showroom.Get(); Place && HeaderText)
        HeaderText->SetText(FText::FromString(Place->ShowroomName.ToString().ToUpper()));
    RefreshFundsAndYard();
    RebuildOffers();
}

// If the fleet, the economy or a text line is missing, the old figures stay as they are.
void UShowroomWidget::RefreshFundsAndYard()
{
    const UFleetManagementSubsystem* Fleet = ShowroomFleet(this);
    const USorvoEconomySubsystem* Economy = USorvoEconomySubsystem::Get(this);
    if (!Fleet || !Economy || !FundsText || !YardText)
        return;
    FundsText->SetText(FormatMoneyText(Economy->GetFunds(), 0));
    const int32 Count = Fleet->Vehicles.Num();
    const int32 Capacity = Fleet->GetVehicleCapacity();
    YardText->SetText(FText::Format(LOCTEXT("YardValue", "{0} / {1} spaces used"), ShowroomPlainNumber(Count),
                                    ShowroomPlainNumber(Capacity)));
    // Orange from the moment the yard is full: 4 of 5 spaces is white, 5 of 5 orange.
    YardText->SetColorAndOpacity(FSlateColor(Count < Capacity ? White : Orange));
}

// Throws away all the cards and makes them again, vehicles first and then trailers, and keeps the
// selection if its offer is still stocked.
void UShowroomWidget::RebuildOffers()
{
    if (!CardGrid || !DetailBox)
        return;
    CardGrid->ClearChildren();
    OfferCards.Reset();
    OfferOrder.Reset();
    // Forgetting the shown id makes SelectOffer redraw the details even when the same offer is
    // selected again; otherwise the owned count and the refusal reason would stay as they were
    // before a purchase.
    ShownOfferId = -1;
    const AVehicleShowroom* Place = Showroom.Get();
    if (!Place)
    {
        DetailBox->ClearChildren();
        return;
    }
    // The retired type gets no card even if a showroom still lists it as stocked.
    for (EVehicleType Type : Place->StockedVehicleTypes)
        if (Type != EVehicleType::RetiredContainerHaulageTruck)
            AddVehicleOffer(Type);
    for (ETrailerType Type : Place->StockedTrailerTypes)
        AddTrailerOffer(Type);
    // SelectedOfferId outlives the cards, so after a purchase the player stays on the same offer.
    // With no such offer the first card is taken, and with an empty stock -1.
    if (OfferCards.Contains(SelectedOfferId))
        SelectOffer(SelectedOfferId);
    else
        SelectOffer(OfferOrder.IsEmpty() ? -1 : OfferOrder[0]);
}

// Works out the pill, its colour and whether the card is faded, then passes the rest to
// AddOfferCard. The vehicle's id is simply its enum value.
void UShowroomWidget::AddVehicleOffer(EVehicleType Type)
{
    const UFleetManagementSubsystem* Fleet = ShowroomFleet(this);
    const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>();
    const AVehicleShowroom* Place = Showroom.Get();
    if (!Fleet || !Settings || !Place)
        return;
    const float Price = ShowroomVehiclePrice(Settings, Type);
    const int32 Owned = ShowroomOwnedVehicles(Fleet, Type);
    // The text is not used on the card; BuildVehicleDetails asks again and shows it.
    FString Reason;
    const bool bCanBuy = Place->CanPurchaseVehicle(Type, Reason);

    // The first that holds; after the first two, the fleet's own refusals in the order it checks them.
    FText Pill;
    FLinearColor PillColour;
    bool bGreyed = false;
    const URegionSubsystem* Regions = UGameplayStatics::GetGameInstance(this)
                                          ? UGameplayStatics::GetGameInstance(this)->GetSubsystem<URegionSubsystem>()
                                          : nullptr;
    const USorvoEconomySubsystem* Economy = USorvoEconomySubsystem::Get(this);
    // Takes the refusal texts of the checks below, which are not shown here. Only the first failed
    // check counts: with a full yard and a price of 5000 against funds of 3000 the pill reads YARD
    // FULL, and CAN'T AFFORD appears only once a space is free.
    FString Why;
    if (bCanBuy && Owned == 0)
        Pill = LOCTEXT("PillAvailable", "AVAILABLE"), PillColour = Blue;
    else if (bCanBuy)
        Pill = FText::Format(LOCTEXT("PillOwned", "OWNED x{0}"), ShowroomPlainNumber(Owned)), PillColour = Green;
    else if (Regions && !Regions->CheckVehicleTypeGate(Type, Why))
        Pill = LOCTEXT("PillLocked", "LOCKED"), PillColour = Grey, bGreyed = true;
    else if (!Fleet->HasFreeYardSpace(Why))
        Pill = LOCTEXT("PillYardFull", "YARD FULL"), PillColour = Orange;
    else if (Economy && Price > Economy->GetFunds())
        Pill = LOCTEXT("PillTooExpensive", "CAN'T AFFORD"), PillColour = Red;
    else
        Pill = LOCTEXT("PillUnavailable", "UNAVAILABLE"), PillColour = Grey, bGreyed = true;

    // Only LOCKED and UNAVAILABLE fade the card. A full yard or a lack of funds leaves it at full
    // strength, with BUY disabled through bCanBuy.
    AddOfferCard(
        int32(Type),
        [Type](UWidgetTree* Tree) { return SorvoUI::MakePictureOfVehicle(Tree, Type, 214.f, 120.f, false); },
        UTruckYardSettings::GetVehicleTypeDisplayName(Type), Price, Pill, PillColour, SorvoUI::GetBaseWasteTypes(Type),
        bCanBuy, bGreyed, [this, Type] { BuyVehicle(Type); });
}

// Simpler than for vehicles: one pill covers every refusal, the exact reason being left to the
// details, and the card is never faded.
void UShowroomWidget::AddTrailerOffer(ETrailerType Type)
{
    const UFleetManagementSubsystem* Fleet = ShowroomFleet(this);
    const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>();
    const AVehicleShowroom* Place = Showroom.Get();
    if (!Fleet || !Settings || !Place)
        return;
    const int32 Owned = ShowroomOwnedTrailers(Fleet, Type);
    FString Reason;
    const bool bCanBuy = Place->CanPurchaseTrailer(Type, Reason);
    // The refused case is the default; the two branches below replace it when the showroom agrees
    // to sell.
    FText Pill = LOCTEXT("PillTrailerBlocked", "CAN'T BUY");
    FLinearColor PillColour = Red;
    if (bCanBuy && Owned == 0)
        Pill = LOCTEXT("PillTrailer", "TRAILER"), PillColour = Blue;
    else if (bCanBuy)
        Pill = FText::Format(LOCTEXT("PillOwned", "OWNED x{0}"), ShowroomPlainNumber(Owned)), PillColour = Green;
    // Adding TrailerOfferBase keeps trailer ids apart from vehicle ids, which start from the same
    // small enum values. The empty list leaves the waste type strip blank.
    AddOfferCard(
        TrailerOfferBase + int32(Type),
        [Type](UWidgetTree* Tree) { return MakeTrailerPicture(Tree, Type, 214.f, 120.f); },
        UTruckYardSettings::GetTrailerTypeDisplayName(Type), Settings->GetTrailerPrice(Type), Pill, PillColour, {},
        bCanBuy, false, [this, Type] { BuyTrailer(Type); });
}

// Builds one card and registers it under Id. MakePicture gets the card's tree, so the picture
// belongs to the card like everything else in it.
void UShowroomWidget::AddOfferCard(int32 Id, const TFunction<UWidget*(UWidgetTree*)>& MakePicture, const FText& Name,
                                   float Price, const FText& PillText, const FLinearColor& PillColour,
                                   const TArray<EWasteType>& WasteTypes, bool bCanBuy, bool bGreyed,
                                   TFunction<void()> BuyAction)
{
    USorvoSelectableCard* Card = WidgetTree->ConstructWidget<USorvoSelectableCard>(
        USorvoSelectableCard::StaticClass(), FName(*FString::Printf(TEXT("Offer_%d"), Id)));
    // The card's content lives in the card's own tree, so a rebuild lets go of it with the card.
    UWidgetTree* Tree = Card->WidgetTree;
    USizeBox* Width = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    Width->SetWidthOverride(212.f);
    UVerticalBox* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    Width->SetContent(Column);
    if (UWidget* Picture = MakePicture(Tree))
        Column->AddChildToVerticalBox(Picture)->SetHorizontalAlignment(HAlign_Center);

    USizeBox* NameBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    // A fixed height keeps the prices level across a row of cards, whether a name takes one line
    // or wraps.
    NameBox->SetHeightOverride(42.f);
    NameBox->SetContent(SorvoUI::MakeText(Tree, Name, 15.f, White, true));
    Column->AddChildToVerticalBox(NameBox)->SetPadding(FMargin(0.f, 6.f, 0.f, 2.f));

    UHorizontalBox* PriceRow = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    UHorizontalBoxSlot* PriceSlot =
        PriceRow->AddChildToHorizontalBox(SorvoUI::MakeTextLine(Tree, FormatMoneyText(Price, 0), 14.f, Amber));
    PriceSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    PriceSlot->SetVerticalAlignment(VAlign_Center);
    PriceRow->AddChildToHorizontalBox(MakePill(Tree, PillText, PillColour, 10.f))->SetVerticalAlignment(VAlign_Center);
    Column->AddChildToVerticalBox(PriceRow)->SetPadding(FMargin(0.f, 0.f, 0.f, 4.f));

    // The strip keeps its height even when empty, as for trailers, so the BUY buttons line up too.
    USizeBox* Strip = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    Strip->SetHeightOverride(22.f);
    if (!WasteTypes.IsEmpty())
        Strip->SetContent(MakeWasteTypeIconRow(Tree, WasteTypes, 20.f, 8));
    Column->AddChildToVerticalBox(Strip)->SetPadding(FMargin(0.f, 0.f, 0.f, 6.f));

    USorvoMenuButton* Buy = Tree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass(),
                                                                    FName(*FString::Printf(TEXT("Buy_%d"), Id)));
    Buy->SetLabel(LOCTEXT("BuyButton", "BUY"));
    Buy->SetActionStyle();
    // The button is shown disabled when the showroom refuses, and the details tell why.
    Buy->SetIsEnabled(bCanBuy);
    Buy->OnClicked().AddLambda([BuyAction] { BuyAction(); });
    Column->AddChildToVerticalBox(Buy);

    Card->SetBody(Width);
    if (bGreyed)
        Card->SetRenderOpacity(0.6f);
    // The click and hover handlers hold the screen weakly, so a card that outlives it does
    // nothing.
    const TWeakObjectPtr<UShowroomWidget> Self(this);
    Card->OnCardClicked = [Self, Id](USorvoSelectableCard*) {
        if (UShowroomWidget* Screen = Self.Get())
            Screen->SelectOffer(Id);
    };
    // When the pointer leaves, the details go back to the selected offer. The selection is read at
    // that moment, because a click during the hover may have changed it.
    Card->OnCardHoverChanged = [Self, Id](USorvoSelectableCard*, bool bEntered) {
        if (UShowroomWidget* Screen = Self.Get())
            Screen->PreviewOffer(bEntered ? Id : Screen->SelectedOfferId);
    };
    // Activating the card buys at once, like its BUY button, so an offer that can't be bought gets
    // no handler.
    if (bCanBuy)
        Card->OnCardActivated = [BuyAction](USorvoSelectableCard*) { BuyAction(); };
    CardGrid->AddChildToWrapBox(Card);
    OfferCards.Add(Id, Card);
    // Must be filled along with OfferCards: key stepping and the default selection read this list,
    // lookups read the map.
    OfferOrder.Add(Id);
}

// Marks the one matching card and clears the mark on the others. An id of -1 matches none, so all
// are cleared.
void UShowroomWidget::SelectOffer(int32 Id)
{
    SelectedOfferId = Id;
    for (const auto& Entry : OfferCards)
        if (USorvoSelectableCard* Card = Entry.Value.Get())
            Card->SetSelected(Entry.Key == Id);
    // Skips the rebuild when hovering has already brought these details up, which also keeps the
    // player's scroll position.
    if (Id != ShownOfferId)
        ShowDetails(Id);
}

// Changes the details only; the selection and the card marks stay as they are, so the hover can be
// undone.
void UShowroomWidget::PreviewOffer(int32 Id)
{
    if (Id != ShownOfferId)
        ShowDetails(Id);
}

// Replaces the contents of the detail panel and turns the id back into a type.
void UShowroomWidget::ShowDetails(int32 Id)
{
    ShownOfferId = Id;
    if (!DetailBox)
        return;
    DetailBox->ClearChildren();
    // Otherwise the new offer would open at the depth to which the last one was scrolled.
    if (DetailScroll)
        DetailScroll->ScrollToStart();
    if (Id < 0)
        return;
    // Reverses the ids given when the cards were made: TrailerOfferBase + 2 becomes the trailer
    // type with value 2. This holds only while every vehicle type's value is below
    // TrailerOfferBase.
    if (Id < TrailerOfferBase)
        BuildVehicleDetails(static_cast<EVehicleType>(uint8(Id)));
    else
        BuildTrailerDetails(static_cast<ETrailerType>(uint8(Id - TrailerOfferBase)));
}

// Asks the showroom to sell, reports the outcome in the status line and redraws, after a refusal
// as well.
void UShowroomWidget::BuyVehicle(EVehicleType Type)
{
    const FText Name = UTruckYardSettings::GetVehicleTypeDisplayName(Type);
    const float Price = ShowroomVehiclePrice(GetDefault<UTruckYardSettings>(), Type);
    AVehicleShowroom* Place = Showroom.Get();
    FString Reason;
    // With no showroom the call is skipped and Reason stays empty, so the general failure message
    // below is shown.
    const bool bOk = Place && Place->PurchaseVehicle(Type, Reason);
    if (StatusText)
    {
        StatusText->SetText(
            bOk ? FText::Format(LOCTEXT("PurchaseSuccess", "Bought {0} for {1} - it's parked at your Truck Yard."),
                                Name, FormatMoneyText(Price, 0))
                : FText::FromString(Reason.IsEmpty() ? FString(TEXT("Purchase failed.")) : Reason));
        StatusText->SetColorAndOpacity(FSlateColor(bOk ? Green : Red));
    }
    RefreshAfterPurchase();
}

// Same course as BuyVehicle, with the trailer's price and a message that points to the Fleet
// screen.
void UShowroomWidget::BuyTrailer(ETrailerType Type)
{
    const FText Name = UTruckYardSettings::GetTrailerTypeDisplayName(Type);
    const float Price = GetDefault<UTruckYardSettings>()->GetTrailerPrice(Type);
    AVehicleShowroom* Place = Showroom.Get();
    FString Reason;
    const bool bOk = Place && Place->PurchaseTrailer(Type, Reason);
    if (StatusText)
    {
        StatusText->SetText(bOk ? FText::Format(LOCTEXT("TrailerPurchaseSuccess",
                                                        "Bought {0} for {1} - couple it on the Fleet screen."),
                                                Name, FormatMoneyText(Price, 0))
                                : FText::FromString(Reason.IsEmpty() ? FString(TEXT("Purchase failed.")) : Reason));
        StatusText->SetColorAndOpacity(FSlateColor(bOk ? Green : Red));
    }
    RefreshAfterPurchase();
}

// Funds and yard space affect other offers too: a vehicle that was AVAILABLE may now be one the
// player can't afford.
void UShowroomWidget::RefreshAfterPurchase()
{
    RefreshFundsAndYard();
    RebuildOffers();
    // The rebuild destroyed the card or button that had the focus, so it goes to the new card of
    // the selected offer.
    if (USorvoSelectableCard* Card = GetOfferCard(SelectedOfferId))
        Card->SetKeyboardFocus();
}

// Tries three pictures in turn: the thumbnail texture, the art icon on a dark tile, and a coloured
// block reading TRAILER.
UWidget* UShowroomWidget::MakeTrailerPicture(UWidgetTree* Tree, ETrailerType Type, float Width, float Height)
{
    // The texture name ends in the enumerator's own name, so renaming a trailer type means
    // renaming its texture as well.
    UTexture2D* Texture = SorvoUI::LoadUITexture(TEXT("Thumbnails/Trailers"),
                                                 FString(TEXT("T_Trailer_")) +
                                                     StaticEnum<ETrailerType>()->GetNameStringByValue(int64(Type)));
    // The icon is looked up only when the thumbnail is missing.
    UTexture2D* Art = Texture ? nullptr : SorvoUI::GetTrailerArtIcon(Type);
    // MakePicture serves both ends: with a texture it draws it, with neither texture nor icon it
    // gets null and falls back to the colour and caption.
    if (Texture || !Art)
        return SorvoUI::MakePicture(Tree, Texture, Width, Height, FLinearColor(0.95f, 0.62f, 0.08f, 1.f),
                                    LOCTEXT("TrailerFallback", "TRAILER"), nullptr);
    return MakeIconTile(Tree, Art, Width, Height, FLinearColor(0.15f, 0.17f, 0.21f, 1.f));
}

// At most one decimal, and none for whole numbers: 2.0 gives 20 tenths and "2", 1.25 gives 12.5,
// rounded to 12, and "1.2", 0.75 gives 7.5, rounded to 8, and "0.8".
FString UShowroomWidget::FormatMultiplier(float Value)
{
    // Tenths, the half going to the even tenth.
    const double Tenths = std::nearbyint(double(Value) * 10.0);
    // The test for a whole number is done on integer tenths, where the remainder is exact.
    const long long Whole = static_cast<long long>(Tenths);
    if (Whole % 10 == 0)
        return FString::Printf(TEXT("%lld"), Whole / 10);
    return FString::Printf(TEXT("%.1f"), Tenths / 10.0);
}

// Rounds to the nearest kilogram, halves upwards: 1249.5 becomes "1250". The sum is done in double
// because a large float has no room left for the added half.
FString UShowroomWidget::FormatWholeKg(float Kg)
{
    return FString::Printf(TEXT("%lld"), static_cast<long long>(std::floor(double(Kg) + 0.5)));
}

// Like the other detail helpers, this uses DetailBox unchecked; the two Build methods test it
// before calling.
void UShowroomWidget::AddDetailText(const FText& Text, float Size, const FLinearColor& Colour, bool bWrap)
{
    DetailBox->AddChildToVerticalBox(SorvoUI::MakeText(WidgetTree, Text, Size, Colour, bWrap))
        ->SetPadding(FMargin(0.f, 2.f, 0.f, 2.f));
}

void UShowroomWidget::AddDetailCaption(const FText& Text)
{
    DetailBox->AddChildToVerticalBox(SorvoUI::MakeCaption(WidgetTree, Text))->SetPadding(FMargin(0.f, 12.f, 0.f, 4.f));
}

void UShowroomWidget::AddDetailRow(const FText& Label, const FText& Value, const FLinearColor& ValueColour)
{
    UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    UHorizontalBoxSlot* LabelSlot =
        Row->AddChildToHorizontalBox(SorvoUI::MakeText(WidgetTree, Label, 13.f, LightGrey, true));
    // The label fills the row and may wrap, while the value stays on one line at the right.
    LabelSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    Row->AddChildToHorizontalBox(SorvoUI::MakeTextLine(WidgetTree, Value, 13.f, ValueColour))
        ->SetPadding(FMargin(8.f, 0.f, 0.f, 0.f));
    DetailBox->AddChildToVerticalBox(Row)->SetPadding(FMargin(0.f, 2.f, 0.f, 2.f));
}

// Fills the panel for a vehicle from top to bottom. ShowDetails has to clear the panel first,
// because this only appends.
void UShowroomWidget::BuildVehicleDetails(EVehicleType Type)
{
    const UFleetManagementSubsystem* Fleet = ShowroomFleet(this);
    const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>();
    const AVehicleShowroom* Place = Showroom.Get();
    if (!Fleet || !Settings || !Place || !DetailBox)
        return;
    DetailBox->AddChildToVerticalBox(SorvoUI::MakePictureOfVehicle(WidgetTree, Type, 366.f, 206.f, false))
        ->SetHorizontalAlignment(HAlign_Left);
    AddDetailText(UTruckYardSettings::GetVehicleTypeDisplayName(Type), 22.f, Amber, true);
    AddDetailText(FormatMoneyText(ShowroomVehiclePrice(Settings, Type), 0), 16.f, White, false);
    const FText Description = UTruckYardSettings::GetVehicleTypeDescription(Type);
    if (!Description.IsEmpty())
        AddDetailText(Description, 13.f, LightGrey, true);

    bool bShared = false;
    float PoolKg = 0.f;
    // Also sets bShared and PoolKg, so both must be read after this call.
    const TArray<TPair<EWasteType, float>> Capacities = SorvoUI::GetBaseCapacities(Type, bShared, PoolKg);
    if (!Capacities.IsEmpty())
    {
        // A shared load has one limit for all types, so it is named once in the caption, for
        // example "ANY MIX, 7500 KG IN ALL", and the rows below leave out their own figures.
        AddDetailCaption(bShared ? FText::Format(LOCTEXT("CarriesShared", "CARRIES  (ANY MIX, {0} KG IN ALL)"),
                                                 FText::FromString(FormatWholeKg(PoolKg)))
                                 : LOCTEXT("Carries", "CARRIES"));
        for (const TPair<EWasteType, float>& Entry : Capacities)
        {
            UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
            Row->AddChildToHorizontalBox(MakeWasteTypeIconRow(WidgetTree, {Entry.Key}, 20.f, 1))
                ->SetVerticalAlignment(VAlign_Center);
            UHorizontalBoxSlot* NameSlot = Row->AddChildToHorizontalBox(
                SorvoUI::MakeTextLine(WidgetTree, FText::FromString(SorvoUI::WasteTypeName(Entry.Key)), 13.f, White));
            NameSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
            NameSlot->SetPadding(FMargin(8.f, 0.f, 0.f, 0.f));
            NameSlot->SetVerticalAlignment(VAlign_Center);
            if (!bShared)
                Row
                    ->AddChildToHorizontalBox(SorvoUI::MakeTextLine(
                        WidgetTree,
                        FText::Format(LOCTEXT("Kg", "{0} kg"), FText::FromString(FormatWholeKg(Entry.Value))), 13.f,
                        LightGrey))
                    ->SetVerticalAlignment(VAlign_Center);
            DetailBox->AddChildToVerticalBox(Row)->SetPadding(FMargin(0.f, 1.f, 0.f, 1.f));
        }
    }

    AddDetailCaption(LOCTEXT("DetailsCaption", "DETAILS"));
    const int32 Owned = ShowroomOwnedVehicles(Fleet, Type);
    AddDetailRow(LOCTEXT("OwnedLabel", "You own"), ShowroomPlainNumber(Owned), Owned == 0 ? White : Green);
    if (UTruckYardSettings::IsElectricVehicleType(Type))
        AddDetailRow(LOCTEXT("PowerLabel", "Power"), LOCTEXT("Electric", "Electric - recharge at the Truck Yard"),
                     Blue);
    const float Multiplier = Settings->GetRepairCostMultiplier(Type);
    // The tolerance is smaller than the gap between 1 and its neighbouring floats, so the row is
    // left out only for a multiplier of exactly 1.
    if (std::fabs(Multiplier - 1.f) > 1e-8f)
        AddDetailRow(LOCTEXT("RepairLabel", "Repair costs"),
                     FText::Format(LOCTEXT("RepairValue", "x{0}"), FText::FromString(FormatMultiplier(Multiplier))),
                     Multiplier > 1.f ? Orange : Green);
    // Holds a usable value only if the call below returns true.
    ETrailerType Trailer;
    if (Settings->GetTrailerTypeForVehicle(Type, Trailer))
        AddDetailRow(LOCTEXT("TrailerLabel", "Needs a trailer"),
                     FText::Format(LOCTEXT("TrailerValue", "{0} ({1})"),
                                   UTruckYardSettings::GetTrailerTypeDisplayName(Trailer),
                                   FormatMoneyText(Settings->GetTrailerPrice(Trailer), 0)),
                     Orange);
    // Checked afresh instead of being passed on from the card, so the reason fits the state at the
    // time the details are drawn.
    FString Reason;
    if (!Place->CanPurchaseVehicle(Type, Reason))
    {
        AddDetailCaption(LOCTEXT("WhyNot", "CAN'T BUY YET"));
        AddDetailText(FText::FromString(Reason), 13.f, Red, true);
    }
    AddDetailText(LOCTEXT("ParkHint", "New vehicles are parked at your Truck Yard."), 11.f, HintGrey, true);
}

// The trailer version of the panel, which likewise only appends to a cleared DetailBox.
void UShowroomWidget::BuildTrailerDetails(ETrailerType Type)
{
    const UFleetManagementSubsystem* Fleet = ShowroomFleet(this);
    const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>();
    const AVehicleShowroom* Place = Showroom.Get();
    if (!Fleet || !Settings || !Place || !DetailBox)
        return;
    DetailBox->AddChildToVerticalBox(MakeTrailerPicture(WidgetTree, Type, 366.f, 206.f))
        ->SetHorizontalAlignment(HAlign_Left);
    AddDetailText(UTruckYardSettings::GetTrailerTypeDisplayName(Type), 22.f, Amber, true);
    AddDetailText(FormatMoneyText(Settings->GetTrailerPrice(Type), 0), 16.f, White, false);
    AddDetailCaption(LOCTEXT("TractorsCaption", "PULLED BY"));
    // The settings map each vehicle to its trailer, so finding the tractors means searching the
    // whole map for this trailer. Several vehicles may match, each on its own line, and with no
    // match the caption stands alone.
    for (const auto& Entry : Settings->TrailerTypeByVehicleType)
        if (Entry.Value == Type)
            AddDetailText(UTruckYardSettings::GetVehicleTypeDisplayName(Entry.Key), 13.f, White, true);
    AddDetailCaption(LOCTEXT("DetailsCaption", "DETAILS"));
    const int32 Owned = ShowroomOwnedTrailers(Fleet, Type);
    AddDetailRow(LOCTEXT("OwnedLabel", "You own"), ShowroomPlainNumber(Owned), Owned == 0 ? White : Green);
    AddDetailRow(LOCTEXT("FreeLabel", "Free at the yard"), ShowroomPlainNumber(Fleet->GetFreeTrailerCount(Type)),
                 White);
    FString Reason;
    if (!Place->CanPurchaseTrailer(Type, Reason))
    {
        AddDetailCaption(LOCTEXT("WhyNot", "CAN'T BUY YET"));
        AddDetailText(FText::FromString(Reason), 13.f, Red, true);
    }
    AddDetailText(LOCTEXT("CoupleHint", "Couple it to a tractor on the Truck Yard's Fleet screen."), 11.f, HintGrey,
                  true);
}

#undef LOCTEXT_NAMESPACE
