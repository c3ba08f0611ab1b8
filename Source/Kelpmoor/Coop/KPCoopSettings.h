#pragma once
// Tunables of co-op play: the crew chat's history and word filter, the public session list.
#include "Engine/Config/DeveloperSettings.h"

class UKPCoopSettings : public UDeveloperSettings
{
    KP_CLASS(UKPCoopSettings, UDeveloperSettings)

public:
    // Chat lines kept (at least 10 are kept whatever this says).
    int32 ChatHistoryLines = 100;
    // Words the chat filter masks, compared without case as whole words.
    TArray<FString> BlockedWords;
    // Age (whole seconds) after which a listed session counts as gone; 0: listings never age.
    float RegistryEntryExpirySeconds = 45.f;
    // Traffic, pedestrians, wildlife and the AI helpers stand down in a session.
    bool bHideAmbientAI = true;
    // How far a crew member's vehicle may be moved by a recovery before the host sees a teleport, cm.
    float RecoveryTeleportAllowanceCm = 5000.f;
};
