/*
 * Arranges registered HUD panels so that they keep clear of each other and of the other HUD
 * widgets. UpdateHUDPanel drives it: the first call in a new frame may solve the layout for all
 * panels of that world, and each call then moves only its own panel's anchors. A solve measures
 * the shown widgets as rectangles in the asking panel's local space, places the panels in order of
 * Mode, adding each as an obstacle for the next, and stores the targets in absolute space. The
 * registry and the solve state are shared by all panels. The same widget walk also supplies the
 * areas world text keeps out of.
 */
#include "Kelpmoor/UI/HUDAutoLayout.h"

#include "Engine/Core/App.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/ViewportState.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonActivatableWidget.h"
#include "Engine/UI/Geometry.h"
#include "Engine/UI/PanelWidget.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/HUD/CollectPopupHUDWidget.h"
#include "Kelpmoor/UI/HUD/MinimapHUDWidget.h"
#include "Kelpmoor/UI/HUD/PedestrianEmoteHUDWidget.h"
#include "Kelpmoor/UI/HUD/ReversingGuideHUDWidget.h"
#include "Kelpmoor/UI/HUD/VehicleHUDWidget.h"
#include "Kelpmoor/UI/HUD/VehicleRadioHUDWidget.h"
#include "Kelpmoor/UI/HUD/WayfindingHUDWidget.h"
#include "Kelpmoor/UI/InteractionPromptHUDWidget.h"
#include "Kelpmoor/UI/LuckyFindPopupWidget.h"
#include "Kelpmoor/UI/MilestoneStampWidget.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double EdgeMargin = 20.0;
constexpr double PanelGap = 8.0;
constexpr double SlotClearance = 8.0;
// One more than SlotClearance, so the next try is clear of the obstacle just passed: below a
// bottom edge at 100 the panel starts at 109 and its grown rectangle at 101.
constexpr double SlotStepPastObstacle = 9.0;
constexpr int32 MaxSlotSteps = 64;
constexpr double MoveInterpSpeed = 14.0;
// Half a unit is enough because positions are rounded first: a move of one whole unit is written,
// and anything smaller is not worth touching the slot for.
constexpr double MoveWriteThreshold = 0.5;
constexpr double FreeSpotStep = 16.0;
// Widgets faded to 1% or less count as hidden, although their visibility flag may still say
// otherwise.
constexpr float HiddenOpacity = 0.01f;

// The registry outlives worlds; entries go only when their widgets do.
TArray<FHUDPanelEntry>& Registry()
{
    // Allocated once and not freed, so no destructor takes the array away from code that still
    // runs at exit.
    static TArray<FHUDPanelEntry>* Entries = new TArray<FHUDPanelEntry>();
    return *Entries;
}

// Which frame was solved last. The viewport's frame count is constant while its paint ticks the panels;
// the world (held weakly, so a new world at the same address is still a new one) and its frame guard
// against the viewport's count starting again.
struct FSolvedFrame
{
    // Stays false until the first frame is recorded, so a blank record matches no frame.
    bool bSet = false;
    int64 ViewportFrame = 0;
    TWeakObjectPtr<UWorld> World;
    uint64 WorldFrame = 0;
};
FSolvedFrame LastSolvedFrame;
// The placement is solved again a few times a second, and at once when the set of shown panels changes;
// the panels glide towards their places every frame in between.
constexpr float ResolveSeconds = 0.1f;
float SecondsSinceSolve = 0.f;
// The result of ShownPanelsSignature at the last solve; a different value asks for a new one
// before ResolveSeconds is up.
uint64 SolvedShownSignature = 0;

// Touching counts as overlapping.
bool Overlaps(const FBox2D& A, const FBox2D& B)
{
    return A.Min.X <= B.Max.X && A.Max.X >= B.Min.X && A.Min.Y <= B.Max.Y && A.Max.Y >= B.Min.Y;
}

// Touching does not: panels stacked exactly 8 px apart sit edge to edge with the grown rectangle.
bool OverlapsStrictly(const FBox2D& A, const FBox2D& B)
{
    return A.Min.X < B.Max.X && A.Max.X > B.Min.X && A.Min.Y < B.Max.Y && A.Max.Y > B.Min.Y;
}

