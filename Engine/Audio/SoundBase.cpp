#include "Engine/Audio/SoundBase.h"

KP_BEGIN_CLASS(USoundBase)
    KP_PROPERTY(Duration, Plain)
    KP_PROPERTY(bLooping, Plain)
    KP_PROPERTY(Priority, Editable)
KP_END_CLASS()
