#pragma once
// A playable sound asset ("/Game/Audio/SFX_Horn"): its length, whether it loops, and the class and
// attenuation it plays with unless a component says otherwise.
#include "Engine/Core/Map.h"
#include "Engine/Object/Object.h"

class USoundAttenuation;
class USoundClass;

// What GetDuration reports for a sound that never ends.
constexpr float INDEFINITELY_LOOPING_DURATION = 10000.f;

// How a sound answers one of the parameters its component sets ("RPM" 0..1 of an engine note): its pitch
// and volume run linearly from the first value at 0 to the second at 1 (the parameter clamped to 0..1).
struct FSoundParameterResponse
{
    FName Parameter;
    float PitchAtZero = 1.f, PitchAtOne = 1.f;
    float VolumeAtZero = 1.f, VolumeAtOne = 1.f;
};

class USoundBase : public UObject
{
    KP_CLASS(USoundBase, UObject)

public:
    // Seconds of one pass through the sound (from the asset manifest).
    float Duration = 0.f;
    bool bLooping = false;
    USoundClass* SoundClassObject = nullptr;
    USoundAttenuation* AttenuationSettings = nullptr;
    float Priority = 1.f;

    // The length of a play: one pass, or INDEFINITELY_LOOPING_DURATION for a looping sound.
    virtual float GetDuration() const { return IsLooping() ? INDEFINITELY_LOOPING_DURATION : Duration; }
    virtual bool IsLooping() const { return bLooping; }
    virtual float GetVolumeMultiplier() const { return 1.f; }
    virtual float GetPitchMultiplier() const { return 1.f; }
    USoundClass* GetSoundClass() const { return SoundClassObject; }

    // The parameters the sound answers, from its manifest entry.
    TArray<FSoundParameterResponse> ParameterResponses;
    // The pitch and volume factors the parameters give; a parameter not set counts as 0.
    float GetParameterPitch(const TMap<FName, float>& Parameters) const;
    float GetParameterVolume(const TMap<FName, float>& Parameters) const;
};
