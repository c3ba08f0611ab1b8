#pragma once
// Static copies of a vehicle without its pawn (parked fleet vehicles, the showroom's display vehicle,
// AI helpers' trucks): the parts a vehicle class's construction script hangs under its body mesh, the
// lift that stands a copy on the ground, and collision-free mesh components that reproduce it.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Transform.h"

class AActor;
class UBlueprintGeneratedClass;
class UClass;
class USCS_Node;
class UStaticMeshComponent;

// One part of a display copy: the construction-script template it copies and its transform relative to
// the component the parts were gathered under.
struct FVehicleDisplayPart
{
    UStaticMeshComponent* Template = nullptr;
    FTransform Transform = FTransform::Identity;
};

// Nodes nested deeper than this below the parent component are left out.
inline constexpr int32 VehicleDisplayMaxDepth = 16;

// Appends the display parts of VehicleClass's construction scripts attached under ParentComponentName; a
// derived class's node replaces its parent's node of the same name; "OptionalTrailer" parts (and what
// hangs under them) only when asked for.
void CollectVehicleDisplayMeshes(const UClass* VehicleClass, FName ParentComponentName,
                                 TArray<FVehicleDisplayPart>& OutParts, bool bIncludeTrailerParts);
// The parts of one node and its children.
void CopyVehicleDisplayMeshes(const USCS_Node* Node, const TArray<const UBlueprintGeneratedClass*>& ClassChain,
                              const FTransform& ParentTransform, TArray<FVehicleDisplayPart>& OutParts,
                              bool bIncludeTrailerParts, int32 Depth);
// The lift (cm) that puts the lowest point of the parts on the copy's origin plane, under Scale.
float FindDisplayGroundOffset(const TArray<FVehicleDisplayPart>& Parts, const FVector& Scale);
// Target's material i = Template's material i, for every slot of Template.
void CopyMeshMaterials(const UStaticMeshComponent* Template, UStaticMeshComponent* Target);
// One collision-free mesh component per part on Owner, attached under Parent.
void SpawnDisplayParts(AActor* Owner, UStaticMeshComponent* Parent, const TArray<FVehicleDisplayPart>& Parts,
                       TArray<UStaticMeshComponent*>& OutComponents);
