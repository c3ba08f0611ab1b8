#pragma once
// The game viewport's widget layer: the user widgets added to the viewport (by z-order), and the
// frame that lays them out for the viewport's size and DPI scale (FViewportState), ticks them and
// paints them into a draw list a back end draws and tests read. The core ticker runs it each frame
// once a widget has been added. The frame ticks the widgets as a paint pass would reach them but keeps
// no draw elements; the draw list and the hit-test grid are painted when first asked for after it (a
// window drawing the frame, input looking for the widget under the cursor, a test), so a headless game
// never paints.
#include "Engine/Core/Delegates.h"
#include "Engine/Object/ObjectPtr.h"
#include "Engine/UI/DrawElements.h"

class UUserWidget;
class UWidget;
class UWorld;

class FUIViewport
{
public:
    static FUIViewport& Get();

    void AddWidget(UUserWidget* Widget, int32 ZOrder);
    void RemoveWidget(UUserWidget* Widget);
    void RemoveAllWidgets();
    // Bottom first (by z-order, then by when they were added).
    TArray<UUserWidget*> GetWidgets() const;
    bool Contains(const UUserWidget* Widget) const;

    // One frame: layout, then the widgets tick in paint order; the paint itself waits to be asked for.
    void Tick(float DeltaTime);
    // Desired sizes and arrangement only.
    void Layout();
    // Paints what was laid out (ticking user widgets on the way when bTick).
    void Paint(bool bTick = false, float DeltaTime = 0.f);

    // The last frame painted (painted now when the frame has not been yet).
    const FSlateWindowElementList& GetElements() const;
    const FHitTestGrid& GetHitTestGrid() const;
    // The viewport in layout units, and its DPI scale.
    FVector2D GetLayoutSize() const;
    float GetDPIScale() const;
    FVector2D GetPixelSize() const;
    int64 GetFrameCount() const { return FrameCount; }
    // Asked during arrangement by widgets whose desired size depends on the width they were given
    // (wrapping text and wrap boxes): the layout runs once more.
    void RequestRelayout() { bRelayoutRequested = true; }

    // With no window to show them (a headless or server run) the widgets need not tick every frame: they
    // tick this often (s), given the time since their last tick. 0 (the default) is every frame.
    void SetUnseenTickInterval(float Seconds) { UnseenTickInterval = FMath::Max(0.f, Seconds); }

    // Everything back to nothing (tests).
    void Reset();

private:
    struct FEntry
    {
        TWeakObjectPtr<UUserWidget> Widget;
        int32 ZOrder = 0;
        int64 Sequence = 0;
    };
    void Compact();
    void LayoutPass(const struct FGeometry& Root);
    void PaintInto(FSlateWindowElementList& OutElements, FHitTestGrid* OutGrid, bool bTick, float DeltaTime);
    void PaintPending() const;
    // Lays the widgets out and ticks them through a paint pass whose draw list is thrown away.
    void TickNow(float DeltaTime);
    void EnsureHooks();
    void OnWorldTearDown(UWorld* World);

    TArray<FEntry> Entries;
    int64 NextSequence = 0;
    int64 FrameCount = 0;
    FSlateWindowElementList Elements;
    FHitTestGrid Grid;
    // The widgets the outermost paint pass walks (a tick may paint again, reading the draw list).
    TArray<UUserWidget*> PaintList;
    int32 PaintDepth = 0;
    // Where the ticking pass puts the elements nobody keeps.
    FSlateWindowElementList Discarded;
    // The widgets ticked since the draw list and the grid were last painted.
    mutable bool bPaintPending = false;
    bool bHooked = false;
    bool bRelayoutRequested = false;
    float UnseenTickInterval = 0.f;
    float UnseenTickOwed = 0.f;
};
