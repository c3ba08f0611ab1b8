#pragma once
// The game's instance: a dedicated server serves its town to a crew, so a playing level it opens without
// a "game=" option runs the co-op game mode; a listen server and a solo game keep the mode their travel
// URL or level chose. A server joined by its address alone (from the command line) gets the login options
// the co-op client's own joins send, and the host of a crew session started from the command line logs
// into it with its own.
#include "Engine/Framework/GameInstance.h"

class UKelpmoorGameInstance : public UGameInstance
{
    KP_CLASS(UKelpmoorGameInstance, UGameInstance)

public:
    UClass* OverrideGameModeClass(UClass* GameModeClass, const FString& MapName, const FString& Options,
                                  const FString& Portal) const override;
    FString CompleteConnectURL(const FString& URL) override;
    FString CompleteLocalLoginOptions(const FString& Options) override;
};
