/*
 * Draws the regional expansion screen: a grid of region cards, a detail panel for one of them, a
 * header and a status line. The frame is built once; a change in the region subsystem throws away
 * the cards and the details and builds them anew from the region settings and the subsystem's
 * answers. SelectedRegionId is the player's choice and survives such a rebuild, while
 * ShownRegionId is what the panel displays at the moment, which a hover can change. Clicks go to
 * the subsystem, whose answer lands in the status line, and its broadcasts are listened to only
 * while the screen is active.
 */
#include "Kelpmoor/UI/Screens/RegionMapWidget.h"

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
#include "Engine/UI/Overlay.h"
#include "Engine/UI/OverlaySlot.h"
#include "Engine/UI/ScrollBox.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Engine/UI/WrapBox.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Regions/FastTravelSettings.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/UI/Screens/FastTravelWidget.h"
#include "Kelpmoor/UI/Screens/ManagementScreenWidgets.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoSelectableCard.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"

#include <cmath>

// LOCTEXT picks up this macro as the namespace of its keys, so it has to stand before the first
// LOCTEXT below; the #undef at the end keeps it from reaching code compiled after it.
#define LOCTEXT_NAMESPACE "Regions"

KP_BEGIN_CLASS(URegionMapWidget)
KP_PROPERTY(CardGrid, Plain)
KP_PROPERTY(DetailScroll, Plain)
KP_PROPERTY(DetailBox, Plain)
KP_PROPERTY(HereText, Plain)
KP_PROPERTY(FundsText, Plain)
KP_PROPERTY(StatusText, Plain)
KP_END_CLASS()

const FLinearColor URegionMapWidget::TitleColour(1.f, 0.78f, 0.25f, 1.f);
// Stands for what is achieved: an open region, a met requirement, a utility that is online and the
// features a region grants.
const FLinearColor URegionMapWidget::OpenColour(0.45f, 0.9f, 0.45f, 1.f);
// Marks what is within reach or under way: a region that can be unlocked, an unfinished
// requirement bar, a running repair. It is also used for fees and for the reasons why travel or
// funding is refused.
const FLinearColor URegionMapWidget::ReadyColour(1.f, 0.75f, 0.1f, 1.f);
const FLinearColor URegionMapWidget::LockedColour(0.5f, 0.5f, 0.52f, 1.f);
// Used for the stage pill of an offline project and for the reason an otherwise unlockable region
// can't be unlocked yet.
const FLinearColor URegionMapWidget::AlarmColour(1.f, 0.42f, 0.32f, 1.f);
const FLinearColor URegionMapWidget::LightColour(0.8f, 0.8f, 0.8f, 1.f);
const FLinearColor URegionMapWidget::WhiteColour(1.f, 1.f, 1.f, 1.f);
const FLinearColor URegionMapWidget::DimColour(0.6f, 0.6f, 0.6f, 1.f);
// The two status colours are kept apart from the pill colours, so the message line can be restyled
// without touching the cards.
const FLinearColor URegionMapWidget::StatusOkColour(0.6f, 1.f, 0.6f, 1.f);
const FLinearColor URegionMapWidget::StatusWarnColour(1.f, 0.75f, 0.1f, 1.f);

namespace {
// The requirement bar leaves the card room for its "N / M requirements" at this game's type size.
constexpr float RequirementBarWidth = 110.f;

// Percentages on this screen: the nearest whole number, halves up.
int32 RegionPercent(float Fraction)
{
    // The sum is done in double and floored after adding a half: 0.125 gives 12.5 + 0.5 = 13, so
    // 13%. A fraction of 0.996 already reads as 100%, so the number alone doesn't prove that
    // something is finished.
    return static_cast<int32>(std::floor(double(Fraction) * 100.0 + 0.5));
}

UCommonTextBlock* AddRegionText(UWidgetTree* Tree, UVerticalBox* Box, const FString& Text, float Size,
                                const FLinearColor& Colour, const FMargin& Padding)
{
    UCommonTextBlock* Block = SorvoUI::MakeText(Tree, FText::FromString(Text), Size, Colour, true);
    Box->AddChildToVerticalBox(Block)->SetPadding(Padding);
    return Block;
}

// The 14 units above and 3 below tie a caption to the rows under it and set it off from the
// section before.
void AddRegionCaption(UWidgetTree* Tree, UVerticalBox* Box, const FText& Caption)
{
    Box->AddChildToVerticalBox(SorvoUI::MakeCaption(Tree, Caption))->SetPadding(FMargin(0.f, 14.f, 0.f, 3.f));
}

// Makes the button without a click handler; the caller binds one and places the button in a panel.
// Name is the widget's name inside Tree, so buttons that share a tree need different names: the
// cards can all use "Travel" because every card has its own tree, while the fund buttons carry the
// project's id.
USorvoMenuButton* MakeRegionButton(UWidgetTree* Tree, const FText& Label, bool bEnabled, FName Name)
{
    USorvoMenuButton* Button = Tree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass(), Name);
    Button->SetLabel(Label);
    Button->SetActionStyle();
    Button->SetIsEnabled(bEnabled);
    return Button;
}
} // namespace

// Looked up on every use instead of being kept. The result is null without a game instance or
// without the subsystem, and the callers check for that.
URegionSubsystem* URegionMapWidget::GetRegions() const
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    return Instance ? Instance->GetSubsystem<URegionSubsystem>() : nullptr;
}

