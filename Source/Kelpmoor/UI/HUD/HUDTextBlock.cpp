/*
 * Makes and restyles the HUD's text blocks. Ordinary blocks go through StyleHUDText, so a new one
 * and a restyled one get the same font and shadow. Popup text sets its own shadow and shares only
 * the font helper.
 */
#include "Kelpmoor/UI/HUD/HUDTextBlock.h"

#include "Engine/UI/TextBlock.h"
#include "Engine/UI/UserWidget.h"

namespace
{
// Changes a copy of the block's current font, so everything but typeface and size is kept.
void SetHUDFont(UTextBlock* Block, int32 FontSize, bool bBold)
{
    FSlateFontInfo Font = Block->GetFont();
    Font.TypefaceFontName = bBold ? FName(TEXT("Bold")) : FName(TEXT("Regular"));
    Font.Size = float(FontSize);
    Block->SetFont(Font);
}
} // namespace

UTextBlock* MakeHUDTextBlock(UWidgetTree* WidgetTree, int32 FontSize, const FLinearColor& Colour, bool bBold)
{
    if (!WidgetTree) return nullptr;
    UTextBlock* Block = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass());
    Block->SetColorAndOpacity(FSlateColor(Colour));
    StyleHUDText(Block, FontSize, bBold);
    return Block;
}

UTextBlock* MakeHUDTextBlock(UUserWidget* Owner, int32 FontSize, const FLinearColor& Colour, bool bBold)
{
    return Owner ? MakeHUDTextBlock(Owner->WidgetTree, FontSize, Colour, bBold) : nullptr;
}

UTextBlock* MakeHUDPopupText(UWidgetTree* WidgetTree, const FString& Text, int32 FontSize, const FLinearColor& Colour)
{
    if (!WidgetTree) return nullptr;
    UTextBlock* Block = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass());
    Block->SetText(FText::FromString(Text));
    Block->SetColorAndOpacity(FSlateColor(Colour));
    Block->SetShadowOffset(FVector2D(1.5, 1.5));
    Block->SetShadowColorAndOpacity(FLinearColor(0.f, 0.f, 0.f, 0.85f));
    Block->SetJustification(ETextJustify::Center);
    // Uses the font helper directly, since StyleHUDText would replace the popup shadow with the
    // ordinary one.
    SetHUDFont(Block, FontSize, true);
    return Block;
}

// Leaves the colour alone, so callers may set it before or after.
void StyleHUDText(UTextBlock* Block, int32 FontSize, bool bBold)
{
    if (!Block) return;
    SetHUDFont(Block, FontSize, bBold);
    Block->SetShadowOffset(FVector2D(1.0, 1.0));
    Block->SetShadowColorAndOpacity(FLinearColor(0.f, 0.f, 0.f, 0.8f));
}
