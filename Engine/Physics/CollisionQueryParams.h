/*
 * Value types that a caller fills in before a trace, sweep or overlap. The first gathers pointers
 * to skip, and its adders keep nulls and duplicates out of the lists. The second packs the wanted
 * object types into a 32-bit mask with one bit per channel, and the third wraps a response for
 * each channel. Each type also declares a shared static default.
 */
#pragma once
// What a trace, sweep or overlap query leaves out and what it reports: ignored actors and components,
// the object types an object-type query looks for, and the query's own responses to object types.
#include "Engine/Core/Array.h"
#include "Engine/Core/Name.h"
#include "Engine/Physics/CollisionTypes.h"

class AActor;
class UPrimitiveComponent;

struct FCollisionQueryParams
{
    FName TraceTag;
    FName OwnerTag;
    bool bTraceComplex = false;
    bool bFindInitialOverlaps = true;
    bool bReturnFaceIndex = false;
    bool bReturnPhysicalMaterial = false;
    // Multi queries: report only blocking hits.
    bool bIgnoreTouches = false;
    // Multi queries: report only touches.
    bool bIgnoreBlocks = false;

    FCollisionQueryParams() = default;
    // InIgnoreActor may be null, since AddIgnoredActor drops it. The constructor is explicit, so a
    // bare name does not silently turn into query parameters.
    explicit FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex = false, const AActor* InIgnoreActor = nullptr)
        : TraceTag(InTraceTag), bTraceComplex(bInTraceComplex)
    {
        AddIgnoredActor(InIgnoreActor);
    }

    // Null is skipped, so a caller can pass an owner without testing it. AddUnique looks through
    // the list on each call, so very long ignore lists get slow to build.
    void AddIgnoredActor(const AActor* Actor)
    {
        if (Actor) IgnoredActors.AddUnique(Actor);
    }
    void AddIgnoredActors(const TArray<AActor*>& Actors)
    {
        for (const AActor* A : Actors) AddIgnoredActor(A);
    }
    // Needed beside the overload above because an array of AActor* does not convert to an array of
    // const AActor*.
    void AddIgnoredActors(const TArray<const AActor*>& Actors)
    {
        for (const AActor* A : Actors) AddIgnoredActor(A);
    }
    void AddIgnoredComponent(const UPrimitiveComponent* Component)
    {
        if (Component) IgnoredComponents.AddUnique(Component);
    }
    void AddIgnoredComponents(const TArray<UPrimitiveComponent*>& Components)
    {
        for (const UPrimitiveComponent* C : Components) AddIgnoredComponent(C);
    }
    void ClearIgnoredActors() { IgnoredActors.Reset(); }
    void ClearIgnoredComponents() { IgnoredComponents.Reset(); }
    const TArray<const AActor*>& GetIgnoredActors() const { return IgnoredActors; }
    const TArray<const UPrimitiveComponent*>& GetIgnoredComponents() const { return IgnoredComponents; }

    static const FCollisionQueryParams DefaultQueryParam;

private:
    // Neither owned nor cleared when an actor is destroyed, so parameters kept for longer than a
    // query need their lists refilled.
    TArray<const AActor*> IgnoredActors;
    TArray<const UPrimitiveComponent*> IgnoredComponents;
};

// The object types an object-type query looks for.
struct FCollisionObjectQueryParams
{
    enum InitType
    {
        AllObjects,
        AllStaticObjects,
        AllDynamicObjects
    };

    // Bit N stands for channel value N: adding ECC_WorldStatic (0) and ECC_Pawn (2) gives 0x5.
    // Zero, the default, selects no type and makes IsValid false.
    uint32 ObjectTypesToQuery = 0;

    FCollisionObjectQueryParams() = default;
    // Left implicit, so that a single channel can be passed where these parameters are expected.
    FCollisionObjectQueryParams(ECollisionChannel Channel) { AddObjectTypesToQuery(Channel); }
    explicit FCollisionObjectQueryParams(InitType Init)
    {
        switch (Init)
        {
        // Sets all 32 bits, including any that no channel uses, so HasObjectType is true for every
        // channel.
        case AllObjects: ObjectTypesToQuery = 0xFFFFFFFFu; break;
        case AllStaticObjects: AddObjectTypesToQuery(ECC_WorldStatic); break;
        case AllDynamicObjects:
            AddObjectTypesToQuery(ECC_WorldDynamic);
            AddObjectTypesToQuery(ECC_Pawn);
            AddObjectTypesToQuery(ECC_PhysicsBody);
            AddObjectTypesToQuery(ECC_Vehicle);
            AddObjectTypesToQuery(ECC_Destructible);
            break;
        }
    }
    explicit FCollisionObjectQueryParams(const TArray<ECollisionChannel>& Types)
    {
        for (ECollisionChannel C : Types) AddObjectTypesToQuery(C);
    }

    // The channel value must be below 32, as a wider shift of a 32-bit value is undefined. A miss
    // such as ECC_MAX from FindChannel has to be sorted out before it gets here.
    void AddObjectTypesToQuery(ECollisionChannel Channel) { ObjectTypesToQuery |= (1u << Channel); }
    void RemoveObjectTypesToQuery(ECollisionChannel Channel) { ObjectTypesToQuery &= ~(1u << Channel); }
    bool HasObjectType(ECollisionChannel Channel) const { return (ObjectTypesToQuery & (1u << Channel)) != 0; }
    bool IsValid() const { return ObjectTypesToQuery != 0; }

    static const FCollisionObjectQueryParams DefaultObjectQueryParam;
};

// A channel query's own response to each object type (all Block by default).
struct FCollisionResponseParams
{
    FCollisionResponseContainer CollisionResponse;

    FCollisionResponseParams() = default;
    explicit FCollisionResponseParams(ECollisionResponse Default) : CollisionResponse(Default) {}
    explicit FCollisionResponseParams(const FCollisionResponseContainer& In) : CollisionResponse(In) {}

    static const FCollisionResponseParams DefaultResponseParam;
};
