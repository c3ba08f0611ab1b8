/*
 * Registers the cue's own volume and pitch as editable properties.
 */
#include "Engine/Audio/SoundCue.h"

KP_BEGIN_CLASS(USoundCue)
    KP_PROPERTY(VolumeMultiplier, Editable)
    KP_PROPERTY(PitchMultiplier, Editable)
KP_END_CLASS()
