/*
 * Turns cards, waste types and upgrade categories into tiles, rows and texts built in the caller's
 * widget tree. A card first passes through GetCardEffectBadge, which picks names, texts and an
 * accent; MakeCardEffectTile resolves those names to textures and hands them, with a chip and a
 * pill, to MakeIconTile, which stacks them as layers. Upgrade categories end in the same tile.
 * Nothing is remembered between calls: the tree carries the state, and the caller places what it
 * gets back. StepFocusAcrossScreen and DiscardChildrenAfter work on what was built earlier, to
 * move the focus and to clear a section before it is rebuilt.
 */
#include "Kelpmoor/UI/Screens/ManagementScreenWidgets.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Overlay.h"
#include "Engine/UI/OverlaySlot.h"
#include "Engine/UI/PanelWidget.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/TruckUpgradeSettings.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoSelectableCard.h"
#include "Kelpmoor/UI/UIHelpers.h"

namespace {
// Replaces the badge's default green accent for the price freeze, the two instant charge and haul
// effects and the XP bonus.
const FLinearColor BadgeBlue(0.45f, 0.75f, 1.f, 1.f);
const FLinearColor ChipOutline(0.02f, 0.02f, 0.03f, 1.f);
const FLinearColor DarkLabel(0.03f, 0.03f, 0.04f, 1.f);
const FLinearColor PillWhite(1.f, 1.f, 1.f, 0.92f);
const FLinearColor TileLetter(1.f, 1.f, 1.f, 0.85f);

// |Value| x 100, halves up.
int32 WholePercent(float Value)
{
    // Adding a half before the floor does the rounding: 0.125 gives 12.5 + 0.5 = 13. The sign is
    // dropped here, so -0.25 gives 25 and the caller has to supply the sign as text.
    return static_cast<int32>(std::floor(std::fabs(Value) * 100.f + 0.5f));
}


// Matches without regard to case and cuts the prefix by its length, so "waste.X" against "Waste."
// leaves "X". OutRest is written only on a match; on false it keeps what the caller had in it.
bool StripPrefix(const FString& Text, const TCHAR* Prefix, FString& OutRest)
{
    if (!Text.StartsWith(Prefix, ESearchCase::IgnoreCase))
        return false;
    OutRest = Text.RightChop(FCString::Strlen(Prefix));
    return true;
}

// A set waste type wins over the glyph name. That lets the badge code leave a general glyph in
// IconName and override it just by setting IconWasteType.
UTexture2D* BadgeTexture(const TOptional<EWasteType>& WasteType, FName Glyph)
{
    return WasteType.IsSet() ? GetIconForWasteType(WasteType.GetValue()) : SorvoUI::GetGlyphIcon(Glyph);
}
} // namespace

// Tree must not be null: it is used without a check, unlike in the tile and row builders further
// down.
UCanvasPanel* MakeDimmedScreenRoot(UWidgetTree* Tree, float Alpha)
{
    UCanvasPanel* Canvas = Tree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    Tree->RootWidget = Canvas;
    UImage* Backdrop = Tree->ConstructWidget<UImage>(UImage::StaticClass(), FName(TEXT("Background")));
    Backdrop->SetColorAndOpacity(FLinearColor(0.f, 0.f, 0.f, Alpha));
    UCanvasPanelSlot* BackdropSlot = Canvas->AddChildToCanvas(Backdrop);
    // Anchors from 0 to 1 with zero offsets stretch the backdrop over the whole canvas at every
    // resolution. With point anchors the offsets would be read as a position and a size instead.
    BackdropSlot->SetAnchors(FAnchors(0.f, 0.f, 1.f, 1.f));
    BackdropSlot->SetOffsets(FMargin(0.f));
    return Canvas;
}

// Differs from MakeDimmedScreenRoot in using a border as the dimmer. The dimmer is the canvas's
// first child, so a panel added afterwards at the same Z order lies above it. Tree must not be
// null here either.
UCanvasPanel* MakeDimmedPanelRoot(UWidgetTree* Tree, float DimAlpha)
{
    UCanvasPanel* Canvas = Tree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    Tree->RootWidget = Canvas;
    UBorder* Dim = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Dim")));
    Dim->SetBrush(MakeColorBrush(FLinearColor(0.f, 0.f, 0.f, DimAlpha)));
    // Visible, unlike the hit-test-invisible settings, makes the dimmer take part in hit testing,
    // which is what stops clicks from passing through to whatever lies behind.
    Dim->SetVisibility(ESlateVisibility::Visible);
    UCanvasPanelSlot* DimSlot = Canvas->AddChildToCanvas(Dim);
    DimSlot->SetAnchors(FAnchors(0.f, 0.f, 1.f, 1.f));
    DimSlot->SetOffsets(FMargin(0.f));
    return Canvas;
}

