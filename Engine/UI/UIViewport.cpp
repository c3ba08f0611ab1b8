/*
 * Keeps the list of widgets on the screen in back-to-front order, and lays them out, ticks them
 * and paints them. Each tick runs a layout and a paint pass whose output is thrown away; the real
 * draw list and hit-test grid are built only when a getter asks for them. Both getters therefore
 * go through PaintPending, which may tick, lay out and paint from a const call. Widgets can add or
 * remove others while being ticked, so loops that call into them work on copies or recheck
 * validity.
 */
#include "Engine/UI/UIViewport.h"

#include "Engine/Core/Ticker.h"
#include "Engine/Framework/World.h"
#include "Engine/Framework/WorldDelegates.h"
#include "Engine/Render/ViewportState.h"
#include "Engine/UI/SlateLayout.h"
#include "Engine/UI/UserWidget.h"
#include "Engine/UI/WidgetInput.h"

#include <algorithm>

FUIViewport& FUIViewport::Get()
{
    // Allocated once and never deleted, so the ticker and delegate lambdas can still call Get()
    // during static destruction.
    static FUIViewport* Viewport = new FUIViewport();
    return *Viewport;
}

void FUIViewport::EnsureHooks()
{
    FWidgetInput::Get().RegisterWithInputRouter();
    // Input registration above is repeated on every call; the ticker and delegate are added once,
    // since a second ticker would advance the widgets twice a frame.
    if (bHooked) return;
    bHooked = true;
    FTSTicker::GetCoreTicker().AddTicker(TEXT("UIViewport"), 0.f, [](float DeltaTime) {
        FUIViewport::Get().Tick(DeltaTime);
        return true;
    });
    FWorldDelegates::OnWorldBeginTearDown.AddLambda([](UWorld* World) { FUIViewport::Get().OnWorldTearDown(World); });
}

void FUIViewport::AddWidget(UUserWidget* Widget, int32 ZOrder)
{
    // Adding a widget already listed does nothing, so its old ZOrder stays until it is removed and
    // added again.
    if (!Widget || Contains(Widget)) return;
    EnsureHooks();
    FEntry E;
    E.Widget = Widget;
    E.ZOrder = ZOrder;
    E.Sequence = NextSequence++;
    Entries.Add(E);
    // Ascending order, later entries painting on top: A at 0, B at 10, then C at 0 gives A, C, B.
    std::stable_sort(Entries.begin(), Entries.end(), [](const FEntry& A, const FEntry& B) {
        return A.ZOrder != B.ZOrder ? A.ZOrder < B.ZOrder : A.Sequence < B.Sequence;
    });
    Widget->bAddedToViewport = true;
    Widget->NotifyLiveChanged(true);
}

void FUIViewport::RemoveWidget(UUserWidget* Widget)
{
    if (!Widget) return;
    const int32 Index = Entries.IndexOfByPredicate([Widget](const FEntry& E) { return E.Widget.Get(true) == Widget; });
    if (Index == INDEX_NONE) return;
    // The entry goes before the notifications, so code they run already finds the widget gone.
    Entries.RemoveAt(Index);
    Widget->bAddedToViewport = false;
    Widget->NotifyLiveChanged(false);
    FWidgetInput::Get().OnWidgetLeftViewport(Widget);
}

void FUIViewport::RemoveAllWidgets()
{
    const TArray<UUserWidget*> All = GetWidgets();
    for (int32 I = All.Num() - 1; I >= 0; --I) RemoveWidget(All[I]);
    // GetWidgets skips entries whose widget no longer resolves; this drops those too.
    Entries.Reset();
}

TArray<UUserWidget*> FUIViewport::GetWidgets() const
{
    TArray<UUserWidget*> Out;
    for (const FEntry& E : Entries)
        if (UUserWidget* W = E.Widget.Get()) Out.Add(W);
    return Out;
}

bool FUIViewport::Contains(const UUserWidget* Widget) const
{
    return Widget && Entries.IndexOfByPredicate([Widget](const FEntry& E) { return E.Widget.Get(true) == Widget; }) != INDEX_NONE;
}

void FUIViewport::Compact()
{
    Entries.RemoveAll([](const FEntry& E) { return !E.Widget.IsValid(); });
}

FVector2D FUIViewport::GetPixelSize() const
{
    return FViewportState::Get().GetSizeVector();
}

float FUIViewport::GetDPIScale() const
{
    const float Scale = FViewportState::Get().DPIScale;
    return Scale > 0.f ? Scale : 1.f;
}

FVector2D FUIViewport::GetLayoutSize() const
{
    return GetPixelSize() / double(GetDPIScale());
}

void FUIViewport::Tick(float DeltaTime)
{
    // Short frames add up: with an interval of 0.1, three frames of 0.04 tick once, on the third,
    // with 0.12.
    if (UnseenTickInterval > 0.f)
    {
        UnseenTickOwed += FMath::Max(0.f, DeltaTime);
        if (UnseenTickOwed < UnseenTickInterval) return;
        DeltaTime = UnseenTickOwed;
        UnseenTickOwed = 0.f;
    }
    TickNow(DeltaTime);
}

