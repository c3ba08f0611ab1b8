#pragma once
// The round minimap in a screen corner: roads as a kerb band under a narrower surface, buildings, trees,
// traffic, the places by category (the yard, the waste centre and the objective pinned to the rim when out
// of view), pulse pings for a new job, a golden bin nearby and an overflowing bin, a compass and the clock.
// It follows the vehicle, turns with it, zooms out with speed and keeps clear of the other readouts.
#include "Engine/Core/Delegates.h"
#include "Engine/Core/Map.h"
#include "Engine/Core/Math/Box2D.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/UI/SlateBrush.h"
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/Types/CargoRecords.h"
#include "Kelpmoor/UI/HUD/HUDTypes.h"
#include "Kelpmoor/World/GameSeason.h"
#include "Kelpmoor/UI/HUD/MinimapEntries.h"

class AActor;
class ADayNightCycleManager;
class AMinimapCamera;
class ATrafficCar;
class FMinimapPainter;
class UBorder;
class UFactoryContractSubsystem;
class UMinimapSettings;
class URandomEventSubsystem;
class UStaticMesh;
struct FFactoryContract;
struct FActiveRandomEvent;

// How one marker category looks and reads in the map filters.
struct FMinimapCategoryInfo
{
    FText Name;
    FText Description;
    FString Glyph; // empty for dots
    FLinearColor Color = FLinearColor(1.f, 1.f, 1.f, 1.f);
    EMinimapMarkerShape Shape = EMinimapMarkerShape::Disc;
    // Nominal size at zoom 1, px.
    float Size = 20.f;
    // Drawn on the rim, smaller and a little transparent, when beyond it (else dropped there).
    bool bPinToRim = false;
};

// The category table, indexed by EMinimapCategory (18 entries).
TArray<FMinimapCategoryInfo> BuildMinimapCategoryTable();

// The object's name contains one of the non-empty keywords, ignoring case.
bool MeshNameHasKeyword(const UObject* Object, const TArray<FString>& Keywords);
// "%.1f km" from 1000 m on, else whole metres ("%d m", halves up).
FString FormatDistanceMetres(double Metres);

// What the layout's push-out step works on: the map's half extents, the readouts to keep clear of, which way
// each axis pushes (+1 right/down, -1 left/up) and the screen.
struct FMinimapPushOut
{
    FVector2D HalfExtents = FVector2D(115.0, 115.0);
    TArray<FBox2D> Obstacles;
    FVector2D PushDirection = FVector2D(-1.0, 1.0);
    FBox2D ScreenBounds;
};
// Moves the centre along one axis out of every overlapping obstacle (10 px margin, at most 24 moves); true
// when the rectangle ends up on the screen.
bool PushOutOfObstacles(const FMinimapPushOut& Layout, bool bVertical, FVector2D& InOutCentre);

class UMinimapHUDWidget : public UUserWidget
{
    KP_CLASS(UMinimapHUDWidget, UUserWidget)

public:
    // Holds the map's place on screen; it paints nothing itself.
    UBorder* MapFrame = nullptr;

    // The scene-capture camera, when the captured background is used.
    AMinimapCamera* MapCamera = nullptr;
    FSlateBrush MapBrush;

    TArray<FMinimapPlace> Places;
    double LastPlacesRefreshTime = -100.0;
    TArray<FMinimapMapShape> MapShapes;
    // Road centrelines in world cm (x, y) and their full widths, from the road network.
    TArray<TArray<FVector2D>> RoadWorldLines;
    TArray<float> RoadWorldWidths;
    // The lines as the road painter takes them, rebuilt for each drawn frame.
    TArray<FMinimapRoadLine> RoadLines;
    double LastGeometryRefreshTime = -100.0;
    bool bGeometryDirty = true;
    TArray<FMinimapTrafficMarker> TrafficMarkers;
    FVector ViewCentre = FVector(0.0, 0.0, 0.0);
    float MapYawDegrees = 0.f;
    float ViewRadiusCm = 9000.f;
    FVector2D MapCentre = FVector2D(0.0, 0.0);
    float MapRadiusPx = 115.f;
    TArray<FMinimapPing> Pings;
    double LastNewJobPingTime = -100.0;

    // Guidance drawn over the map (the wayfinding markers, the collection route, the waste around the view
    // centre and the climate badge), taken by the guidance pass.
    TArray<FMinimapWayfindingMarker> WayfindingMarkers;
    TArray<FVector> RoutePoints;
    TArray<FLinearColor> RoutePointColors;
    FLinearColor RouteColor = FLinearColor(0.15f, 0.95f, 0.85f, 1.f);
    FAreaWasteStatus AreaStatus;
    TArray<FMinimapWastePoint> AreaWastePoints;
    bool bHasAreaStatus = false;
    double LastAreaQueryTime = -100.0;
    float DisplayedAreaScore = 0.f;
    EGameSeason ShownSeason = EGameSeason::Spring;
    float ShownTemperatureC = 0.f;
    bool bShowClimateBadge = false;
    double LastBadgeUpdateTime = -100.0;