bool OverlapsAny(const FBox2D& Rect, const TArray<FBox2D>& Obstacles)
{
    // An obstacle without a valid rectangle blocks nothing.
    for (const FBox2D& Obstacle : Obstacles)
        if (Obstacle.bIsValid && Overlaps(Rect, Obstacle))
            return true;
    return false;
}

FBox2D MakeRect(double MinX, double MinY, double MaxX, double MaxY)
{
    FBox2D Rect;
    Rect.Min = FVector2D(MinX, MinY);
    Rect.Max = FVector2D(MaxX, MaxY);
    // Needed because the overlap searches skip rectangles that are not marked valid.
    Rect.bIsValid = true;
    return Rect;
}

FBox2D AbsoluteToLocalRect(const FGeometry& Space, const FVector2D& AbsMin, const FVector2D& AbsMax)
{
    // Converting two corners is enough as long as Space only shifts and scales; a rotated space
    // would need all four.
    return FBox2D(Space.AbsoluteToLocal(AbsMin), Space.AbsoluteToLocal(AbsMax));
}

bool IsShown(const UWidget* Widget)
{
    // Looks at the widget alone, not its parents; the walks stop at a hidden parent, so its
    // children aren't reached.
    return Widget->IsVisible() && Widget->GetRenderOpacity() > HiddenOpacity;
}

bool IsRegisteredPanel(const UUserWidget* Widget)
{
    // Widget must not be null: the entry of a destroyed panel reads as null too and would match
    // it.
    for (const FHUDPanelEntry& Entry : Registry())
        if (Entry.Panel.Get() == Widget)
            return true;
    return false;
}

// Kinds that place themselves (or are screens) and never push the HUD panels around.
bool IsIgnoredKind(const UUserWidget* Widget)
{
    // The minimap and the radio are on this list because their rectangles are taken from
    // GetScreenRect instead of from a walk through their widgets.
    return Widget->IsA<UMinimapHUDWidget>() || Widget->IsA<UVehicleRadioHUDWidget>() ||
           Widget->IsA<UCommonActivatableWidget>() || Widget->IsA<USorvoUIRootWidget>() ||
           Widget->IsA<UInteractionPromptHUDWidget>() || Widget->IsA<ULuckyFindPopupWidget>() ||
           Widget->IsA<UCollectPopupHUDWidget>() || Widget->IsA<UReversingGuideHUDWidget>() ||
           Widget->IsA<UPedestrianEmoteHUDWidget>() || Widget->IsA<UMilestoneStampWidget>();
}

// The other top-level widgets in the viewport that belong to the asking panel's world (only those of
// OnlyClass when given).
TArray<UUserWidget*> OtherTopLevelWidgets(const UUserWidget* AskingPanel, const UClass* OnlyClass = nullptr)
{
    TArray<UUserWidget*> Out;
    // Without an asking panel the world is null, so only widgets that have no world pass the
    // filter below.
    const UWorld* World = AskingPanel ? AskingPanel->GetWorld() : nullptr;
    for (UUserWidget* Widget : FUIViewport::Get().GetWidgets())
    {
        if (Widget == AskingPanel || (OnlyClass && !Widget->IsA(OnlyClass)) || Widget->GetWorld() != World)
            continue;
        if (!IsShown(Widget) || !Widget->WidgetTree || !Widget->GetRootWidget())
            continue;
        Out.Add(Widget);
    }
    return Out;
}

// The names the walks look for, made once.
const FName& ArrowPanelName()
{
    static const FName Name(TEXT("ArrowPanel"));
    return Name;
}

const FName& ContainerBarBoxName()
{
    static const FName Name(TEXT("ContainerBarBox"));
    return Name;
}

// Walks a widget tree and appends the rectangle of each shown piece to Out, converted into Space.
// Both are held by reference and must outlive the walk. Out is not emptied, so several walks can
// fill one list.
struct FObstacleWalk
{
    const FGeometry& Space;
    TArray<FBox2D>& Out;
    // A widget of this name is skipped with all it holds; None excludes nothing.
    FName ExcludedName;
    bool bArrowPanelOnly = false;
    // A card's backing counts as well as what is drawn on it (world labels keep clear of the whole card).
    bool bWithBackings = false;

