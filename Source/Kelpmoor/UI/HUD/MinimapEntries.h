#pragma once
// Entries of the minimap's working lists: marked places, map geometry, markers and pulses.
#include "Engine/Core/Array.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Core/Text.h"
#include "Engine/Object/ObjectPtr.h"

class AActor;

// A place marked on the map and where its actor last was.
struct FMinimapPlace
{
    TWeakObjectPtr<AActor> Actor;
    FVector Location = FVector(0.0, 0.0, 0.0);
};

// One run of road, as world points in order.
struct FMinimapRoadSegment
{
    TArray<FVector2D> Points;
    float WidthCm = 0.f;
};

// The footprint of a building or a tree.
struct FMinimapShape
{
    TArray<FVector2D> Outline;
    bool bTree = false;
};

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
    float Yaw = 0.f;
    FLinearColor Color = FLinearColor(1.f, 1.f, 1.f, 1.f);
};

// An expanding ring on the map.
struct FMinimapPulse
{
    uint8 Kind = 0;
    FVector Location = FVector(0.0, 0.0, 0.0);
    bool bAtPlayer = false;
    float Age = 0.f;
};
