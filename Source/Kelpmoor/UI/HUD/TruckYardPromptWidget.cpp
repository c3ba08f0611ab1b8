/*
 * Builds the prompt's line on the first construct, keeps it on later ones, and hides the widget
 * each time.
 */
#include "Kelpmoor/UI/HUD/TruckYardPromptWidget.h"

#include "Kelpmoor/UI/HUD/StationPrompt.h"

KP_BEGIN_CLASS(UTruckYardPromptWidget)
KP_PROPERTY(PromptText, Plain)
KP_END_CLASS()

void UTruckYardPromptWidget::NativeConstruct()
{
    Super::NativeConstruct();
    if (!PromptText) PromptText = BuildStationPrompt(this, FText::FromString(PromptString));
    SetRenderOpacity(0.f);
}
