/*
 * Holds the limits a size box puts on its content's desired size. Each width and height value is
 * paired with a flag, and ComputeDesiredSize uses the value only while the flag is true, so
 * writing a value directly has no effect until its flag is set too; the setters do both.
 */
#pragma once
// USizeBox: one child whose desired size is overridden or clamped (width and height apart).
#include "Engine/UI/ContentWidget.h"

class USizeBox : public UContentWidget
{
    KP_CLASS(USizeBox, UContentWidget)

public:
    // Zero or less: not set.
    float WidthOverride = 0.f, HeightOverride = 0.f;
    float MinDesiredWidth = 0.f, MinDesiredHeight = 0.f;
    float MaxDesiredWidth = 0.f, MaxDesiredHeight = 0.f;
    float MinAspectRatio = 0.f, MaxAspectRatio = 0.f;
    bool bOverride_WidthOverride = false, bOverride_HeightOverride = false;
    bool bOverride_MinDesiredWidth = false, bOverride_MinDesiredHeight = false;
    bool bOverride_MaxDesiredWidth = false, bOverride_MaxDesiredHeight = false;

    // Raises the flag whatever the value, so passing 0 asks for a width of 0.
    void SetWidthOverride(float In) { WidthOverride = In; bOverride_WidthOverride = true; }
    // Leaves the number in place; lowering the flag is what stops it from counting.
    void ClearWidthOverride() { bOverride_WidthOverride = false; }
    void SetHeightOverride(float In) { HeightOverride = In; bOverride_HeightOverride = true; }
    void ClearHeightOverride() { bOverride_HeightOverride = false; }
    void SetMinDesiredWidth(float In) { MinDesiredWidth = In; bOverride_MinDesiredWidth = true; }
    void SetMinDesiredHeight(float In) { MinDesiredHeight = In; bOverride_MinDesiredHeight = true; }
    void SetMaxDesiredWidth(float In) { MaxDesiredWidth = In; bOverride_MaxDesiredWidth = true; }
    void SetMaxDesiredHeight(float In) { MaxDesiredHeight = In; bOverride_MaxDesiredHeight = true; }

protected:
    UClass* GetSlotClass() const override;
    FVector2D ComputeDesiredSize(float LayoutScale) const override;
    void ArrangeChildren(const FGeometry& MyGeometry) override;
};