FText Plain(const FString& Text)
{
    return FText::FromString(Text);
}

FText FormatPercentText(float Value, const FString& Sign)
{
    // The sign is printed as given and not worked out from Value: -0.1 with "+" reads +10%, and 0
    // with "-" reads -0%.
    return Plain(FString::Printf(TEXT("%s%d%%"), *Sign, WholePercent(Value)));
}

// Starts from the struct's defaults (star icon, green accent, empty texts) and lets the effect
// type overwrite what it needs. A text left empty means that MakeCardEffectTile builds no chip or
// no pill, so a new case needs to set only the parts it shows.
FCardEffectBadge GetCardEffectBadge(const FCardDefinition& Card)
{
    FCardEffectBadge Badge;
    const float M = Card.Magnitude;
    const FString Symbol = UCardSubsystem::SymbolForCurrentCurrency();
    const FText MinusMoney = Plain(TEXT("-") + Symbol);
    const FText PlusMoney = Plain(TEXT("+") + Symbol);
    // Comparing with 0.999 instead of 1 lets a full discount that falls just short of 1 in float
    // still read FREE. A magnitude of 0.25 reads 25% OFF.
    const FText Discount = M >= 0.999f ? Plain(TEXT("FREE")) : Plain(FString::Printf(TEXT("%d%% OFF"), WholePercent(M)));
    const FText PlusPercent = FormatPercentText(M, TEXT("+"));
    const FText MinusPercent = FormatPercentText(M, TEXT("-"));
    // Writes straight into Badge through the reference. A null corner resets the corner name to
    // the empty name, so each call settles both glyphs together.
    auto Set = [&Badge](const TCHAR* Icon, const TCHAR* Corner) {
        Badge.IconName = FName(Icon);
        Badge.CornerIconName = Corner ? FName(Corner) : FName();
    };
    switch (Card.EffectType)
    {
    case ECardEffectType::WeighbridgeCostReduction: {
        // Two cards share this effect but are drawn as an entry barrier with a ticket. They are
        // told apart by id, so renaming either card brings back the weighbridge icon.
        const bool bPass = Card.CardId == FName(TEXT("FreeEntryPass")) || Card.CardId == FName(TEXT("VIPAccess"));
        Set(bPass ? TEXT("Barrier") : TEXT("Weighbridge"), bPass ? TEXT("Ticket") : nullptr);
        Badge.ChipText = MinusMoney;
        Badge.ValueText = Discount;
        break;
    }
    case ECardEffectType::CommodityValueBonus: {
        // The chart is the starting choice, and the tests below may replace it. The order decides:
        // a named waste type first, then the "Material." filter, then the "Waste." filter or the
        // all-commodities flag. A card that meets none of them keeps the chart.
        Set(TEXT("Chart"), TEXT("Coins"));
        FString Rest;
        // Two failures end in the same INDEX_NONE: an id without the "Waste." prefix, and a
        // remainder that names no value of the enumeration. Both move on to the prefix filters.
        const int64 Named = StripPrefix(Card.TargetCommodityId.ToString(), TEXT("Waste."), Rest)
                                ? StaticEnum<EWasteType>()->GetValueByNameString(Rest)
                                : INDEX_NONE;
        if (Named != INDEX_NONE)
            Badge.IconWasteType = static_cast<EWasteType>(Named);
        else if (Card.CommodityIdPrefixFilter.StartsWith(TEXT("Material."), ESearchCase::IgnoreCase))
            Badge.IconName = FName(TEXT("Factory"));
        else if (Card.CommodityIdPrefixFilter.StartsWith(TEXT("Waste."), ESearchCase::IgnoreCase) ||
                 Card.bAppliesToAllCommodities)
            Badge.IconName = FName(TEXT("Recycle"));
        Badge.ChipText = PlusMoney;
        Badge.ValueText = PlusPercent;
        break;
    }
    case ECardEffectType::MarketPriceFreeze:
        Set(TEXT("Padlock"), TEXT("Chart"));
        Badge.ChipText = Plain(Symbol);
        Badge.AccentColor = BadgeBlue;
        break;
    case ECardEffectType::SupplyIndexProtection:
        Set(TEXT("Chart"), TEXT("Shield"));
        break;
    case ECardEffectType::FuelCostDiscount:
        Set(TEXT("FuelPump"), nullptr);
        Badge.ChipText = MinusMoney;
        Badge.ValueText = Discount;
        break;
    case ECardEffectType::FuelConsumptionReduction:
        Set(TEXT("FuelPump"), TEXT("Leaf"));
        // A full reduction is put in words, where the pill would otherwise read -100%.
        Badge.ValueText = M >= 0.999f ? Plain(TEXT("NO FUEL USE")) : MinusPercent;
        break;
    case ECardEffectType::FuelCapacityBonus:
        Set(TEXT("JerryCan"), nullptr);
        Badge.ChipText = Plain(TEXT("+"));
        Badge.ValueText = PlusPercent;
        break;
    case ECardEffectType::VehiclePerformanceBonus:
        Set(TEXT("Truck"), TEXT("Gauge"));
        Badge.ValueText = PlusPercent;
        break;
    case ECardEffectType::CargoCapacityBonus:
        Set(TEXT("Truck"), nullptr);
        // Set has just cleared the corner glyph; the waste type fills the corner in its place,
        // since BadgeTexture looks at the type first.
        Badge.CornerWasteType = EWasteType::MixedWaste;
        Badge.ChipText = Plain(TEXT("+"));
        Badge.ValueText = PlusPercent;
        break;
    case ECardEffectType::WasteWeightReduction:
        Set(TEXT("Truck"), TEXT("Feather"));
        // The unit is joined to the finished percentage, so 0.2 reads "-20% kg".
        Badge.ValueText = Plain(FormatPercentText(M, TEXT("-")).ToString() + TEXT(" kg"));
        break;
    case ECardEffectType::CollectionSpeedBonus:
        Set(TEXT("BinLift"), TEXT("Bolt"));
        Badge.ValueText = PlusPercent;
        break;
    case ECardEffectType::InstantCollectionCharges:
        Set(TEXT("AutoLoaders"), TEXT("Bolt"));
        Badge.ChipText = Plain(TEXT("AUTO"));
        Badge.AccentColor = BadgeBlue;
        break;
    case ECardEffectType::CollectionRadiusBonus:
        Set(TEXT("Magnet"), nullptr);
        Badge.CornerWasteType = EWasteType::MixedWaste;
        Badge.ValueText = PlusPercent;
        break;
    case ECardEffectType::InteractRadiusBonus:
        Set(TEXT("Magnet"), nullptr);
        Badge.ValueText = PlusPercent;
        break;
    case ECardEffectType::EXPBonus: {
        // The corner tells which source the XP bonus applies to. Another source gives null, which
        // leaves the corner empty.
        const TCHAR* Corner = Card.ExpSource == ECardExpSource::Collection ? TEXT("Bin")
                              : Card.ExpSource == ECardExpSource::Disposal ? TEXT("Recycle")
                              : Card.ExpSource == ECardExpSource::Contract ? TEXT("Clipboard")
                                                                           : nullptr;
        Set(TEXT("Star"), Corner);
        Badge.ChipText = Plain(TEXT("XP"));
        Badge.ValueText = PlusPercent;
        Badge.AccentColor = BadgeBlue;
        break;
    }
    case ECardEffectType::ReputationBonus:
        Set(TEXT("People"), TEXT("Heart"));
        Badge.ValueText = PlusPercent;
        break;
    case ECardEffectType::ContractRewardBonus:
        Set(TEXT("Clipboard"), TEXT("Coins"));
        Badge.ChipText = PlusMoney;
        Badge.ValueText = PlusPercent;
        break;
    case ECardEffectType::ContaminationImmunity:
        Set(TEXT("Recycle"), TEXT("Shield"));
        break;
    case ECardEffectType::ProcessingSpeedBonus:
        Set(TEXT("Factory"), TEXT("Bolt"));
        Badge.ValueText = PlusPercent;
        break;
    case ECardEffectType::ProcessingCostReduction:
        Set(TEXT("Factory"), nullptr);
        Badge.ChipText = MinusMoney;
        Badge.ValueText = Discount;
        break;
    case ECardEffectType::ProcessingOutputBonus:
        Set(TEXT("Factory"), TEXT("Storage"));
        Badge.ChipText = Plain(TEXT("+"));
        Badge.ValueText = PlusPercent;
        break;
    case ECardEffectType::LogisticsSpeedBonus:
        Set(TEXT("Hauler"), TEXT("Bolt"));
        Badge.ValueText = PlusPercent;
        break;
    case ECardEffectType::InstantContainerHaul:
        Set(TEXT("Container"), TEXT("Bolt"));
        Badge.ChipText = Plain(TEXT("NOW"));
        Badge.AccentColor = BadgeBlue;
        break;
    case ECardEffectType::InstantCreditGrant:
        Set(TEXT("Coins"), nullptr);
        Badge.ChipText = PlusMoney;
        // Magnitude is an amount of money for this effect, not a fraction, so it goes through the
        // money format and not through the percentage texts prepared above.
        Badge.ValueText = FormatMoneyText(M, 0);
        break;
    case ECardEffectType::InstantRepairAllVehicles:
        Set(TEXT("Fleet"), TEXT("Wrench"));
        break;
    default: {
        // Effect types without a case of their own are told apart by card id, then by category.
        // The first match wins, so an id listed here beats the Restoration and Legendary picture;
        // a card that matches nothing keeps the default star.
        const FName Id = Card.CardId;
        if (Id == FName(TEXT("CleanSweep")))
            Set(TEXT("Sweeper"), TEXT("Bolt"));
        else if (Id == FName(TEXT("FastTrack")))
            Set(TEXT("Weighbridge"), TEXT("Clock"));
        else if (Id == FName(TEXT("MarketInsight")) || Id == FName(TEXT("CommodityForecast")))
            Set(TEXT("Chart"), TEXT("Clock"));
        else if (Id == FName(TEXT("FreightSubsidy")))
        {
            Set(TEXT("Hauler"), nullptr);
            Badge.ChipText = MinusMoney;
        }
        else if (Id == FName(TEXT("LogisticsBoom")))
        {
            Set(TEXT("Hauler"), TEXT("Coins"));
            Badge.ChipText = PlusMoney;
        }
        else if (Id == FName(TEXT("VolunteerDay")) || Id == FName(TEXT("CommunityCleanup")))
            Set(TEXT("People"), TEXT("City"));
        else if (Card.Category == ECardCategory::Restoration || Card.Category == ECardCategory::Legendary)
            Set(TEXT("City"), TEXT("Leaf"));
        break;
    }
    }
    return Badge;
}