// Builds the fixed frame only: header, empty card grid, empty detail box and empty status line.
// What they display comes later, when NativeOnActivated calls HandleRegionsChanged.
void URegionMapWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // CardGrid doubles as the "already built" mark, so a second call adds no second frame.
    if (!WidgetTree || CardGrid)
        return;
    UWidgetTree* Tree = WidgetTree;
    UCanvasPanel* Canvas = MakeDimmedScreenRoot(Tree);

    // The header: the title, where the player is, the funds and the way to fast travel.
    UHorizontalBox* Header = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(TEXT("Header")));
    UCanvasPanelSlot* HeaderSlot = Canvas->AddChildToCanvas(Header);
    // Both vertical anchors are equal, so the last offset below is a height of 50 and not a
    // margin, while the header still stretches between 4% and 96% of the width.
    HeaderSlot->SetAnchors(FAnchors(0.04f, 0.035f, 0.96f, 0.035f));
    HeaderSlot->SetOffsets(FMargin(0.f, 0.f, 0.f, 50.f));
    UCommonTextBlock* Title =
        SorvoUI::MakeText(Tree, LOCTEXT("Title", "REGIONAL EXPANSION"), 24.f, TitleColour, false);
    UHorizontalBoxSlot* TitleSlot = Header->AddChildToHorizontalBox(Title);
    // The title takes all the spare width, which pushes the two stats and the fast travel button
    // to the right edge.
    TitleSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    TitleSlot->SetVerticalAlignment(VAlign_Center);
    HereText = AddHeaderStat(Header, LOCTEXT("HereLabel", "YOU ARE IN"));
    FundsText = AddHeaderStat(Header, LOCTEXT("FundsLabel", "FUNDS"));
    const UFastTravelSettings* Travel = GetDefault<UFastTravelSettings>();
    // The key is only printed on the button here. An unset key in the settings falls back to F8,
    // so the label never shows an empty pair of brackets.
    const FKey Key = Travel && Travel->ScreenKey.IsValid() ? Travel->ScreenKey : EKeys::F8;
    USorvoMenuButton* FastTravel = MakeRegionButton(
        Tree, FText::Format(LOCTEXT("FastTravel", "FAST TRAVEL ({0})"), Key.GetDisplayName(true)), true,
        FName(TEXT("FastTravelButton")));
    FastTravel->OnClicked().AddUObject(this, &URegionMapWidget::HandleFastTravelClicked);
    UHorizontalBoxSlot* TravelSlot = Header->AddChildToHorizontalBox(FastTravel);
    TravelSlot->SetPadding(FMargin(28.f, 0.f, 0.f, 0.f));
    TravelSlot->SetVerticalAlignment(VAlign_Center);

    // The cards.
    UScrollBox* GridScroll = Tree->ConstructWidget<UScrollBox>(UScrollBox::StaticClass(), FName(TEXT("GridScroll")));
    UCanvasPanelSlot* GridSlot = Canvas->AddChildToCanvas(GridScroll);
    GridSlot->SetAnchors(FAnchors(0.04f, 0.12f, 0.7f, 0.91f));
    // The 16 on the right is the gap to the detail frame, whose left edge lies on the same 0.7
    // anchor.
    GridSlot->SetOffsets(FMargin(0.f, 0.f, 16.f, 0.f));
    CardGrid = Tree->ConstructWidget<UWrapBox>(UWrapBox::StaticClass(), FName(TEXT("CardGrid")));
    CardGrid->SetInnerSlotPadding(FVector2D(12.0, 12.0));
    GridScroll->AddChildToScrollBox(CardGrid);

    // The selected region in full.
    UBorder* DetailFrame = SorvoUI::MakeFrame(Tree);
    UCanvasPanelSlot* DetailSlot = Canvas->AddChildToCanvas(DetailFrame);
    // Shares its top and bottom anchors with the card grid, 0.12 and 0.91; change them together or
    // the two columns no longer line up.
    DetailSlot->SetAnchors(FAnchors(0.7f, 0.12f, 0.96f, 0.91f));
    DetailSlot->SetOffsets(FMargin(0.f));
    DetailScroll = Tree->ConstructWidget<UScrollBox>(UScrollBox::StaticClass(), FName(TEXT("DetailScroll")));
    DetailFrame->SetContent(DetailScroll);
    DetailBox = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("DetailBox")));
    DetailScroll->AddChildToScrollBox(DetailBox);

    StatusText = SorvoUI::MakeText(Tree, FText::GetEmpty(), 13.f, StatusOkColour, true);
    StatusText->Rename(TEXT("StatusText"));
    UCanvasPanelSlot* StatusSlot = Canvas->AddChildToCanvas(StatusText);
    StatusSlot->SetAnchors(FAnchors(0.5f, 0.935f, 0.5f, 0.935f));
    // With the point anchor at half the width and automatic size, this alignment keeps the line
    // centred however long the message is.
    StatusSlot->SetAlignment(FVector2D(0.5, 0.0));
    StatusSlot->SetAutoSize(true);
}

// Puts a caption above an empty value, appends both to the header and returns the value's text
// block, which the caller has to keep because HandleRegionsChanged writes into it on every
// refresh.
UCommonTextBlock* URegionMapWidget::AddHeaderStat(UHorizontalBox* Header, const FText& Caption)
{
    UVerticalBox* Stat = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    Stat->AddChildToVerticalBox(SorvoUI::MakeCaption(WidgetTree, Caption));
    UCommonTextBlock* Value = SorvoUI::MakeText(WidgetTree, FText::GetEmpty(), 16.f, WhiteColour, false);
    Stat->AddChildToVerticalBox(Value);
    UHorizontalBoxSlot* StatSlot = Header->AddChildToHorizontalBox(Stat);
    StatSlot->SetPadding(FMargin(28.f, 0.f, 0.f, 0.f));
    StatSlot->SetVerticalAlignment(VAlign_Center);
    return Value;
}

// Subscribes before the first fill, so a change broadcast from then on leads to a rebuild.
void URegionMapWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    if (URegionSubsystem* Regions = GetRegions())
    {
        // AddUnique keeps a repeated activation from subscribing twice, which would rebuild the
        // whole screen twice for one change.
        Regions->OnRegionsChanged.AddUniqueDynamic(this, &URegionMapWidget::HandleRegionsChanged);
        Regions->OnRegionMessage.AddUniqueDynamic(this, &URegionMapWidget::HandleRegionMessage);
        // The screen opens on the region the player is in, whatever was selected when it was last
        // closed.
        SelectedRegionId = Regions->GetCurrentRegionId();
    }
    // Filled by hand, because the subscription only reports later changes and the screen may have
    // missed some while it was inactive.
    HandleRegionsChanged();
}

