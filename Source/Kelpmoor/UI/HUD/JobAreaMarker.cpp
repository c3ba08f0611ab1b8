/*
 * Stands a highlight box on the ground under a given actor. The constructor attaches the highlight
 * to a plain root, already raised; SpawnForActor puts the marker at the bottom of the actor's
 * bounds and then gives the box its real size.
 */
#include "Kelpmoor/UI/HUD/JobAreaMarker.h"

#include "Engine/Framework/ActorSpawnParameters.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/UI/HUD/JobAreaHighlightComponent.h"

KP_BEGIN_CLASS(AJobAreaMarker)
KP_REFERENCE(Root, Plain)
KP_REFERENCE(Highlight, Plain)
KP_END_CLASS()

AJobAreaMarker::AJobAreaMarker()
{
    SetActorEnableCollision(false);
    Root = CreateDefaultSubobject<USceneComponent>(FName("Root"));
    RootComponent = Root;
    Highlight = CreateDefaultSubobject<UJobAreaHighlightComponent>(FName("Highlight"));
    Highlight->SetupAttachment(Root);
    // Lifting the box by half its height puts its lower face at the marker's origin: a limit of
    // 250 cm gives a lift and a Z half size of 125 cm.
    const double Half = Highlight->MaxDrawHeightCm * 0.5;
    Highlight->SetRelativeLocation(FVector(0.0, 0.0, Half));
    Highlight->DefaultHalfExtent.Z = Half;
}

AJobAreaMarker* AJobAreaMarker::SpawnForActor(const UObject* WorldContext, AActor* Actor, float Padding)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    if (!World || !Actor) return nullptr;
    FVector Origin, Extent;
    Actor->GetActorBounds(false, Origin, Extent, false);
    FActorSpawnParameters Params;
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    AJobAreaMarker* Marker =
        World->SpawnActor<AJobAreaMarker>(FVector(Origin.X, Origin.Y, Origin.Z - Extent.Z), FRotator(0.0, 0.0, 0.0), Params);
    // Without a highlight the bare marker is still returned, so a non-null result doesn't promise
    // a visible box.
    if (!Marker || !Marker->Highlight) return Marker;
    const double Half = Marker->Highlight->MaxDrawHeightCm * 0.5;
    Marker->Highlight->SetRelativeLocation(FVector(0.0, 0.0, Half));
    Marker->Highlight->SetBoxExtent(FVector(Extent.X + Padding, Extent.Y + Padding, Half));
    Marker->Highlight->SetShown(true);
    return Marker;
}
