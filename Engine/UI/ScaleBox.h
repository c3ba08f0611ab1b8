#pragma once
// UScaleBox: one child drawn at its desired size and scaled to fit the space by a stretch rule,
// optionally only shrinking or only growing.
#include "Engine/UI/ContentWidget.h"

namespace EStretch
{
enum Type : uint8
{
    None,
    Fill,
    ScaleToFit,
    ScaleToFitX,
    ScaleToFitY,
    ScaleToFill,
    ScaleBySafeZone,
    UserSpecified
};
}

namespace EStretchDirection
{
enum Type : uint8
{
    Both,
    DownOnly,
    UpOnly
};
}

class UScaleBox : public UContentWidget
{
    KP_CLASS(UScaleBox, UContentWidget)

public:
    EStretch::Type Stretch = EStretch::ScaleToFit;
    EStretchDirection::Type StretchDirection = EStretchDirection::Both;
    float UserSpecifiedScale = 1.f;
    bool IgnoreInheritedScale = false;

    void SetStretch(EStretch::Type In) { Stretch = In; }
    void SetStretchDirection(EStretchDirection::Type In) { StretchDirection = In; }
    void SetUserSpecifiedScale(float In) { UserSpecifiedScale = In; }
    void SetIgnoreInheritedScale(bool bIn) { IgnoreInheritedScale = bIn; }
    // The scale the last arrangement gave the child.
    float GetLastScale() const { return LastScale; }

protected:
    UClass* GetSlotClass() const override;
    FVector2D ComputeDesiredSize(float LayoutScale) const override;
    void ArrangeChildren(const FGeometry& MyGeometry) override;

private:
    float LastScale = 1.f;
};
