#include "Kelpmoor/UI/HUD/JobAreaMarker.h"

#include "Engine/Framework/ActorSpawnParameters.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/UI/HUD/JobAreaHighlightComponent.h"

KP_BEGIN_CLASS(AJobAreaMarker)
KP_REFERENCE(Highlight, Plain)
KP_END_CLASS()

AJobAreaMarker::AJobAreaMarker()
{
    Highlight = CreateDefaultSubobject<UJobAreaHighlightComponent>(FName("Highlight"));
    RootComponent = Highlight;
}

AJobAreaMarker* AJobAreaMarker::SpawnForActor(const UObject* WorldContext, AActor* Actor, float Padding)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    if (!World || !Actor)
        return nullptr;
    FVector Origin, Extent;
    Actor->GetActorBounds(false, Origin, Extent);
    FActorSpawnParameters Params;
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    AJobAreaMarker* Marker = World->SpawnActor<AJobAreaMarker>(Origin, FRotator(0.0, 0.0, 0.0), Params);
    if (!Marker || !Marker->Highlight)
        return Marker;
    Marker->Highlight->SetBoxExtent(FVector(Extent.X + Padding, Extent.Y + Padding, Extent.Z + Padding));
    Marker->Highlight->SetShown(true);
    return Marker;
}
