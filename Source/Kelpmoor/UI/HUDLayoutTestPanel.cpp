/*
 * Lends the HUD auto-layout a minimal caller: its tick passes itself to UpdateHUDPanel.
 */
#include "Kelpmoor/UI/HUDLayoutTestPanel.h"

#include "Kelpmoor/UI/HUDAutoLayout.h"

KP_IMPLEMENT_CLASS(UHUDLayoutTestPanel)

void UHUDLayoutTestPanel::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    UpdateHUDPanel(this, InDeltaTime);
}
