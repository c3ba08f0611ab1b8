/*
 * Builds the one-line text prompt and toggles it through render opacity alone, so showing or
 * hiding it does not disturb the layout.
 */
#include "Kelpmoor/UI/HUD/StationPrompt.h"

#include "Engine/UI/TextBlock.h"
#include "Engine/UI/UserWidget.h"
#include "Engine/UI/WidgetTree.h"

void SetPromptVisible(UUserWidget* PromptWidget, bool bVisible)
{
    if (PromptWidget) PromptWidget->SetRenderOpacity(bVisible ? 1.f : 0.f);
}

UTextBlock* BuildStationPrompt(UUserWidget* Prompt, const FText& Text)
{
    // Without a prompt or a widget tree there is nothing to own the text block, so callers must
    // accept null.
    if (!Prompt || !Prompt->WidgetTree) return nullptr;
    UTextBlock* Line = Prompt->WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName(TEXT("PromptText")));
    // Replaces whatever root the tree had.
    Prompt->WidgetTree->RootWidget = Line;
    Line->SetText(Text);
    Line->SetJustification(ETextJustify::Center);
    Line->SetFont(FSlateFontInfo(nullptr, 24.f, FName(TEXT("Bold"))));
    Line->SetColorAndOpacity(FSlateColor(FLinearColor(1.f, 1.f, 1.f, 1.f)));
    Line->SetShadowOffset(FVector2D(2.0, 2.0));
    Line->SetShadowColorAndOpacity(FLinearColor(0.f, 0.f, 0.f, 1.f));
    Prompt->SetRenderOpacity(0.f);
    return Line;
}