// Undoes both subscriptions, so a closed screen does no rebuilding. Whatever it misses is caught
// up by the full refresh of the next activation.
void URegionMapWidget::NativeOnDeactivated()
{
    if (URegionSubsystem* Regions = GetRegions())
    {
        Regions->OnRegionsChanged.RemoveDynamic(this, &URegionMapWidget::HandleRegionsChanged);
        Regions->OnRegionMessage.RemoveDynamic(this, &URegionMapWidget::HandleRegionMessage);
    }
    Super::NativeOnDeactivated();
}

// The card is looked up when focus is asked for, since a refresh replaces the card widgets. Null
// if the selected region has no card.
UWidget* URegionMapWidget::NativeGetDesiredFocusTarget() const
{
    return GetRegionCard(SelectedRegionId);
}

// The map holds weak pointers, so a card that was thrown away reads as null, just like an unknown
// region; callers need only one check.
USorvoSelectableCard* URegionMapWidget::GetRegionCard(FName RegionId) const
{
    const TWeakObjectPtr<USorvoSelectableCard>* Card = CardsByRegion.Find(RegionId);
    return Card ? Card->Get() : nullptr;
}

// The full refresh, run on activation and on every change broadcast. The order matters: old cards
// and their map entries go first, then the header is written, the new cards are built, and only
// then can the selection be marked on them and the focus be set.
void URegionMapWidget::HandleRegionsChanged()
{
    if (!CardGrid)
        return;
    // The old cards go with what they hold.
    DiscardChildrenAfter(CardGrid, 0);
    // Without this the map would keep entries of regions that have left the settings, and the
    // Contains test below would accept a selection that has no card.
    CardsByRegion.Reset();
    const URegionSubsystem* Regions = GetRegions();
    // Without the subsystem the grid stays empty, and the header and the details keep what they
    // showed before.
    if (!Regions)
        return;
    const URegionSettings* Settings = GetDefault<URegionSettings>();
    const FRegionDefinition* Here = Settings->FindRegion(Regions->GetCurrentRegionId());
    if (HereText)
        HereText->SetText(Here ? Here->DisplayName : LOCTEXT("Unknown", "(unknown)"));
    if (FundsText)
    {
        const USorvoEconomySubsystem* Economy = USorvoEconomySubsystem::Get(this);
        // A missing economy is shown as funds of 0.
        FundsText->SetText(FText::FromString(SorvoUI::FormatMoneyWhole(Economy ? Economy->GetFunds() : 0.f)));
        FundsText->SetToolTipText(Settings->bEnforceFeatureGates
                                      ? FText::GetEmpty()
                                      : LOCTEXT("GatesOff", "Feature gates are OFF (Project Settings)."));
    }
    // The index goes along because it picks the tint of the card's picture; reordering the regions
    // in the settings therefore changes their colours.
    for (int32 Index = 0; Index < Settings->Regions.Num(); ++Index)
        BuildRegionCard(Settings->Regions[Index], Index);
    // The selection survives the rebuild as long as its region still has a card; otherwise the
    // first region takes over. With no regions at all the id stays as it is and the detail panel
    // ends up empty.
    if (!CardsByRegion.Contains(SelectedRegionId) && !Settings->Regions.IsEmpty())
        SelectedRegionId = Settings->Regions[0].RegionId;
    // Needed even when the selection hasn't changed: the new cards don't carry the mark yet, and
    // the details have to be refilled with the new state.
    SelectRegion(SelectedRegionId);
    // The card that held the focus may just have been discarded, so the focus moves to its
    // replacement. An inactive screen must not do this, or it would take the keyboard from the one
    // in use.
    if (IsActivated())
        if (USorvoSelectableCard* Card = GetRegionCard(SelectedRegionId))
            Card->SetKeyboardFocus();
}

// Chooses the text and colour of a region's pill for both the card and the detail panel, so the
// two always agree.
void URegionMapWidget::GetRegionStatePill(ERegionState State, bool bCurrent, FText& OutText, FLinearColor& OutColour)
{
    // Being there outranks the state: the current region reads "YOU ARE HERE" whether it is open
    // or not.
    if (bCurrent)
    {
        OutText = LOCTEXT("PillHere", "YOU ARE HERE");
        OutColour = TitleColour;
        return;
    }
    switch (State)
    {
    case ERegionState::Unlocked:
        OutText = LOCTEXT("PillOpen", "OPEN");
        OutColour = OpenColour;
        return;
    case ERegionState::Unlockable:
        OutText = LOCTEXT("PillReady", "READY TO UNLOCK");
        OutColour = ReadyColour;
        return;
    // Takes Locked and any state added later, so both outputs are set on every path.
    default:
        OutText = LOCTEXT("PillLocked", "LOCKED");
        OutColour = LockedColour;
        return;
    }
}