    void Add(const FGeometry& Geometry)
    {
        const FVector2D Size = Geometry.GetLocalSize();
        // Slivers thinner than 2 units, such as empty text or collapsed spacers, would only push
        // panels about for nothing visible.
        if (Size.X < 2.0 || Size.Y < 2.0)
            return;
        const FSlateRect Bounds = Geometry.GetLayoutBoundingRect();
        Out.Add(AbsoluteToLocalRect(Space, Bounds.GetTopLeft(), Bounds.GetBottomRight()));
    }

    static bool DrawsBacking(const UWidget* Widget)
    {
        const UBorder* Border = Cast<UBorder>(Widget);
        // The two alphas multiply: a background at 0.5 under a brush colour at 0.01 gives 0.005
        // and counts as not drawn.
        return Border && Border->Background.DrawAs != ESlateBrushDrawType::NoDrawType &&
               Border->Background.TintColor.GetSpecifiedColor().A * Border->BrushColor.A > HiddenOpacity;
    }

    // Panels pass the walk on to their children, while other widgets add their own rectangle.
    // bInArrowPanel is passed by value, so once set it holds for everything below the arrow panel
    // but not for its siblings.
    void Examine(UWidget* Widget, bool bInArrowPanel)
    {
        if (!Widget || !IsShown(Widget))
            return;
        const FName Name = Widget->GetFName();
        if (!ExcludedName.IsNone() && Name == ExcludedName)
            return;
        if (Name == ArrowPanelName())
            bInArrowPanel = true;

        if (const UPanelWidget* Panel = Cast<UPanelWidget>(Widget))
        {
            if (bWithBackings && (!bArrowPanelOnly || bInArrowPanel) && DrawsBacking(Widget))
                Add(Widget->GetCachedGeometry());
            // Containers only hold things; what they hold is examined instead.
            for (int32 Index = 0; Index < Panel->GetChildrenCount(); ++Index)
                Examine(Panel->GetChildAt(Index), bInArrowPanel);
            return;
        }

        const FGeometry& Geometry = Widget->GetCachedGeometry();
        const FVector2D Size = Geometry.GetLocalSize();
        // This ends the walk as well: the content of a nested user widget below 2 units is not
        // examined.
        if (Size.X < 2.0 || Size.Y < 2.0)
            return;
        if (!bArrowPanelOnly || bInArrowPanel)
            Add(Geometry);
        // A nested user widget adds its whole rectangle above and then those of its content, so
        // the list may hold overlapping entries; the searches don't mind.
        if (const UUserWidget* Nested = Cast<UUserWidget>(Widget))
            Examine(Nested->GetRootWidget(), bInArrowPanel);
    }
};

void CollectNamedRects(UWidget* Widget, FName Name, const FGeometry& Space, TArray<FBox2D>& Out)
{
    if (!Widget || !IsShown(Widget))
        return;
    // The walk goes on below a match, so a widget of the same name inside another adds its own
    // rectangle too.
    if (Widget->GetFName() == Name)
    {
        const FSlateRect Bounds = Widget->GetCachedGeometry().GetLayoutBoundingRect();
        Out.Add(AbsoluteToLocalRect(Space, Bounds.GetTopLeft(), Bounds.GetBottomRight()));
    }
    for (int32 Index = 0; Index < Widget->GetNumChildWidgets(); ++Index)
        CollectNamedRects(Widget->GetChildWidgetAt(Index), Name, Space, Out);
}

bool AnchorIsShown(const UWidget* Anchor)
{
    // A collapsed or hidden parent hides the anchor as well, so the whole chain is checked.
    // Opacity is left out on purpose of the result: a panel that is fading keeps its place.
    for (const UWidget* Widget = Anchor; Widget; Widget = Widget->GetLogicalParent())
    {
        const ESlateVisibility Visibility = Widget->GetVisibility();
        if (Visibility == ESlateVisibility::Collapsed || Visibility == ESlateVisibility::Hidden)
            return false;
    }
    return true;
}

FSolvedFrame CurrentFrame(const UUserWidget* Panel)
{
    FSolvedFrame Frame;
    Frame.bSet = true;
    Frame.ViewportFrame = FUIViewport::Get().GetFrameCount();
    UWorld* World = Panel->GetWorld();
    Frame.World = World;
    Frame.WorldFrame = World ? World->GetFrameCounter() : 0;
    return Frame;
}

