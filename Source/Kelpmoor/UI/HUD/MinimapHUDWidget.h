#pragma once
// The round minimap in a screen corner. It builds no child widgets: its tick gathers what it shows at fixed
// cadences (roads and footprints once a minute or after streaming, places every second, the area status
// twice a second, traffic, targets and the route every frame from lists already kept) and its paint pass
// draws the disc, its layers, the rim badges and the readout pills from those arrays alone.
#include "Engine/Core/Delegates.h"
#include "Engine/Core/Map.h"
#include "Engine/Core/Math/Box2D.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/UI/SlateBrush.h"
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Types/CargoRecords.h"
#include "Kelpmoor/UI/HUD/HUDTypes.h"
#include "Kelpmoor/UI/HUD/MinimapEntries.h"
#include "Kelpmoor/World/GameSeason.h"

class AActor;
class ADayNightCycleManager;
class AMinimapCamera;
class APawn;
class ATrafficCar;
class AWasteBin;
class FMinimapPainter;
class UFactoryContractSubsystem;
class URandomEventSubsystem;
class UStaticMesh;
class UClass;
struct FFactoryContract;
struct FActiveRandomEvent;

// How one marker category looks and reads in the map filters.
struct FMinimapCategoryInfo
{
    FMinimapCategoryInfo() = default;
    FMinimapCategoryInfo(const FText& InName, const FText& InDescription, const FString& InLetters, const FLinearColor& InColor,
                         int32 InIconKind, float InIconSize, int32 bInPinToRim)
        : Name(InName), Description(InDescription), Glyph(InLetters), Color(InColor), Shape(EMinimapMarkerShape(InIconKind)),
          Size(InIconSize), bPinToRim(bInPinToRim != 0)
    {
    }

    FText Name;
    FText Description;
    // The icon's letters; empty for dots.
    FString Glyph;
    FLinearColor Color = FLinearColor(1.f, 1.f, 1.f, 1.f);
    EMinimapMarkerShape Shape = EMinimapMarkerShape::Disc;
    // Icon size at scale 1, px.
    float Size = 20.f;
    // Drawn on the rim, smaller, when beyond it (else dropped there).
    bool bPinToRim = false;
};

// The category table, indexed by EMinimapCategory (18 entries).
TArray<FMinimapCategoryInfo> BuildMinimapCategoryTable();

// The object's name contains one of the non-empty keywords, ignoring case.
bool MeshNameHasKeyword(const UObject* Object, const TArray<FString>& Keywords);
// "%.1f km" from 1000 m on, else whole metres ("%d m", halves up).
FString FormatDistanceMetres(double Metres);

// What the layout's push-out step works on: the box's half extents, the container bars to keep clear of,
// which way each axis pushes (+1 right/down, -1 left/up) and the screen.
struct FMinimapPushOut
{
    FVector2D HalfExtents = FVector2D(115.0, 115.0);
    TArray<FBox2D> Obstacles;
    FVector2D PushDirection = FVector2D(-1.0, 1.0);
    FBox2D ScreenBounds;
};
// Moves the centre along one axis out of every overlapping obstacle (10 px margin, gives up on the 24th
// move); true when the box ends up on the screen.
bool PushOutOfObstacles(const FMinimapPushOut& Layout, bool bVertical, FVector2D& InOutCentre);

class UMinimapHUDWidget : public UUserWidget
{
    KP_CLASS(UMinimapHUDWidget, UUserWidget)

public:
    // The scene-capture camera, when the captured background is on, and the brush drawing its image.
    AMinimapCamera* MapCamera = nullptr;
    FSlateBrush MapBrush;

