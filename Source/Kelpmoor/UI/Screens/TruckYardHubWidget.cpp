/*
 * Shows the yard's services as a grid of tiles, each with a live status line, and opens the screen
 * behind the tile that is activated. InitHub supplies the yard and its interaction point, and
 * RefreshHub rebuilds the tiles from the game's subsystems on activation or when InitHub arrives
 * on an active screen. AddTile wires each card so that a click records its position for the focus
 * and an activation goes to OpenTile. Resting is handled in the hub itself, so RefreshRestStatus
 * updates that one tile in place. Tiles, TileKinds and TileStatuses share one index and must
 * change together.
 */
#include "Kelpmoor/UI/Screens/TruckYardHubWidget.h"

#include <cmath>

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Engine/UI/WrapBox.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Economy/TruckYardWorkshop.h"
#include "Kelpmoor/Events/TirednessSubsystem.h"
#include "Kelpmoor/Jobs/AIHelperSubsystem.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/UI/Screens/AIHelperTelemetryWidget.h"
#include "Kelpmoor/UI/Screens/CompanyRecordsWidget.h"
#include "Kelpmoor/UI/Screens/FleetManagementWidget.h"
#include "Kelpmoor/UI/Screens/ManagementScreenWidgets.h"
#include "Kelpmoor/UI/Screens/MechanicWorkshopWidget.h"
#include "Kelpmoor/UI/Screens/RegionMapWidget.h"
#include "Kelpmoor/UI/Screens/TruckYardOfficeWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoSelectableCard.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"
#include "Kelpmoor/Vehicle/TruckYardInteractionComponent.h"

#define LOCTEXT_NAMESPACE "TruckYard"

KP_BEGIN_CLASS(UTruckYardHubWidget)
KP_PROPERTY(TileGrid, Plain)
KP_PROPERTY(SubHeaderText, Plain)
KP_END_CLASS()

namespace {
const FLinearColor HubGold(1.f, 0.78f, 0.25f, 1.f);
const FLinearColor HubLightGrey(0.8f, 0.8f, 0.8f, 1.f);

FText HubNumber(int32 Value)
{
    return FText::FromString(FString::Printf(TEXT("%d"), Value));
}

// At most one decimal place: 4.43 reads 4.4, 8.0 reads 8.
FString HubOneDecimal(float Value)
{
    const long long Tenths = static_cast<long long>(std::floor(double(Value) * 10.0 + 0.5));
    if (Tenths % 10 == 0)
        return FString::Printf(TEXT("%lld"), Tenths / 10);
    return FString::Printf(TEXT("%.1f"), double(Tenths) / 10.0);
}
} // namespace

void UTruckYardHubWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // TileGrid marks the layout as built, so a repeated initialisation adds nothing. The tiles are
    // not made here but in RefreshHub.
    if (!WidgetTree || TileGrid)
        return;
    UWidgetTree* Tree = WidgetTree;
    UCanvasPanel* Canvas = MakeDimmedScreenRoot(Tree);

    UVerticalBox* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("HubColumn")));
    UCanvasPanelSlot* ColumnSlot = Canvas->AddChildToCanvas(Column);
    ColumnSlot->SetAnchors(FAnchors(0.5f, 0.5f));
    ColumnSlot->SetAlignment(FVector2D(0.5, 0.5));
    ColumnSlot->SetAutoSize(true);

    UCommonTextBlock* Title = SorvoUI::MakeTextLine(Tree, LOCTEXT("Header", "TRUCK YARD"), 26.f, HubGold);
    Title->SetJustification(ETextJustify::Center);
    Column->AddChildToVerticalBox(Title)->SetHorizontalAlignment(HAlign_Center);
    SubHeaderText = SorvoUI::MakeTextLine(Tree, FText::GetEmpty(), 13.f, HubLightGrey);
    SubHeaderText->SetJustification(ETextJustify::Center);
    UVerticalBoxSlot* SubSlot = Column->AddChildToVerticalBox(SubHeaderText);
    SubSlot->SetHorizontalAlignment(HAlign_Center);
    SubSlot->SetPadding(FMargin(0.f, 2.f, 0.f, 16.f));

    USizeBox* GridBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName(TEXT("TileGridBox")));
    // With tiles 212 wide and gaps of 10, four take 878 units and a fifth would need 1100, so at
    // most four fit in a row of 984. A change to the tile width in AddTile has to be weighed
    // against this number.
    GridBox->SetWidthOverride(984.f);
    TileGrid = Tree->ConstructWidget<UWrapBox>(UWrapBox::StaticClass(), FName(TEXT("TileGrid")));
    TileGrid->SetInnerSlotPadding(FVector2D(10.0, 10.0));
    TileGrid->SetHorizontalAlignment(HAlign_Center);
    GridBox->SetContent(TileGrid);
    Column->AddChildToVerticalBox(GridBox)->SetPadding(FMargin(0.f, 0.f, 0.f, 18.f));

    USizeBox* CloseBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    CloseBox->SetWidthOverride(240.f);
    USorvoMenuButton* Close =
        Tree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass(), FName(TEXT("CloseButton")));
    Close->SetLabel(LOCTEXT("CloseButton", "CLOSE"));
    Close->SetActionStyle();
    Close->OnClicked().AddUObject(this, &UTruckYardHubWidget::CloseScreen);
    CloseBox->SetContent(Close);
    Column->AddChildToVerticalBox(CloseBox)->SetHorizontalAlignment(HAlign_Center);
}

