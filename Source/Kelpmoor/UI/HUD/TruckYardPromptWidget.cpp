#include "Kelpmoor/UI/HUD/TruckYardPromptWidget.h"

#include "Engine/UI/TextBlock.h"
#include "Engine/UI/WidgetTree.h"

KP_BEGIN_CLASS(UTruckYardPromptWidget)
KP_PROPERTY(PromptText, Plain)
KP_END_CLASS()

void UTruckYardPromptWidget::NativeConstruct()
{
    Super::NativeConstruct();
    if (WidgetTree && !PromptText)
    {
        PromptText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName(TEXT("PromptText")));
        WidgetTree->RootWidget = PromptText;
        PromptText->SetText(FText::FromString(PromptString));
        PromptText->SetJustification(ETextJustify::Center);
        PromptText->SetFont(FSlateFontInfo(nullptr, 24.f, FName(TEXT("Bold"))));
        PromptText->SetColorAndOpacity(FSlateColor(FLinearColor(1.f, 1.f, 1.f, 1.f)));
        PromptText->SetShadowOffset(FVector2D(2.0, 2.0));
        PromptText->SetShadowColorAndOpacity(FLinearColor(0.f, 0.f, 0.f, 1.f));
    }
    // The prompt starts hidden.
    SetRenderOpacity(0.f);
}

void UTruckYardPromptWidget::SetPromptVisible(UUserWidget* PromptWidget, bool bVisible)
{
    if (PromptWidget) PromptWidget->SetRenderOpacity(bVisible ? 1.f : 0.f);
}