    TArray<FMinimapPlace> Places;
    double LastPlacesRefreshTime = -100.0;
    TArray<FMinimapRoadLine> RoadLines;
    TArray<FMinimapMapShape> MapShapes;
    double LastGeometryRefreshTime = -100.0;
    bool bGeometryDirty = true;
    FDelegateHandle LevelAddedHandle;
    FDelegateHandle LevelRemovedHandle;
    // 0 plain, 1 road piece, 2 tree.
    TMap<TWeakObjectPtr<UStaticMesh>, uint8> MeshClassCache;
    // Where the place actors stand in a level, gathered again at each refresh of the places, and the
    // places being put in drawing order.
    TArray<int32> PlaceActorIndices[2];
    TArray<FMinimapPlace> SortedPlaces;
    // A refresh's working lists, kept so each refresh reuses their storage (all emptied as it begins):
    // the places found per source, all of them joined, the loose containers and the hubs.
    TArray<TArray<FMinimapPlace>> FoundPlaces;
    TArray<FMinimapPlace> AllPlaces;
    TArray<FVector> LooseContainerSpots;
    TArray<FVector> PlaceHubs;

    TArray<FMinimapTarget> ObjectiveTargets;
    TArray<FVector> RoutePoints;
    TArray<FLinearColor> RouteColors;
    FLinearColor RouteColor = FLinearColor(0.15f, 0.95f, 0.85f, 1.f);

    FAreaWasteStatus AreaStatus;
    TArray<FAreaWasteMarker> AreaItems;
    bool bHasAreaStatus = false;
    double LastAreaRefreshTime = -100.0;
    float SmoothedAreaScore = 0.f;

    EGameSeason Season = EGameSeason::Spring;
    float TemperatureC = 0.f;
    bool bHasClock = false;
    double LastClockRefreshTime = -100.0;
    // The clock the last refresh found (the paint reads its day and hour).
    TWeakObjectPtr<ADayNightCycleManager> ClockManager;

    TArray<FMinimapTrafficMarker> TrafficMarkers;

    // Layout.
    FVector2D LayoutCentre = FVector2D(0.0, 0.0);
    double LastLayoutTime = -100.0;
    EMinimapCorner LastLayoutCorner = EMinimapCorner::TopRight;
    bool bLayoutPlaced = false;
    FBox2D ScreenRect;
    bool bHasScreenRect = false;

    bool bHasVehicle = false;
    FVector ViewCentre = FVector(0.0, 0.0, 0.0);
    float VehicleYawDegrees = 0.f;
    float MapYawDegrees = 0.f;
    float ViewRadiusCm = 9000.f;
    float SpeedKmh = 0.f;
    double WorldTime = 0.0;
    FVector2D MapCentre = FVector2D(0.0, 0.0);
    float MapRadiusPx = 115.f;

    // Pings.
    TArray<FMinimapPing> Pings;
    float GoldenCheckSeconds = 0.f;
    float GoldenPingCooldownSeconds = 0.f;
    double LastNewJobPingTime = -100.0;
    bool bOverflowSeeded = false;
    TSet<TWeakObjectPtr<AWasteBin>> OverflowingBins;
    TWeakObjectPtr<UFactoryContractSubsystem> BoundContractSubsystem;
    TWeakObjectPtr<URandomEventSubsystem> BoundRandomEventSubsystem;