// May be called before or after the screen is activated. Before, it only stores the two pointers
// and NativeOnActivated builds the tiles with them. After, the tiles were built without this yard,
// so they are made again; otherwise the workshop tile could be missing.
void UTruckYardHubWidget::InitHub(ATruckYardBase* InYard, UTruckYardInteractionComponent* InYardInteraction)
{
    TruckYard = InYard;
    YardInteraction = InYardInteraction;
    if (IsActivated())
    {
        RefreshHub();
        // The rebuild removed the card that held the keyboard focus, so the focus has to be given
        // to its replacement.
        if (UWidget* Target = NativeGetDesiredFocusTarget())
            Target->SetKeyboardFocus();
    }
}

void UTruckYardHubWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    RefreshHub();
    // The tiles exist only now: the last one selected takes the focus again.
    if (UWidget* Target = NativeGetDesiredFocusTarget())
        Target->SetKeyboardFocus();
}

// The interaction point may have gone while the hub was open, hence the check. Otherwise its
// prompt is refreshed as the hub steps down, which also happens when another screen taking its
// place deactivates it.
void UTruckYardHubWidget::NativeOnDeactivated()
{
    Super::NativeOnDeactivated();
    if (UTruckYardInteractionComponent* Point = YardInteraction.Get())
        Point->RefreshPrompt();
}

// Null until RefreshHub has made tiles, so callers check before setting the focus.
// FocusedTileIndex is a position in Tiles, not an EHubTile value.
UWidget* UTruckYardHubWidget::NativeGetDesiredFocusTarget() const
{
    return Tiles.IsValidIndex(FocusedTileIndex) ? Tiles[FocusedTileIndex] : nullptr;
}

// Preview key events reach the hub before the focused card, which lets the grid step take its keys
// first. Keys it does not use go on to the base class. The cells are passed in the order the tiles
// were added, the same order in which the wrap box lays them out.
FReply UTruckYardHubWidget::NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
    TArray<UWidget*> Cells;
    for (USorvoSelectableCard* Tile : Tiles)
        Cells.Add(Tile);
    if (SorvoUI::StepFocusAcrossGrid(Cells, InKeyEvent.GetKey()))
        return FReply::Handled();
    return Super::NativeOnPreviewKeyDown(InGeometry, InKeyEvent);
}

// Does nothing when there is no game instance or UI subsystem to ask.
void UTruckYardHubWidget::CloseScreen()
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    if (USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr)
        UI->PopScreen();
}

// Null for a kind that has no tile at the moment, such as Workshop at a yard without one.
UCommonTextBlock* UTruckYardHubWidget::GetTileStatus(EHubTile Kind) const
{
    const int32 Index = TileKinds.Find(Kind);
    return TileStatuses.IsValidIndex(Index) ? TileStatuses[Index] : nullptr;
}

