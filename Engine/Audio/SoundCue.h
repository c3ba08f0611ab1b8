#pragma once
// A sound built from waves (here: its length and looping as the manifest gives them), with a volume
// and pitch of its own on top of the waves'.
#include "Engine/Audio/SoundBase.h"

class USoundWave;

class USoundCue : public USoundBase
{
    KP_CLASS(USoundCue, USoundBase)

public:
    float VolumeMultiplier = 1.f;
    float PitchMultiplier = 1.f;
    // The waves it plays, where known.
    TArray<USoundWave*> Waves;

    float GetVolumeMultiplier() const override { return VolumeMultiplier; }
    float GetPitchMultiplier() const override { return PitchMultiplier; }
};
