/*
 * Builds the prompt's text on first construction, keeps it on later ones, and resets the opacity
 * to zero each time.
 */
#include "Kelpmoor/UI/HUD/WorkshopPromptWidget.h"

#include "Kelpmoor/UI/HUD/StationPrompt.h"

KP_BEGIN_CLASS(UWorkshopPromptWidget)
KP_PROPERTY(PromptText, Plain)
KP_END_CLASS()

void UWorkshopPromptWidget::NativeConstruct()
{
    Super::NativeConstruct();
    if (!PromptText) PromptText = BuildStationPrompt(this, FText::FromString(PromptString));
    SetRenderOpacity(0.f);
}
