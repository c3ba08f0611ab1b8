#pragma once
// Collision channels (object types and trace channels), responses, enabled modes, and the per-channel
// response table every primitive and query carries.
#include "Engine/Core/CoreTypes.h"

// What an object is (its object type) or what a trace asks about (its trace channel).
enum ECollisionChannel : uint8
{
    ECC_WorldStatic,
    ECC_WorldDynamic,
    ECC_Pawn,
    ECC_Visibility,
    ECC_Camera,
    ECC_PhysicsBody,
    ECC_Vehicle,
    ECC_Destructible,
    ECC_EngineTraceChannel1,
    ECC_EngineTraceChannel2,
    ECC_EngineTraceChannel3,
    ECC_EngineTraceChannel4,
    ECC_EngineTraceChannel5,
    ECC_EngineTraceChannel6,
    ECC_GameTraceChannel1,
    ECC_GameTraceChannel2,
    ECC_GameTraceChannel3,
    ECC_GameTraceChannel4,
    ECC_GameTraceChannel5,
    ECC_GameTraceChannel6,
    ECC_GameTraceChannel7,
    ECC_GameTraceChannel8,
    ECC_GameTraceChannel9,
    ECC_GameTraceChannel10,
    ECC_GameTraceChannel11,
    ECC_GameTraceChannel12,
    ECC_GameTraceChannel13,
    ECC_GameTraceChannel14,
    ECC_GameTraceChannel15,
    ECC_GameTraceChannel16,
    ECC_GameTraceChannel17,
    ECC_GameTraceChannel18,
    ECC_MAX
};

// Ordered: the response between two parties is the smaller of the two.
enum ECollisionResponse : uint8
{
    ECR_Ignore,
    ECR_Overlap,
    ECR_Block,
    ECR_MAX
};

namespace ECollisionEnabled
{
enum Type : uint8
{
    NoCollision,
    QueryOnly,
    PhysicsOnly,
    QueryAndPhysics
};
}

// Reflection, so settings classes and records can hold these values ("ECC_GameTraceChannel1",
// "ECR_Overlap", "QueryOnly" in config). Defined with the collision profiles.
class UEnum;
const UEnum* KpStaticEnum(ECollisionChannel*);
const UEnum* KpStaticEnum(ECollisionResponse*);
namespace ECollisionEnabled
{
const UEnum* KpStaticEnum(Type*);
}

inline bool CollisionEnabledHasQuery(ECollisionEnabled::Type T)
{
    return T == ECollisionEnabled::QueryOnly || T == ECollisionEnabled::QueryAndPhysics;
}
inline bool CollisionEnabledHasPhysics(ECollisionEnabled::Type T)
{
    return T == ECollisionEnabled::PhysicsOnly || T == ECollisionEnabled::QueryAndPhysics;
}

// One response per channel.
struct FCollisionResponseContainer
{
    uint8 EnumArray[ECC_MAX];

    FCollisionResponseContainer() { SetAllChannels(ECR_Block); }
    explicit FCollisionResponseContainer(ECollisionResponse Default) { SetAllChannels(Default); }

    void SetResponse(ECollisionChannel Channel, ECollisionResponse Response)
    {
        if (Channel < ECC_MAX) EnumArray[Channel] = Response;
    }
    ECollisionResponse GetResponse(ECollisionChannel Channel) const
    {
        return Channel < ECC_MAX ? ECollisionResponse(EnumArray[Channel]) : ECR_Ignore;
    }
    void SetAllChannels(ECollisionResponse Response)
    {
        for (uint8& R : EnumArray) R = Response;
    }
    void ReplaceChannels(ECollisionResponse OldResponse, ECollisionResponse NewResponse)
    {
        for (uint8& R : EnumArray)
            if (R == OldResponse) R = NewResponse;
    }
    bool operator==(const FCollisionResponseContainer& O) const
    {
        for (int32 I = 0; I < ECC_MAX; ++I)
            if (EnumArray[I] != O.EnumArray[I]) return false;
        return true;
    }
    static const FCollisionResponseContainer& GetDefaultResponseContainer()
    {
        static const FCollisionResponseContainer Default;
        return Default;
    }
};

// Constraint motions.
enum ELinearConstraintMotion : uint8
{
    LCM_Free,
    LCM_Limited,
    LCM_Locked,
    LCM_MAX
};

enum EAngularConstraintMotion : uint8
{
    ACM_Free,
    ACM_Limited,
    ACM_Locked,
    ACM_MAX
};
