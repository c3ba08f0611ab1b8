#pragma once
// Entries of the minimap's working lists: marked places, map geometry, road lines, traffic markers and pings.
#include "Engine/Core/Array.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Core/Text.h"
#include "Engine/Object/ObjectPtr.h"
#include "Kelpmoor/UI/HUD/HUDTypes.h"

class AActor;

// A place marked on the map: its category first, where its actor last was, and the name its label shows.
struct FMinimapPlace
{
    EMinimapCategory Category = EMinimapCategory::Objective;
    FVector Location = FVector(0.0, 0.0, 0.0);
    TWeakObjectPtr<AActor> Actor;
    FText Label;
};

// The footprint of a mesh in view: centre and extents in world cm, its yaw, and whether it is a road piece or
// a tree (else a building).
struct FMinimapMapShape
{
    double X = 0.0;
    double Y = 0.0;
    double SizeX = 0.0;
    double SizeY = 0.0;
    float YawDegrees = 0.f;
    bool bRoad = false;
    bool bTree = false;
};

// One road line for the road painter: map pixels relative to the map centre, and the full road width.
struct FMinimapRoadLine
{
    TArray<FVector2D> Points;
    float WidthPx = 0.f;
};

// A wayfinding target drawn on the map.
struct FMinimapWayfindingMarker
{
    FVector Location = FVector(0.0, 0.0, 0.0);
    FLinearColor Color = FLinearColor(1.f, 1.f, 1.f, 1.f);
    FText Label;
};

// A waste point returned with an area query, drawn as a dot.
struct FMinimapWastePoint
{
    FVector Location = FVector(0.0, 0.0, 0.0);
    float FillFraction = 0.f;
};

struct FMinimapTrafficMarker
{
    FVector Location = FVector(0.0, 0.0, 0.0);
    float YawDegrees = 0.f;
    FLinearColor Color = FLinearColor(1.f, 1.f, 1.f, 1.f);
};

// An expanding pulse ring on the map.
struct FMinimapPing
{
    EMinimapPingKind Kind = EMinimapPingKind::GoldenNearby;
    FVector Location = FVector(0.0, 0.0, 0.0);
    bool bAtVehicle = false;
    float AgeSeconds = 0.f;
};
