#pragma once
// One mesh drawn many times: a list of instance transforms (relative to the component) with optional
// per-instance custom floats the materials read. Removing an instance shifts the later ones down by one.
// A subclass that works its instances out only when something looks at them (a window drawing the
// frame, a capture, a test reading them back) marks them pending; every read brings them up to date first.
#include "Engine/Render/StaticMeshComponent.h"

struct FInstancedStaticMeshInstanceData
{
    // Relative to the component.
    FTransform Transform;
};

class UInstancedStaticMeshComponent : public UStaticMeshComponent
{
    KP_CLASS(UInstancedStaticMeshComponent, UStaticMeshComponent)

public:
    TArray<FInstancedStaticMeshInstanceData> PerInstanceSMData;
    // NumCustomDataFloats values per instance, instance after instance.
    TArray<float> PerInstanceSMCustomData;
    int32 NumCustomDataFloats = 0;
    // Instances further than this are not drawn (0 = no limit).
    int32 InstanceStartCullDistance = 0;
    int32 InstanceEndCullDistance = 0;

    // Returns the new instance's index.
    int32 AddInstance(const FTransform& InstanceTransform, bool bWorldSpace = false);
    TArray<int32> AddInstances(const TArray<FTransform>& InstanceTransforms, bool bShouldReturnIndices, bool bWorldSpace = false);
    bool UpdateInstanceTransform(int32 InstanceIndex, const FTransform& NewInstanceTransform, bool bWorldSpace = false,
                                 bool bMarkRenderStateDirty = false, bool bTeleport = false);
    // NewInstancesTransforms[i] goes to instance StartInstanceIndex + i; false (nothing changed) when the range
    // runs past the last instance.
    bool BatchUpdateInstancesTransforms(int32 StartInstanceIndex, const TArray<FTransform>& NewInstancesTransforms,
                                        bool bWorldSpace = false, bool bMarkRenderStateDirty = false, bool bTeleport = false);
    // The same transform for NumInstances instances from StartInstanceIndex.
    bool BatchUpdateInstancesTransform(int32 StartInstanceIndex, int32 NumInstances, const FTransform& NewInstancesTransform,
                                       bool bWorldSpace = false, bool bMarkRenderStateDirty = false, bool bTeleport = false);
    virtual bool RemoveInstance(int32 InstanceIndex);
    // Removes several (any order, duplicates ignored).
    bool RemoveInstances(const TArray<int32>& InstancesToRemove);
    virtual void ClearInstances();
    bool GetInstanceTransform(int32 InstanceIndex, FTransform& OutInstanceTransform, bool bWorldSpace = false) const;
    int32 GetInstanceCount() const { return PerInstanceSMData.Num(); }
    bool IsValidInstance(int32 InstanceIndex) const { return PerInstanceSMData.IsValidIndex(InstanceIndex); }
    void SetCullDistances(int32 StartCullDistance, int32 EndCullDistance);

    // Changing the count resets every instance's custom data to zero.
    void SetNumCustomDataFloats(int32 InNumCustomDataFloats);
    bool SetCustomDataValue(int32 InstanceIndex, int32 CustomDataIndex, float CustomDataValue, bool bMarkRenderStateDirty = false);
    // Sets the first values of the instance's custom data (extra values are ignored).
    bool SetCustomData(int32 InstanceIndex, const TArray<float>& InCustomData, bool bMarkRenderStateDirty = false);
    // 0 for an instance or slot that does not exist.
    float GetCustomDataValue(int32 InstanceIndex, int32 CustomDataIndex) const;

    bool GetLocalBounds(FBox& OutBox) const override;
    // Every instance collides as the mesh's shape at its own transform.
    bool GetCollisionInstances(TArray<FTransform>& OutInstances) const override;

protected:
    FTransform ToLocal(const FTransform& InstanceTransform, bool bWorldSpace) const;

    // The instances no longer show the subclass's latest state: the next read calls UpdatePendingInstances.
    void MarkInstancesPending() { bInstancesPending = true; }
    // Writes the pending instances (transforms and custom data); the base class has none.
    virtual void UpdatePendingInstances() {}

private:
    void ResolvePendingInstances() const;
    // The instances changed: redraw, and rebuild the collision of a registered component that has any.
    void InstancesChanged();

    mutable bool bInstancesPending = false;
    // Counts every change of the instances.
    uint64 InstanceGeneration = 1;
    // The last box GetLocalBounds worked out, with what it was worked out from.
    struct FBoundsCache
    {
        uint64 Generation = 0;
        const UStaticMesh* Mesh = nullptr;
        int32 Count = -1;
        FTransform First;
        FTransform Last;
        FBox Box;
    };
    mutable FBoundsCache BoundsCache;
};
