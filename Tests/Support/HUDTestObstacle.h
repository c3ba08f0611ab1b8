#pragma once
// A HUD widget standing in the way of the panels that place themselves: one plain box at a place of the
// window, for the tests of the HUD's layout.
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/UI/UserWidget.h"

class USizeBox;

class UHUDTestObstacle : public UUserWidget
{
    KP_CLASS(UHUDTestObstacle, UUserWidget)

public:
    USizeBox* Box = nullptr;
    // Moves the box to TopLeft (layout units) at Size.
    void Place(const FVector2D& TopLeft, const FVector2D& Size);

protected:
    void NativeOnInitialized() override;
};
