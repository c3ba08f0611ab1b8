#pragma once
// Tunables of co-op play: the crew chat's history and word filter.
#include "Engine/Config/DeveloperSettings.h"

class UKPCoopSettings : public UDeveloperSettings
{
    KP_CLASS(UKPCoopSettings, UDeveloperSettings)

public:
    // Chat lines kept (at least 10 are kept whatever this says).
    int32 ChatHistoryLines = 100;
    // Words the chat filter masks, compared without case as whole words.
    TArray<FString> BlockedWords;
};