UTexture2D* GetCardEffectIcon(const FCardDefinition& Card)
{
    // Goes through the full badge so that an icon shown alone is the same one the card's tile
    // shows.
    const FCardEffectBadge Badge = GetCardEffectBadge(Card);
    return BadgeTexture(Badge.IconWasteType, Badge.IconName);
}

// A category without a case gets a neutral grey. The colours are opaque; MakeIconTile derives its
// outline from them and takes the outline's alpha as 0.7 of theirs.
FLinearColor GetColorForCardCategory(ECardCategory Category)
{
    switch (Category)
    {
    case ECardCategory::Collection: return FLinearColor(0.2f, 0.55f, 0.3f, 1.f);
    case ECardCategory::Vehicle: return FLinearColor(0.85f, 0.45f, 0.15f, 1.f);
    case ECardCategory::Site: return FLinearColor(0.3f, 0.45f, 0.72f, 1.f);
    case ECardCategory::Recycling: return FLinearColor(0.12f, 0.58f, 0.52f, 1.f);
    case ECardCategory::Market: return FLinearColor(0.78f, 0.6f, 0.12f, 1.f);
    case ECardCategory::Processing: return FLinearColor(0.5f, 0.35f, 0.75f, 1.f);
    case ECardCategory::Experience: return FLinearColor(0.22f, 0.58f, 0.9f, 1.f);
    case ECardCategory::Restoration: return FLinearColor(0.45f, 0.65f, 0.2f, 1.f);
    case ECardCategory::Logistics: return FLinearColor(0.62f, 0.42f, 0.25f, 1.f);
    case ECardCategory::Legendary: return FLinearColor(0.82f, 0.22f, 0.34f, 1.f);
    default: return FLinearColor(0.45f, 0.45f, 0.5f, 1.f);
    }
}

