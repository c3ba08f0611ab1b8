#pragma once
// A bare HUD widget for trying out the HUD auto-layout: each frame it only runs the layout for itself.
#include "Engine/UI/UserWidget.h"

class UHUDLayoutTestPanel : public UUserWidget
{
    KP_CLASS(UHUDLayoutTestPanel, UUserWidget)

protected:
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
};
