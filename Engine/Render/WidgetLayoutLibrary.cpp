/*
 * Reads the viewport's pixel size and DPI scale from the shared FViewportState; the world context
 * object plays no part.
 */
#include "Engine/Render/WidgetLayoutLibrary.h"

#include "Engine/Render/ViewportState.h"

KP_IMPLEMENT_CLASS(UWidgetLayoutLibrary)

FVector2D UWidgetLayoutLibrary::GetViewportSize(const UObject* WorldContextObject)
{
    return FViewportState::Get().GetSizeVector();
}

float UWidgetLayoutLibrary::GetViewportScale(const UObject* WorldContextObject)
{
    return FViewportState::Get().DPIScale;
}
