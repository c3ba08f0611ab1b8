#pragma once
// UWidget: the base of everything in a widget tree. It holds what every widget has (visibility,
// opacity, render transform, tool tip, enabled state, focus) and the three passes the viewport runs
// each frame: desired size (children first), arrange (parents first, leaving each widget its
// geometry in viewport space) and paint (draw elements in order, ticking user widgets on the way).
#include "Engine/Core/Text.h"
#include "Engine/Object/Object.h"
#include "Engine/UI/DrawElements.h"
#include "Engine/UI/SlateEvents.h"
#include "Engine/UI/SlateWidget.h"

class APlayerController;
class ULocalPlayer;
class UPanelSlot;
class UPanelWidget;
class UUserWidget;

class UWidget : public UObject
{
    KP_CLASS(UWidget, UObject)

public:
    // The slot this widget sits in, when a panel holds it.
    UPanelSlot* Slot = nullptr;
    ESlateVisibility Visibility = ESlateVisibility::Visible;
    float RenderOpacity = 1.f;
    FWidgetTransform RenderTransform;
    FVector2D RenderTransformPivot = FVector2D(0.5, 0.5);
    FText ToolTipText;
    bool bIsEnabled = true;
    EWidgetClipping Clipping = EWidgetClipping::Inherit;

    void SetVisibility(ESlateVisibility InVisibility) { Visibility = InVisibility; }
    ESlateVisibility GetVisibility() const { return Visibility; }
    // Visible, HitTestInvisible or SelfHitTestInvisible: shown (Hidden keeps its space but shows nothing).
    bool IsVisible() const;
    void SetRenderOpacity(float InOpacity) { RenderOpacity = InOpacity; }
    float GetRenderOpacity() const { return RenderOpacity; }
    void SetRenderTransform(const FWidgetTransform& InTransform) { RenderTransform = InTransform; }
    void SetRenderTransformPivot(const FVector2D& InPivot) { RenderTransformPivot = InPivot; }
    void SetRenderTranslation(const FVector2D& InTranslation) { RenderTransform.Translation = InTranslation; }
    void SetRenderScale(const FVector2D& InScale) { RenderTransform.Scale = InScale; }
    void SetRenderShear(const FVector2D& InShear) { RenderTransform.Shear = InShear; }
    void SetRenderTransformAngle(float InAngle) { RenderTransform.Angle = InAngle; }
    float GetRenderTransformAngle() const { return RenderTransform.Angle; }
    void SetToolTipText(const FText& InText) { ToolTipText = InText; }
    const FText& GetToolTipText() const { return ToolTipText; }
    void SetClipping(EWidgetClipping InClipping) { Clipping = InClipping; }
    virtual void SetIsEnabled(bool bInIsEnabled) { bIsEnabled = bInIsEnabled; }
    bool GetIsEnabled() const { return bIsEnabled; }
    // Enabled, and so is every widget above it.
    bool IsEnabledInHierarchy() const;

    // Focus (one keyboard user).
    void SetKeyboardFocus();
    void SetFocus() { SetKeyboardFocus(); }
    void SetUserFocus(APlayerController* PlayerController) { SetKeyboardFocus(); }
    bool HasKeyboardFocus() const;
    bool HasUserFocus(APlayerController* PlayerController) const { return HasKeyboardFocus(); }
    bool HasAnyUserFocus() const { return HasKeyboardFocus(); }
    // This widget or one of its descendants has focus.
    bool HasFocusedDescendants() const;
    bool IsHovered() const;
    virtual bool SupportsKeyboardFocus() const { return false; }
    // A text entry: while it has focus, the keyboard is its own (see FWidgetInput).
    virtual bool IsTextEntry() const { return false; }
    // Whether a row too narrow for its children may give this one less than it wants (texts shorten).
    virtual bool CanShrinkInRow() const { return false; }

    // The panel holding this widget, if any.
    UPanelWidget* GetParent() const;
    // The widget above this one in the displayed tree: its panel, the user widget whose root it is,
    // or the container showing it.
    UWidget* GetLogicalParent() const;
    // Leaves its panel (a user widget in the viewport leaves the viewport).
    virtual void RemoveFromParent();
    // Puts NewWidget in this widget's slot, keeping the slot's settings. False when not in a panel.
    bool ReplaceWidgetInSlot(UWidget* NewWidget);
    // The user widget whose tree holds this widget.
    UUserWidget* GetOwningUserWidget() const;
    virtual APlayerController* GetOwningPlayer() const;
    ULocalPlayer* GetOwningLocalPlayer() const;

