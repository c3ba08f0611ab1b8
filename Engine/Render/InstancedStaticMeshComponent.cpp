/*
 * Stores the instances of one mesh as two parallel arrays: a component-space transform per
 * instance, and a flat list of custom floats with NumCustomDataFloats entries per instance.
 * Methods that change instances first let pending ones catch up, then edit the arrays, then mark
 * the render state dirty and rebuild physics where needed. An instance is known by its position in
 * the array, so a removal renumbers those after it. InstanceGeneration counts edits and lets
 * GetLocalBounds reuse its cached box.
 */
#include "Engine/Render/InstancedStaticMeshComponent.h"

#include "Engine/Render/StaticMesh.h"

KP_IMPLEMENT_CLASS(UInstancedStaticMeshComponent)

FTransform UInstancedStaticMeshComponent::ToLocal(const FTransform& InstanceTransform, bool bWorldSpace) const
{
    // Stored transforms are relative to the component, so moving the component moves its instances
    // without touching the array.
    return bWorldSpace ? InstanceTransform.GetRelativeTransform(GetComponentTransform()) : InstanceTransform;
}

void UInstancedStaticMeshComponent::ResolvePendingInstances() const
{
    if (!bInstancesPending)
        return;
    // Cleared before the update, because UpdatePendingInstances may call methods such as
    // AddInstance that come back here; with the flag still set they would recurse without end.
    bInstancesPending = false;
    // Reading is logically const: the instances only catch up with state the component already holds.
    const_cast<UInstancedStaticMeshComponent*>(this)->UpdatePendingInstances();
}

void UInstancedStaticMeshComponent::InstancesChanged()
{
    MarkRenderStateDirty();
    // Physics state is rebuilt only for a registered component with collision on.
    if (IsRegistered() && IsCollisionEnabled())
        RecreatePhysicsState();
}

bool UInstancedStaticMeshComponent::GetCollisionInstances(TArray<FTransform>& OutInstances) const
{
    ResolvePendingInstances();
    // Appends component-space transforms; what OutInstances already holds stays.
    for (const FInstancedStaticMeshInstanceData& Data : PerInstanceSMData)
        OutInstances.Add(Data.Transform);
    return true;
}

int32 UInstancedStaticMeshComponent::AddInstance(const FTransform& InstanceTransform, bool bWorldSpace)
{
    ResolvePendingInstances();
    FInstancedStaticMeshInstanceData Data;
    Data.Transform = ToLocal(InstanceTransform, bWorldSpace);
    PerInstanceSMData.Add(Data);
    ++InstanceGeneration;
    // Adds one instance's worth of floats at the end, keeping the list at instances times floats:
    // with 3 floats per instance, a fifth instance takes it from 12 to 15.
    PerInstanceSMCustomData.SetNum(PerInstanceSMCustomData.Num() + NumCustomDataFloats);
    InstancesChanged();
    return PerInstanceSMData.Num() - 1;
}

TArray<int32> UInstancedStaticMeshComponent::AddInstances(const TArray<FTransform>& InstanceTransforms, bool bShouldReturnIndices,
                                                          bool bWorldSpace)
{
    ResolvePendingInstances();
    TArray<int32> Indices;
    for (const FTransform& T : InstanceTransforms)
    {
        FInstancedStaticMeshInstanceData Data;
        Data.Transform = ToLocal(T, bWorldSpace);
        PerInstanceSMData.Add(Data);
        if (bShouldReturnIndices)
            Indices.Add(PerInstanceSMData.Num() - 1);
    }
    // Sized once for the whole batch, after the loop has fixed the instance count.
    PerInstanceSMCustomData.SetNum(PerInstanceSMData.Num() * NumCustomDataFloats);
    // An empty batch skips the costly physics rebuild.
    if (!InstanceTransforms.IsEmpty())
        InstancesChanged();
    return Indices;
}

bool UInstancedStaticMeshComponent::UpdateInstanceTransform(int32 InstanceIndex, const FTransform& NewInstanceTransform, bool bWorldSpace,
                                                            bool bMarkRenderStateDirty, bool bTeleport)
{
    ResolvePendingInstances();
    if (!IsValidInstance(InstanceIndex))
        return false;
    PerInstanceSMData[InstanceIndex].Transform = ToLocal(NewInstanceTransform, bWorldSpace);
    ++InstanceGeneration;
    // The flag holds back only the render update; physics below is rebuilt regardless.
    if (bMarkRenderStateDirty)
        MarkRenderStateDirty();
    if (IsRegistered() && IsCollisionEnabled())
        RecreatePhysicsState();
    return true;
}

