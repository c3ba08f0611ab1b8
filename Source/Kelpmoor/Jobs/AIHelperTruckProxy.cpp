/*
 * Registers the truck model's mesh fields for the class and builds the body mesh as the actor's
 * root, with collision, overlap events and navigation influence switched off.
 */
#include "Kelpmoor/Jobs/AIHelperTruckProxy.h"

#include "Engine/Render/StaticMeshComponent.h"

KP_BEGIN_CLASS(AAIHelperTruckProxy)
KP_REFERENCE(TruckMesh, ReadOnly)
KP_REFERENCE_ARRAY(VehicleParts, ReadOnly)
KP_END_CLASS()

AAIHelperTruckProxy::AAIHelperTruckProxy()
{
    PrimaryActorTick.bCanEverTick = false;
    TruckMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("TruckMesh")));
    SetRootComponent(TruckMesh);
    TruckMesh->SetCollisionProfileName(FName(TEXT("NoCollision")));
    TruckMesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    TruckMesh->SetGenerateOverlapEvents(false);
    // Keeps the moving model from altering the navigation mesh.
    TruckMesh->SetCanEverAffectNavigation(false);
}
