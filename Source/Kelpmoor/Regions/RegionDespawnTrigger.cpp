/*
 * Tells region streaming when a player-driven vehicle is inside the box, whether it is found there
 * at the start of play or drives in later. Both paths rely on the vehicle tests of
 * ARegionBoundaryTrigger and end in the same HandleDespawnTriggerEntered call, which receives this
 * trigger. Leaving the box is not reported.
 */
#include "Kelpmoor/Regions/RegionDespawnTrigger.h"

#include "Engine/Framework/World.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Physics/HitResult.h"
#include "Kelpmoor/Regions/RegionBoundaryTrigger.h"
#include "Kelpmoor/Regions/RegionStreamingSubsystem.h"

KP_BEGIN_CLASS(ARegionDespawnTrigger)
KP_PROPERTY(Edge, Editable)
KP_PROPERTY(Box, ReadOnly)
KP_END_CLASS()

ARegionDespawnTrigger::ARegionDespawnTrigger()
{
    Box = CreateDefaultSubobject<UBoxComponent>(FName(TEXT("Box")));
    SetRootComponent(Box);
    // These are half sizes, so the strip measures 20 m by 500 m by 30 m.
    Box->SetBoxExtent(FVector(1000.0, 25000.0, 1500.0), false);
    ARegionBoundaryTrigger::SetUpTriggerBox(Box);
    Box->ShapeColor = FColor(255, 0, 255, 255);
}

void ARegionDespawnTrigger::BeginPlay()
{
    Super::BeginPlay();
    if (!Box)
        return;
    // Overlaps are brought up to date before the handler is bound, so a vehicle already inside is
    // reported by the explicit check below and not a second time through the event.
    Box->UpdateOverlaps();
    Box->OnComponentBeginOverlap.AddDynamic(this, &ARegionDespawnTrigger::HandleBeginOverlap);
    if (ARegionBoundaryTrigger::IsPlayerVehicleInside(Box, nullptr))
        if (URegionStreamingSubsystem* Streaming = UWorld::GetSubsystem<URegionStreamingSubsystem>(GetWorld()))
            Streaming->HandleDespawnTriggerEntered(this);
}

void ARegionDespawnTrigger::HandleBeginOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor,
                                               UPrimitiveComponent* OtherComp, int32 OtherBodyIndex, bool bFromSweep,
                                               const FHitResult& SweepResult)
{
    if (!ARegionBoundaryTrigger::IsPlayerVehicle(OtherActor))
        return;
    if (URegionStreamingSubsystem* Streaming = UWorld::GetSubsystem<URegionStreamingSubsystem>(GetWorld()))
        Streaming->HandleDespawnTriggerEntered(this);
}
