#pragma once
// The game's menu button: a centred label with an optional row of icons after it, in one of five looks
// (common, action, go, stop, compact choice). Label, font size and icons set before the button is
// initialised are remembered and applied then. A label wider than its button is drawn smaller to fit.
#include "Engine/Core/Templates.h"
#include "Engine/UI/CommonButtonBase.h"

class UCommonTextBlock;
class UHorizontalBox;
class USoundBase;
class UTexture2D;

class USorvoMenuButton : public UCommonButtonBase
{
    KP_CLASS(USorvoMenuButton, UCommonButtonBase)

public:
    USorvoMenuButton();

    // Played on click instead of the shared UI click.
    USoundBase* ClickSound = nullptr;
    UCommonTextBlock* LabelTextBlock = nullptr;
    UHorizontalBox* IconRow = nullptr;
    // Icons that BuildIconRow shows.
    TArray<UTexture2D*> PendingIcons;
    float IconSize = 20.f;
    FText PendingLabel;
    TOptional<float> PendingFontSize;

    void HandleClicked();
    void SetLabel(const FText& InLabel);
    void SetFontSize(float NewSize);
    void SetActionStyle();
    void SetGoStyle();
    void SetStopStyle();
    void SetChoiceStyle();
    void BuildIconRow();

    // The label's font size as set (18 unless SetFontSize chose another).
    float GetWantedFontSize() const { return PendingFontSize.IsSet() ? PendingFontSize.GetValue() : 18.f; }

protected:
    void NativeOnInitialized() override;
    // The label shrinks to fit a button narrower than it (a row of equal choice buttons); the button
    // still asks for the room of the label at its full size.
    FVector2D ComputeDesiredSize(float LayoutScale) const override;
    void ArrangeChildren(const FGeometry& MyGeometry) override;

private:
    double MeasureLabel(float FontSize) const;
};