USizeBox* MakeFittedImage(UWidgetTree* Tree, UTexture2D* Texture, float MaxWidth, float MaxHeight)
{
    if (!Tree)
        return nullptr;
    // A missing texture counts as 1 x 1, and a reported size of 0 is raised to 1, so the divisions
    // below are defined. Without a texture the box becomes a square with the smaller limit as its
    // side.
    const float W = Texture ? std::max(static_cast<float>(Texture->GetSurfaceWidth()), 1.f) : 1.f;
    const float H = Texture ? std::max(static_cast<float>(Texture->GetSurfaceHeight()), 1.f) : 1.f;
    // The tighter limit sets one scale for both sides: 200 x 100 into 50 x 50 gives min(0.25, 0.5)
    // = 0.25, so 50 x 25. Small textures are enlarged too: 10 x 10 becomes 50 x 50.
    const float Scale = std::min(MaxWidth / W, MaxHeight / H);
    USizeBox* Box = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    Box->SetWidthOverride(W * Scale);
    Box->SetHeightOverride(H * Scale);
    UImage* Image = Tree->ConstructWidget<UImage>(UImage::StaticClass());
    // False keeps the brush from taking the texture's own size; the fitted size is set by hand on
    // the next line.
    Image->SetBrushFromTexture(Texture, false);
    Image->Brush.ImageSize = FVector2D(W * Scale, H * Scale);
    Box->SetContent(Image);
    return Box;
}

