#pragma once
// Viewport facts for widget layout: size, DPI scale, and world points in widget (DPI-scaled) units.
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Object/Object.h"

class APlayerController;

class UWidgetLayoutLibrary : public UObject
{
    KP_CLASS(UWidgetLayoutLibrary, UObject)

public:
    // Viewport pixels divided by the DPI scale; false for a point behind the camera.
    static bool ProjectWorldLocationToWidgetPosition(APlayerController* PlayerController, FVector WorldLocation, FVector2D& ScreenPosition,
                                                     bool bPlayerViewportRelative);
    static FVector2D GetViewportSize(const UObject* WorldContextObject);
    static float GetViewportScale(const UObject* WorldContextObject);
};
