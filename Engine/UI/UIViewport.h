#pragma once
// The game viewport's widget layer: the user widgets added to the viewport (by z-order), and the
// frame that lays them out for the viewport's size and DPI scale (FViewportState), ticks them and
// paints them into a draw list a back end draws and tests read. The core ticker runs it each frame
// once a widget has been added.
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

    // One frame: layout, then paint with ticking.
    void Tick(float DeltaTime);
    // Desired sizes and arrangement only.
    void Layout();
    // Paints what was laid out (ticking user widgets on the way when bTick).
    void Paint(bool bTick = false, float DeltaTime = 0.f);

    const FSlateWindowElementList& GetElements() const { return Elements; }
    const FHitTestGrid& GetHitTestGrid() const { return Grid; }
    // The viewport in layout units, and its DPI scale.
    FVector2D GetLayoutSize() const;
    float GetDPIScale() const;
    FVector2D GetPixelSize() const;
    int64 GetFrameCount() const { return FrameCount; }
    // Asked during arrangement by widgets whose desired size depends on the width they were given
    // (wrapping text and wrap boxes): the layout runs once more.
    void RequestRelayout() { bRelayoutRequested = true; }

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
    void EnsureHooks();
    void OnWorldTearDown(UWorld* World);

    TArray<FEntry> Entries;
    int64 NextSequence = 0;
    int64 FrameCount = 0;
    FSlateWindowElementList Elements;
    FHitTestGrid Grid;
    bool bHooked = false;
    bool bRelayoutRequested = false;
};
