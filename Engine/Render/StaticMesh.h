#pragma once
// A mesh asset as the manifest describes it: local bounds, collision box, drawn shape parts, sockets,
// material slots and LOD count. The geometry itself (an OBJ file beside the manifest) belongs to the
// window back end, which reads it only when it draws; the game only reads these facts.
#include "Engine/Core/Math/Box.h"
#include "Engine/Object/Object.h"

class UMaterialInterface;
class UStaticMeshSocket;

struct FStaticMaterial
{
    UMaterialInterface* MaterialInterface = nullptr;
    FName MaterialSlotName;
};

// One piece of the stand-in the window draws for a mesh: a basic shape ("Cube", "Sphere", "Cylinder",
// "Cone", "Plane") stretched over a local box, in the colour of one of the mesh's material slots.
struct FStaticMeshShapePart
{
    FString Shape;
    FBox Box;
    int32 MaterialIndex = 0;
};

class UStaticMesh : public UObject
{
    KP_CLASS(UStaticMesh, UObject)

public:
    // Local-space bounding box (invalid until set).
    FBox Bounds;
    // Local-space box the mesh collides with (a tree's trunk, say); invalid: the bounds.
    FBox CollisionBox;
    // How the window draws it when it has no geometry file (a tree as trunk and crown, say); empty: one
    // box over the bounds.
    TArray<FStaticMeshShapePart> ShapeParts;
    TArray<FStaticMaterial> StaticMaterials;
    TArray<UStaticMeshSocket*> Sockets;
    int32 NumLODs = 1;
    // The geometry file the window draws ("Content/Meshes/Town/SM_House.obj" for /Game/Meshes/Town/SM_House);
    // nothing reads it headless. Empty for built-in shapes.
    FString GeometryFile;

    FBox GetBoundingBox() const { return Bounds; }
    FBox GetBounds() const { return Bounds; }
    void SetBounds(const FBox& InBounds) { Bounds = InBounds; }
    FBox GetCollisionBox() const { return CollisionBox.IsValid ? CollisionBox : Bounds; }
    int32 GetNumLODs() const { return NumLODs; }

    const TArray<FStaticMaterial>& GetStaticMaterials() const { return StaticMaterials; }
    UMaterialInterface* GetMaterial(int32 MaterialIndex) const;
    int32 GetMaterialIndex(FName MaterialSlotName) const;
    // Adds a slot; returns its index.
    int32 AddMaterialSlot(FName SlotName, UMaterialInterface* Material = nullptr);

    UStaticMeshSocket* FindSocket(FName InSocketName) const;
    // Adds (or replaces) a socket owned by this mesh.
    UStaticMeshSocket* AddSocket(FName InSocketName, const FTransform& LocalTransform);
};