// Makes the picture of a region in one of three forms: a "?" tile if its texture is missing, the
// tinted picture, or for a locked region a grey picture under a shade and a padlock. The widgets
// are constructed in Tree, which has to be the tree they will be shown in: the card's own or the
// screen's.
UWidget* URegionMapWidget::MakeRegionThumbnail(UWidgetTree* Tree, const FRegionDefinition& Definition, int32 Index,
                                               float Width, float Height, ERegionState State)
{
    // The texture is found by name, "T_Region_" followed by the region's id, so renaming a region
    // in the settings also means renaming its picture.
    UTexture2D* Texture = SorvoUI::LoadUITexture(TEXT("Thumbnails/Regions"), TEXT("T_Region_") + Definition.RegionId.ToString());
    // The tile returns before the locked treatment further down, so here the pill beside it is
    // what tells the state.
    if (!Texture)
    {
        USizeBox* Box = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
        Box->SetWidthOverride(Width);
        Box->SetHeightOverride(Height);
        UBorder* Tile = Tree->ConstructWidget<UBorder>(UBorder::StaticClass());
        Tile->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(0.13f, 0.135f, 0.145f, 1.f), 5.f,
                                                 FLinearColor(0.45f, 0.46f, 0.48f, 0.6f), 1.f));
        Tile->SetHorizontalAlignment(HAlign_Center);
        Tile->SetVerticalAlignment(VAlign_Center);
        // The size is rounded before the integer halving: a height of 217 gives 238.7, rounded to
        // 239, and 239 / 2 = 119.
        const int32 FontSize = static_cast<int32>(std::floor(double(Height) * 1.1 + 0.5)) / 2;
        Tile->SetContent(SorvoUI::MakeText(Tree, FText::FromString(TEXT("?")), float(FontSize),
                                           FLinearColor(0.48f, 0.49f, 0.51f, 1.f), false));
        Box->SetContent(Tile);
        return Box;
    }
    static const FLinearColor Tints[] = {
        FLinearColor(0.35f, 0.65f, 0.3f, 1.f), FLinearColor(0.7f, 0.38f, 0.2f, 1.f), FLinearColor(0.9f, 0.62f, 0.15f, 1.f),
        FLinearColor(0.2f, 0.5f, 0.85f, 1.f),  FLinearColor(0.6f, 0.4f, 0.85f, 1.f), FLinearColor(0.8f, 0.2f, 0.2f, 1.f),
    };
    // Wraps the index into the six tints; the added 6 keeps a negative index in range too. Index 7
    // gives tint 1, and -1 gives tint 5. The 6 has to match the length of the table.
    const FLinearColor& Tint = Tints[((Index % 6) + 6) % 6];
    USizeBox* Picture = SorvoUI::MakePicture(Tree, Texture, Width, Height, Tint, FText::GetEmpty(), nullptr);
    TArray<UWidget*> Parts;
    // MakePicture hands back only the outer box, so the image inside is searched for among its
    // children in order to recolour it. If there were several, the last one would be taken.
    UWidgetTree::GetChildWidgets(Picture, Parts);
    UImage* Image = nullptr;
    for (UWidget* Part : Parts)
        if (UImage* Found = Cast<UImage>(Part))
            Image = Found;
    if (Image)
        Image->SetColorAndOpacity(Tint);
    if (State != ERegionState::Locked)
        return Picture;
    // Replaces the region's tint with a dark grey, so a locked region doesn't show its colour.
    if (Image)
        Image->SetColorAndOpacity(FLinearColor(0.38f, 0.38f, 0.4f, 1.f));
    // An overlay draws its children in the order they are added, so the picture has to come first,
    // then the shade, then the padlock.
    UOverlay* Overlay = Tree->ConstructWidget<UOverlay>(UOverlay::StaticClass());
    Overlay->AddChildToOverlay(Picture);
    UBorder* Shade = Tree->ConstructWidget<UBorder>(UBorder::StaticClass());
    Shade->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(0.08f, 0.08f, 0.1f, 0.45f), 5.f));
    UOverlaySlot* ShadeSlot = Overlay->AddChildToOverlay(Shade);
    ShadeSlot->SetHorizontalAlignment(HAlign_Fill);
    ShadeSlot->SetVerticalAlignment(VAlign_Fill);
    // If the icon can't be loaded, the grey picture and the shade still mark the region as locked.
    if (UTexture2D* Padlock = SorvoUI::GetGlyphIcon(FName(TEXT("Padlock"))))
    {
        // The padlock takes 42% of the height in whole units: 65 on a card of height 155, 91 in
        // the detail panel at 217.
        const float Side = std::floor(Height * 0.42f + 0.5f);
        USizeBox* LockBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName(TEXT("Padlock")));
        LockBox->SetWidthOverride(Side);
        LockBox->SetHeightOverride(Side);
        UImage* Lock = Tree->ConstructWidget<UImage>(UImage::StaticClass());
        Lock->SetBrushFromTexture(Padlock, false);
        LockBox->SetContent(Lock);
        UOverlaySlot* LockSlot = Overlay->AddChildToOverlay(LockBox);
        LockSlot->SetHorizontalAlignment(HAlign_Center);
        LockSlot->SetVerticalAlignment(VAlign_Center);
    }
    return Overlay;
}

