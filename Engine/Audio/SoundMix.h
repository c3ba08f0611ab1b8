#pragma once
// A sound mix: volume and pitch changes for chosen sound classes, on while the mix is pushed (or is the
// base mix), fading in and out over the mix's times.
#include "Engine/Object/Object.h"

class USoundClass;

struct FSoundClassAdjuster
{
    USoundClass* SoundClassObject = nullptr;
    float VolumeAdjuster = 1.f;
    float PitchAdjuster = 1.f;
    float LowPassFilterFrequency = 20000.f;
    // Also changes the classes below SoundClassObject.
    bool bApplyToChildren = false;
};

class USoundMix : public UObject
{
    KP_CLASS(USoundMix, UObject)

public:
    TArray<FSoundClassAdjuster> SoundClassEffects;
    float InitialDelay = 0.f;
    float FadeInTime = 0.2f;
    // Seconds the mix stays on once pushed; negative for until popped.
    float Duration = -1.f;
    float FadeOutTime = 0.2f;
};
