#pragma once
// The radio face on the HUD: station, track and volume, placed clear of the minimap.
#include "Engine/Core/Math/Box2D.h"
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/UI/HUD/HUDTypes.h"

class UBorder;

class UVehicleRadioHUDWidget : public UUserWidget
{
    KP_CLASS(UVehicleRadioHUDWidget, UUserWidget)

public:
    UBorder* RadioFace = nullptr;

    void NativeOnInitialized() override;
    // The radio face's rectangle on screen when it exists, is visible and is at least 1 x 1.
    bool GetScreenRect(FBox2D& OutRect) const;

    static FText PositionToText(ERadioHUDPosition Position);
    // False when a shown minimap would share the position's side.
    static bool IsPositionClearOfMinimap(ERadioHUDPosition Position, bool bMinimapShown, EMinimapCorner Corner);
    // Preferred when clear, else the nearest clear position.
    static ERadioHUDPosition ResolveHUDPosition(ERadioHUDPosition Preferred, bool bMinimapShown, EMinimapCorner Corner);
};