bool UInstancedStaticMeshComponent::BatchUpdateInstancesTransforms(int32 StartInstanceIndex, const TArray<FTransform>& NewInstancesTransforms,
                                                                   bool bWorldSpace, bool bMarkRenderStateDirty, bool bTeleport)
{
    ResolvePendingInstances();
    // The range is checked before anything is written, so a batch applies in full or not at all.
    // Three transforms from index 8 need at least 11 instances.
    if (StartInstanceIndex < 0 || StartInstanceIndex + NewInstancesTransforms.Num() > GetInstanceCount())
        return false;
    for (int32 I = 0; I < NewInstancesTransforms.Num(); ++I)
        PerInstanceSMData[StartInstanceIndex + I].Transform = ToLocal(NewInstancesTransforms[I], bWorldSpace);
    ++InstanceGeneration;
    if (bMarkRenderStateDirty)
        MarkRenderStateDirty();
    // One rebuild serves the whole batch, where separate UpdateInstanceTransform calls would each
    // do their own.
    if (IsRegistered() && IsCollisionEnabled())
        RecreatePhysicsState();
    return true;
}

bool UInstancedStaticMeshComponent::BatchUpdateInstancesTransform(int32 StartInstanceIndex, int32 NumInstances,
                                                                  const FTransform& NewInstancesTransform, bool bWorldSpace,
                                                                  bool bMarkRenderStateDirty, bool bTeleport)
{
    ResolvePendingInstances();
    if (StartInstanceIndex < 0 || NumInstances < 0 || StartInstanceIndex + NumInstances > GetInstanceCount())
        return false;
    // All the instances get the same transform, so it is converted just once.
    const FTransform Local = ToLocal(NewInstancesTransform, bWorldSpace);
    for (int32 I = 0; I < NumInstances; ++I)
        PerInstanceSMData[StartInstanceIndex + I].Transform = Local;
    ++InstanceGeneration;
    if (bMarkRenderStateDirty)
        MarkRenderStateDirty();
    if (IsRegistered() && IsCollisionEnabled())
        RecreatePhysicsState();
    return true;
}

bool UInstancedStaticMeshComponent::RemoveInstance(int32 InstanceIndex)
{
    ResolvePendingInstances();
    if (!IsValidInstance(InstanceIndex))
        return false;
    // Later instances move down one place, so their custom floats must move too. Removing index 2
    // with 3 floats per instance erases entries 6, 7 and 8.
    PerInstanceSMData.RemoveAt(InstanceIndex);
    ++InstanceGeneration;
    if (NumCustomDataFloats > 0)
        PerInstanceSMCustomData.erase(PerInstanceSMCustomData.begin() + size_t(InstanceIndex) * NumCustomDataFloats,
                                      PerInstanceSMCustomData.begin() + size_t(InstanceIndex + 1) * NumCustomDataFloats);
    InstancesChanged();
    return true;
}

bool UInstancedStaticMeshComponent::RemoveInstances(const TArray<int32>& InstancesToRemove)
{
    TArray<int32> Sorted = InstancesToRemove;
    // Highest index first: a removal shifts only the instances above it, so the indices still to
    // come stay right. For 1 and 3, taking 1 out first would leave the old 3 at 2.
    Sorted.Sort([](int32 A, int32 B) { return A > B; });
    bool bAll = true;
    int32 Last = INDEX_NONE;
    for (int32 Index : Sorted)
    {
        // Sorting puts duplicates side by side. Removing the same index twice would take out the
        // instance that has just moved into its place.
        if (Index == Last)
            continue;
        // The call runs even after an earlier failure, so one bad index does not stop the rest;
        // the result is true only if no call failed.
        bAll &= RemoveInstance(Index);
        Last = Index;
    }
    return bAll;
}

void UInstancedStaticMeshComponent::ClearInstances()
{
    // Pending instances are dropped rather than resolved, as the arrays are about to be emptied
    // anyway.
    bInstancesPending = false;
    PerInstanceSMData.Empty();
    ++InstanceGeneration;
    PerInstanceSMCustomData.Empty();
    InstancesChanged();
}

bool UInstancedStaticMeshComponent::GetInstanceTransform(int32 InstanceIndex, FTransform& OutInstanceTransform, bool bWorldSpace) const
{
    if (!IsValidInstance(InstanceIndex))
        return false;
    ResolvePendingInstances();
    OutInstanceTransform = PerInstanceSMData[InstanceIndex].Transform;
    // Undoes ToLocal: the instance transform applies first, then the component's.
    if (bWorldSpace)
        OutInstanceTransform = OutInstanceTransform * GetComponentTransform();
    return true;
}

void UInstancedStaticMeshComponent::SetCullDistances(int32 StartCullDistance, int32 EndCullDistance)
{
    InstanceStartCullDistance = StartCullDistance;
    InstanceEndCullDistance = EndCullDistance;
    MarkRenderStateDirty();
}