// Every subsystem is optional here: a missing one gives zeros or an empty status, and the tile
// itself still appears. FocusedTileIndex is deliberately not reset with the arrays, so the
// selection carries over a rebuild.
void UTruckYardHubWidget::RefreshHub()
{
    if (!TileGrid)
        return;
    TileGrid->ClearChildren();
    Tiles.Reset();
    TileKinds.Reset();
    TileStatuses.Reset();
    // The rest pointers refer to a card that has just been removed, so they are dropped with the
    // arrays and set again by AddTile.
    RestStatusText.Reset();
    RestTileCard.Reset();

    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    const UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>();
    const ATruckYardBase* Yard = TruckYard.Get();
    // Used by both the line under the title and the fleet tile, so the two cannot disagree.
    // Without a fleet subsystem both read 0 / 0.
    const int32 V = Fleet ? Fleet->Vehicles.Num() : 0;
    const int32 C = Fleet ? Fleet->GetVehicleCapacity() : 0;
    if (SubHeaderText)
        SubHeaderText->SetText(
            FText::Format(LOCTEXT("SubHeader", "{0} / {1} parking spaces used"), HubNumber(V), HubNumber(C)));

    auto Colour = [](float R, float G, float B) { return FLinearColor(R, G, B, 1.f); };
    AddTile(EHubTile::Fleet, LOCTEXT("FleetTile", "FLEET"),
            FText::Format(LOCTEXT("FleetStatus", "{0} / {1} vehicles"), HubNumber(V), HubNumber(C)),
            LOCTEXT("FleetTip", "Swap vehicles, recharge, couple trailers, buy and sell."), TEXT("T_Yard_Fleet"),
            TEXT("Fleet"), Colour(0.3f, 0.6f, 0.35f));
    // The only tile that depends on the yard. Leaving it out moves the later tiles down one
    // position, which is why positions are taken from Tiles.Num() in AddTile and not fixed per
    // kind.
    if (Yard && Yard->Workshop)
    {
        const float Discount = Settings ? Settings->TruckYardUpgradeDiscountPercent : 0.f;
        AddTile(EHubTile::Workshop, LOCTEXT("WorkshopTile", "WORKSHOP"),
                FText::Format(LOCTEXT("WorkshopStatus", "Upgrades {0}% off"), HubNumber(FMath::RoundToInt(Discount))),
                LOCTEXT("WorkshopTip", "Fit and sell upgrades, and repair, at the yard's discount."),
                TEXT("T_Yard_Workshop"), TEXT("Workshop"), Colour(0.85f, 0.45f, 0.15f));
    }
    // The office's own week, from the company records.
    UCompanyRecordsSubsystem* Records = Instance ? Instance->GetSubsystem<UCompanyRecordsSubsystem>() : nullptr;
    AddTile(EHubTile::Office, LOCTEXT("OfficeTile", "OFFICE"),
            FText::Format(LOCTEXT("OfficeStatus", "7-day profit {0}"),
                          FormatMoneyText(Records ? WholeBooksAmount(Records->GetProfitOverLastDays(7)) : 0.f, 0)),
            LOCTEXT("OfficeTip", "Finances, the daily report, and expanding the yard."), TEXT("T_Yard_Office"),
            TEXT("Office"), Colour(0.25f, 0.45f, 0.8f));
    AddTile(EHubTile::Records, LOCTEXT("RecordsTile", "RECORDS"), LOCTEXT("RecordsStatus", "Company history"),
            LOCTEXT("RecordsTip", "Contracts completed, money in and out, waste collected, vehicles traded."),
            TEXT("T_Yard_Records"), TEXT("Computer"), Colour(0.55f, 0.5f, 0.42f));
    const UAIHelperSubsystem* Helpers = Instance ? Instance->GetSubsystem<UAIHelperSubsystem>() : nullptr;
    AddTile(EHubTile::AIHelpers, LOCTEXT("AIHelpersTile", "AI HELPERS"),
            Helpers ? FText::Format(LOCTEXT("AIHelpersStatus", "{0} / {1} hired"), HubNumber(Helpers->Slots.Num()),
                                    HubNumber(Helpers->GetMaxSlots()))
                    : FText::GetEmpty(),
            LOCTEXT("AIHelpersTip", "Hire drivers to work your parked trucks while you're busy."),
            TEXT("T_Yard_AIHelpers"), TEXT("AIHelpers"), Colour(0.6f, 0.35f, 0.75f));
    const URegionSubsystem* Regions = Instance ? Instance->GetSubsystem<URegionSubsystem>() : nullptr;
    const URegionSettings* RegionData = GetDefault<URegionSettings>();
    // Stays null without the region subsystem or settings, or when the current id has no
    // definition, and the tile then shows no status.
    const FRegionDefinition* Region =
        Regions && RegionData ? RegionData->FindRegion(Regions->GetCurrentRegionId()) : nullptr;
    AddTile(EHubTile::Regions, LOCTEXT("RegionsTile", "REGIONS"), Region ? Region->DisplayName : FText::GetEmpty(),
            LOCTEXT("RegionsTip", "Unlock new regions and travel between them."), TEXT("T_Yard_Regions"), TEXT("Map"),
            Colour(0.2f, 0.65f, 0.65f));
    // Added with an empty status, because the text, its colour and the card's dimming all come
    // from RefreshRestStatus below. That call must follow this one, since AddTile sets the
    // pointers it writes through.
    AddTile(EHubTile::Rest, LOCTEXT("RestTile", "REST"), FText::GetEmpty(),
            LOCTEXT("RestTip", "Sleep off your tiredness. The clock moves on by the hours shown."), TEXT("T_Yard_Rest"),
            TEXT("Sleep"), Colour(0.35f, 0.35f, 0.6f));

    RefreshRestStatus();
    // Keeps the remembered position inside the new list. With the workshop there are seven tiles
    // and Rest is at 6; without it there are six, so a stored 6 becomes 5, which is Rest again.
    FocusedTileIndex = Tiles.IsEmpty() ? 0 : FMath::Clamp(FocusedTileIndex, 0, Tiles.Num() - 1);
}

