/*
 * Builds one centred, shadowed line of text in code and shows or hides the whole widget on
 * request, starting out hidden.
 */
#include "Kelpmoor/UI/InteractionPromptHUDWidget.h"

#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/WidgetTree.h"

KP_BEGIN_CLASS(UInteractionPromptHUDWidget)
KP_PROPERTY(PromptText, Plain)
KP_END_CLASS()

void UInteractionPromptHUDWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    UCanvasPanel* Root = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName("RootCanvas"));
    WidgetTree->RootWidget = Root;

    PromptText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("PromptText"));
    PromptText->SetJustification(ETextJustify::Center);
    PromptText->SetColorAndOpacity(FSlateColor(FLinearColor(1.f, 1.f, 1.f, 1.f)));
    PromptText->SetShadowOffset(FVector2D(2, 2));
    PromptText->SetShadowColorAndOpacity(FLinearColor(0.f, 0.f, 0.f, 1.f));
    if (UCanvasPanelSlot* Slot = Root->AddChildToCanvas(PromptText))
    {
        // The text's centre sits at half the width and 70% of the height, which is 756 down in a
        // 1080-high view.
        Slot->SetAnchors(FAnchors(0.5f, 0.7f));
        Slot->SetAlignment(FVector2D(0.5, 0.5));
        Slot->SetPosition(FVector2D(0, 0));
        Slot->SetAutoSize(true);
    }
    SetVisibility(ESlateVisibility::Collapsed);
}

void UInteractionPromptHUDWidget::SetPromptVisible(bool bVisible, const FText& InText)
{
    if (bVisible && PromptText) PromptText->SetText(InText);
    // The whole widget is switched, so a null PromptText does not prevent hiding. HitTestInvisible
    // draws the prompt but lets clicks through to whatever lies behind it.
    SetVisibility(bVisible ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
}
