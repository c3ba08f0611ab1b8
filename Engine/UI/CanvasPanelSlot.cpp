/*
 * Position and size share one margin: SetPosition writes Left and Top, SetSize writes Right and
 * Bottom, and neither disturbs the other.
 */
#include "Engine/UI/CanvasPanelSlot.h"

KP_IMPLEMENT_CLASS(UCanvasPanelSlot)

void UCanvasPanelSlot::SetPosition(FVector2D InPosition)
{
    LayoutData.Offsets.Left = float(InPosition.X);
    LayoutData.Offsets.Top = float(InPosition.Y);
}

void UCanvasPanelSlot::SetSize(FVector2D InSize)
{
    LayoutData.Offsets.Right = float(InSize.X);
    LayoutData.Offsets.Bottom = float(InSize.Y);
}
