/*
 * Works out the pitch and volume factors a sound takes from its component's parameters. Each
 * response is interpolated on its own and the results are multiplied, so a sound without responses
 * gets 1.
 */
#include "Engine/Audio/SoundBase.h"

#include <algorithm>

KP_BEGIN_CLASS(USoundBase)
    KP_PROPERTY(Duration, Plain)
    KP_PROPERTY(bLooping, Plain)
    KP_PROPERTY(Priority, Editable)
KP_END_CLASS()

namespace
{
float ParameterShare(const FSoundParameterResponse& Response, const TMap<FName, float>& Parameters)
{
    const float* Value = Parameters.Find(Response.Parameter);
    return Value ? std::clamp(*Value, 0.f, 1.f) : 0.f;
}
} // namespace

float USoundBase::GetParameterPitch(const TMap<FName, float>& Parameters) const
{
    float Pitch = 1.f;
    for (const FSoundParameterResponse& Response : ParameterResponses)
    {
        const float Share = ParameterShare(Response, Parameters);
        // From 0.5 at zero to 2 at one, a parameter of 0.5 gives 1.25. An unset parameter still
        // applies PitchAtZero, which need not be 1.
        Pitch *= Response.PitchAtZero + (Response.PitchAtOne - Response.PitchAtZero) * Share;
    }
    return Pitch;
}

float USoundBase::GetParameterVolume(const TMap<FName, float>& Parameters) const
{
    float Volume = 1.f;
    for (const FSoundParameterResponse& Response : ParameterResponses)
    {
        const float Share = ParameterShare(Response, Parameters);
        Volume *= Response.VolumeAtZero + (Response.VolumeAtOne - Response.VolumeAtZero) * Share;
    }
    return Volume;
}