    FDelegateHandle LevelAddedHandle;
    FDelegateHandle LevelRemovedHandle;
    // 0 building, 1 road, 2 tree.
    TMap<TWeakObjectPtr<UStaticMesh>, uint8> MeshClassCache;
    FVector2D LayoutCentre = FVector2D(0.0, 0.0);
    double LastLayoutTime = -100.0;
    EMinimapCorner LastLayoutCorner = EMinimapCorner::TopRight;
    bool bLayoutPlaced = false;
    FBox2D ScreenRect;
    bool bScreenRectValid = false;
    bool bHasVehicle = false;
    float VehicleYawDegrees = 0.f;
    float SpeedKmh = 0.f;
    double WorldTime = 0.0;
    float GoldenCheckSeconds = 0.f;
    float GoldenPingCooldownSeconds = 0.f;
    // Counts down to the next gathering of the traffic markers.
    float TrafficGatherSeconds = 0.f;
    // Overflow bins already pinged.
    TSet<TWeakObjectPtr<AActor>> PingedOverflowBins;
    TWeakObjectPtr<UFactoryContractSubsystem> BoundContractSubsystem;
    TWeakObjectPtr<URandomEventSubsystem> BoundRandomEventSubsystem;
    // What the last walk over the world's actors found (the geometry refresh): the marked places with their
    // categories, the traffic cars and the golden bins (for the nearby ping).
    TArray<TWeakObjectPtr<AActor>> PlaceActors;
    TArray<EMinimapCategory> PlaceCategories;
    TArray<TWeakObjectPtr<ATrafficCar>> TrafficCars;
    TArray<TWeakObjectPtr<AActor>> GoldenBins;
    // The number of actors the map's shapes were measured with (-1 before the first).
    int32 GeometryActorCount = -1;
    TMap<UClass*, FLinearColor> TrafficColorCache;
    // The town's clock, found by the place gathering.
    TWeakObjectPtr<ADayNightCycleManager> ClockActor;

    // Pings live this long, s.
    static constexpr float PingLifetimeSeconds = 4.f;
    static constexpr float TrafficGatherIntervalSeconds = 0.2f;

    void NativeOnInitialized() override;
    void NativeDestruct() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    int32 NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                      FSlateWindowElementList& OutDrawElements, int32 LayerId,
                      const FWidgetStyle& InWidgetStyle) const override;

    // The minimap's rectangle on screen when it is shown and laid out.
    bool GetScreenRect(FBox2D& OutRect) const;

    void AddPing(EMinimapPingKind Kind, const FVector& Location, bool bAtVehicle);
    void HandleContractGenerated(const FFactoryContract& Contract);
    void HandleRandomEventStarted(const FActiveRandomEvent& Event);
    void ShowTestPings();
    void GatherTrafficMarkers();
    void EnsureMapCamera();
    void ReleaseMapCamera();
    void MarkGeometryDirtyOnLevelChange(UWorld* ChangedWorld);
    // Offset from the map centre, px (Y down the screen).
    FVector2D WorldToMinimap(const FVector& WorldLocation) const;
    FLinearColor GetTrafficMarkerColor(const ATrafficCar* Car);
    void RefreshPlaces();
    // Gathers the place and traffic actors, and the map's shapes when forced or the actors changed in number.
    void RefreshGeometry(bool bForce = true);
    void UpdateLayout(const FGeometry& MyGeometry);
    // One pass of the road layer (see the painter).
    void PaintRoadLayerPass(FMinimapPainter& Painter, float WidthFactor, const FLinearColor& Tint, double PixelsPerCm,
                            double ClipRadius) const;

    static FText CornerToText(EMinimapCorner Corner);
    // Values past Trees, Count included, give the Trees entry.
    static const FMinimapCategoryInfo& GetCategoryInfo(EMinimapCategory Category);
    // Dots before discs before badges.
    static bool IsMarkerDrawnBefore(const FMinimapPlace& A, const FMinimapPlace& B);
    // "Minimap.TestPing": the three pings on every minimap of the world.
    static void ConsoleTestPing(const TArray<FString>& Words, UWorld* World);

private:
    void BindJobEvents();
    void UnbindJobEvents();
    void UpdatePings(float DeltaSeconds);
};
