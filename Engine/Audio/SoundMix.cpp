/*
 * Registers the mix's delay, fade times and duration as editable properties.
 */
#include "Engine/Audio/SoundMix.h"

KP_BEGIN_CLASS(USoundMix)
    KP_PROPERTY(InitialDelay, Editable)
    KP_PROPERTY(FadeInTime, Editable)
    KP_PROPERTY(Duration, Editable)
    KP_PROPERTY(FadeOutTime, Editable)
KP_END_CLASS()
