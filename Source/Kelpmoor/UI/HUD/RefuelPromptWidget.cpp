/*
 * Builds the prompt's single text block the first time the widget is constructed and swaps its
 * wording afterwards; before that block exists, setting the state does nothing and the text reads
 * back empty.
 */
#include "Kelpmoor/UI/HUD/RefuelPromptWidget.h"

#include "Engine/UI/TextBlock.h"
#include "Kelpmoor/UI/HUD/StationPrompt.h"

KP_BEGIN_CLASS(URefuelPromptWidget)
KP_PROPERTY(PromptText, Plain)
KP_END_CLASS()

void URefuelPromptWidget::NativeConstruct()
{
    Super::NativeConstruct();
    if (!PromptText) PromptText = BuildStationPrompt(this, FText::FromString(PromptString));
    SetRenderOpacity(0.f);
}

void URefuelPromptWidget::SetRefueling(bool bRefueling)
{
    if (PromptText) PromptText->SetText(FText::FromString(bRefueling ? RefuellingString : PromptString));
}

FText URefuelPromptWidget::GetPromptText() const
{
    return PromptText ? PromptText->GetText() : FText::GetEmpty();
}