void UInstancedStaticMeshComponent::SetNumCustomDataFloats(int32 InNumCustomDataFloats)
{
    const int32 Count = FMath::Max(InNumCustomDataFloats, 0);
    // An unchanged count returns early and keeps the stored values; a changed one discards them
    // below, since the old entries would fall to the wrong instances under the new stride.
    if (Count == NumCustomDataFloats)
        return;
    NumCustomDataFloats = Count;
    PerInstanceSMCustomData.Reset();
    PerInstanceSMCustomData.SetNum(GetInstanceCount() * NumCustomDataFloats);
    MarkRenderStateDirty();
}

bool UInstancedStaticMeshComponent::SetCustomDataValue(int32 InstanceIndex, int32 CustomDataIndex, float CustomDataValue,
                                                       bool bMarkRenderStateDirty)
{
    ResolvePendingInstances();
    if (!IsValidInstance(InstanceIndex) || CustomDataIndex < 0 || CustomDataIndex >= NumCustomDataFloats)
        return false;
    // Entry 1 of instance 2, with 3 floats per instance, sits at 2 * 3 + 1 = 7.
    PerInstanceSMCustomData[InstanceIndex * NumCustomDataFloats + CustomDataIndex] = CustomDataValue;
    if (bMarkRenderStateDirty)
        MarkRenderStateDirty();
    return true;
}

bool UInstancedStaticMeshComponent::SetCustomData(int32 InstanceIndex, const TArray<float>& InCustomData, bool bMarkRenderStateDirty)
{
    ResolvePendingInstances();
    if (!IsValidInstance(InstanceIndex) || NumCustomDataFloats == 0)
        return false;
    // A shorter array leaves the remaining floats as they were, and extra values are ignored.
    const int32 Count = FMath::Min(InCustomData.Num(), NumCustomDataFloats);
    for (int32 I = 0; I < Count; ++I)
        PerInstanceSMCustomData[InstanceIndex * NumCustomDataFloats + I] = InCustomData[I];
    if (bMarkRenderStateDirty)
        MarkRenderStateDirty();
    return true;
}

float UInstancedStaticMeshComponent::GetCustomDataValue(int32 InstanceIndex, int32 CustomDataIndex) const
{
    // A bad index gives 0, which a caller cannot tell from a stored 0.
    if (!IsValidInstance(InstanceIndex) || CustomDataIndex < 0 || CustomDataIndex >= NumCustomDataFloats)
        return 0.f;
    ResolvePendingInstances();
    return PerInstanceSMCustomData[InstanceIndex * NumCustomDataFloats + CustomDataIndex];
}

bool UInstancedStaticMeshComponent::GetLocalBounds(FBox& OutBox) const
{
    // The mesh's box around every instance.
    if (!StaticMesh || !StaticMesh->GetBounds().IsValid || GetInstanceCount() == 0)
        return false;
    ResolvePendingInstances();
    // Worked out again only when the instances or the mesh changed since the last time (traffic asks for a
    // road blocker's box every frame).
    const bool bSame = BoundsCache.Generation == InstanceGeneration && BoundsCache.Mesh == StaticMesh && BoundsCache.Count == GetInstanceCount() &&
                       BoundsCache.First.Equals(PerInstanceSMData[0].Transform, 0.0) && BoundsCache.Last.Equals(PerInstanceSMData.Last().Transform, 0.0);
    // Besides the generation, the mesh, the count and the first and last transforms must all
    // match, the latter with zero tolerance.
    if (bSame)
    {
        OutBox = BoundsCache.Box;
        return true;
    }
    // Under rotation any corner of the mesh's box can become the outermost, so all eight are
    // transformed rather than just Min and Max.
    const FBox& MeshBox = StaticMesh->GetBounds();
    FBox Result;
    for (const FInstancedStaticMeshInstanceData& Data : PerInstanceSMData)
        for (int32 Corner = 0; Corner < 8; ++Corner)
        {
            // Each bit of Corner picks Max or Min on one axis: 5 is binary 101 and gives Max.X,
            // Min.Y, Max.Z.
            const FVector P((Corner & 1) ? MeshBox.Max.X : MeshBox.Min.X, (Corner & 2) ? MeshBox.Max.Y : MeshBox.Min.Y,
                            (Corner & 4) ? MeshBox.Max.Z : MeshBox.Min.Z);
            Result += Data.Transform.TransformPosition(P);
        }
    OutBox = Result;
    // Stores the box together with the state it was worked out from, in the form the comparison
    // above expects.
    BoundsCache = {InstanceGeneration, StaticMesh, GetInstanceCount(), PerInstanceSMData[0].Transform, PerInstanceSMData.Last().Transform, Result};
    return true;
}