bool SameFrame(const FSolvedFrame& A, const FSolvedFrame& B)
{
    // Both counters and the world must agree; if one of the counters starts again, the others
    // still tell the frames apart.
    return A.bSet && B.bSet && A.ViewportFrame == B.ViewportFrame && A.World.Get() == B.World.Get() &&
           A.WorldFrame == B.WorldFrame;
}
bool IsEligible(const FHUDPanelEntry& Entry, const UWorld* World)
{
    const UUserWidget* Panel = Entry.Panel.Get();
    // The panel and the anchor are held weakly, so both are checked before anything is asked of
    // them.
    if (!Panel || !Entry.Anchor.IsValid() || Panel->GetWorld() != World || !Panel->IsInViewport() || !Panel->IsVisible() ||
        !AnchorIsShown(Entry.Anchor.Get()))
        return false;
    // An empty panel (an alert stack without cards) has nothing to place.
    const FVector2D Size = Entry.Anchor->GetDesiredSize();
    return Size.X >= 1.0 && Size.Y >= 1.0;
}

// Which registered anchors are shown, as one number.
uint64 ShownPanelsSignature(const UWorld* World)
{
    // Mixes the addresses of the eligible anchors in registry order, so a panel that appears or
    // goes changes the number. It is only good for comparing with an earlier value; with no
    // eligible panel it stays at the start value.
    uint64 Signature = 1469598103934665603ull;
    for (const FHUDPanelEntry& Entry : Registry())
        if (IsEligible(Entry, World))
            Signature = (Signature ^ uint64(reinterpret_cast<uintptr_t>(Entry.Anchor.Get()))) * 1099511628211ull;
    return Signature;
}
} // namespace

// Adds one entry per call without looking for an earlier one, so register each anchor once; a
// panel may register several anchors. Mode sets the placing order, lowest first, and 0 to 2 go to
// the top centre while higher ones go to the sides. Don't register during a solve: growing the
// array can move the entries that SolveHUDLayout points to.
void RegisterHUDPanel(UUserWidget* Panel, UWidget* Anchor, uint8 Mode)
{
    if (!Panel || !Anchor)
        return;
    FHUDPanelEntry Entry;
    Entry.Panel = Panel;
    Entry.Anchor = Anchor;
    Entry.Mode = Mode;
    Registry().Add(Entry);
}

const TArray<FHUDPanelEntry>& GetHUDPanelRegistry()
{
    // This is the live array: it can still hold entries of destroyed widgets until the next solve
    // removes them.
    return Registry();
}

TArray<const UWidget*> GetPlacedHUDPanelAnchors(const UWorld* World)
{
    TArray<const UWidget*> Out;
    // Targets come from the last solve, so a panel that has just been shown is missing until it
    // has been placed.
    for (const FHUDPanelEntry& Entry : Registry())
        if (IsEligible(Entry, World) && Entry.bHasTarget)
            Out.Add(Entry.Anchor.Get());
    return Out;
}

// Lists the widgets that the solver treats as obstacles, as widgets rather than rectangles. The
// minimap and the radio are let through although their kind is ignored, and for the wayfinding HUD
// its arrow panel stands in for the whole.
TArray<const UWidget*> GetHUDPanelObstacleWidgets(const UWorld* World)
{
    TArray<const UWidget*> Out;
    for (UUserWidget* Widget : FUIViewport::Get().GetWidgets())
    {
        if (Widget->GetWorld() != World || !IsShown(Widget) || !Widget->GetRootWidget() || IsRegisteredPanel(Widget))
            continue;
        if (IsIgnoredKind(Widget) && !Widget->IsA<UMinimapHUDWidget>() && !Widget->IsA<UVehicleRadioHUDWidget>())
            continue;
        if (Widget->IsA<UWayfindingHUDWidget>())
        {
            if (const UWidget* Arrows = Widget->GetWidgetFromName(ArrowPanelName()))
                Out.Add(Arrows);
            continue;
        }
        Out.Add(Widget);
    }
    return Out;
}

