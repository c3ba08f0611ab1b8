#pragma once
// Instanced mesh with a culling tree over its instances (the back end builds the tree; here it only
// records when it is out of date).
#include "Engine/Render/InstancedStaticMeshComponent.h"

class UHierarchicalInstancedStaticMeshComponent : public UInstancedStaticMeshComponent
{
    KP_CLASS(UHierarchicalInstancedStaticMeshComponent, UInstancedStaticMeshComponent)

public:
    bool bAutoRebuildTreeOnInstanceChanges = true;

    bool IsTreeFullyBuilt() const { return !bTreeOutdated; }
    void BuildTreeIfOutdated(bool Async, bool ForceUpdate);
    void MarkTreeOutdated() { bTreeOutdated = true; }

    bool RemoveInstance(int32 InstanceIndex) override;
    void ClearInstances() override;

private:
    bool bTreeOutdated = false;
};
