#pragma once
// Surface properties of a body: friction, restitution, density (g/cm^3, for mass from volume) and the
// surface type the game keys its effects on.
#include "Engine/Object/Class.h"
#include "Engine/Object/Object.h"

enum EPhysicalSurface : uint8
{
    SurfaceType_Default,
    SurfaceType1,
    SurfaceType2,
    SurfaceType3,
    SurfaceType4,
    SurfaceType5,
    SurfaceType6,
    SurfaceType7,
    SurfaceType8,
    SurfaceType9,
    SurfaceType10,
    SurfaceType11,
    SurfaceType12,
    SurfaceType13,
    SurfaceType14,
    SurfaceType15,
    SurfaceType16,
    SurfaceType_Max
};

class UPhysicalMaterial : public UObject
{
    KP_CLASS(UPhysicalMaterial, UObject)

public:
    float Friction = 0.7f;
    float StaticFriction = 0.f;
    float Restitution = 0.3f;
    float Density = 1.f;
    EPhysicalSurface SurfaceType = SurfaceType_Default;

    // The material used where a body has none of its own.
    static UPhysicalMaterial* GetDefaultMaterial();
    static EPhysicalSurface DetermineSurfaceType(const UPhysicalMaterial* Material)
    {
        return Material ? Material->SurfaceType : SurfaceType_Default;
    }
};
