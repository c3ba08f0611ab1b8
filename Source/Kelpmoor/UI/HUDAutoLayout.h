#pragma once
// The HUD auto-layout: HUD panels register an anchor widget and, ten times a second and whenever the
// set of shown panels changes, the layout finds each of them a place clear of the other visible HUD elements (a centred column from the top for modes 0-2,
// a column down the left edge, falling back to the right, for higher modes) and glides them there.
// Also the free-spot helpers the minimap and the radio face use to place themselves.
#include "Engine/Core/Array.h"
#include "Engine/Core/Math/Box2D.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Object/ObjectPtr.h"

class UUserWidget;
class UWidget;
class UWorld;
struct FGeometry;

// One registered panel: the top-level HUD widget, the child it moves (in a canvas slot), its placement
// class and where it is going / where it is, in absolute screen space.
struct FHUDPanelEntry
{
    TWeakObjectPtr<UUserWidget> Panel;
    TWeakObjectPtr<UWidget> Anchor;
    uint8 Mode = 0;
    FVector2D Target = FVector2D(0, 0);
    FVector2D Current = FVector2D(0, 0);
    bool bHasTarget = false;
    bool bHasCurrent = false;
};

// Appends an entry (no duplicate check); ignored when either widget is null.
void RegisterHUDPanel(UUserWidget* Panel, UWidget* Anchor, uint8 Mode);
// From each registered panel's tick: solves the layout (at most once a frame), then moves this panel's anchors.
void UpdateHUDPanel(UUserWidget* Panel, float DeltaSeconds);
// Places every eligible registered panel of the asking panel's world.
void SolveHUDLayout(UUserWidget* AskingPanel);
// The process-wide registry, in registration order.
const TArray<FHUDPanelEntry>& GetHUDPanelRegistry();

// For a check of the layout as it is drawn: the anchors of World's registered panels that are placed now,
// and the widgets they keep clear of (the other shown top-level HUD widgets, the wayfinding HUD by its
// arrow panel only, the minimap and the radio face; not the screens nor the overlays that pass over).
TArray<const UWidget*> GetPlacedHUDPanelAnchors(const UWorld* World);
TArray<const UWidget*> GetHUDPanelObstacleWidgets(const UWorld* World);

// Tells the window where World's HUD stands (every shown HUD widget's parts, the placed panels, the
// minimap and the radio face), so that it draws no world label under them; the window asks for it in each
// frame it draws world labels, once the vehicle HUD is up. An empty list (no HUD shown) lets every label be
// drawn. Clearing it also stops the window asking.
void PublishWorldTextKeepOut(const UWorld* World);
void ClearWorldTextKeepOut();

// Rectangles, in the asking panel's local space (Geometry), of the other visible top-level HUD widgets.
void GatherHUDObstacles(const UUserWidget* AskingPanel, const FGeometry& Geometry, TArray<FBox2D>& OutObstacles);
// The same over every other visible vehicle HUD, leaving out anything inside "ContainerBarBox".
void GatherVehicleHUDObstacles(const UUserWidget* AskingPanel, const FGeometry& Geometry, TArray<FBox2D>& OutObstacles);
// Appends the rectangles of the widgets named "ContainerBarBox" inside every other visible vehicle HUD.
void GatherContainerBarRects(const UUserWidget* AskingPanel, const FGeometry& Geometry, TArray<FBox2D>& InOutObstacles);

// First y from StartY down to MaxY where (X, y, Size) grown by 8 overlaps no obstacle; false when none
// is found within 64 steps or the rectangle would pass MaxY.
bool FindVerticalSlot(double X, double StartY, const FVector2D& Size, double MaxY, const TArray<FBox2D>& Obstacles,
                      double& OutY);
// The cheapest clear centre on a 16 px grid around PreferredCentre, within Bounds and the weighted
// ellipse of Radius; OutCentre is left alone when none is found.
bool FindFreeSpot(const FVector2D& PreferredCentre, const FVector2D& HalfSize, const FBox2D& Bounds,
                  const TArray<FBox2D>& Obstacles, double Margin, const FVector2D& AxisWeights, double Radius,
                  FVector2D& OutCentre);
// False when the rectangle at Centre with HalfSize, grown by Margin, overlaps (or touches) any obstacle.
bool IsAreaClear(const FVector2D& Centre, const FVector2D& HalfSize, double Margin, const TArray<FBox2D>& Obstacles);
