#pragma once
// UCommonActivatableWidgetStack: screens pushed one over another; only the top one is shown and
// active. Pushing a class reuses the stack's instance of it; when the top screen deactivates (say,
// on back) it leaves the stack and the one below becomes active again. Transitions are instant.
#include "Engine/UI/CommonActivatableWidget.h"

DECLARE_MULTICAST_DELEGATE_OneParam(FOnDisplayedWidgetChanged, UCommonActivatableWidget*);

class UCommonActivatableWidgetStack : public UWidget
{
    KP_CLASS(UCommonActivatableWidgetStack, UWidget)

public:
    UCommonActivatableWidgetStack();

    // Shows an instance of WidgetClass on top: the stack's existing one (brought to the top if it is
    // lower down) or a new one. With bReuseShown false only an instance the stack released earlier is
    // reused, so pushing a class that is already in the stack stacks a second instance.
    UCommonActivatableWidget* AddWidgetOfClass(UClass* WidgetClass, bool bReuseShown = true);
    template <typename T = UCommonActivatableWidget>
    T* AddWidget(UClass* WidgetClass = T::StaticClass())
    {
        if (!WidgetClass || !WidgetClass->IsChildOf(T::StaticClass())) return nullptr;
        return static_cast<T*>(AddWidgetOfClass(WidgetClass));
    }
    void RemoveWidget(UCommonActivatableWidget& Widget);
    void RemoveWidget(UCommonActivatableWidget* Widget) { if (Widget) RemoveWidget(*Widget); }
    void ClearWidgets();
    UCommonActivatableWidget* GetActiveWidget() const { return WidgetList.IsEmpty() ? nullptr : WidgetList.Last(); }
    int32 GetNumWidgets() const { return WidgetList.Num(); }
    const TArray<UCommonActivatableWidget*>& GetWidgetList() const { return WidgetList; }
    UCommonActivatableWidget* GetRootContent() const { return WidgetList.IsEmpty() ? nullptr : WidgetList[0]; }
    void SetTransitionDuration(float Duration) { TransitionDuration = Duration; }
    float GetTransitionDuration() const { return TransitionDuration; }

    FOnDisplayedWidgetChanged& OnDisplayedWidgetChanged() { return DisplayedWidgetChanged; }

    int32 GetNumChildWidgets() const override { return WidgetList.Num(); }
    UWidget* GetChildWidgetAt(int32 Index) const override;

protected:
    FVector2D ComputeDesiredSize(float LayoutScale) const override;
    void ArrangeChildren(const FGeometry& MyGeometry) override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) override;
    void OnLiveChanged(bool bLive) override;

private:
    void Display(UCommonActivatableWidget* Previous);
    void HandleDeactivated(UCommonActivatableWidget* Widget);

    TArray<UCommonActivatableWidget*> WidgetList;
    // Every instance the stack made, by class, in the stack or not.
    TArray<UCommonActivatableWidget*> Pool;
    FOnDisplayedWidgetChanged DisplayedWidgetChanged;
    float TransitionDuration = 0.f;
    bool bSwitching = false;
};
