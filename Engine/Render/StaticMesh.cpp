/*
 * Looks up and adds the material slots and named sockets of a mesh asset. Slots are addressed by
 * index or name, and sockets by name.
 */
#include "Engine/Render/StaticMesh.h"

#include "Engine/Render/StaticMeshSocket.h"

KP_IMPLEMENT_CLASS(UStaticMesh)

UMaterialInterface* UStaticMesh::GetMaterial(int32 MaterialIndex) const
{
    return StaticMaterials.IsValidIndex(MaterialIndex) ? StaticMaterials[MaterialIndex].MaterialInterface : nullptr;
}

// Slot names are not checked for duplicates on adding, so the first match wins.
int32 UStaticMesh::GetMaterialIndex(FName MaterialSlotName) const
{
    for (int32 I = 0; I < StaticMaterials.Num(); ++I)
        if (StaticMaterials[I].MaterialSlotName == MaterialSlotName)
            return I;
    return INDEX_NONE;
}

int32 UStaticMesh::AddMaterialSlot(FName SlotName, UMaterialInterface* Material)
{
    FStaticMaterial Slot;
    Slot.MaterialSlotName = SlotName;
    Slot.MaterialInterface = Material;
    StaticMaterials.Add(Slot);
    return StaticMaterials.Num() - 1;
}

UStaticMeshSocket* UStaticMesh::FindSocket(FName InSocketName) const
{
    // An unnamed request finds nothing, even if a socket has no name.
    if (InSocketName.IsNone())
        return nullptr;
    for (UStaticMeshSocket* Socket : Sockets)
        if (Socket && Socket->SocketName == InSocketName)
            return Socket;
    return nullptr;
}

UStaticMeshSocket* UStaticMesh::AddSocket(FName InSocketName, const FTransform& LocalTransform)
{
    // An existing socket is updated in place, so pointers to it stay valid and see the new
    // transform.
    UStaticMeshSocket* Socket = FindSocket(InSocketName);
    if (!Socket)
    {
        Socket = NewObject<UStaticMeshSocket>(this);
        Socket->SocketName = InSocketName;
        Sockets.Add(Socket);
    }
    Socket->RelativeLocation = LocalTransform.GetLocation();
    Socket->RelativeRotation = LocalTransform.Rotator();
    Socket->RelativeScale = LocalTransform.GetScale3D();
    return Socket;
}
