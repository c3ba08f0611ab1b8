#pragma once
// The gull's and the fox's figures: parts built from the engine's basic shapes, each with the colour it
// gets when play begins.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Core/Math/Vector.h"

class AActor;
class USceneComponent;
class UStaticMeshComponent;

struct FWildlifeShapePart
{
    UStaticMeshComponent* Mesh = nullptr;
    FLinearColor Color = FLinearColor::White;
};

// A basic-shape part under Parent: no collision, no shadow.
UStaticMeshComponent* AddShapePart(AActor* Owner, USceneComponent* Parent, const TCHAR* Name, const TCHAR* ShapePath,
                                   const FVector& Location, const FVector& Scale, const FRotator& Rotation = FRotator::ZeroRotator);
// Gives every part its colour (a basic-shape material with its "Color" set).
void ColorShapeParts(const TArray<FWildlifeShapePart>& Parts);
// A uniform number in [0, 1] from the C library generator masked to 15 bits.
float WildlifeRand();
