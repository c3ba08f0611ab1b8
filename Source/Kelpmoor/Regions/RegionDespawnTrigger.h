#pragma once
// An invisible strip parallel to a region edge, further inside: driving into it streams out every region
// that is no longer needed.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"
#include "Kelpmoor/Types/RegionRecords.h"

class UBoxComponent;
class UPrimitiveComponent;
struct FHitResult;

class ARegionDespawnTrigger : public AActor
{
    KP_CLASS(ARegionDespawnTrigger, AActor)

public:
    ARegionDespawnTrigger();

    ERegionEdge Edge = ERegionEdge::North;
    UBoxComponent* Box = nullptr;

    void BeginPlay() override;

    void HandleBeginOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor,
                            UPrimitiveComponent* OtherComp, int32 OtherBodyIndex, bool bFromSweep,
                            const FHitResult& SweepResult);
};
