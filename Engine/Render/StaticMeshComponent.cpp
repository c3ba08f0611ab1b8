/*
 * Answers for a component what its static mesh provides: material slots, sockets, bounds and
 * collision shape, each with a fallback when no mesh is set. Material overrides held by the base
 * class take precedence over the mesh's own materials. Setters that alter what is drawn mark the
 * render state dirty, and a mesh change on a registered component rebuilds its physics state too.
 */
#include "Engine/Render/StaticMeshComponent.h"

#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshSocket.h"

KP_IMPLEMENT_CLASS(UStaticMeshComponent)

bool UStaticMeshComponent::SetStaticMesh(UStaticMesh* NewMesh)
{
    if (NewMesh == StaticMesh)
        return false;
    StaticMesh = NewMesh;
    MarkRenderStateDirty();
    // The collision shape comes from the mesh, so a registered component must rebuild its body
    // after the new pointer is stored.
    if (IsRegistered())
        RecreatePhysicsState(true);
    return true;
}

void UStaticMeshComponent::SetForcedLodModel(int32 NewForcedLodModel)
{
    // Clamped before the comparison, so -3 becomes 0 (automatic choice) and changes nothing if 0
    // is already set.
    const int32 Value = FMath::Max(NewForcedLodModel, 0);
    if (ForcedLodModel == Value)
        return;
    ForcedLodModel = Value;
    MarkRenderStateDirty();
}

void UStaticMeshComponent::SetMinLOD(int32 InMinLOD)
{
    MinLOD = FMath::Max(InMinLOD, 0);
    // Raised even for a minimum of 0, which tells an explicit 0 from the untouched default.
    bOverrideMinLOD = true;
    MarkRenderStateDirty();
}

int32 UStaticMeshComponent::GetNumMaterials() const
{
    const int32 MeshSlots = StaticMesh ? StaticMesh->GetStaticMaterials().Num() : 0;
    // Overrides may outnumber the mesh's slots: 2 slots with 3 overrides give 3.
    return FMath::Max(MeshSlots, OverrideMaterials.Num());
}

UMaterialInterface* UStaticMeshComponent::GetMaterial(int32 ElementIndex) const
{
    if (UMaterialInterface* Override = Super::GetMaterial(ElementIndex))
        return Override;
    return StaticMesh ? StaticMesh->GetMaterial(ElementIndex) : nullptr;
}

int32 UStaticMeshComponent::GetMaterialIndex(FName MaterialSlotName) const
{
    return StaticMesh ? StaticMesh->GetMaterialIndex(MaterialSlotName) : INDEX_NONE;
}

TArray<FName> UStaticMeshComponent::GetMaterialSlotNames() const
{
    TArray<FName> Names;
    if (StaticMesh)
        for (const FStaticMaterial& Slot : StaticMesh->GetStaticMaterials())
            Names.Add(Slot.MaterialSlotName);
    return Names;
}

bool UStaticMeshComponent::GetSocketLocalTransform(FName InSocketName, FTransform& OutLocalTransform) const
{
    const UStaticMeshSocket* Socket = StaticMesh ? StaticMesh->FindSocket(InSocketName) : nullptr;
    if (!Socket)
        return false;
    OutLocalTransform = Socket->GetLocalTransform();
    return true;
}

void UStaticMeshComponent::GetAllSocketNames(TArray<FName>& OutNames) const
{
    // Names are appended; entries already in the array stay, and null sockets are skipped.
    if (StaticMesh)
        for (const UStaticMeshSocket* Socket : StaticMesh->Sockets)
            if (Socket)
                OutNames.Add(Socket->SocketName);
}

bool UStaticMeshComponent::GetLocalBounds(FBox& OutBox) const
{
    if (StaticMesh && StaticMesh->GetBounds().IsValid)
    {
        OutBox = StaticMesh->GetBounds();
        return true;
    }
    return Super::GetLocalBounds(OutBox);
}

FCollisionShapeDesc UStaticMeshComponent::GetCollisionShapeDesc() const
{
    if (!StaticMesh)
        return FCollisionShapeDesc();
    if (StaticMesh->GetCollisionBox().IsValid)
        return FCollisionShapeDesc::MakeBox(StaticMesh->GetCollisionBox());
    FCollisionShapeDesc Shape;
    // The path name is tried first, then the bare name; if neither matches a basic shape, a
    // default description is returned.
    if (FCollisionShapeDesc::ForBasicShape(StaticMesh->GetPathName(), Shape) || FCollisionShapeDesc::ForBasicShape(StaticMesh->GetName(), Shape))
        return Shape;
    return FCollisionShapeDesc();
}
