#include "Kelpmoor/Coop/KPCoopSettings.h"

KP_BEGIN_CLASS(UKPCoopSettings)
KP_PROPERTY(ChatHistoryLines, Editable)
KP_PROPERTY(BlockedWords, Editable)
KP_PROPERTY(RegistryEntryExpirySeconds, Editable)
KP_PROPERTY(RecoveryTeleportAllowanceCm, Editable)
KP_PROPERTY(bHideAmbientAI, Editable)
KP_END_CLASS()