// Three nested parts: the size box fixes the outer size, the border draws fill and outline, and
// the overlay stacks the contents. TopRight and BottomLeft are ready-made widgets and either may
// be null. With a null Tree they are left unplaced and the result is null.
USizeBox* MakeIconTile(UWidgetTree* Tree, UTexture2D* Icon, float Width, float Height, const FLinearColor& Accent,
                       UTexture2D* CornerIcon, UWidget* TopRight, UWidget* BottomLeft, const FText& FallbackText)
{
    if (!Tree)
        return nullptr;
    USizeBox* Box = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    Box->SetWidthOverride(Width);
    Box->SetHeightOverride(Height);
    // The outline: the accent a third of the way to white (in HSV), a little transparent.
    FLinearColor Outline = FLinearColor::LerpUsingHSV(Accent, FLinearColor(1.f, 1.f, 1.f, Accent.A), 0.35f);
    Outline.A = Accent.A * 0.7f;
    UBorder* Frame = Tree->ConstructWidget<UBorder>(UBorder::StaticClass());
    Frame->SetBrush(SorvoUI::MakeRoundedBrush(Accent, 6.f, Outline, 1.f));
    Frame->SetPadding(FMargin(0.f));
    Box->SetContent(Frame);
    UOverlay* Layers = Tree->ConstructWidget<UOverlay>(UOverlay::StaticClass());
    Frame->SetContent(Layers);
    // Later children of an overlay are drawn over earlier ones, so the order of the calls below
    // puts the main picture at the back and the corner pieces on top of it.
    auto Add = [Layers](UWidget* Child, EHorizontalAlignment H, EVerticalAlignment V, const FMargin& Padding) {
        UOverlaySlot* Slot = Layers->AddChildToOverlay(Child);
        Slot->SetHorizontalAlignment(H);
        Slot->SetVerticalAlignment(V);
        Slot->SetPadding(Padding);
    };
    if (Icon)
        Add(MakeFittedImage(Tree, Icon, Width * 0.92f, Height * 0.84f), HAlign_Center, VAlign_Center, FMargin(0.f));
    else if (!FallbackText.IsEmpty())
    {
        // About a third of the shorter side, held between 12 and 48: a tile of 100 x 60 gives 0.32
        // x 60 = 19.2, so 19, while one of 30 x 30 gives 10 and is raised to 12.
        const float Size = static_cast<float>(std::clamp(FMath::RoundToInt(0.32f * std::min(Width, Height)), 12, 48));
        Add(SorvoUI::MakeText(Tree, FallbackText, Size, TileLetter, false), HAlign_Center, VAlign_Center, FMargin(0.f));
    }
    // One margin for the three corners: 5% of the height but at least 3, so 5 on a tile 100 high
    // and 3 on one 40 high.
    const FMargin M(std::max(Height * 0.05f, 3.f));
    // Both limits come from the height, so a wide tile does not get a larger corner icon.
    if (CornerIcon)
        Add(MakeFittedImage(Tree, CornerIcon, Height * 0.42f, Height * 0.42f), HAlign_Right, VAlign_Bottom, M);
    if (TopRight)
        Add(TopRight, HAlign_Right, VAlign_Top, M);
    if (BottomLeft)
        Add(BottomLeft, HAlign_Left, VAlign_Bottom, M);
    return Box;
}