    void NativeOnInitialized() override;
    void NativeDestruct() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    int32 NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                      FSlateWindowElementList& OutDrawElements, int32 LayerId,
                      const FWidgetStyle& InWidgetStyle) const override;

    // The minimap's rectangle on screen (desktop space) when it is active and laid out.
    bool GetScreenRect(FBox2D& OutRect) const;

    // Gathering.
    void RefreshMapGeometry();
    void RefreshPlaces();
    void GatherTrafficMarkers();
    void RefreshClockInfo();
    void HandleLevelChanged(UWorld* ChangedWorld);
    // The view steps of the tick for one pawn: centre, yaw and zoom.
    void UpdateView(const APawn* Pawn, float DeltaSeconds);
    // The view radius the zoom heads for at a speed, cm.
    static float TargetViewRadiusCm(float SpeedKmh);

    // Pings.
    void AddPing(EMinimapPingKind Kind, const FVector& Location, bool bAtVehicle);
    void HandleContractGenerated(const FFactoryContract& Contract);
    void HandleRandomEventStarted(const FActiveRandomEvent& Event);
    void UpdatePings(float DeltaSeconds);
    // "Minimap.TestPing": one ping of each kind around the vehicle.
    void ShowTestPings();

    // Placement and camera.
    void UpdateMinimapLayout(const FGeometry& MyGeometry, float DeltaSeconds);
    // The box centre clear of the obstacles: the smaller of the pushes along X and along Y (Y on a tie),
    // else a free spot round the preferred centre, else the preferred centre.
    static FVector2D ChooseClearCentre(const FMinimapPushOut& Push, const FVector2D& Preferred);
    // The box around a disc centre (half width R + 19, half height R + 67, 26 px lower).
    FBox2D BoxAroundDisc(const FVector2D& DiscCentre) const;
    void UpdateMapCamera(const APawn* Pawn);
    void EnsureMapCamera();
    void ReleaseMapCamera();

    // Offset from the map centre, px (Y down the screen).
    FVector2D WorldToMinimap(const FVector& WorldLocation) const;
    // Pixels per centimetre.
    double PixelsPerCm() const;

    // Paint steps, in the order the paint pass calls them.
    void PaintMapBackground(FMinimapPainter& Painter) const;
    void PaintRoadLayerPass(FMinimapPainter& Painter, float WidthFactor, const FLinearColor& Tint) const;
    void PaintFootprints(FMinimapPainter& Painter) const;
    void PaintTraffic(FMinimapPainter& Painter) const;
    void PaintWasteArea(FMinimapPainter& Painter) const;
    void PaintMapFrame(FMinimapPainter& Painter) const;
    void PaintPlaces(FMinimapPainter& Painter) const;
    void PaintRoute(FMinimapPainter& Painter) const;
    void PaintObjective(FMinimapPainter& Painter) const;
    void PaintPings(FMinimapPainter& Painter) const;
    void PaintCrewMarkers(FMinimapPainter& Painter) const;
    void PaintPlayer(FMinimapPainter& Painter) const;
    void PaintCompass(FMinimapPainter& Painter) const;
    void PaintAreaBadge(FMinimapPainter& Painter) const;
    void PaintSeasonAndTemperature(FMinimapPainter& Painter) const;
    void PaintReadouts(FMinimapPainter& Painter) const;

    // Road lines as runs clipped to a circle of Radius round the origin (map offsets in, offsets out).
    static TArray<TArray<FVector2D>> ClipPolylineToCircle(const TArray<FVector2D>& Points, double Radius);
    // The part of a segment inside a circle round the origin; false when it misses or is under 0.01 px.
    static bool ClipSegmentToCircle(const FVector2D& From, const FVector2D& To, double Radius, FVector2D& OutFrom, FVector2D& OutTo);

    // Readout texts.
    static FString HeadingSectorText(float HeadingDegrees);
    static FString HeadingDegreesText(float HeadingDegrees);
    static FString ObjectiveLabelText(const FString& Label);
    static FString DayText(int32 DayNumber);
    static FString ClockText(float TimeOfDay);
    static FLinearColor TemperatureColor(float DegreesC);
    static FLinearColor SeasonColor(EGameSeason Season);
    // "1,234 m" style crew and objective distances share FormatDistanceMetres.
    static FString FormatDistance(double Metres) { return FormatDistanceMetres(Metres); }
    // The colour of a traffic car class: a colour word in its name, else the Traffic category's.
    static FLinearColor TrafficCarColor(const UClass* Class);
    // The crew palette entry for a join order.
    static FLinearColor CrewColor(int32 JoinOrder);
    // A string's drawn size at scale 1 in a font.
    static FVector2D MeasureText(const FString& Text, const FSlateFontInfo& Font);

    static FText CornerToText(EMinimapCorner Corner);
    // Values past Trees, Count included, give the Trees entry.
    static const FMinimapCategoryInfo& GetCategoryInfo(EMinimapCategory Category);
    // Dots before discs before badges.
    static bool IsMarkerDrawnBefore(const FMinimapPlace& A, const FMinimapPlace& B);
    // "Minimap.TestPing": the three pings on every minimap of the world.
    static void ConsoleTestPing(const TArray<FString>& Words, UWorld* World);

private:
    void UnwatchJobEvents();
};
