/*
 * Keeps a list of screens whose last entry is the top one, and hands activation over as that entry
 * changes. Adding puts the screen last, then switches the old top off and the new one on; removing
 * the top reactivates the one below. Screens report their deactivation through a delegate, and a
 * switching flag tells the changes the stack makes from those a screen makes itself. Layout and
 * painting follow the same last entry.
 */
#include "Engine/UI/CommonActivatableWidgetStack.h"

#include "Engine/UI/WidgetInput.h"

#include <algorithm>

KP_IMPLEMENT_CLASS(UCommonActivatableWidgetStack)

UCommonActivatableWidgetStack::UCommonActivatableWidgetStack()
{
    Visibility = ESlateVisibility::SelfHitTestInvisible;
}

UWidget* UCommonActivatableWidgetStack::GetChildWidgetAt(int32 Index) const
{
    return WidgetList.IsValidIndex(Index) ? WidgetList[Index] : nullptr;
}

UCommonActivatableWidget* UCommonActivatableWidgetStack::AddWidgetOfClass(UClass* WidgetClass, bool bReuseShown)
{
    if (!WidgetClass || !WidgetClass->IsChildOf(UCommonActivatableWidget::StaticClass())) return nullptr;
    UCommonActivatableWidget* Previous = GetActiveWidget();

    UCommonActivatableWidget* Widget = nullptr;
    // The loop runs on after a match, so the instance made last wins when the pool holds several
    // of the class.
    for (UCommonActivatableWidget* Cached : Pool)
        if (IsValid(Cached) && Cached->GetClass() == WidgetClass && (bReuseShown || !WidgetList.Contains(Cached)))
            Widget = Cached;
    // Already on top: nothing moves and no event fires.
    if (Widget && Widget == Previous) return Widget;
    if (!Widget)
    {
        Widget = CreateWidget<UCommonActivatableWidget>(this, WidgetClass);
        if (!Widget) return nullptr;
        Pool.Add(Widget);
        // Bound once, at creation, because pooled instances are reused and a second binding would
        // report each deactivation twice.
        Widget->OnDeactivated().AddWeakLambda(this, [this, Weak = TWeakObjectPtr<UCommonActivatableWidget>(Widget)]() {
            if (UCommonActivatableWidget* W = Weak.Get()) HandleDeactivated(W);
        });
    }

    // A screen raised from lower down is already live with the stack, so only one that was outside
    // the list is notified below.
    const bool bWasInStack = WidgetList.Contains(Widget);
    WidgetList.Remove(Widget);
    WidgetList.Add(Widget);
    Widget->SetHostWidget(this);
    if (!bWasInStack && IsLive()) Widget->NotifyLiveChanged(true);
    Display(Previous);
    return Widget;
}

void UCommonActivatableWidgetStack::Display(UCommonActivatableWidget* Previous)
{
    UCommonActivatableWidget* Top = GetActiveWidget();
    if (Previous == Top) return;
    // While this is set HandleDeactivated returns early, so the covered screen stays in the list
    // and can come back later.
    bSwitching = true;
    if (IsValid(Previous)) Previous->DeactivateWidget();
    if (Top) Top->ActivateWidget();
    bSwitching = false;
    DisplayedWidgetChanged.Broadcast(Top);
}

// Ignores screens that are not on top, and a screen torn down along with an off-screen stack: that
// one keeps its place so OnLiveChanged can activate it again.
void UCommonActivatableWidgetStack::HandleDeactivated(UCommonActivatableWidget* Widget)
{
    // A screen that switches itself off while shown (back, or its own choice) leaves the stack.
    if (bSwitching || Widget != GetActiveWidget() || (!Widget->IsConstructed() && !IsLive())) return;
    RemoveWidget(*Widget);
}

void UCommonActivatableWidgetStack::RemoveWidget(UCommonActivatableWidget& Widget)
{
    const int32 Index = WidgetList.Find(&Widget);
    if (Index == INDEX_NONE) return;
    UCommonActivatableWidget* Previous = GetActiveWidget();
    // Taken out before it is deactivated, so listeners to that event already see the new top.
    WidgetList.RemoveAt(Index);
    bSwitching = true;
    Widget.DeactivateWidget();
    bSwitching = false;
    const bool bWasLive = IsLive();
    if (bWasLive) Widget.NotifyLiveChanged(false);
    Widget.SetHostWidget(nullptr);
    if (bWasLive) FWidgetInput::Get().OnWidgetLeftViewport(&Widget);
    // Removing a covered screen leaves the top as it was, so nothing is activated or broadcast.
    if (Previous == &Widget)
    {
        UCommonActivatableWidget* Top = GetActiveWidget();
        if (Top) Top->ActivateWidget();
        DisplayedWidgetChanged.Broadcast(Top);
    }
}

// Goes from the top down, so each screen below is activated briefly before its own removal; the
// last broadcast carries null.
void UCommonActivatableWidgetStack::ClearWidgets()
{
    while (!WidgetList.IsEmpty()) RemoveWidget(*WidgetList.Last());
}

void UCommonActivatableWidgetStack::OnLiveChanged(bool bLive)
{
    // Back on screen: the top screen is active again.
    if (bLive)
        if (UCommonActivatableWidget* Top = GetActiveWidget()) Top->ActivateWidget();
}

FVector2D UCommonActivatableWidgetStack::ComputeDesiredSize(float LayoutScale) const
{
    UCommonActivatableWidget* Top = GetActiveWidget();
    return Top ? Top->GetDesiredSize() : FVector2D(0, 0);
}

void UCommonActivatableWidgetStack::ArrangeChildren(const FGeometry& MyGeometry)
{
    UCommonActivatableWidget* Top = GetActiveWidget();
    // Covered screens get zero size, while the top one fills the whole stack.
    for (UCommonActivatableWidget* W : WidgetList)
        W->ArrangeWidget(W == Top ? MyGeometry.MakeChild(FVector2D(0, 0), MyGeometry.GetLocalSize())
                                  : MyGeometry.MakeChild(FVector2D(0, 0), FVector2D(0, 0)));
}

int32 UCommonActivatableWidgetStack::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry,
                                             const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
                                             int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled)
{
    return PaintChild(GetActiveWidget(), Args, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
}