// Builds one card and appends it to the grid and the three parallel arrays. WidgetTree and
// TileGrid must exist, which RefreshHub ensures by returning early when the grid was not built.
void UTruckYardHubWidget::AddTile(EHubTile Kind, const FText& Title, const FText& Status, const FText& Tip,
                                  const TCHAR* ArtName, const TCHAR* Glyph, const FLinearColor& Colour)
{
    // Taken before the card is added, so it equals the position the card gets in Tiles at the end
    // of this method.
    const int32 Index = Tiles.Num();
    // The name uses the kind's number and not the position, so a tile keeps its name whether or
    // not the workshop tile is present.
    USorvoSelectableCard* Card = WidgetTree->ConstructWidget<USorvoSelectableCard>(
        USorvoSelectableCard::StaticClass(), FName(*FString::Printf(TEXT("Tile_%d"), int32(Kind))));
    // The tile's content lives in the card's own tree, so a rebuild lets go of it with the card.
    UWidgetTree* Tree = Card->WidgetTree;
    Card->bActivateOnClick = true;
    USizeBox* Width = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    Width->SetWidthOverride(212.f);
    UVerticalBox* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    Width->SetContent(Column);

    UWidget* Art = nullptr;
    // When the picture cannot be loaded, a glyph on a backdrop stands in at the same 212 by 112
    // size, so the grid keeps its shape. The backdrop is the tile colour at 60%: the fleet's 0.3,
    // 0.6, 0.35 becomes 0.18, 0.36, 0.21.
    if (UTexture2D* Picture = SorvoUI::LoadUITexture(TEXT("Icons/Yard"), ArtName))
        Art = SorvoUI::MakePicture(Tree, Picture, 212.f, 112.f, Colour, FText::GetEmpty(), nullptr);
    else
        Art = MakeIconTile(Tree, SorvoUI::GetGlyphIcon(FName(Glyph)), 212.f, 112.f,
                           FLinearColor(Colour.R * 0.6f, Colour.G * 0.6f, Colour.B * 0.6f, 1.f), nullptr, nullptr, nullptr,
                           FText::FromString(Title.ToString().Left(1)));
    Column->AddChildToVerticalBox(Art);
    Column->AddChildToVerticalBox(SorvoUI::MakeTextLine(Tree, Title, 16.f, FLinearColor(1.f, 1.f, 1.f, 1.f)))
        ->SetPadding(FMargin(0.f, 8.f, 0.f, 0.f));
    UCommonTextBlock* StatusLine = SorvoUI::MakeTextLine(Tree, Status, 13.f, HubLightGrey);
    Column->AddChildToVerticalBox(StatusLine)->SetPadding(FMargin(0.f, 2.f, 0.f, 0.f));
    Card->SetBody(Width);
    Card->SetToolTipText(Tip);

    // The callbacks live in the card, so they hold the hub weakly and do nothing if it is gone.
    const TWeakObjectPtr<UTruckYardHubWidget> Self(this);
    // Remembering the clicked position lets the focus return to this tile when the hub is
    // activated again after the screen it opened has closed.
    Card->OnCardClicked = [Self, Index](USorvoSelectableCard*) {
        if (UTruckYardHubWidget* Hub = Self.Get())
            Hub->FocusedTileIndex = Index;
    };
    Card->OnCardActivated = [Self, Kind](USorvoSelectableCard*) {
        if (UTruckYardHubWidget* Hub = Self.Get())
            Hub->OpenTile(Kind);
    };
    // RefreshRestStatus needs this card and its status line later, so they are kept apart from the
    // arrays.
    if (Kind == EHubTile::Rest)
    {
        RestTileCard = Card;
        RestStatusText = StatusLine;
    }
    TileGrid->AddChildToWrapBox(Card);
    Tiles.Add(Card);
    TileKinds.Add(Kind);
    TileStatuses.Add(StatusLine);
}