USizeBox* MakeCardEffectTile(UWidgetTree* Tree, const FCardDefinition& Card, float Width, float Height)
{
    if (!Tree)
        return nullptr;
    const FCardEffectBadge Badge = GetCardEffectBadge(Card);
    // Chip and pill scale with the tile: a height of 100 gives 17 for the chip and 13 for the
    // pill. The smallest chip font, 10, would leave 6 for the pill, which is raised to 9.
    const float Font = static_cast<float>(std::clamp(FMath::RoundToInt(Height * 0.17f), 10, 22));
    UWidget* Chip = Badge.ChipText.IsEmpty() ? nullptr : MakeChip(Tree, Badge.ChipText, Badge.AccentColor, Font);
    UWidget* Pill = Badge.ValueText.IsEmpty() ? nullptr : MakePill(Tree, Badge.ValueText, PillWhite, std::max(Font - 4.f, 9.f));
    // The category's display name takes the place of the default "?" and is seen only when the
    // main icon has no texture.
    const FText Fallback = StaticEnum<ECardCategory>()->GetDisplayNameTextByValue(static_cast<int64>(Card.Category));
    return MakeIconTile(Tree, BadgeTexture(Badge.IconWasteType, Badge.IconName), Width, Height,
                        GetColorForCardCategory(Card.Category), BadgeTexture(Badge.CornerWasteType, Badge.CornerIconName),
                        Chip, Pill, Fallback);
}

// Corner radius and padding follow the font size, so the shape keeps its proportions: size 20
// gives a radius of 12, 9 at the sides and 1 above and below.
UBorder* MakeChip(UWidgetTree* Tree, const FText& Text, const FLinearColor& Fill, float FontSize)
{
    if (!Tree)
        return nullptr;
    UBorder* Chip = Tree->ConstructWidget<UBorder>(UBorder::StaticClass());
    Chip->SetBrush(SorvoUI::MakeRoundedBrush(Fill, FontSize * 0.6f, ChipOutline, 2.f));
    Chip->SetPadding(FMargin(FontSize * 0.45f, FontSize * 0.05f, FontSize * 0.45f, FontSize * 0.05f));
    Chip->SetHorizontalAlignment(HAlign_Center);
    Chip->SetVerticalAlignment(VAlign_Center);
    Chip->SetContent(SorvoUI::MakeText(Tree, Text, FontSize, DarkLabel, false));
    return Chip;
}

// Unlike the chip, it has a fixed radius and padding and no outline; only the text grows with
// FontSize.
UBorder* MakePill(UWidgetTree* Tree, const FText& Text, const FLinearColor& Fill, float FontSize)
{
    if (!Tree)
        return nullptr;
    UBorder* Pill = Tree->ConstructWidget<UBorder>(UBorder::StaticClass());
    Pill->SetBrush(SorvoUI::MakeRoundedBrush(Fill, 4.f));
    Pill->SetPadding(FMargin(7.f, 1.f, 7.f, 1.f));
    Pill->SetHorizontalAlignment(HAlign_Center);
    Pill->SetVerticalAlignment(VAlign_Center);
    Pill->SetContent(SorvoUI::MakeText(Tree, Text, FontSize, DarkLabel, false));
    return Pill;
}

// Comes back without content; the caller sets it.
UBorder* MakeBorder(UWidgetTree* Tree, const FLinearColor& BrushColor, const FMargin& Padding)
{
    if (!Tree)
        return nullptr;
    UBorder* Border = Tree->ConstructWidget<UBorder>(UBorder::StaticClass());
    Border->SetBrushColor(BrushColor);
    Border->SetPadding(Padding);
    return Border;
}

// With bCentred false the justification stays as MakeText left it. The result is null when
// MakeText returns null.
UCommonTextBlock* MakeLabel(UWidgetTree* Tree, const FText& Text, float FontSize, const FLinearColor& Color,
                            bool bCentred, bool bAutoWrap)
{
    UCommonTextBlock* Label = SorvoUI::MakeText(Tree, Text, FontSize, Color, bAutoWrap);
    if (!Label)
        return nullptr;
    if (bCentred)
        Label->SetJustification(ETextJustify::Center);
    SetTextSize(Label, FontSize);
    return Label;
}