void FUIViewport::TickNow(float DeltaTime)
{
    Layout();
    Discarded.SetDiscarding(true);
    PaintInto(Discarded, nullptr, true, DeltaTime);
    bPaintPending = true;
    ++FrameCount;
}

const FSlateWindowElementList& FUIViewport::GetElements() const
{
    PaintPending();
    return Elements;
}

const FHitTestGrid& FUIViewport::GetHitTestGrid() const
{
    PaintPending();
    return Grid;
}

void FUIViewport::PaintPending() const
{
    // Ticking less often than the frames: whoever reads the screen sees it as it stands now.
    if (UnseenTickInterval > 0.f && UnseenTickOwed > 0.f && PaintDepth == 0)
    {
        FUIViewport& Self = const_cast<FUIViewport&>(*this);
        const float Owed = UnseenTickOwed;
        // Cleared before ticking, so a widget reading the elements from inside that tick does not
        // start it again.
        Self.UnseenTickOwed = 0.f;
        Self.TickNow(Owed);
    }
    if (!bPaintPending)
        return;
    // Painting only catches the draw list up with the widgets as they stand.
    const_cast<FUIViewport*>(this)->Paint();
}

void FUIViewport::Layout()
{
    Compact();
    const FGeometry Root = FGeometry::MakeRoot(GetPixelSize(), GetDPIScale());
    // Arranging may ask for another layout; three passes at most keep widgets that ask every time
    // from looping forever.
    for (int32 Pass = 0; Pass < 3; ++Pass)
    {
        bRelayoutRequested = false;
        LayoutPass(Root);
        if (!bRelayoutRequested) break;
    }
}

void FUIViewport::LayoutPass(const FGeometry& Root)
{
    for (int32 I = 0; I < Entries.Num(); ++I)
    {
        UUserWidget* W = Entries[I].Widget.Get();
        if (!W) continue;
        W->SlatePrepass(Root.Scale);
        FVector2D Pos, Size;
        const bool bPoint = !W->ViewportAnchors.IsStretchedHorizontal() || !W->ViewportAnchors.IsStretchedVertical();
        FSlateLayout::PlaceAnchored(Root.GetLocalSize(), W->ViewportAnchors, W->ViewportOffsets, W->ViewportAlignment,
                                    bPoint && !W->bViewportSizeSet, W->GetDesiredSize(), Pos, Size);
        if (W->bKeepInsideViewport)
        {
            const FVector2D Room = Root.GetLocalSize();
            // The outer Max wins for a widget larger than the room: width 1000 in 800 gives -200,
            // raised to 0, so its left edge stays visible.
            Pos.X = FMath::Max(0.0, FMath::Min(Pos.X, Room.X - Size.X));
            Pos.Y = FMath::Max(0.0, FMath::Min(Pos.Y, Room.Y - Size.Y));
        }
        W->ArrangeWidget(Root.MakeChild(Pos, Size));
    }
}

void FUIViewport::Paint(bool bTick, float DeltaTime)
{
    // Cleared first, so a getter called while painting returns the list as it is instead of
    // painting again.
    bPaintPending = false;
    // Something changed in the ticks since the last layout that needs one (a text outgrew its place).
    if (bRelayoutRequested && PaintDepth == 0)
        Layout();
    Grid.Reset();
    PaintInto(Elements, &Grid, bTick, DeltaTime);
}

void FUIViewport::PaintInto(FSlateWindowElementList& OutElements, FHitTestGrid* OutGrid, bool bTick, float DeltaTime)
{
    OutElements.Reset();
    const FSlateRect Culling(FVector2D(0, 0), GetPixelSize());
    FPaintArgs Args(OutGrid, DeltaTime);
    Args.SetTick(bTick);
    int32 Layer = 0;
    // A copy of the list: a tick may add or remove viewport widgets.
    TArray<UUserWidget*> Nested;
    // A paint started inside another needs its own list, because the outer loop is still walking
    // PaintList.
    TArray<UUserWidget*>& Widgets = PaintDepth == 0 ? PaintList : Nested;
    Widgets.Reset();
    for (const FEntry& E : Entries)
        if (UUserWidget* W = E.Widget.Get()) Widgets.Add(W);
    ++PaintDepth;
    for (UUserWidget* W : Widgets)
    {
        // An earlier widget's tick may have removed or destroyed this one since the copy was made.
        if (!IsValid(W) || !W->IsInViewport()) continue;
        Layer = W->PaintWidget(Args, Culling, OutElements, Layer, FWidgetStyle(), true) + 1;
    }
    --PaintDepth;
}

void FUIViewport::OnWorldTearDown(UWorld* World)
{
    const TArray<UUserWidget*> Widgets = GetWidgets();
    for (UUserWidget* W : Widgets)
        if (W->GetWorld() == World) RemoveWidget(W);
}

// bHooked and the tick interval survive, so the next AddWidget does not register the hooks twice.
void FUIViewport::Reset()
{
    RemoveAllWidgets();
    Elements.Reset();
    Grid.Reset();
    Discarded.Reset();
    bPaintPending = false;
    FrameCount = 0;
    UnseenTickOwed = 0.f;
}