// Builds one card from top to bottom: picture, name with pill, granted features, then either the
// travel button or the progress towards unlocking. It ends by wiring the card's callbacks and
// entering the card in the grid and in CardsByRegion. The card isn't updated afterwards; a new
// state means a new card.
void URegionMapWidget::BuildRegionCard(const FRegionDefinition& Definition, int32 Index)
{
    const URegionSubsystem* Regions = GetRegions();
    if (!Regions)
        return;
    // The handlers below run long after this call, so they capture this copy of the id and not the
    // definition.
    const FName RegionId = Definition.RegionId;
    const ERegionState State = Regions->GetRegionState(RegionId);
    const bool bCurrent = RegionId == Regions->GetCurrentRegionId();
    const URegionSettings* Settings = GetDefault<URegionSettings>();

    USorvoSelectableCard* Card = WidgetTree->ConstructWidget<USorvoSelectableCard>(
        USorvoSelectableCard::StaticClass(), FName(*(TEXT("Region_") + RegionId.ToString())));
    // The content lives in the card's own tree and goes with it.
    UWidgetTree* Tree = Card->WidgetTree;
    USizeBox* Width = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    Width->SetWidthOverride(276.f);
    UVerticalBox* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    Width->SetContent(Column);
    Column->AddChildToVerticalBox(MakeRegionThumbnail(Tree, Definition, Index, 276.f, 155.f, State));

    UHorizontalBox* NameRow = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    UHorizontalBoxSlot* NameSlot =
        NameRow->AddChildToHorizontalBox(SorvoUI::MakeText(Tree, Definition.DisplayName, 16.f, WhiteColour, true));
    NameSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    NameSlot->SetVerticalAlignment(VAlign_Center);
    FText PillText;
    FLinearColor PillColour;
    GetRegionStatePill(State, bCurrent, PillText, PillColour);
    UHorizontalBoxSlot* PillSlot = NameRow->AddChildToHorizontalBox(MakePill(Tree, PillText, PillColour, 10.f));
    PillSlot->SetVerticalAlignment(VAlign_Center);
    PillSlot->SetPadding(FMargin(6.f, 0.f, 0.f, 0.f));
    Column->AddChildToVerticalBox(NameRow)->SetPadding(FMargin(0.f, 8.f, 0.f, 0.f));

    if (!Definition.GrantedFeatures.IsEmpty())
    {
        // The features are joined into one short line, such as "Unlocks: A, B"; their descriptions
        // appear only in the detail panel.
        TArray<FString> Names;
        for (FName Tag : Definition.GrantedFeatures)
            Names.Add(Settings->GetFeatureDisplayName(Tag).ToString());
        Column->AddChildToVerticalBox(SorvoUI::MakeText(Tree,
                                                        FText::Format(LOCTEXT("UnlocksShort", "Unlocks: {0}"),
                                                                      FText::FromString(FString::Join(Names, TEXT(", ")))),
                                                        11.f, OpenColour, true))
            ->SetPadding(FMargin(0.f, 3.f, 0.f, 0.f));
    }

    // Stays null for the region the player is in and for a locked one. Both the layout and the
    // activation callback further down depend on that.
    USorvoMenuButton* Button = nullptr;
    FString Reason;
    if (State == ERegionState::Unlocked)
    {
        if (!bCurrent)
        {
            // The subsystem decides whether the button is enabled. Its Reason isn't shown on the
            // card; BuildRegionDetail asks again and prints it there.
            Button = MakeRegionButton(Tree, LOCTEXT("Travel", "TRAVEL HERE"), Regions->CanTravelToRegion(RegionId, Reason),
                                      FName(TEXT("Travel")));
            // The weak binding to the screen skips the call once the screen is gone, which is what
            // makes the captured this usable.
            Button->OnClicked().AddWeakLambda(this, [this, RegionId] { HandleTravelClicked(RegionId); });
        }
    }
    else
    {
        // Also keeps the division for the bar below from dividing by zero.
        if (!Definition.Requirements.IsEmpty())
        {
            int32 Met = 0;
            for (const FRegionRequirement& Requirement : Definition.Requirements)
            {
                FRegionRequirementProgress Progress;
                // Only the yes or no counts on the card; Progress is there because the call asks
                // for it. With 2 of 3 met the bar is two thirds full in the ready colour, and at 3
                // of 3 it turns to the open colour.
                if (Regions->EvaluateRequirement(Requirement, Progress))
                    ++Met;
            }
            const int32 Total = Definition.Requirements.Num();
            UHorizontalBox* BarRow = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
            BarRow->AddChildToHorizontalBox(SorvoUI::MakeBar(Tree, float(Met) / float(Total),
                                                             Met == Total ? OpenColour : ReadyColour, RequirementBarWidth, 6.f))
                ->SetVerticalAlignment(VAlign_Center);
            UHorizontalBoxSlot* CountSlot = BarRow->AddChildToHorizontalBox(SorvoUI::MakeText(
                Tree,
                FText::Format(LOCTEXT("ReqCount", "{0} / {1} requirements"), FText::AsNumber(Met), FText::AsNumber(Total)),
                11.f, LightColour, false));
            CountSlot->SetVerticalAlignment(VAlign_Center);
            CountSlot->SetPadding(FMargin(8.f, 0.f, 0.f, 0.f));
            Column->AddChildToVerticalBox(BarRow)->SetPadding(FMargin(0.f, 6.f, 0.f, 0.f));
        }
        // Two separate questions are asked: the Unlockable state decides whether there is a
        // button, CanUnlockRegion whether it can be pressed. A region that is still locked gets a
        // plain fee line instead, and only if its fee is above 0.
        if (State == ERegionState::Unlockable)
        {
            Button = MakeRegionButton(
                Tree,
                FText::FromString(FString::Printf(TEXT("UNLOCK  (%s)"), *SorvoUI::FormatMoneyWhole(Definition.UnlockFee))),
                Regions->CanUnlockRegion(RegionId, Reason), FName(TEXT("Unlock")));
            Button->OnClicked().AddWeakLambda(this, [this, RegionId] { HandleUnlockClicked(RegionId); });
        }
        else if (Definition.UnlockFee > 0.f)
            Column->AddChildToVerticalBox(
                      SorvoUI::MakeText(Tree,
                                        FText::Format(LOCTEXT("FeeShort", "Fee {0}"),
                                                      FText::FromString(SorvoUI::FormatMoneyWhole(Definition.UnlockFee))),
                                        11.f, DimColour, true))
                ->SetPadding(FMargin(0.f, 4.f, 0.f, 0.f));
    }
    if (Button)
        Column->AddChildToVerticalBox(Button)->SetPadding(FMargin(0.f, 8.f, 0.f, 0.f));

    Card->SetBody(Width);
    if (State == ERegionState::Locked)
        Card->SetRenderOpacity(0.75f);
    // Gives the player's own region a faint green fill, so it stands out even when another card is
    // selected.
    if (bCurrent)
        Card->SetFillColour(FLinearColor(0.08f, 0.12f, 0.08f, 0.95f));
    // These callbacks are plain functions stored in the card, without the weak binding the buttons
    // have, so they check for the screen themselves through a weak pointer.
    const TWeakObjectPtr<URegionMapWidget> Self(this);
    Card->OnCardClicked = [Self, RegionId](USorvoSelectableCard*) {
        if (URegionMapWidget* Screen = Self.Get())
            Screen->SelectRegion(RegionId);
    };
    // Hovering only previews: the details change, the selection doesn't, and on leaving the
    // selected region comes back. The false lets ShowRegionDetail skip the work if that region is
    // already on display.
    Card->OnCardHoverChanged = [Self, RegionId](USorvoSelectableCard*, bool bEntered) {
        if (URegionMapWidget* Screen = Self.Get())
            Screen->ShowRegionDetail(bEntered ? RegionId : Screen->SelectedRegionId, false);
    };
    // Activating the card does the same as pressing its button, so the callback is set only if
    // there is a button and it is enabled.
    if (Button && Button->GetIsEnabled())
    {
        // Fixed when the card is built. Should the state have changed since, UnlockRegion or
        // TravelToRegion can still refuse and give a reason.
        const bool bUnlock = State == ERegionState::Unlockable;
        Card->OnCardActivated = [Self, RegionId, bUnlock](USorvoSelectableCard*) {
            if (URegionMapWidget* Screen = Self.Get())
                Screen->HandleCardActivated(RegionId, bUnlock);
        };
    }
    CardGrid->AddChildToWrapBox(Card);
    // The map entry is what lets the selection, the focus and the fallback in HandleRegionsChanged
    // find this card.
    CardsByRegion.Add(RegionId, Card);
}

