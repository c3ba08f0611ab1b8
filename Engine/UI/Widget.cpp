/*
 * Carries a widget through layout and painting. SlatePrepass measures from the leaves up,
 * ArrangeWidget hands geometry down and caches it, and PaintWidget walks the tree with that cached
 * geometry, recording hit-test entries, building the underlying widget if needed, ticking and
 * drawing. Each pass reads what the one before it stored, so they must run in that order. Enabled
 * state, focus and liveness are instead found by climbing GetLogicalParent.
 */
#include "Engine/UI/Widget.h"

#include "Engine/Framework/LocalPlayer.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/UI/PanelSlot.h"
#include "Engine/UI/PanelWidget.h"
#include "Engine/UI/UserWidget.h"
#include "Engine/UI/WidgetInput.h"
#include "Engine/UI/WidgetTree.h"

#include <algorithm>

KP_IMPLEMENT_CLASS(UWidget)

bool UWidget::IsVisible() const
{
    // Only the widget's own setting counts: one inside a collapsed panel can still answer true.
    return Visibility == ESlateVisibility::Visible || Visibility == ESlateVisibility::HitTestInvisible ||
           Visibility == ESlateVisibility::SelfHitTestInvisible;
}

bool UWidget::IsEnabledInHierarchy() const
{
    // One disabled ancestor is enough to disable everything beneath it.
    for (const UWidget* W = this; W; W = W->GetLogicalParent())
        if (!W->bIsEnabled) return false;
    return true;
}

void UWidget::SetKeyboardFocus()
{
    FWidgetInput::Get().SetFocus(this, EFocusCause::SetDirectly);
}

bool UWidget::HasKeyboardFocus() const
{
    return FWidgetInput::Get().GetFocusedWidget() == this;
}

bool UWidget::HasFocusedDescendants() const
{
    // The climb starts at the focused widget itself, so a widget holding the focus also answers
    // true.
    for (const UWidget* W = FWidgetInput::Get().GetFocusedWidget(); W; W = W->GetLogicalParent())
        if (W == this) return true;
    return false;
}

bool UWidget::IsHovered() const
{
    return FWidgetInput::Get().IsHovered(this);
}

UPanelWidget* UWidget::GetParent() const
{
    return Slot ? Slot->Parent : nullptr;
}

UWidget* UWidget::GetLogicalParent() const
{
    if (Slot && Slot->Parent) return Slot->Parent;
    if (HostWidget) return HostWidget;
    // A tree's root has no slot, so this step links it to its user widget; without it, climbs
    // would stop at the root and never reach the viewport's widget.
    if (UWidgetTree* Tree = Cast<UWidgetTree>(GetOuter()))
        if (Tree->RootWidget == this) return Cast<UUserWidget>(Tree->GetOuter());
    return nullptr;
}

void UWidget::RemoveFromParent()
{
    if (UPanelWidget* Parent = GetParent()) Parent->RemoveChild(this);
}

// Works only inside a panel: a user widget's root has no parent panel, so the call returns false.
bool UWidget::ReplaceWidgetInSlot(UWidget* NewWidget)
{
    UPanelWidget* Parent = GetParent();
    if (!Parent || !NewWidget) return false;
    return Parent->ReplaceChildAt(Parent->GetChildIndex(this), NewWidget);
}

UUserWidget* UWidget::GetOwningUserWidget() const
{
    // Follows object ownership rather than panels, so a widget not yet placed in one still finds
    // its owner. The search starts above this widget, so a user widget gets the one that contains
    // it, not itself.
    for (UObject* O = GetOuter(); O; O = O->GetOuter())
        if (UUserWidget* U = Cast<UUserWidget>(O)) return U;
    return nullptr;
}

APlayerController* UWidget::GetOwningPlayer() const
{
    UUserWidget* Owner = GetOwningUserWidget();
    return Owner ? Owner->GetOwningPlayer() : nullptr;
}

ULocalPlayer* UWidget::GetOwningLocalPlayer() const
{
    APlayerController* PC = GetOwningPlayer();
    return PC ? PC->GetLocalPlayer() : nullptr;
}