void SetTextSize(UTextBlock* Block, float Size)
{
    if (!Block)
        return;
    // Font is a local copy, so the block changes only when the whole record is handed back through
    // SetFont.
    FSlateFontInfo Font = Block->GetFont();
    Font.Size = Size;
    Block->SetFont(Font);
}

// Null means that nothing was added, so a caller that goes on to adjust the slot has to check it
// first. Children added with bFill have equal weight 1 and share the space left over by the
// automatic ones equally.
UVerticalBoxSlot* AddToVerticalBox(UVerticalBox* Box, UWidget* Child, bool bFill, const FMargin& Padding,
                                   EHorizontalAlignment Alignment)
{
    if (!Box || !Child)
        return nullptr;
    UVerticalBoxSlot* Slot = Box->AddChildToVerticalBox(Child);
    Slot->SetSize(bFill ? FSlateChildSize(ESlateSizeRule::Fill, 1.f) : FSlateChildSize(ESlateSizeRule::Automatic));
    Slot->SetPadding(Padding);
    Slot->SetHorizontalAlignment(Alignment);
    return Slot;
}

bool StepFocusAcrossScreen(UWidgetTree* Tree, const FKey& Key)
{
    if (!Tree)
        return false;
    TArray<UWidget*> Cells;
    // Walks the objects the tree owns, not its visible hierarchy, so widgets that are detached or
    // discarded can turn up here. The tests below sort those out.
    for (UObject* Object : Tree->GetOwnedObjects())
    {
        UWidget* Widget = Cast<UWidget>(Object);
        if (!Widget || !IsValid(Widget) || !(Widget->IsA(USorvoMenuButton::StaticClass()) || Widget->IsA(USorvoSelectableCard::StaticClass())))
            continue;
        bool bShown = Widget->IsLive() && Widget->IsEnabledInHierarchy();
        // A widget can be visible itself while a panel above it is hidden, so each parent is
        // checked up to the top. The walk ends at the first hidden one.
        for (const UWidget* Up = Widget; bShown && Up; Up = Up->GetLogicalParent())
            bShown = Up->IsVisible();
        if (bShown)
            Cells.Add(Widget);
    }
    // The grid step picks the target from the collected cells; a null result is passed on as
    // false, so the caller can treat the key as unhandled.
    return SorvoUI::StepFocusAcrossGrid(Cells, Key) != nullptr;
}

// Takes children from the end, so the kept ones hold their indexes: with 5 children and Keep 2,
// indexes 4, 3 and 2 go. A panel with Keep children or fewer is left as it is. Keep must be 0 or
// more, since the count cannot fall below 0.
void DiscardChildrenAfter(UPanelWidget* Panel, int32 Keep)
{
    if (!Panel)
        return;
    while (Panel->GetChildrenCount() > Keep)
    {
        // Fetched before the removal, because the panel no longer leads to the child afterwards.
        UWidget* Child = Panel->GetChildAt(Panel->GetChildrenCount() - 1);
        Panel->RemoveChildAt(Panel->GetChildrenCount() - 1);
        if (!Child)
            continue;
        // Nested user widgets (buttons) go with their own trees; the rest of the section is this tree's.
        TArray<UWidget*> Under;
        // The descendants are gathered while they still hang under the child. The list does not
        // include the child itself, hence the separate mark below. Marked widgets fail IsValid,
        // which also keeps discarded buttons out of StepFocusAcrossScreen.
        UWidgetTree::GetChildWidgets(Child, Under);
        for (UWidget* Widget : Under)
            Widget->MarkAsGarbage();
        Child->MarkAsGarbage();
    }
}