// Marks exactly the card of RegionId and clears the mark on the others. It refills the details
// even if the region is the same as before, which HandleRegionsChanged relies on to show new data.
// An id without a card leaves nothing marked.
void URegionMapWidget::SelectRegion(FName RegionId)
{
    SelectedRegionId = RegionId;
    for (const auto& Entry : CardsByRegion)
        if (USorvoSelectableCard* Card = Entry.Value.Get())
            Card->SetSelected(Entry.Key == RegionId);
    FillDetail(RegionId);
}

// The light way in, used by hovering: it leaves SelectedRegionId alone and, unless forced, does
// nothing for the region already shown. Without that test, moving over the selected card would
// rebuild the panel and throw its scroll position back to the top.
void URegionMapWidget::ShowRegionDetail(FName RegionId, bool bForce)
{
    if (!DetailBox || (!bForce && RegionId == ShownRegionId))
        return;
    FillDetail(RegionId);
}

void URegionMapWidget::FillDetail(FName RegionId)
{
    if (!DetailBox)
        return;
    // Noted even if the id isn't found below, so the panel then counts as showing that region and
    // stays empty.
    ShownRegionId = RegionId;
    DiscardChildrenAfter(DetailBox, 0);
    // The new content has its own length, so it is read from the top and not from where the
    // previous region was scrolled to.
    if (DetailScroll)
        DetailScroll->ScrollToStart();
    const TArray<FRegionDefinition>& Regions = GetDefault<URegionSettings>()->Regions;
    for (int32 Index = 0; Index < Regions.Num(); ++Index)
        if (Regions[Index].RegionId == RegionId)
        {
            BuildRegionDetail(Regions[Index], Index);
            return;
        }
}

// One checklist line: a DONE or TO DO pill with the text filling the rest of the row. Indent moves
// the whole row to the right and is used for the resources listed below a project.
void URegionMapWidget::AddRequirementRow(UWidgetTree* Tree, UVerticalBox* Parent, bool bDone, const FString& Text,
                                         float Indent)
{
    UHorizontalBox* Row = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    Row->AddChildToHorizontalBox(MakePill(Tree, bDone ? FText::FromString(TEXT("DONE")) : FText::FromString(TEXT("TO DO")),
                                          bDone ? OpenColour : LockedColour, 9.f))
        ->SetVerticalAlignment(VAlign_Top);
    UHorizontalBoxSlot* TextSlot = Row->AddChildToHorizontalBox(
        SorvoUI::MakeText(Tree, FText::FromString(Text), 13.f, bDone ? OpenColour : WhiteColour, true));
    TextSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    TextSlot->SetPadding(FMargin(8.f, 0.f, 0.f, 0.f));
    Parent->AddChildToVerticalBox(Row)->SetPadding(FMargin(Indent, 3.f, 0.f, 0.f));
}

