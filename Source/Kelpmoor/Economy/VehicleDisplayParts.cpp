/*
 * Turns a vehicle class into loose mesh components without spawning the vehicle. The collecting
 * pass walks the class chain's construction-script nodes and flattens each matching subtree into a
 * list of templates with accumulated transforms. That list then feeds two independent steps:
 * measuring how far the copy must be lifted, and spawning one component per part. Nothing is kept
 * between calls, and the output arrays are appended to, so a caller wanting a fresh list must pass
 * an empty one.
 */
#include "Kelpmoor/Economy/VehicleDisplayParts.h"

#include "Engine/Framework/Actor.h"
#include "Engine/Framework/BlueprintGeneratedClass.h"
#include "Engine/Framework/InheritableComponentHandler.h"
#include "Engine/Framework/SCS_Node.h"
#include "Engine/Framework/SimpleConstructionScript.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"

void CollectVehicleDisplayMeshes(const UClass* VehicleClass, FName ParentComponentName,
                                 TArray<FVehicleDisplayPart>& OutParts, bool bIncludeTrailerParts)
{
    if (!VehicleClass)
        return;
    TArray<const UBlueprintGeneratedClass*> Chain;
    UBlueprintGeneratedClass::GetGeneratedClassesHierarchy(VehicleClass, Chain);
    // Names already handled. The chain runs from the most derived class to its parents, so the
    // first node of a name wins.
    TSet<FName> Taken;
    for (const UBlueprintGeneratedClass* Class : Chain)
    {
        const USimpleConstructionScript* Script = Class ? Class->SimpleConstructionScript : nullptr;
        if (!Script)
            continue;
        for (const USCS_Node* Node : Script->GetRootNodes())
        {
            if (!Node || Node->ParentComponentOrVariableName != ParentComponentName)
                continue;
            if (Taken.Contains(Node->GetVariableName()))
                continue;
            // The name is taken before copying, so a derived node that yields no mesh still hides
            // its parent's node.
            Taken.Add(Node->GetVariableName());
            CopyVehicleDisplayMeshes(Node, Chain, FTransform::Identity, OutParts, bIncludeTrailerParts, 0);
        }
    }
}

void CopyVehicleDisplayMeshes(const USCS_Node* Node, const TArray<const UBlueprintGeneratedClass*>& ClassChain,
                              const FTransform& ParentTransform, TArray<FVehicleDisplayPart>& OutParts,
                              bool bIncludeTrailerParts, int32 Depth)
{
    if (!Node || Depth > VehicleDisplayMaxDepth)
        return;
    UActorComponent* Template = nullptr;
    const FComponentKey Key(Node);
    // A derived class can override an inherited component's settings without owning its node. The
    // first override found along the chain is used, and the node's own template serves only when
    // there is none.
    for (const UBlueprintGeneratedClass* Class : ClassChain)
    {
        if (const UInheritableComponentHandler* Handler = Class ? Class->InheritableComponentHandler : nullptr)
            Template = Handler->GetOverridenComponentTemplate(Key);
        if (Template)
            break;
    }
    if (!Template)
        Template = Node->ComponentTemplate;
    if (!Template)
        return;
    // Returning before the children are visited drops the whole trailer subtree.
    if (!bIncludeTrailerParts && Template->ComponentHasTag(FName(TEXT("OptionalTrailer"))))
        return;
    const USceneComponent* Scene = Cast<USceneComponent>(Template);
    // The node's own transform applies first, then its parent's: unrotated and unscaled, a child
    // at X 10 under a node at X 100 ends at X 110. A component without a transform passes its
    // parent's on.
    const FTransform NodeTransform = Scene ? Scene->GetRelativeTransform() * ParentTransform : ParentTransform;
    // A hidden or empty mesh adds no part, but its children are still visited.
    if (UStaticMeshComponent* Mesh = Cast<UStaticMeshComponent>(Template); Mesh && Mesh->GetStaticMesh() && Mesh->IsVisible())
        OutParts.Add(FVehicleDisplayPart{Mesh, NodeTransform});
    for (const USCS_Node* Child : Node->GetChildNodes())
        CopyVehicleDisplayMeshes(Child, ClassChain, NodeTransform, OutParts, bIncludeTrailerParts, Depth + 1);
}

float FindDisplayGroundOffset(const TArray<FVehicleDisplayPart>& Parts, const FVector& Scale)
{
    double Lowest = 3.4028235e38;
    bool bSeen = false;
    for (const FVehicleDisplayPart& Part : Parts)
    {
        const UStaticMesh* Mesh = Part.Template ? Part.Template->GetStaticMesh() : nullptr;
        if (!Mesh)
            continue;
        const FBox Box = Mesh->GetBounds();
        // The bits of Corner choose min or max per axis; 5 (binary 101) takes Max.X, Min.Y, Max.Z.
        // All eight are needed because a rotated part can have any corner lowest.
        for (int32 Corner = 0; Corner < 8; ++Corner)
        {
            const FVector Point((Corner & 1) ? Box.Max.X : Box.Min.X, (Corner & 2) ? Box.Max.Y : Box.Min.Y,
                                (Corner & 4) ? Box.Max.Z : Box.Min.Z);
            Lowest = FMath::Min(Lowest, Part.Transform.TransformPosition(Point).Z);
            bSeen = true;
        }
    }
    // A lowest point of -40 under a Z scale of 1.5 gives a lift of 60. Parts without any mesh give
    // 0 instead of the huge start value.
    return bSeen ? static_cast<float>(-Lowest * Scale.Z) : 0.f;
}

void CopyMeshMaterials(const UStaticMeshComponent* Template, UStaticMeshComponent* Target)
{
    if (!Template || !Target)
        return;
    for (int32 Slot = 0; Slot < Template->GetNumMaterials(); ++Slot)
        Target->SetMaterial(Slot, Template->GetMaterial(Slot));
}

void SpawnDisplayParts(AActor* Owner, UStaticMeshComponent* Parent, const TArray<FVehicleDisplayPart>& Parts,
                       TArray<UStaticMeshComponent*>& OutComponents)
{
    if (!Owner)
        return;
    for (const FVehicleDisplayPart& Part : Parts)
    {
        UStaticMeshComponent* Copy = NewObject<UStaticMeshComponent>(Owner);
        Copy->CreationMethod = EComponentCreationMethod::Instance;
        Copy->SetStaticMesh(Part.Template ? Part.Template->GetStaticMesh() : nullptr);
        CopyMeshMaterials(Part.Template, Copy);
        Copy->SetCollisionProfileName(FName(TEXT("NoCollision")), false);
        Copy->SetGenerateOverlapEvents(false);
        Owner->AddOwnedComponent(Copy);
        // Attachment is set up before registration, as SetupAttachment is meant for unregistered
        // components.
        if (Parent)
            Copy->SetupAttachment(Parent);
        Copy->RegisterComponent();
        Copy->SetRelativeTransform(Part.Transform);
        OutComponents.Add(Copy);
    }
}