void UWidget::ForceLayoutPrepass()
{
    // Measures at the scale of the last arrangement, or at 1 when the cached scale is not
    // positive.
    const float Scale = CachedGeometry.Scale > 0.f ? CachedGeometry.Scale : 1.f;
    SlatePrepass(Scale);
}

bool UWidget::IsLive() const
{
    // Only the topmost widget carries the viewport flag, so the answer is read there.
    const UWidget* Top = this;
    while (const UWidget* Up = Top->GetLogicalParent()) Top = Up;
    return Top->bAddedToViewport;
}

void UWidget::SlatePrepass(float LayoutScale)
{
    // A collapsed widget takes no space, and its children are not measured, so they keep their
    // earlier sizes.
    if (Visibility == ESlateVisibility::Collapsed)
    {
        DesiredSize = FVector2D(0, 0);
        return;
    }
    const int32 Num = GetNumChildWidgets();
    for (int32 I = 0; I < Num; ++I)
        if (UWidget* Child = GetChildWidgetAt(I)) Child->SlatePrepass(LayoutScale);
    // Comes after the loop because containers work out their size from their children's.
    DesiredSize = ComputeDesiredSize(LayoutScale);
}

void UWidget::ArrangeWidget(const FGeometry& AllottedGeometry)
{
    // Children are arranged within the transformed geometry, so a render transform carries down to
    // everything inside.
    if (RenderTransform.IsIdentity())
        CachedGeometry = AllottedGeometry;
    else
        CachedGeometry = AllottedGeometry.WithRenderTransform(RenderTransform, RenderTransformPivot);
    // A hidden widget still arranges its children; a collapsed one updates only its own geometry.
    if (Visibility != ESlateVisibility::Collapsed) ArrangeChildren(CachedGeometry);
}

int32 UWidget::PaintWidget(const FPaintArgs& Args, const FSlateRect& CullingRect, FSlateWindowElementList& OutDrawElements,
                           int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled)
{
    // Nothing below an invisible widget is visited, so its descendants are not ticked or entered
    // in the hit-test grid in this pass.
    if (!IsVisible()) return LayerId;

    const bool bSelfHitTestable = Visibility == ESlateVisibility::Visible && !Args.IsAncestorHitTestInvisible();
    int32 Entry = INDEX_NONE;
    if (FHitTestGrid* Grid = Args.GetHitTestGrid())
    {
        // An entry is added even if the widget cannot be hit, because its children's entries refer
        // to it as their parent.
        FHitTestEntry E;
        E.Widget = this;
        E.Geometry = CachedGeometry;
        E.bHitTestable = bSelfHitTestable;
        E.ParentIndex = Args.GetParentEntry();
        // This is the clip set by ancestors; the widget's own is pushed only later.
        if (OutDrawElements.HasClip())
        {
            E.bClipped = true;
            E.ClipRect = OutDrawElements.GetClip();
        }
        Entry = Grid->Add(E);
    }
    const FPaintArgs ChildArgs = Args.WithNewParent(Entry, Visibility == ESlateVisibility::HitTestInvisible);

    if (!bWidgetTaken) TakeWidget();
    // Ticking comes before drawing, so what a tick changes can show in this same paint, though the
    // geometry is still that of the last layout.
    if (Args.ShouldTick()) TickWidget(CachedGeometry, Args.GetDeltaTime());
    // A pass run only to tick the widgets has nothing to gain from the leaves' drawing, and keeps no
    // opacity, clip or painter for elements nobody sees: only the culling that decides who is reached.
    const bool bDiscarding = OutDrawElements.IsDiscarding();
    // A user widget without a root still goes on, since its OnPaint also calls NativePaint.
    if (bDiscarding && GetNumChildWidgets() == 0 && !IsA<UUserWidget>()) return LayerId;

    FWidgetStyle Style = InWidgetStyle;
    Style.BlendColorAndOpacityTint(FLinearColor(1.f, 1.f, 1.f, RenderOpacity));
    const bool bClips = Clipping != EWidgetClipping::Inherit;
    FSlateRect MyCulling = CullingRect;
    FSlateRect Bounds;
    if (bClips)
    {
        Bounds = CachedGeometry.GetLayoutBoundingRect();
        MyCulling = CullingRect.IntersectionWith(Bounds);
    }
    if (bDiscarding)
        return OnPaint(ChildArgs, CachedGeometry, MyCulling, OutDrawElements, LayerId, Style, bParentEnabled && bIsEnabled);
    if (bClips) OutDrawElements.PushClip(Bounds);
    OutDrawElements.PushOpacity(RenderOpacity);
    OutDrawElements.PushPainter(this);
    const int32 MaxLayer = OnPaint(ChildArgs, CachedGeometry, MyCulling, OutDrawElements, LayerId, Style,
                                   bParentEnabled && bIsEnabled);
    // Popped in the reverse order of the pushes, so the painter, opacity and clip of the parent
    // are in force again for its next child.
    OutDrawElements.PopPainter();
    OutDrawElements.PopOpacity();
    if (bClips) OutDrawElements.PopClip();
    return MaxLayer;
}