void GatherHUDObstacles(const UUserWidget* AskingPanel, const FGeometry& Geometry, TArray<FBox2D>& OutObstacles)
{
    for (UUserWidget* Widget : OtherTopLevelWidgets(AskingPanel))
    {
        // Registered panels are left out because the solver adds them itself at their new places;
        // their old rectangles would make them dodge themselves.
        if (IsIgnoredKind(Widget) || IsRegisteredPanel(Widget))
            continue;
        FObstacleWalk Walk{Geometry, OutObstacles};
        // The wayfinding HUD fills the screen; only its arrows are in the way.
        Walk.bArrowPanelOnly = Widget->IsA<UWayfindingHUDWidget>();
        Walk.Examine(Widget->GetRootWidget(), false);
    }
}

void GatherVehicleHUDObstacles(const UUserWidget* AskingPanel, const FGeometry& Geometry, TArray<FBox2D>& OutObstacles)
{
    for (UUserWidget* Widget : OtherTopLevelWidgets(AskingPanel, UVehicleHUDWidget::StaticClass()))
    {
        FObstacleWalk Walk{Geometry, OutObstacles};
        // The container bar is left to GatherContainerBarRects, so a caller can treat it apart
        // from the rest of the vehicle HUD.
        Walk.ExcludedName = ContainerBarBoxName();
        Walk.Examine(Widget->GetRootWidget(), false);
    }
}

void GatherContainerBarRects(const UUserWidget* AskingPanel, const FGeometry& Geometry, TArray<FBox2D>& InOutObstacles)
{
    for (UUserWidget* Widget : OtherTopLevelWidgets(AskingPanel, UVehicleHUDWidget::StaticClass()))
        CollectNamedRects(Widget->GetRootWidget(), ContainerBarBoxName(), Geometry, InOutObstacles);
}

void PublishWorldTextKeepOut(const UWorld* World)
{
    TArray<FBox2D>& KeepOut = FViewportState::Get().WorldTextKeepOut;
    // Emptied before the early return below, so no old rectangles stay behind.
    KeepOut.Reset();
    // Without a window no world text is drawn.
    if (!FApp::CanEverRender())
        return;
    // Absolute space is the window's pixels.
    const FGeometry Screen;
    for (UUserWidget* Widget : FUIViewport::Get().GetWidgets())
    {
        // Registered panels are not filtered out here, unlike in GatherHUDObstacles: world text
        // has to avoid them as well.
        if (Widget->GetWorld() != World || !IsShown(Widget) || !Widget->GetRootWidget())
            continue;
        // Screens and what passes over the world (popups, prompts, stamps) are not panels of the HUD.
        if (IsIgnoredKind(Widget) && !Widget->IsA<UMinimapHUDWidget>() && !Widget->IsA<UVehicleRadioHUDWidget>())
            continue;
        if (const UMinimapHUDWidget* Minimap = Cast<UMinimapHUDWidget>(Widget))
        {
            FBox2D Rect;
            if (Minimap->GetScreenRect(Rect))
                KeepOut.Add(Rect);
            continue;
        }
        if (const UVehicleRadioHUDWidget* Radio = Cast<UVehicleRadioHUDWidget>(Widget))
        {
            FBox2D Rect;
            if (Radio->GetScreenRect(Rect))
                KeepOut.Add(Rect);
            continue;
        }
        FObstacleWalk Walk{Screen, KeepOut};
        // The wayfinding HUD fills the screen; only its arrows are in the way.
        Walk.bArrowPanelOnly = Widget->IsA<UWayfindingHUDWidget>();
        Walk.bWithBackings = true;
        Walk.Examine(Widget->GetRootWidget(), false);
    }
}

void ClearWorldTextKeepOut()
{
    FViewportState::Get().WorldTextKeepOut.Reset();
    // The refresh hook goes too, so it can't be called to fill the list again.
    FViewportState::Get().RefreshWorldTextKeepOut = nullptr;
}

