#pragma once
// One component found by an overlap query, and one entry of a component's list of current overlaps.
#include "Engine/Physics/HitResult.h"

struct FOverlapResult
{
    TWeakObjectPtr<AActor> OverlapObjectHandle;
    TWeakObjectPtr<UPrimitiveComponent> Component;
    int32 ItemIndex = INDEX_NONE;
    bool bBlockingHit = false;

    AActor* GetActor() const { return OverlapObjectHandle.Get(); }
    UPrimitiveComponent* GetComponent() const { return Component.Get(); }
};

struct FOverlapInfo
{
    bool bFromSweep = false;
    FHitResult OverlapInfo;

    FOverlapInfo() = default;
    explicit FOverlapInfo(UPrimitiveComponent* InComponent, int32 InBodyIndex = INDEX_NONE);
    UPrimitiveComponent* GetComponent() const { return OverlapInfo.Component.Get(); }
    int32 GetBodyIndex() const { return OverlapInfo.Item; }
};
