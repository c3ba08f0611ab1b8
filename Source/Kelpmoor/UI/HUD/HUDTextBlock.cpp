#include "Kelpmoor/UI/HUD/HUDTextBlock.h"

#include "Engine/UI/TextBlock.h"
#include "Engine/UI/UserWidget.h"

UTextBlock* MakeHUDTextBlock(UUserWidget* Owner, int32 FontSize, const FLinearColor& Colour, bool bBold)
{
    if (!Owner || !Owner->WidgetTree) return nullptr;
    UTextBlock* Block = Owner->WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass());
    Block->SetColorAndOpacity(FSlateColor(Colour));
    Block->SetShadowOffset(FVector2D(1.0, 1.0));
    Block->SetShadowColorAndOpacity(FLinearColor(0.f, 0.f, 0.f, 0.8f));
    FSlateFontInfo Font = Block->GetFont();
    Font.TypefaceFontName = bBold ? FName(TEXT("Bold")) : FName(TEXT("Regular"));
    Font.Size = float(FontSize);
    Block->SetFont(Font);
    return Block;
}