// MakeUpgradeCategoryIcon appends these names to "T_Glyph_" to find the texture, so a name changed
// here needs a texture of the same name.
FName GetUpgradeCategoryGlyphName(EUpgradeCategory Category)
{
    switch (Category)
    {
    case EUpgradeCategory::Engine: return FName(TEXT("Engine"));
    case EUpgradeCategory::FuelTank: return FName(TEXT("JerryCan"));
    case EUpgradeCategory::CollectionSystem: return FName(TEXT("BinLift"));
    case EUpgradeCategory::StorageCapacity: return FName(TEXT("Storage"));
    case EUpgradeCategory::WasteHandling: return FName(TEXT("Gloves"));
    case EUpgradeCategory::Efficiency: return FName(TEXT("Eco"));
    case EUpgradeCategory::AutoLoaderCount: return FName(TEXT("AutoLoaders"));
    case EUpgradeCategory::Suspension: return FName(TEXT("Suspension"));
    case EUpgradeCategory::Tyres: return FName(TEXT("Tyre"));
    default: return FName(TEXT("Wrench"));
    }
}

USizeBox* MakeUpgradeCategoryIcon(UWidgetTree* Tree, EUpgradeCategory Category, float Size)
{
    const FLinearColor Colour = UTruckUpgradeSettings::GetCategoryColor(Category);
    // Only the three colour channels are scaled; alpha is set to 1, so the tile is opaque whatever
    // the category's colour carries.
    const FLinearColor Tint(Colour.R * 0.55f, Colour.G * 0.55f, Colour.B * 0.55f, 1.f);
    const FString Name = UTruckUpgradeSettings::GetCategoryDisplayName(Category).ToString();
    // The engine category, for example, loads T_Glyph_Engine from Icons/Glyphs. If that gives
    // null, the tile shows the letter passed below, or nothing when the display name is empty.
    UTexture2D* Icon = SorvoUI::LoadUITexture(TEXT("Icons/Glyphs"),
                                              FString(TEXT("T_Glyph_")) + GetUpgradeCategoryGlyphName(Category).ToString());
    return MakeIconTile(Tree, Icon, Size, Size, Tint, nullptr, nullptr, nullptr, FText::FromString(Name.Left(1)));
}

UHorizontalBox* MakeWasteTypeIconRow(UWidgetTree* Tree, const TArray<EWasteType>& WasteTypes, float IconSize,
                                     int32 MaxIcons)
{
    if (!Tree)
        return nullptr;
    UHorizontalBox* Row = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    // A negative MaxIcons counts as 0. With 5 types and a limit of 3, three icons are drawn and
    // the remainder below is 2, shown as "+2"; with a limit of 0 the row holds just "+5".
    const int32 Shown = FMath::Min(WasteTypes.Num(), FMath::Max(MaxIcons, 0));
    for (int32 Index = 0; Index < Shown; ++Index)
    {
        const EWasteType Type = WasteTypes[Index];
        USizeBox* IconBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
        IconBox->SetWidthOverride(IconSize);
        IconBox->SetHeightOverride(IconSize);
        // The tool tip sits on the box and not on the image, so the swatch used for a missing icon
        // has it too.
        IconBox->SetToolTipText(StaticEnum<EWasteType>()->GetDisplayNameTextByValue(int64(Type)));
        if (UTexture2D* Icon = GetIconForWasteType(Type))
        {
            UImage* Image = Tree->ConstructWidget<UImage>(UImage::StaticClass());
            Image->SetBrushFromTexture(Icon, false);
            IconBox->SetContent(Image);
        }
        else
        {
            // The swatch has no size of its own; the box around it gives it the same square as an
            // icon, which keeps the row even.
            UBorder* Swatch = Tree->ConstructWidget<UBorder>(UBorder::StaticClass());
            Swatch->SetBrush(SorvoUI::MakeRoundedBrush(GetColorForWasteType(Type), 3.f));
            IconBox->SetContent(Swatch);
        }
        UHorizontalBoxSlot* Slot = Row->AddChildToHorizontalBox(IconBox);
        Slot->SetVerticalAlignment(VAlign_Center);
        Slot->SetPadding(FMargin(0.f, 0.f, 3.f, 0.f));
    }
    const int32 Rest = WasteTypes.Num() - Shown;
    if (Rest > 0)
    {
        UCommonTextBlock* More = SorvoUI::MakeText(Tree, Plain(FString::Printf(TEXT("+%d"), Rest)), 11.f,
                                                   FLinearColor(0.6f, 0.6f, 0.6f, 1.f), false);
        UHorizontalBoxSlot* Slot = Row->AddChildToHorizontalBox(More);
        Slot->SetVerticalAlignment(VAlign_Center);
        Slot->SetPadding(FMargin(2.f, 0.f, 0.f, 0.f));
    }
    return Row;
}
