#include "Kelpmoor/Audio/DialogueSettings.h"

KP_BEGIN_CLASS(UDialogueSettings)
KP_PROPERTY(IntroStartDelaySeconds, Editable)
KP_END_CLASS()
