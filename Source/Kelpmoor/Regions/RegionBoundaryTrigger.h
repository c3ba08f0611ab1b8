#pragma once
// An invisible strip along the inside of a region edge that has a neighbour: while the player's vehicle is
// in it, region streaming wants the neighbour across the edge loaded, and says why when it cannot be.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"
#include "Kelpmoor/Types/RegionRecords.h"

class UBoxComponent;
class UPrimitiveComponent;
struct FHitResult;

class ARegionBoundaryTrigger : public AActor
{
    KP_CLASS(ARegionBoundaryTrigger, AActor)

public:
    ARegionBoundaryTrigger();

    ERegionEdge Edge = ERegionEdge::North;
    UBoxComponent* Box = nullptr;

    // Sets the edge and the box to the size region streaming gives it; the actor does not move.
    void ConfigureForEdge(ERegionEdge InEdge);

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type Reason) override;

    void HandleBeginOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor,
                            UPrimitiveComponent* OtherComp, int32 OtherBodyIndex, bool bFromSweep,
                            const FHitResult& SweepResult);
    void HandleEndOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor, UPrimitiveComponent* OtherComp,
                          int32 OtherBodyIndex);

    // North (1, 0), East (0, 1), South (-1, 0), West (0, -1).
    static FVector GetOutwardNormal(ERegionEdge InEdge);
    // A collection van driven by a player controller.
    static bool IsPlayerVehicle(const AActor* Actor);
    // Whether a player's vehicle other than Leaving overlaps the box.
    static bool IsPlayerVehicleInside(const UBoxComponent* Box, const AActor* Leaving);
    // The box every trigger shares: query-only, overlapping everything, hidden.
    static void SetUpTriggerBox(UBoxComponent* Box);
};
