#pragma once
// Small widget builders shared by the management screens: what a perk card does as a badge (main icon,
// corner icon, chip and value pill) and the tile that shows it, the card categories' accent colours,
// framed icon tiles, chips, pills, fitted images, rows of waste-type icons and a few layout shorthands.
// Every builder constructs its widgets in the given tree and returns the top one for the caller to place.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/UI/SlateTypes.h"
#include "Kelpmoor/Types/CardRecords.h"
#include "Kelpmoor/Types/VehicleType.h"
#include "Kelpmoor/Types/WasteType.h"

class UBorder;
class UCanvasPanel;
class UCommonTextBlock;
class UHorizontalBox;
class UPanelWidget;
class USizeBox;
class UTextBlock;
class UTexture2D;
class UVerticalBox;
class UVerticalBoxSlot;
class UWidget;
class UWidgetTree;
struct FKey;

// A full-screen canvas over the game, dimmed by a backdrop of black at Alpha, made the tree's root.
UCanvasPanel* MakeDimmedScreenRoot(UWidgetTree* Tree, float Alpha = 0.85f);
// The same for a screen that floats a panel over the game: the dimmer ("Dim", DimAlpha of black) takes the
// clicks beside the panel.
UCanvasPanel* MakeDimmedPanelRoot(UWidgetTree* Tree, float DimAlpha);

// A text shown as it stands (names, figures, fixed words that are the same in every language).
FText Plain(const FString& Text);

// What a card's effect looks like on its tile. The texts are plain, the same in every language.
struct FCardEffectBadge
{
    FName IconName = FName(TEXT("Star"));
    FName CornerIconName;
    TOptional<EWasteType> IconWasteType;
    TOptional<EWasteType> CornerWasteType;
    FText ChipText;
    FLinearColor AccentColor = FLinearColor(0.45f, 0.9f, 0.45f, 1.f);
    FText ValueText;
};

FCardEffectBadge GetCardEffectBadge(const FCardDefinition& Card);
// The badge's main icon: the waste type's icon when it names one, else its glyph; null when neither loads.
UTexture2D* GetCardEffectIcon(const FCardDefinition& Card);
FLinearColor GetColorForCardCategory(ECardCategory Category);
// Sign then the whole percentage of |Value| ("%s%d%%"): 0.25 with "-" reads -25%.
FText FormatPercentText(float Value, const FString& Sign);

// A tile of Width x Height in Accent, framed, with Icon fitted into 92% x 84% of it (or FallbackText when
// there is no icon), a corner icon at bottom right and optional widgets at top right and bottom left.
USizeBox* MakeIconTile(UWidgetTree* Tree, UTexture2D* Icon, float Width, float Height, const FLinearColor& Accent,
                       UTexture2D* CornerIcon = nullptr, UWidget* TopRight = nullptr, UWidget* BottomLeft = nullptr,
                       const FText& FallbackText = FText::FromString(TEXT("?")));
// A size box holding the texture scaled to fit MaxWidth x MaxHeight without distortion.
USizeBox* MakeFittedImage(UWidgetTree* Tree, UTexture2D* Texture, float MaxWidth, float MaxHeight);
// The icon tile of a card: its badge over its category's colour.
USizeBox* MakeCardEffectTile(UWidgetTree* Tree, const FCardDefinition& Card, float Width, float Height);
UBorder* MakeChip(UWidgetTree* Tree, const FText& Text, const FLinearColor& Fill, float FontSize);
UBorder* MakePill(UWidgetTree* Tree, const FText& Text, const FLinearColor& Fill, float FontSize);
UBorder* MakeBorder(UWidgetTree* Tree, const FLinearColor& BrushColor, const FMargin& Padding);
UCommonTextBlock* MakeLabel(UWidgetTree* Tree, const FText& Text, float FontSize, const FLinearColor& Color,
                            bool bCentred, bool bAutoWrap);
// Changes the size of the block's font, keeping its typeface.
void SetTextSize(UTextBlock* Block, float Size);
UVerticalBoxSlot* AddToVerticalBox(UVerticalBox* Box, UWidget* Child, bool bFill, const FMargin& Padding,
                                   EHorizontalAlignment Alignment);

// The arrows (d-pad, left stick) move the focus to the nearest shown, enabled button or card of the
// screen whose tree this is; false for any other key or a screen without any.
bool StepFocusAcrossScreen(UWidgetTree* Tree, const FKey& Key);

// Removes the panel's children after the first Keep and lets them go with everything built under them
// (a screen that rebuilds a section every second would otherwise keep every old copy in its tree).
void DiscardChildrenAfter(UPanelWidget* Panel, int32 Keep);

// The glyph drawn for a truck upgrade category ("Wrench" for a value outside the enumeration).
FName GetUpgradeCategoryGlyphName(EUpgradeCategory Category);
// A Size x Size tile of the category in its colour darkened to 55%, with its glyph, or the first letter
// of its name when the glyph is missing.
USizeBox* MakeUpgradeCategoryIcon(UWidgetTree* Tree, EUpgradeCategory Category, float Size);

// Up to MaxIcons waste-type icons of IconSize (tool tip: the type's name; a rounded box in the type's
// colour where there is no icon), then "+{0}" for the rest.
UHorizontalBox* MakeWasteTypeIconRow(UWidgetTree* Tree, const TArray<EWasteType>& WasteTypes, float IconSize,
                                     int32 MaxIcons);
