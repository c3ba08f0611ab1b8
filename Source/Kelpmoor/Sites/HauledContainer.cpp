/*
 * Dresses a plain actor as a drop-off's container and works out where to hold it. The constructor
 * sets up a body with door and tarpaulin parts attached, and CopyAppearanceFrom replaces their
 * meshes. GetCarryPoint and GetMeshBaseOffset read the body's current mesh and scale, so their
 * answers change after a copy.
 */
#include "Kelpmoor/Sites/HauledContainer.h"

#include "Engine/Object/SoftObjectPtr.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/StaticMeshSocket.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/Vehicle/ContainerVisualSettings.h"

KP_IMPLEMENT_CLASS(AHauledContainer)

namespace {
// Call this from the constructor only, as default subobjects cannot be created later. The part is
// for show: it neither collides, raises overlaps nor affects navigation.
UStaticMeshComponent* HauledContainerPart(AHauledContainer* Owner, const TCHAR* Name)
{
    UStaticMeshComponent* Mesh = Owner->CreateDefaultSubobject<UStaticMeshComponent>(FName(Name));
    Mesh->SetCollisionProfileName(FName(TEXT("NoCollision")), false);
    Mesh->SetGenerateOverlapEvents(false);
    Mesh->bCanEverAffectNavigation = false;
    return Mesh;
}
} // namespace

AHauledContainer::AHauledContainer()
{
    PrimaryActorTick.bCanEverTick = false;
    ContainerMesh = HauledContainerPart(this, TEXT("ContainerMesh"));
    SetRootComponent(ContainerMesh);
    ContainerMesh->SetStaticMesh(
        TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(TEXT("/Engine/BasicShapes/Cube.Cube"))).LoadSynchronous());
    ContainerMesh->SetRelativeScale3D(FVector(2.5, 2.0, 2.0));
    DoorMesh = HauledContainerPart(this, TEXT("DoorMesh"));
    DoorMesh->SetupAttachment(ContainerMesh);
    TarpMesh = HauledContainerPart(this, TEXT("TarpMesh"));
    TarpMesh->SetupAttachment(ContainerMesh);
}

void AHauledContainer::CopyAppearanceFrom(const AWasteDropOffPointBase* Source)
{
    const UStaticMeshComponent* From = Source ? Source->ContainerMesh : nullptr;
    if (!From || !ContainerMesh) return;
    if (UStaticMesh* Mesh = From->GetStaticMesh()) ContainerMesh->SetStaticMesh(Mesh);
    ContainerMesh->SetWorldScale3D(From->GetComponentScale());
    for (int32 Slot = 0; Slot < From->GetNumMaterials(); ++Slot) ContainerMesh->SetMaterial(Slot, From->GetMaterial(Slot));

    const UContainerVisualSettings* Looks = GetDefault<UContainerVisualSettings>();
    const UStaticMesh* Mesh = ContainerMesh->GetStaticMesh();
    const bool bFillable = IsFillableContainerMesh(Mesh);
    UStaticMesh* Door = nullptr;
    // The door needs a socket to hang on, so a fillable mesh without one gets no door.
    const UStaticMeshSocket* DoorSocket = bFillable ? Mesh->FindSocket(Looks->DoorSocket) : nullptr;
    if (DoorSocket) Door = Looks->DoorMesh.LoadSynchronous();
    if (DoorMesh)
    {
        // Setting null matters too: it removes the door left by an earlier copy.
        DoorMesh->SetStaticMesh(Door);
        if (Door)
        {
            DoorMesh->SetRelativeLocation(DoorSocket->RelativeLocation);
            DoorMesh->SetMaterial(0, From->GetMaterial(0));
        }
    }
    if (TarpMesh) TarpMesh->SetStaticMesh(bFillable ? Looks->TarpMesh.LoadSynchronous() : nullptr);
}

// A mesh that is not fillable answers just its sideways centre. Otherwise F.X is a share of the
// full length measured from the centre, and F.Y a share of the full height measured from the
// underside. With centre (0, 0, 100), half size (200, 100, 100), scale 1 and F (0.25, 0.5), the
// point is (100, 0, 100).
FVector AHauledContainer::GetCarryPoint() const
{
    const UStaticMesh* Mesh = ContainerMesh ? ContainerMesh->GetStaticMesh() : nullptr;
    if (!Mesh) return FVector(0.0, 0.0, 0.0);
    const FBox Bounds = Mesh->GetBounds();
    const FVector O = Bounds.GetCenter();
    const FVector E = Bounds.GetExtent();
    const FVector S = ContainerMesh->GetRelativeScale3D();
    if (!IsFillableContainerMesh(Mesh)) return FVector(0.0, O.Y * S.Y, 0.0);
    const FVector2D F = GetDefault<UContainerVisualSettings>()->HaulCarryPointFraction;
    return FVector(O.X * S.X + 2.0 * E.X * S.X * F.X, O.Y * S.Y, (O.Z - E.Z) * S.Z + 2.0 * E.Z * S.Z * F.Y);
}

FVector AHauledContainer::GetMeshBaseOffset() const
{
    const UStaticMesh* Mesh = ContainerMesh ? ContainerMesh->GetStaticMesh() : nullptr;
    if (!Mesh) return FVector(0.0, 0.0, 0.0);
    const FBox Bounds = Mesh->GetBounds();
    const FVector O = Bounds.GetCenter();
    const FVector E = Bounds.GetExtent();
    const FVector S = ContainerMesh->GetRelativeScale3D();
    // A mesh centred on its pivot with half height 50 and Z scale 2 gives a Z of -100.
    return FVector(O.X * S.X, O.Y * S.Y, (O.Z - E.Z) * S.Z);
}