// Searches downwards from StartY for the first height at which a panel of this size keeps its
// clearance and ends at or above MaxY. With StartY 20 and an obstacle from 10 to 60 in the way,
// the grown top at 12 overlaps, and the next try at 69, grown top 61, is free. On failure OutY is
// left as it was.
bool FindVerticalSlot(double X, double StartY, const FVector2D& Size, double MaxY, const TArray<FBox2D>& Obstacles,
                      double& OutY)
{
    double Y = StartY;
    int32 Steps = 0;
    while (Y + Size.Y <= MaxY)
    {
        const FBox2D Grown =
            MakeRect(X - SlotClearance, Y - SlotClearance, X + Size.X + SlotClearance, Y + Size.Y + SlotClearance);
        bool bBlocked = false;
        double LowestBottom = 0.0;
        for (const FBox2D& Obstacle : Obstacles)
        {
            if (!Obstacle.bIsValid || !OverlapsStrictly(Grown, Obstacle))
                continue;
            // Jumping past the lowest blocker misses nothing: all blockers touch the grown
            // rectangle, so a gap between two of them is smaller than the room the panel needs.
            LowestBottom = bBlocked ? FMath::Max(LowestBottom, Obstacle.Max.Y) : Obstacle.Max.Y;
            bBlocked = true;
        }
        if (!bBlocked)
        {
            OutY = Y;
            return true;
        }
        Y = LowestBottom + SlotStepPastObstacle;
        // Each step moves down by more than one unit, since a blocker's bottom lies below the
        // grown top; the limit bounds the work when obstacles are many.
        if (++Steps >= MaxSlotSteps)
            return false;
    }
    return false;
}

bool IsAreaClear(const FVector2D& Centre, const FVector2D& HalfSize, double Margin, const TArray<FBox2D>& Obstacles)
{
    // The margin is added on each side, and an obstacle that just touches the grown area already
    // blocks it.
    const FVector2D Extent = HalfSize + FVector2D(Margin, Margin);
    return !OverlapsAny(MakeRect(Centre.X - Extent.X, Centre.Y - Extent.Y, Centre.X + Extent.X, Centre.Y + Extent.Y),
                        Obstacles);
}

// Tries a square grid of centres around the preferred one and keeps the cheapest that is clear.
// The cost is the squared distance with each axis scaled by its weight, so with a weight of 2 on Y
// a move of 10 down costs as much as 20 across. OutCentre is written only on success.
bool FindFreeSpot(const FVector2D& PreferredCentre, const FVector2D& HalfSize, const FBox2D& Bounds,
                  const TArray<FBox2D>& Obstacles, double Margin, const FVector2D& AxisWeights, double Radius,
                  FVector2D& OutCentre)
{
    const FVector2D RangeMin = Bounds.Min + HalfSize;
    const FVector2D RangeMax = Bounds.Max - HalfSize;
    // The area is larger than the bounds, so no centre would keep it inside.
    if (RangeMin.X > RangeMax.X || RangeMin.Y > RangeMax.Y)
        return false;

    auto ClampToRange = [&](const FVector2D& P) {
        return FVector2D(FMath::Clamp(P.X, RangeMin.X, RangeMax.X), FMath::Clamp(P.Y, RangeMin.Y, RangeMax.Y));
    };
    // A radius of 40 gives 3 steps each way, so 49 candidates; the cost limit then drops those too
    // far out.
    const int32 N = FMath::Max(0, FMath::CeilToInt(Radius / FreeSpotStep));
    const FVector2D Start = ClampToRange(PreferredCentre);
    const double MaxWeight = FMath::Max(AxisWeights.X, AxisWeights.Y);
    // The extra 1 lets a candidate exactly at the radius pass the test below, and lets a radius of
    // 0 still try the start point.
    const double CostLimit = (Radius * MaxWeight) * (Radius * MaxWeight) + 1.0;

    bool bFound = false;
    double BestCost = 0.0;
    FVector2D Best;
    for (int32 J = -N; J <= N; ++J)
    {
        for (int32 I = -N; I <= N; ++I)
        {
            // Near the edge several grid points are clamped to the same centre; the cost test
            // drops the repeats.
            const FVector2D Candidate = ClampToRange(Start + FVector2D(I * FreeSpotStep, J * FreeSpotStep));
            const double Dx = (Candidate.X - PreferredCentre.X) * AxisWeights.X;
            const double Dy = (Candidate.Y - PreferredCentre.Y) * AxisWeights.Y;
            const double Cost = Dx * Dx + Dy * Dy;
            // The cheap test comes first, so obstacles are only checked for a candidate that could
            // win. On equal cost the first one found stays, which is the upper one, then the left
            // one.
            if (Cost >= CostLimit || (bFound && Cost >= BestCost))
                continue;
            if (!IsAreaClear(Candidate, HalfSize, Margin, Obstacles))
                continue;
            bFound = true;
            BestCost = Cost;
            Best = Candidate;
        }
    }
    if (bFound)
        OutCentre = Best;
    return bFound;
}

