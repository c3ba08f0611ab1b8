#pragma once
// The minimap in a screen corner, with its marker categories.
#include "Engine/Core/Math/Box2D.h"
#include "Engine/Core/Delegates.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/UI/SlateBrush.h"
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/Types/CargoRecords.h"
#include "Kelpmoor/World/GameSeason.h"
#include "Kelpmoor/UI/HUD/HUDTypes.h"
#include "Kelpmoor/UI/HUD/MinimapEntries.h"

class AActor;
class AMinimapCamera;
class UBorder;
class UFactoryContractSubsystem;
class URandomEventSubsystem;

// How one marker category looks and reads in the map filters.
struct FMinimapCategoryInfo
{
    FText Label;
    FText Description;
    FString Glyph; // may be empty
    FLinearColor Colour = FLinearColor(1.f, 1.f, 1.f, 1.f);
    // 0 rounded square, 1 disc, 2 small disc.
    int32 Shape = 0;
};

class UMinimapHUDWidget : public UUserWidget
{
    KP_CLASS(UMinimapHUDWidget, UUserWidget)

public:
    UBorder* MapFrame = nullptr;

    // The scene-capture camera of the map, when one is used.
    AMinimapCamera* MapCamera = nullptr;
    FSlateBrush MapCaptureBrush;

    // Marked places and map geometry, rebuilt now and then (world times start far back so the first
    // tick rebuilds both).
    TArray<FMinimapPlace> Places;
    double LastPlacesRefreshTime = -100.0;
    TArray<FMinimapRoadSegment> RoadSegments;
    TArray<FMinimapShape> BuildingShapes;
    double LastGeometryRefreshTime = -100.0;
    bool bGeometryRefreshPending = true;
    FDelegateHandle FirstWorldEventHandle;
    FDelegateHandle SecondWorldEventHandle;
    TMap<int64, int32> GeometryLookup;

    // Taken each tick
    TArray<FMinimapWayfindingMarker> WayfindingMarkers;
    TArray<FVector> RoutePoints;
    TArray<FLinearColor> RoutePointColors;
    FLinearColor RouteColor = FLinearColor(0.15f, 0.95f, 0.85f, 1.f);

    // Waste around the view centre
    FAreaWasteStatus AreaStatus;
    TArray<FMinimapWastePoint> AreaWastePoints;
    bool bHasAreaStatus = false;
    double LastAreaQueryTime = -100.0;
    float DisplayedAreaScore = 0.f;

    // Climate badge
    EGameSeason ShownSeason = EGameSeason::Spring;
    float ShownTemperatureC = 0.f;
    bool bShowClimateBadge = false;
    double LastBadgeUpdateTime = -100.0;

    TArray<FMinimapTrafficMarker> TrafficMarkers;

    // Placement on screen
    FVector2D TargetScreenCentre = FVector2D(0.0, 0.0);
    // Platform time of the last placement.
    double LastPlacementTime = -100.0;
    uint8 PlacementCorner = 0;
    bool bPlaced = false;
    FBox2D ScreenBounds;
    bool bMapActive = false;

    // View
    FVector ViewCentre = FVector(0.0, 0.0, 0.0);
    float ViewYaw = 0.f;
    float DisplayedYaw = 0.f;
    // Initialisation sets it from the settings' view radius; then it zooms with speed.
    float ViewRadiusCm = 9000.f;
    float SpeedKmh = 0.f;
    double LastWorldTime = 0.0;
    FVector2D ScreenCentre = FVector2D(0.0, 0.0);
    float MapRadiusPx = 115.f;

    // Pulses and the golden-bin scan
    TArray<FMinimapPulse> Pulses;
    float ScanTimer = 0.f;
    float PulseCooldown = 0.f;
    double LastAlertPulseTime = -100.0;
    bool bHasScanned = false;
    TSet<TWeakObjectPtr<AActor>> ScannedActors;
    TWeakObjectPtr<UFactoryContractSubsystem> ContractSubsystemRef;
    TWeakObjectPtr<URandomEventSubsystem> RandomEventSubsystemRef;

    void NativeOnInitialized() override;
    // The minimap's rectangle on screen when it is shown and laid out.
    bool GetScreenRect(FBox2D& OutRect) const;

    static FText CornerToText(EMinimapCorner Corner);
    // Values past the last category give the Trees entry.
    static const FMinimapCategoryInfo& GetCategoryInfo(EMinimapCategory Category);
};
