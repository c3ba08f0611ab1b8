#include "Kelpmoor/UI/HUD/RefuelPromptWidget.h"

#include "Engine/UI/Border.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/UI/UIHelpers.h"

#define LOCTEXT_NAMESPACE "Refuel"

KP_BEGIN_CLASS(URefuelPromptWidget)
KP_PROPERTY(PromptText, Plain)
KP_END_CLASS()

void URefuelPromptWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    if (!WidgetTree || PromptText) return;
    UBorder* Frame = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Frame")));
    Frame->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(0.f, 0.f, 0.f, 0.7f), 6.f));
    Frame->SetPadding(FMargin(14.f, 8.f, 14.f, 8.f));
    PromptText = SorvoUI::MakeTextLine(WidgetTree, FText::GetEmpty(), 18.f, FLinearColor(1.f, 1.f, 1.f, 1.f));
    Frame->SetContent(PromptText);
    WidgetTree->RootWidget = Frame;
    SetRefueling(false);
}

void URefuelPromptWidget::SetRefueling(bool bRefueling)
{
    if (!PromptText) return;
    PromptText->SetText(bRefueling ? LOCTEXT("RefuellingToFullPrompt", "Refuelling to full... F to stop")
                                   : LOCTEXT("PressToRefuelFullPrompt", "Press F to Refuel Full"));
}

FText URefuelPromptWidget::GetPromptText() const
{
    return PromptText ? PromptText->GetText() : FText::GetEmpty();
}

void URefuelPromptWidget::SetPromptVisible(UUserWidget* PromptWidget, bool bVisible)
{
    if (PromptWidget) PromptWidget->SetRenderOpacity(bVisible ? 1.f : 0.f);
}

#undef LOCTEXT_NAMESPACE