void SolveHUDLayout(UUserWidget* AskingPanel)
{
    if (!AskingPanel)
        return;
    const FGeometry& Geometry = AskingPanel->GetCachedGeometry();
    const double W = Geometry.GetLocalSize().X;
    const double H = Geometry.GetLocalSize().Y;
    // The panel has no usable size yet, so nothing can be placed and earlier targets stay as they
    // are.
    if (W < 1.0 || H < 1.0)
        return;

    TArray<FHUDPanelEntry>& Entries = Registry();
    // Must come before pointers to entries are collected, as removing shifts the array.
    Entries.RemoveAll([](const FHUDPanelEntry& Entry) { return !Entry.Panel.IsValid() || !Entry.Anchor.IsValid(); });

    const UWorld* World = AskingPanel->GetWorld();
    TArray<FHUDPanelEntry*> Eligible;
    for (FHUDPanelEntry& Entry : Entries)
    {
        // Cleared for every entry, so a panel that is not placed below has no target and
        // UpdateHUDPanel leaves it where it is.
        Entry.bHasTarget = false;
        if (IsEligible(Entry, World))
            Eligible.Add(&Entry);
    }
    // Nothing to place: the other HUD elements need not be measured.
    if (Eligible.IsEmpty())
        return;

    TArray<FBox2D> Obstacles;
    // Obstacles are measured in the asking panel's space, the same space the places below are
    // worked out in.
    GatherHUDObstacles(AskingPanel, Geometry, Obstacles);
    if (const AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(AskingPanel->GetOwningPlayer()))
    {
        FBox2D MinimapRect;
        if (Controller->MinimapHUDWidget && Controller->MinimapHUDWidget->GetScreenRect(MinimapRect))
            Obstacles.Add(AbsoluteToLocalRect(Geometry, MinimapRect.Min, MinimapRect.Max));
    }
    for (UUserWidget* Widget : FUIViewport::Get().GetWidgets())
    {
        const UVehicleRadioHUDWidget* Radio = Cast<UVehicleRadioHUDWidget>(Widget);
        if (!Radio || Radio->GetWorld() != World || !Radio->IsVisible())
            continue;
        FBox2D RadioRect;
        if (Radio->GetScreenRect(RadioRect))
            Obstacles.Add(AbsoluteToLocalRect(Geometry, RadioRect.Min, RadioRect.Max));
    }

    // Stable, so panels of equal Mode keep the order in which they were registered and don't swap
    // places between solves.
    std::stable_sort(Eligible.begin(), Eligible.end(),
                     [](const FHUDPanelEntry* A, const FHUDPanelEntry* B) { return A->Mode < B->Mode; });

    auto Place = [&](FHUDPanelEntry& Entry, double X, double Y, const FVector2D& Size) {
        // Kept in absolute space because each anchor may sit in a different canvas; UpdateHUDPanel
        // converts it back.
        Entry.Target = Geometry.LocalToAbsolute(FVector2D(X, Y));
        Entry.bHasTarget = true;
        Obstacles.Add(MakeRect(X, Y, X + Size.X, Y + Size.Y));
    };

    // Each stack remembers where its next panel may start, so later panels go below earlier ones.
    double TopY = EdgeMargin;
    double LeftY = EdgeMargin;
    double RightY = EdgeMargin;
    const double SideMaxY = H - EdgeMargin;
    for (FHUDPanelEntry* Entry : Eligible)
    {
        const FVector2D Size = Entry->Anchor->GetDesiredSize();
        if (Size.X < 1.0 || Size.Y < 1.0)
            continue;
        double Y = 0.0;
        if (Entry->Mode <= 2)
        {
            // Centres on a whole unit, halves rounded up: a width of 401 in 1920 gives 759.5 and
            // so 760.
            const double X = std::floor((W - Size.X + 1.0) / 2.0);
            // Centre panels should end in the upper half. If none of it is free, the panel goes to
            // TopY and may overlap.
            if (!FindVerticalSlot(X, TopY, Size, H / 2.0, Obstacles, Y))
                Y = TopY;
            Place(*Entry, X, Y, Size);
            TopY = Y + Size.Y + PanelGap;
        }
        else if (FindVerticalSlot(EdgeMargin, LeftY, Size, SideMaxY, Obstacles, Y))
        {
            Place(*Entry, EdgeMargin, Y, Size);
            LeftY = Y + Size.Y + PanelGap;
        }
        else if (FindVerticalSlot(W - EdgeMargin - Size.X, RightY, Size, SideMaxY, Obstacles, Y))
        {
            Place(*Entry, W - EdgeMargin - Size.X, Y, Size);
            RightY = Y + Size.Y + PanelGap;
        }
        else
        {
            // No room on either side: on the left anyway, overlapping if it must.
            Y = FMath::Min(FMath::Max(H - EdgeMargin - Size.Y, EdgeMargin), LeftY);
            // For a height of 1080 and a panel of 200 the lowest place is 860: with LeftY at 950
            // the panel goes to 860, with LeftY at 300 it stays at 300.
            Place(*Entry, EdgeMargin, Y, Size);
            LeftY += Size.Y + PanelGap;
        }
    }
}

