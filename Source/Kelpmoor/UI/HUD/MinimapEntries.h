#pragma once
// Entries of the minimap's working lists: marked places, road lines and footprints, objective targets,
// traffic cars and pings. Positions are world centimetres.
#include "Engine/Core/Array.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Core/Text.h"
#include "Engine/Object/ObjectPtr.h"
#include "Kelpmoor/UI/HUD/HUDTypes.h"

class AActor;

// A place marked on the map; a computed place (a waste centre made of loose containers) has no actor.
struct FMinimapPlace
{
    EMinimapCategory Category = EMinimapCategory::Objective;
    TWeakObjectPtr<AActor> Actor;
    FVector Location = FVector(0.0, 0.0, 0.0);
};

// A road spline as a polyline on the ground, with its width and a bounding circle for culling.
struct FMinimapRoadLine
{
    TArray<FVector2D> Points;
    float WidthCm = 0.f;
    FVector2D BoundsCentre = FVector2D(0.0, 0.0);
    float BoundsRadiusCm = 0.f;
};

// The footprint of a mesh: centre, extents along its own X and Y, its yaw, and whether it is a road piece
// or a tree (else a building).
struct FMinimapMapShape
{
    FVector2D Location = FVector2D(0.0, 0.0);
    double SizeX = 0.0;
    double SizeY = 0.0;
    float YawDegrees = 0.f;
    bool bRoad = false;
    bool bTree = false;
};

// One wayfinding target as the map draws it.
struct FMinimapTarget
{
    FText Label;
    FVector Location = FVector(0.0, 0.0, 0.0);
    float DistanceCm = 0.f;
};

struct FMinimapTrafficMarker
{
    FVector Location = FVector(0.0, 0.0, 0.0);
    float YawDegrees = 0.f;
    FLinearColor Color = FLinearColor(1.f, 1.f, 1.f, 1.f);
};

// An expanding ring on the map; one at the player is drawn at the map's centre.
struct FMinimapPing
{
    EMinimapPingKind Kind = EMinimapPingKind::GoldenNearby;
    FVector Location = FVector(0.0, 0.0, 0.0);
    bool bAtVehicle = false;
    float AgeSeconds = 0.f;
};
