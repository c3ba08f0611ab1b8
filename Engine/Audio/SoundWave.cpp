/*
 * Registers volume and pitch as editable, channels and rate as plain.
 */
#include "Engine/Audio/SoundWave.h"

KP_BEGIN_CLASS(USoundWave)
    KP_PROPERTY(Volume, Editable)
    KP_PROPERTY(Pitch, Editable)
    KP_PROPERTY(NumChannels, Plain)
    KP_PROPERTY(SampleRate, Plain)
KP_END_CLASS()