// Call it for a panel with the time since its last call. The solve runs at most once a frame,
// whichever panel comes first, while the gliding below is done for this panel alone.
void UpdateHUDPanel(UUserWidget* Panel, float DeltaSeconds)
{
    if (!Panel)
        return;
    const FSolvedFrame Frame = CurrentFrame(Panel);
    if (!SameFrame(Frame, LastSolvedFrame))
    {
        // Compared before LastSolvedFrame is overwritten; afterwards the worlds would match every
        // time.
        const bool bSameWorld = LastSolvedFrame.bSet && LastSolvedFrame.World.Get() == Frame.World.Get();
        LastSolvedFrame = Frame;
        // Inside the new-frame branch, so the time counts once a frame however many panels call.
        SecondsSinceSolve += DeltaSeconds;
        const uint64 Shown = ShownPanelsSignature(Panel->GetWorld());
        if (!bSameWorld || Shown != SolvedShownSignature || SecondsSinceSolve >= ResolveSeconds)
        {
            SecondsSinceSolve = 0.f;
            SolvedShownSignature = Shown;
            SolveHUDLayout(Panel);
        }
    }

    for (FHUDPanelEntry& Entry : Registry())
    {
        if (Entry.Panel.Get() != Panel)
            continue;
        UWidget* Anchor = Entry.Anchor.Get();
        if (!Entry.bHasTarget || !Anchor)
        {
            // Snaps into place when it is placed again.
            Entry.bHasCurrent = false;
            continue;
        }
        // Only an anchor sitting directly in a canvas can be moved; others are left alone.
        UCanvasPanelSlot* Slot = Cast<UCanvasPanelSlot>(Anchor->Slot);
        if (!Slot)
            continue;

        if (!Entry.bHasCurrent)
        {
            Entry.Current = Entry.Target;
            Entry.bHasCurrent = true;
        }
        else
        {
            // Current keeps its fractions and only the written position is rounded, so a slow
            // glide doesn't stall on whole units.
            Entry.Current = FMath::Vector2DInterpTo(Entry.Current, Entry.Target, DeltaSeconds, MoveInterpSpeed);
        }

        const UPanelWidget* Canvas = Slot->GetParent();
        // Slot positions are relative to the canvas, so the absolute point is converted with the
        // canvas's own geometry.
        const FVector2D Local = Canvas ? Canvas->GetCachedGeometry().AbsoluteToLocal(Entry.Current) : Entry.Current;
        const FVector2D Position(std::round(Local.X), std::round(Local.Y));
        // Position means the offset of the anchor's top left corner from the canvas's only with
        // anchors and alignment at zero. They are written only when they differ.
        if (!(Slot->GetAnchors() == FAnchors(0.f, 0.f, 0.f, 0.f)))
            Slot->SetAnchors(FAnchors(0.f, 0.f, 0.f, 0.f));
        if (Slot->GetAlignment() != FVector2D(0, 0))
            Slot->SetAlignment(FVector2D(0, 0));
        const FVector2D Old = Slot->GetPosition();
        if (FMath::Abs(Position.X - Old.X) > MoveWriteThreshold || FMath::Abs(Position.Y - Old.Y) > MoveWriteThreshold)
            Slot->SetPosition(Position);
    }
}