    // Layout results.
    const FGeometry& GetCachedGeometry() const { return CachedGeometry; }
    const FGeometry& GetTickSpaceGeometry() const { return CachedGeometry; }
    const FGeometry& GetPaintSpaceGeometry() const { return CachedGeometry; }
    FVector2D GetDesiredSize() const { return DesiredSize; }
    // Recomputes the desired size of this widget and what it holds now.
    void ForceLayoutPrepass();
    // Part of a tree shown in the viewport.
    bool IsLive() const;
    bool IsInViewportTree() const { return IsLive(); }

    // --- The passes (the viewport and panels call these).
    void SlatePrepass(float LayoutScale);
    // Takes the geometry its parent gives it, applies its render transform and arranges its children.
    void ArrangeWidget(const FGeometry& AllottedGeometry);
    // Paints the widget (nothing when collapsed or hidden) and returns the highest layer used.
    int32 PaintWidget(const FPaintArgs& Args, const FSlateRect& CullingRect, FSlateWindowElementList& OutDrawElements,
                      int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled);
    // Every widget this one holds, displayed or not (tree walks, construction).
    virtual int32 GetNumChildWidgets() const { return 0; }
    virtual UWidget* GetChildWidgetAt(int32 Index) const { return nullptr; }
    // Tells this widget and what it holds that they joined or left a tree in the viewport.
    void NotifyLiveChanged(bool bLive);
    // Set by containers that show a widget without a slot.
    void SetHostWidget(UWidget* InHost) { HostWidget = InHost; }
    bool IsAddedToViewport() const { return bAddedToViewport; }

    // --- Events, routed by the widget input; unhandled ones bubble to the parent.
    virtual FReply HandleKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) { return FReply::Unhandled(); }
    virtual FReply HandleKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) { return FReply::Unhandled(); }
    virtual FReply HandlePreviewKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) { return FReply::Unhandled(); }
    virtual FReply HandleKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharEvent) { return FReply::Unhandled(); }
    virtual FReply HandleMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) { return FReply::Unhandled(); }
    virtual FReply HandleMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) { return FReply::Unhandled(); }
    virtual FReply HandleMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
    virtual FReply HandleMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) { return FReply::Unhandled(); }
    virtual FReply HandleMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) { return FReply::Unhandled(); }
    virtual void HandleMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) {}
    virtual void HandleMouseLeave(const FPointerEvent& MouseEvent) {}
    virtual FReply HandleFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent) { return FReply::Unhandled(); }
    virtual void HandleFocusLost(const FFocusEvent& InFocusEvent) {}
    virtual void HandleMouseCaptureLost() {}

    void BeginDestroy() override;

    // The painted widget behind this one: built on first use (RebuildWidget, then
    // SynchronizeProperties), null for widgets that paint themselves.
    TSharedPtr<SWidget> TakeWidget();
    TSharedPtr<SWidget> GetCachedWidget() const { return MyWidget; }
    // Pushes the widget's properties to what it paints with.
    virtual void SynchronizeProperties() {}
    // Drops the painted widget; the next paint builds it again.
    virtual void ReleaseSlateResources(bool bReleaseChildren);

protected:
    virtual TSharedPtr<SWidget> RebuildWidget() { return nullptr; }

    // The size this widget wants, in layout units; children have their desired sizes already.
    virtual FVector2D ComputeDesiredSize(float LayoutScale) const { return FVector2D(0, 0); }
    virtual void ArrangeChildren(const FGeometry& MyGeometry) {}
    virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                          FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                          bool bParentEnabled)
    {
        return LayerId;
    }
    // Before OnPaint, while the paint pass ticks. A widget that overrides it says so in TicksWhenPainted.
    virtual void TickWidget(const FGeometry& MyGeometry, float DeltaTime) {}
    // Whether TickWidget does anything: a pass run only to tick may pass by a leaf that does not.
    virtual bool TicksWhenPainted() const { return false; }
    virtual void OnLiveChanged(bool bLive) {}
    // Paints one child with this widget's args; children are skipped when they lie outside the
    // culling rectangle.
    static int32 PaintChild(UWidget* Child, const FPaintArgs& Args, const FSlateRect& CullingRect,
                            FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                            bool bParentEnabled);
    // Whether the children lie over one another (a canvas, an overlay) rather than side by side.
    virtual bool StacksChildren() const { return false; }
    // Paints children 0..N-1 and returns the highest layer they used: side by side on the same layer,
    // stacked each above the one before.
    int32 PaintChildren(const FPaintArgs& Args, const FSlateRect& CullingRect, FSlateWindowElementList& OutDrawElements,
                        int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled);

    friend class FUIViewport;
    bool bAddedToViewport = false;

private:
    TSharedPtr<SWidget> MyWidget;
    bool bWidgetTaken = false;
    FVector2D DesiredSize = FVector2D(0, 0);
    FGeometry CachedGeometry;
    UWidget* HostWidget = nullptr;
};
