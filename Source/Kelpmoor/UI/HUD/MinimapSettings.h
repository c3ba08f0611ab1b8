#pragma once
// Tunables of the minimap: its size and corner margin, how far it sees at rest and at speed, whether it turns
// with the vehicle, the optional scene-capture background, and how roads, buildings and trees are drawn.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Core/Array.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Core/String.h"
#include "Kelpmoor/UI/HUD/HUDTypes.h"

class UMinimapSettings : public UDeveloperSettings
{
    KP_CLASS(UMinimapSettings, UDeveloperSettings)

public:
    UMinimapSettings();

    // The minimap exists at all.
    bool bEnabled = true;
    // Diameter of the round map on screen, px.
    float MapDiameter = 230.f;
    // Distance from the chosen screen corner, px.
    FVector2D ScreenMargin = FVector2D(28.0, 20.0);
    // The map moves aside from the other HUD readouts.
    bool bAvoidHUDReadouts = true;
    // World radius shown at rest and at full speed, m.
    float ViewRadiusMetres = 200.f;
    float MaxViewRadiusMetres = 320.f;
    // Speed at which the view reaches MaxViewRadiusMetres, km/h.
    float AutoZoomFullSpeedKmh = 70.f;
    // The map turns with the vehicle's heading (else north stays up).
    bool bRotateWithVehicle = true;
    // The yaw that counts as north, degrees.
    float NorthYawDegrees = 0.f;
    // Background from the top-down capture camera instead of the drawn geometry.
    bool bUseSceneCapture = false;
    // Side of the square capture target, px (clamped to 128..2048).
    int32 CaptureResolution = 512;
    // Capture camera height above the view centre, m (at least 10 m).
    float CameraHeightMetres = 300.f;
    EMinimapCameraProjection CameraProjection = EMinimapCameraProjection::Orthographic;
    EMinimapCameraLook CameraLook = EMinimapCameraLook::Flat;
    // Seconds between captures; 0 or less captures every frame.
    float CaptureInterval = 0.f;
    // Ground colour of the map and clear colour of the capture.
    FLinearColor MapBackgroundColor = FLinearColor(0.16f, 0.36f, 0.12f, 1.f);
    // Grey tint of the captured background image.
    float MapBrightness = 0.8f;
    bool bDrawRoads = true;
    bool bDrawBuildings = true;
    // Mesh names holding one of these (ignoring case) are road pieces.
    TArray<FString> RoadMeshKeywords;
    // Smallest height and footprint side of a mesh taken as a building, m.
    float BuildingMinHeightMetres = 3.f;
    float BuildingMinSizeMetres = 4.f;
    // Road surface and the kerb band round it.
    FLinearColor RoadColor = FLinearColor(0.25f, 0.26f, 0.28f, 1.f);
    FLinearColor RoadEdgeColor = FLinearColor(0.66f, 0.66f, 0.62f, 1.f);
    // The surface's width as a fraction of the whole road.
    float RoadSurfaceFraction = 0.68f;
    FLinearColor BuildingColor = FLinearColor(0.93f, 0.88f, 0.80f, 1.f);
    // Mesh names holding one of these are trees.
    TArray<FString> TreeMeshKeywords;
    FLinearColor TreeColor = FLinearColor(0.16f, 0.42f, 0.18f, 1.f);
    // Periods of the map-geometry rebuild and of the place-marker gathering, s.
    float MapGeometryRefreshSeconds = 10.f;
    float PlacesRefreshSeconds = 1.f;
};