// The hours decide the wording, not the tiredness: at zero or below the player counts as fully
// rested. Otherwise a tiredness of 42.6 with 4.43 hours reads "Tired 43%  -  rest 4.4 h".
FText UTruckYardHubWidget::MakeRestStatus(float Tiredness, float Hours)
{
    if (Hours <= 0.f)
        return LOCTEXT("RestStatusFresh", "Fully rested");
    return FText::Format(LOCTEXT("RestStatus", "Tired {0}%  -  rest {1} h"), HubNumber(FMath::RoundToInt(Tiredness)),
                         FText::FromString(HubOneDecimal(Hours)));
}

// The higher limit has to be tested first, as anything from 70 up also passes the test for 40.
// Both limits belong to the stronger colour: 70 is red, 40 is amber and 39.9 is grey. The
// unrounded value is compared, so 69.6 reads as 70% but is still amber.
FLinearColor UTruckYardHubWidget::RestStatusColour(float Tiredness)
{
    if (Tiredness >= 70.f)
        return FLinearColor(1.f, 0.42f, 0.32f, 1.f);
    if (Tiredness >= 40.f)
        return FLinearColor(1.f, 0.75f, 0.1f, 1.f);
    return HubLightGrey;
}

// Runs after a rebuild and after resting. A missing tiredness subsystem counts as no tiredness and
// no hours, so the tile reads fully rested and cannot be used.
void UTruckYardHubWidget::RefreshRestStatus()
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    const UTirednessSubsystem* Tiredness = Instance ? Instance->GetSubsystem<UTirednessSubsystem>() : nullptr;
    const float T = Tiredness ? Tiredness->CurrentTiredness : 0.f;
    const float H = Tiredness ? Tiredness->GetHoursNeededToFullyRest() : 0.f;
    // Set before the widgets are touched and whether or not they exist, because OpenTile relies on
    // it to refuse a rest that is not needed.
    bCanRest = H > 0.f;
    if (UCommonTextBlock* Text = RestStatusText.Get())
    {
        Text->SetText(MakeRestStatus(T, H));
        Text->SetColorAndOpacity(FSlateColor(RestStatusColour(T)));
    }
    // Half opacity only makes the tile look unavailable. The card still takes focus and clicks,
    // and OpenTile does the refusing.
    if (USorvoSelectableCard* Card = RestTileCard.Get())
        Card->SetRenderOpacity(bCanRest ? 1.f : 0.5f);
}

// Most kinds push a screen and then hand it its context. The cast covers a push that gives back
// nothing or another type of widget, in which case the context is skipped.
void UTruckYardHubWidget::OpenTile(EHubTile Kind)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    if (!UI)
        return;
    switch (Kind)
    {
    case EHubTile::Fleet:
        if (auto* Fleet = Cast<UFleetManagementWidget>(UI->PushScreen(UFleetManagementWidget::StaticClass())))
            Fleet->InitializeContext(TruckYard.Get(), YardInteraction.Get());
        break;
    case EHubTile::Workshop:
        // The yard and its workshop are looked up again at the time of the click, because the tile
        // may outlast what it was built for. If either is missing, no screen is pushed.
        if (ATruckYardBase* Yard = TruckYard.Get(); Yard && Yard->Workshop)
            if (auto* Workshop = Cast<UMechanicWorkshopWidget>(UI->PushScreen(UMechanicWorkshopWidget::StaticClass())))
                Workshop->InitWorkshop(Yard->Workshop, nullptr);
        break;
    case EHubTile::Office:
        if (auto* Office = Cast<UTruckYardOfficeWidget>(UI->PushScreen(UTruckYardOfficeWidget::StaticClass())))
            Office->InitOffice(TruckYard.Get(), YardInteraction.Get());
        break;
    case EHubTile::Records:
        UI->PushScreen(UCompanyRecordsWidget::StaticClass());
        break;
    case EHubTile::AIHelpers:
        if (auto* Helpers = Cast<UAIHelperTelemetryWidget>(UI->PushScreen(UAIHelperTelemetryWidget::StaticClass())))
            Helpers->InitializeHiring(true);
        break;
    case EHubTile::Regions:
        UI->PushScreen(URegionMapWidget::StaticClass());
        break;
    case EHubTile::Rest:
        if (!bCanRest)
            break;
        if (UTirednessSubsystem* Tiredness = Instance->GetSubsystem<UTirednessSubsystem>())
            Tiredness->RestAtTruckYard(GetWorld());
        // No screen is pushed for a rest, so the hub is not activated again and must update the
        // tile itself. Refreshing this status alone leaves the cards and the keyboard focus in
        // place, and bCanRest then follows the hours still needed.
        RefreshRestStatus();
        break;
    }
}

#undef LOCTEXT_NAMESPACE
