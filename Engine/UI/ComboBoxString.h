#pragma once
// UComboBoxString: a choice among strings. Clicking opens the list below the box; clicking an option
// picks it, clicking anywhere else closes it. While focused, Up and Down step through the options.
#include "Engine/Core/Delegates.h"
#include "Engine/UI/Widget.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnSelectionChangedEvent, FString, SelectedItem, ESelectInfo::Type,
                                             SelectionType);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnOpeningEvent);

class UComboBoxString : public UWidget
{
    KP_CLASS(UComboBoxString, UWidget)

public:
    UComboBoxString();

    TArray<FString> DefaultOptions;
    FString SelectedOption;
    FSlateFontInfo Font;
    FSlateColor ForegroundColor;
    FSlateBrush Background;
    FMargin ContentPadding = FMargin(4.f, 2.f);
    bool bIsFocusable = true;

    FOnSelectionChangedEvent OnSelectionChanged;
    FOnOpeningEvent OnOpening;

    void AddOption(const FString& Option);
    bool RemoveOption(const FString& Option);
    void ClearOptions();
    void ClearSelection();
    int32 FindOptionIndex(const FString& Option) const;
    FString GetOptionAtIndex(int32 Index) const;
    int32 GetOptionCount() const { return Options.Num(); }
    // Selecting from code fires OnSelectionChanged with Direct (nothing when unchanged or unknown).
    void SetSelectedOption(const FString& Option);
    void SetSelectedIndex(int32 Index);
    FString GetSelectedOption() const { return SelectedIndex == INDEX_NONE ? FString() : Options[SelectedIndex]; }
    int32 GetSelectedIndex() const { return SelectedIndex; }
    bool IsOpen() const { return bOpen; }
    // The height of one option row in the open list.
    double GetRowHeight() const;

    bool SupportsKeyboardFocus() const override { return bIsFocusable; }
    FReply HandleMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply HandleKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    void HandleMouseCaptureLost() override { bOpen = false; }
    void PostInitProperties() override;

protected:
    FVector2D ComputeDesiredSize(float LayoutScale) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) override;

private:
    void Select(int32 Index, ESelectInfo::Type How);
    TArray<FString> Options;
    int32 SelectedIndex = INDEX_NONE;
    bool bOpen = false;
};