int32 UWidget::PaintChild(UWidget* Child, const FPaintArgs& Args, const FSlateRect& CullingRect,
                          FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                          bool bParentEnabled)
{
    if (!Child) return LayerId;
    // In a pass run only to tick, a leaf that does nothing when painted but draw (built already, and
    // with no tick of its own) is passed by without placing it against the culling rectangle.
    if (OutDrawElements.IsDiscarding() && !Args.GetHitTestGrid() && Child->bWidgetTaken && !Child->TicksWhenPainted() &&
        Child->GetNumChildWidgets() == 0)
        return LayerId;
    // A child wholly outside the culling rectangle is not painted, and so not ticked either.
    if (!Child->CachedGeometry.GetLayoutBoundingRect().Intersects(CullingRect)) return LayerId;
    return Child->PaintWidget(Args, CullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
}

int32 UWidget::PaintChildren(const FPaintArgs& Args, const FSlateRect& CullingRect,
                             FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                             bool bParentEnabled)
{
    int32 MaxLayer = LayerId;
    const int32 Num = GetNumChildWidgets();
    const bool bStacks = StacksChildren();
    for (int32 I = 0; I < Num; ++I)
    {
        // Children drawn over one another start above all that the ones before them drew, however deep.
        const int32 ChildLayer = bStacks && I > 0 ? MaxLayer + 1 : LayerId;
        // With stacking from layer 5, a first child that reaches 8 makes the second start at 9;
        // without it both start at 5. A culled child returns its starting layer, so in a stack it
        // still uses one up.
        MaxLayer = std::max(MaxLayer, PaintChild(GetChildWidgetAt(I), Args, CullingRect, OutDrawElements, ChildLayer,
                                                 InWidgetStyle, bParentEnabled));
    }
    return MaxLayer;
}

void UWidget::NotifyLiveChanged(bool bLive)
{
    // Children hear of construction first, and of destruction last.
    if (!bLive) OnLiveChanged(false);
    const int32 Num = GetNumChildWidgets();
    for (int32 I = 0; I < Num; ++I)
        if (UWidget* Child = GetChildWidgetAt(I)) Child->NotifyLiveChanged(bLive);
    if (bLive) OnLiveChanged(true);
}

FReply UWidget::HandleMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    // Unless overridden, the second press of a double click counts as an ordinary press, so quick
    // clicking loses none.
    return HandleMouseButtonDown(MyGeometry, MouseEvent);
}

TSharedPtr<SWidget> UWidget::TakeWidget()
{
    if (!bWidgetTaken)
    {
        // Set before RebuildWidget, so a nested call returns the current pointer instead of
        // building again. Testing the flag rather than the pointer also means a null result is not
        // rebuilt on every paint.
        bWidgetTaken = true;
        MyWidget = RebuildWidget();
        SynchronizeProperties();
    }
    return MyWidget;
}

// Clearing the flag makes the next TakeWidget build the widget and synchronise its properties
// anew.
void UWidget::ReleaseSlateResources(bool bReleaseChildren)
{
    MyWidget.reset();
    bWidgetTaken = false;
}

void UWidget::BeginDestroy()
{
    ReleaseSlateResources(true);
    // Input is told before the base class begins its own destruction.
    FWidgetInput::Get().OnWidgetDestroyed(this);
    Super::BeginDestroy();
}