// Appends the sections of one region to DetailBox, which FillDetail has emptied just before;
// called on its own it would add a second copy. Which sections appear depends on the state: travel
// reasons and restoration need an open region, the unlock list a closed one, and infrastructure an
// open or the current one.
void URegionMapWidget::BuildRegionDetail(const FRegionDefinition& Definition, int32 Index)
{
    const URegionSubsystem* Regions = GetRegions();
    if (!Regions || !DetailBox)
        return;
    UWidgetTree* Tree = WidgetTree;
    UVerticalBox* Box = DetailBox;
    const URegionSettings* Settings = GetDefault<URegionSettings>();
    const FName RegionId = Definition.RegionId;
    const ERegionState State = Regions->GetRegionState(RegionId);
    const bool bCurrent = RegionId == Regions->GetCurrentRegionId();

    Box->AddChildToVerticalBox(MakeRegionThumbnail(Tree, Definition, Index, 386.f, 217.f, State));
    // The number is the place in the settings list counted from 1, so the region at index 2 is
    // titled "3." and its name.
    Box->AddChildToVerticalBox(SorvoUI::MakeText(Tree,
                                                 FText::Format(LOCTEXT("RegionTitle", "{0}. {1}"),
                                                               FText::AsNumber(Index + 1), Definition.DisplayName),
                                                 22.f, TitleColour, true))
        ->SetPadding(FMargin(0.f, 10.f, 0.f, 0.f));
    FText PillText;
    FLinearColor PillColour;
    GetRegionStatePill(State, bCurrent, PillText, PillColour);
    UHorizontalBox* PillRow = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    PillRow->AddChildToHorizontalBox(MakePill(Tree, PillText, PillColour, 10.f));
    Box->AddChildToVerticalBox(PillRow)->SetPadding(FMargin(0.f, 4.f, 0.f, 0.f));
    Box->AddChildToVerticalBox(SorvoUI::MakeText(Tree, Definition.Description, 13.f, LightColour, true))
        ->SetPadding(FMargin(0.f, 8.f, 0.f, 0.f));

    if (!Definition.GrantedFeatures.IsEmpty())
    {
        AddRegionCaption(Tree, Box, LOCTEXT("UnlocksCaption", "UNLOCKS"));
        for (FName Tag : Definition.GrantedFeatures)
        {
            AddRegionText(Tree, Box, Settings->GetFeatureDisplayName(Tag).ToString(), 14.f, OpenColour, FMargin(0.f));
            // A tag may have no feature entry or an empty description; then only its display name
            // is listed.
            const FRegionFeature* Feature = Settings->FindFeature(Tag);
            if (Feature && !Feature->Description.IsEmpty())
                AddRegionText(Tree, Box, Feature->Description.ToString(), 11.f, LightColour, FMargin(0.f));
        }
    }

    // One string shared by the travel, unlock and funding checks below. It is printed only right
    // after the check that was refused, so an earlier reason doesn't appear under the wrong
    // heading.
    FString Reason;
    const bool bOpen = State == ERegionState::Unlocked;
    // The tests are ordered so that the subsystem is asked only about an open region the player
    // isn't already in.
    if (bOpen && !bCurrent && !Regions->CanTravelToRegion(RegionId, Reason))
        AddRegionText(Tree, Box, Reason, 11.f, ReadyColour, FMargin(0.f, 8.f, 0.f, 0.f));

    if (!bOpen)
    {
        AddRegionCaption(Tree, Box, LOCTEXT("RequirementsCaption", "TO UNLOCK"));
        for (const FRegionRequirement& Requirement : Definition.Requirements)
        {
            FRegionRequirementProgress Progress;
            const bool bMet = Regions->EvaluateRequirement(Requirement, Progress);
            FString Text = Progress.Description;
            // A count is added only for goals of two or more; a goal of one is told by its pill.
            // The current value is capped at the target, so 7 of 5 reads "(5 / 5)".
            if (Progress.Target >= 2)
                Text += FString::Printf(TEXT("  (%d / %d)"), FMath::Min(Progress.Current, Progress.Target), Progress.Target);
            AddRequirementRow(Tree, Box, bMet, Text, 0.f);
        }
        if (Definition.UnlockFee > 0.f)
            AddRegionText(Tree, Box,
                          FText::Format(LOCTEXT("Fee", "Opening fee: {0}"),
                                        FText::FromString(SorvoUI::FormatMoneyWhole(Definition.UnlockFee)))
                              .ToString(),
                          14.f, ReadyColour, FMargin(0.f, 6.f, 0.f, 0.f));
        // For a locked region the rows above already say what is missing. An unlockable one can
        // still be refused, and then this line is what explains the disabled button on its card.
        if (State == ERegionState::Unlockable && !Regions->CanUnlockRegion(RegionId, Reason))
            AddRegionText(Tree, Box, Reason, 11.f, AlarmColour, FMargin(0.f, 4.f, 0.f, 0.f));
    }

    // Restoration: the projects supplied by container, for an open region.
    TArray<const FRegionRestorationProject*> Supplied;
    TArray<const FRegionRestorationProject*> Infrastructure;
    // A project that needs no resources is paid for and goes to Infrastructure, the others go to
    // Supplied. The lists hold pointers into Definition, so they must not be used beyond this
    // call.
    for (const FRegionRestorationProject& Project : Definition.RestorationProjects)
        (Project.RequiredResources.IsEmpty() ? Infrastructure : Supplied).Add(&Project);
    if (bOpen && !Supplied.IsEmpty())
    {
        int32 Online = 0;
        // Only the Online stage counts; a project whose repair reads 100% through rounding isn't
        // included yet.
        for (const FRegionRestorationProject* Project : Supplied)
            if (Regions->GetProjectStage(Project->ProjectId) == ERestorationStage::Online)
                ++Online;
        const FString Goal = Definition.RestorationGoalTitle.IsEmpty() ? FString(TEXT("RESTORATION"))
                                                                       : Definition.RestorationGoalTitle.ToString();
        AddRegionCaption(Tree, Box,
                         FText::FromString(FString::Printf(TEXT("%s   %d / %d ONLINE"), *Goal.ToUpper(), Online,
                                                           Supplied.Num())));
        for (const FRegionRestorationProject* Project : Supplied)
        {
            UHorizontalBox* Row = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
            UHorizontalBoxSlot* NameSlot =
                Row->AddChildToHorizontalBox(SorvoUI::MakeText(Tree, Project->DisplayName, 14.f, WhiteColour, true));
            NameSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
            NameSlot->SetVerticalAlignment(VAlign_Center);
            FString Stage;
            // The alarm colour is the starting value for the default case, OFFLINE; the other
            // stages replace it.
            FLinearColor StageColour = AlarmColour;
            switch (Regions->GetProjectStage(Project->ProjectId))
            {
            case ERestorationStage::Repairing:
                Stage = FString::Printf(TEXT("REPAIRING %d%%"),
                                        RegionPercent(Regions->GetProjectRepairProgress(Project->ProjectId)));
                StageColour = ReadyColour;
                break;
            case ERestorationStage::AwaitingPrerequisite:
            {
                // The project waited for is named if the settings know it; otherwise a general
                // text takes its place.
                const FRegionRestorationProject* Before = Settings->FindProject(Project->PrerequisiteProject);
                Stage = Before ? FString::Printf(TEXT("WAITING FOR %s"), *Before->DisplayName.ToString().ToUpper())
                               : FString(TEXT("WAITING FOR ANOTHER UTILITY"));
                StageColour = ReadyColour;
                break;
            }
            case ERestorationStage::Online:
                Stage = TEXT("ONLINE");
                StageColour = OpenColour;
                break;
            default:
                Stage = TEXT("OFFLINE");
                break;
            }
            Row->AddChildToHorizontalBox(MakePill(Tree, FText::FromString(Stage), StageColour, 9.f))
                ->SetVerticalAlignment(VAlign_Center);
            Box->AddChildToVerticalBox(Row)->SetPadding(FMargin(0.f, 6.f, 0.f, 0.f));
            for (const FRegionRestorationResource& Resource : Project->RequiredResources)
            {
                const bool bDelivered = Regions->IsRestorationResourceDelivered(Resource.ResourceId);
                AddRequirementRow(Tree, Box, bDelivered, Resource.DisplayName.ToString(), 10.f);
                // The hint disappears once the resource is delivered. Its indent of 62 is the
                // row's 10 plus the 52 used for notes below unindented rows, so it sits under the
                // text and not under the pill.
                if (!bDelivered && !Resource.Hint.IsEmpty())
                    AddRegionText(Tree, Box, Resource.Hint.ToString(), 11.f, DimColour, FMargin(62.f, 0.f, 0.f, 0.f));
            }
        }
        const float Recovery = Regions->GetRegionRecovery(RegionId);
        AddRegionCaption(Tree, Box,
                         FText::Format(LOCTEXT("RecoveryCaption", "DISTRICT RECOVERY  {0}%"),
                                       FText::AsNumber(RegionPercent(Recovery))));
        Box->AddChildToVerticalBox(SorvoUI::MakeBar(Tree, Recovery, OpenColour, 386.f, 6.f));
        const float Target = Regions->GetRegionRecoveryTarget(RegionId);
        // Shown only if the target lies more than half a percent above the present value: at 0.40
        // a target of 0.404 adds no line, while 0.42 adds "Rising to 42%".
        if (Target > Recovery + 0.005f)
            AddRegionText(Tree, Box,
                          FText::Format(LOCTEXT("RecoveryRising", "Rising to {0}%"), FText::AsNumber(RegionPercent(Target)))
                              .ToString(),
                          11.f, DimColour, FMargin(0.f, 2.f, 0.f, 0.f));
        AddRegionText(Tree, Box,
                      LOCTEXT("SupplyHint",
                              "Haul each supply container to its station with a haulage truck (or borrow one at the "
                              "container).")
                          .ToString(),
                      11.f, DimColour, FMargin(0.f, 8.f, 0.f, 0.f));
    }

    // Infrastructure: funded here while the player is in the region.
    if ((bCurrent || bOpen) && !Infrastructure.IsEmpty())
    {
        AddRegionCaption(Tree, Box, LOCTEXT("InfrastructureCaption", "INFRASTRUCTURE"));
        for (const FRegionRestorationProject* Project : Infrastructure)
        {
            const bool bRestored = Regions->IsProjectRestored(Project->ProjectId);
            FString Name = Project->DisplayName.ToString();
            if (!Project->GrantedFeature.IsNone())
                Name += FString::Printf(TEXT("  (unlocks %s)"),
                                        *Settings->GetFeatureDisplayName(Project->GrantedFeature).ToString());
            AddRequirementRow(Tree, Box, bRestored, Name, 0.f);
            // A restored project needs no more than its DONE row, so the description, cost and
            // button are left out.
            if (bRestored)
                continue;
            if (!Project->Description.IsEmpty())
                AddRegionText(Tree, Box, Project->Description.ToString(), 11.f, DimColour, FMargin(52.f, 0.f, 0.f, 0.f));
            const FString Cost = SorvoUI::FormatMoneyWhole(Project->Cost);
            if (bCurrent)
            {
                // Asked once and used twice: to enable the button and, on a refusal, to print the
                // reason below it.
                const bool bCanFund = Regions->CanFundProject(Project->ProjectId, Reason);
                // Copied for the handler, which runs after the Project pointer of this loop has
                // gone out of scope.
                const FName ProjectId = Project->ProjectId;
                USorvoMenuButton* Fund =
                    MakeRegionButton(Tree, FText::FromString(FString::Printf(TEXT("FUND  (%s)"), *Cost)), bCanFund,
                                     FName(*(TEXT("Fund_") + ProjectId.ToString())));
                Fund->OnClicked().AddWeakLambda(this, [this, ProjectId] { HandleFundClicked(ProjectId); });
                UVerticalBoxSlot* FundSlot = Box->AddChildToVerticalBox(Fund);
                FundSlot->SetHorizontalAlignment(HAlign_Left);
                FundSlot->SetPadding(FMargin(52.f, 4.f, 0.f, 0.f));
                if (!bCanFund)
                    AddRegionText(Tree, Box, Reason, 11.f, ReadyColour, FMargin(52.f, 2.f, 0.f, 0.f));
            }
            else
                AddRegionText(Tree, Box, FString::Printf(TEXT("%s - fund it while you're in this region"), *Cost), 11.f,
                              LightColour, FMargin(52.f, 2.f, 0.f, 0.f));
        }
    }
}

