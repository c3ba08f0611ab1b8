#pragma once
// The autumn leaf subsystem's records: trees it knows, loose leaves, piles and leaves in the air.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/IntPoint.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Object/ObjectPtr.h"

#include <limits>

class UStaticMeshComponent;

// A deciduous tree found in the level; never forgotten while the subsystem lives.
struct FLeafTree
{
    TWeakObjectPtr<UStaticMeshComponent> Component;
    FVector Location = FVector(0.0, 0.0, 0.0);
    float CanopyRadius = 300.f;
    float CanopyTopZ = 0.f;
    float CanopyLowZ = 0.f;
    int32 LeafCount = 0;
    int32 Dropped = 0;
    int32 AutumnId = std::numeric_limits<int32>::min();
    bool bActive = false;
    // Game hours of the last sweep of one of its leaves or piles; -1 = never in this autumn.
    double SweptAtHours = -1.0;
};

struct FGroundLeaf
{
    FVector Location = FVector(0.0, 0.0, 0.0);
    float Yaw = 0.f;
    float Scale = 1.f;
    FLinearColor Color = FLinearColor(1.f, 1.f, 1.f, 1.f);
    double ExpiresAtHours = 0.0;
    FIntPoint Cell = FIntPoint(0, 0);
    int32 MeshVariant = 0;
    int32 ComponentRow = 0;
    int32 Instance = -1;
    int32 TreeIndex = -1;
    bool bAlive = false;
    bool bFading = false;
};

struct FLeafPile
{
    FVector Location = FVector(0.0, 0.0, 0.0);
    float Yaw = 0.f;
    int32 LeafCount = 0;
    // The scale shown now; it eases toward the target.
    float Scale = 1.f;
    FLinearColor Tint = FLinearColor(1.f, 1.f, 1.f, 1.f);
    double ExpiresAtHours = 0.0;
    FIntPoint Cell = FIntPoint(0, 0);
    int32 TreeIndex = -1;
    int32 ComponentRow = 0;
    int32 Instance = -1;
    bool bAlive = false;
};

struct FFallingLeaf
{
    FVector Start = FVector(0.0, 0.0, 0.0);
    FVector Landing = FVector(0.0, 0.0, 0.0);
    FVector SwayAxis = FVector(0.0, 0.0, 0.0);
    float Duration = 1.f;
    float Elapsed = 0.f;
    float ArcHeight = 0.f;
    float SwayAmplitude = 0.f;
    float SwayFrequency = 1.f;
    float SwayPhase = 0.f;
    float SpinRate = 0.f;
    float Yaw = 0.f;
    float Scale = 1.f;
    FLinearColor Color = FLinearColor(1.f, 1.f, 1.f, 1.f);
    // -1 draws a lifetime on landing.
    double ExpiresAtHours = -1.0;
    int32 MeshVariant = 0;
    int32 TreeIndex = -1;
    int32 Instance = -1;
};
