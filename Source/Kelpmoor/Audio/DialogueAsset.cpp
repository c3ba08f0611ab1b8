#include "Kelpmoor/Audio/DialogueAsset.h"

KP_BEGIN_CLASS(UDialogueAsset)
KP_PROPERTY(DefaultSpeakerName, Editable)
KP_PROPERTY(DefaultPortrait, Editable)
KP_PROPERTY(Lines, Editable)
KP_END_CLASS()