// Replaces the line as a whole; there is no queue and no timer here, so a message stays until the
// next one. An empty message blanks it.
void URegionMapWidget::SetStatus(const FString& Message, bool bWarning)
{
    if (!StatusText)
        return;
    StatusText->SetText(FText::FromString(Message));
    StatusText->SetColorAndOpacity(FSlateColor(bWarning ? StatusWarnColour : StatusOkColour));
}

// Lets messages that the subsystem sends on its own appear in the same line as the answers to
// clicks.
void URegionMapWidget::HandleRegionMessage(const FString& Message, bool bIsWarning)
{
    SetStatus(Message, bIsWarning);
}

// The id is taken by value, so it stays valid even if the call leads to a refresh that discards
// the button and the lambda that passed it in. The status is written after the call, so it
// replaces a message broadcast during it. Without a subsystem Reason is still empty and the line
// goes blank.
void URegionMapWidget::HandleUnlockClicked(FName RegionId)
{
    FString Reason;
    URegionSubsystem* Regions = GetRegions();
    if (Regions && Regions->UnlockRegion(RegionId, Reason))
        SetStatus(TEXT("Region unlocked."), false);
    else
        SetStatus(Reason, true);
}

// "Travelling..." says only that the subsystem accepted the request, not that the player has
// arrived.
void URegionMapWidget::HandleTravelClicked(FName RegionId)
{
    FString Reason;
    URegionSubsystem* Regions = GetRegions();
    if (Regions && Regions->TravelToRegion(RegionId, Reason))
        SetStatus(TEXT("Travelling..."), false);
    else
        SetStatus(Reason, true);
}

// Sends a card's activation down the same path as its button, so both run the same checks and give
// the same messages.
void URegionMapWidget::HandleCardActivated(FName RegionId, bool bUnlock)
{
    if (bUnlock)
        HandleUnlockClicked(RegionId);
    else
        HandleTravelClicked(RegionId);
}

// Pushes the fast travel screen through the UI subsystem; without a game instance or that
// subsystem the click does nothing.
void URegionMapWidget::HandleFastTravelClicked()
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    if (USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr)
        UI->PushScreen(UFastTravelWidget::StaticClass());
}

// Follows the pattern of the other two actions: the subsystem checks again and does the work, and
// its reason is shown if it declines. The panel isn't redrawn from here; that is left to the
// subsystem's change broadcast.
void URegionMapWidget::HandleFundClicked(FName ProjectId)
{
    FString Reason;
    URegionSubsystem* Regions = GetRegions();
    if (Regions && Regions->FundProject(ProjectId, Reason))
        SetStatus(TEXT("Project funded -- restoration complete."), false);
    else
        SetStatus(Reason, true);
}

#undef LOCTEXT_NAMESPACE
