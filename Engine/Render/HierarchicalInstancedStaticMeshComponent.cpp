/*
 * Tracks whether the culling tree is stale. BuildTreeIfOutdated clears the flag and marks the
 * render state dirty, while removal and clearing let the base class change the instances before
 * they update the flag.
 */
#include "Engine/Render/HierarchicalInstancedStaticMeshComponent.h"

KP_IMPLEMENT_CLASS(UHierarchicalInstancedStaticMeshComponent)

void UHierarchicalInstancedStaticMeshComponent::BuildTreeIfOutdated(bool Async, bool ForceUpdate)
{
    if (bTreeOutdated || ForceUpdate)
    {
        bTreeOutdated = false;
        MarkRenderStateDirty();
    }
}

bool UHierarchicalInstancedStaticMeshComponent::RemoveInstance(int32 InstanceIndex)
{
    if (!Super::RemoveInstance(InstanceIndex))
        return false;
    bTreeOutdated = !bAutoRebuildTreeOnInstanceChanges;
    return true;
}

void UHierarchicalInstancedStaticMeshComponent::ClearInstances()
{
    Super::ClearInstances();
    bTreeOutdated = false;
}
