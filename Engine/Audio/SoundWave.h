#pragma once
// A recorded sound, with its own volume and pitch.
#include "Engine/Audio/SoundBase.h"

class USoundWave : public USoundBase
{
    KP_CLASS(USoundWave, USoundBase)

public:
    float Volume = 1.f;
    float Pitch = 1.f;
    int32 NumChannels = 1;
    int32 SampleRate = 44100;

    float GetVolumeMultiplier() const override { return Volume; }
    float GetPitchMultiplier() const override { return Pitch; }
};
