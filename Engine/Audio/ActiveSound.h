#pragma once
// One sound the audio device is playing, as the mixer needs it this frame.
#include "Engine/Core/Math/Vector.h"

class UAudioComponent;
class USoundBase;

struct FActiveSound
{
    UAudioComponent* Component = nullptr;
    USoundBase* Sound = nullptr;
    // Component volume x fade x sound x class chain x mixes.
    float Volume = 1.f;
    // Volume with distance attenuation from the listener applied.
    float FinalVolume = 1.f;
    float Pitch = 1.f;
    float PlaybackTime = 0.f;
    // The component's play count: a new number is a new play from PlaybackTime.
    int32 PlayId = 0;
    FVector Location = FVector(0, 0, 0);
    bool bSpatialized = false;
    bool bLowPassEnabled = false;
    float LowPassFrequency = 20000.f;
};
