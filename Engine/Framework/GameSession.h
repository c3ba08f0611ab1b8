#pragma once
// The game mode's session: how many players it takes, and removing a player with a reason that
// player's game is shown. The game mode owns it as an object, not as an actor of the level.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Object/Object.h"
#include "Engine/Object/Class.h"

class APlayerController;

class AGameSession : public UObject
{
    KP_CLASS(AGameSession, UObject)

public:
    int32 MaxPlayers = 16;

    UWorld* GetWorld() const override;

    // A remote player's connection is sent the reason and closed; false for a local player or none.
    virtual bool KickPlayer(APlayerController* KickedPlayer, const FText& KickReason);
    bool KickPlayer(APlayerController* KickedPlayer, const FString& KickReason) { return KickPlayer(KickedPlayer, FText::FromString(KickReason)); }
    // A refusal text when the session has no room (PreLogin asks it).
    virtual FString ApproveLogin(const FString& Options);
};
