#pragma once
// The search for a free roadside spot for what a random event puts into the world: flat ground beside
// the road near the event's place, clear of the carriageway and of other objects, where a truck can
// drive up to it.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Core/Math/Vector.h"

class AActor;
class UObject;
class UWorld;

class FEventPlacement
{
public:
    // Location: the bottom centre of the footprint on the ground; Rotation: X along the road, Y back to it.
    struct FSpot
    {
        FVector Location = FVector(0.0, 0.0, 0.0);
        FRotator Rotation = FRotator(0.0, 0.0, 0.0);
    };

    // HalfExtent: X along the road, Y away from it, Z half height (cm). ScatterRadius: how far along the road
    // from the place's road point the spot may lie. IgnoreActor is left out of the footprint and reach tests.
    static bool FindEventSpot(const UObject* WorldContext, const FVector& Place, const FVector& HalfExtent,
                              float ScatterRadius, const AActor* IgnoreActor, FSpot& OutSpot);

    // "Events.AuditPlacement [Seconds]": the search for the smallest pile at every event place, drawn.
    static void ConsoleAuditPlacement(const TArray<FString>& Words, UWorld* World);
};
