#pragma once
// A group of sounds sharing a volume ("Music", "SFX", "UI"), under a parent class: the volume a sound
// of the class plays at is the product of the volumes up the chain.
#include "Engine/Object/Object.h"

struct FSoundClassProperties
{
    float Volume = 1.f;
    float Pitch = 1.f;
    float LowPassFilterFrequency = 20000.f;
    // Keeps playing (UI sounds) while the game is paused.
    bool bIsUISound = false;
};

class USoundClass : public UObject
{
    KP_CLASS(USoundClass, UObject)

public:
    FSoundClassProperties Properties;
    USoundClass* ParentClass = nullptr;
    TArray<USoundClass*> ChildClasses;

    // Sets the parent and keeps the parent's child list in step.
    void SetParent(USoundClass* NewParent);
    // Volume and pitch down the chain (a loop in the chain is cut where it closes).
    float GetEffectiveVolume() const;
    float GetEffectivePitch() const;
    // This class or one of its ancestors is Other.
    bool IsChildOf(const USoundClass* Other) const;
};
