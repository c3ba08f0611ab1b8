/*
 * Keeps sound classes in a tree and multiplies volume and pitch from a class up through its
 * parents: 0.5 under a parent of 0.8 plays at 0.4.
 */
#include "Engine/Audio/SoundClass.h"

KP_IMPLEMENT_CLASS(USoundClass)

namespace
{
constexpr int32 MaxChainDepth = 64;
}

void USoundClass::SetParent(USoundClass* NewParent)
{
    // A descendant as parent would close a loop, so the call changes nothing. Null is allowed and
    // makes this a root.
    if (NewParent == this || (NewParent && NewParent->IsChildOf(this))) return;
    if (ParentClass) ParentClass->ChildClasses.Remove(this);
    ParentClass = NewParent;
    if (ParentClass) ParentClass->ChildClasses.AddUnique(this);
}

float USoundClass::GetEffectiveVolume() const
{
    float Volume = 1.f;
    int32 Depth = 0;
    for (const USoundClass* C = this; C && Depth < MaxChainDepth; C = C->ParentClass, ++Depth)
    {
        Volume *= C->Properties.Volume;
        // Stops a loop through this class; the depth limit ends loops further up.
        if (C->ParentClass == this) break;
    }
    return Volume;
}

float USoundClass::GetEffectivePitch() const
{
    float Pitch = 1.f;
    int32 Depth = 0;
    for (const USoundClass* C = this; C && Depth < MaxChainDepth; C = C->ParentClass, ++Depth)
    {
        Pitch *= C->Properties.Pitch;
        if (C->ParentClass == this) break;
    }
    return Pitch;
}

bool USoundClass::IsChildOf(const USoundClass* Other) const
{
    int32 Depth = 0;
    for (const USoundClass* C = this; C && Depth < MaxChainDepth; C = C->ParentClass, ++Depth)
        if (C == Other) return true;
    return false;
}
