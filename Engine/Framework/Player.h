#pragma once
// Someone who plays in a world: the player at this machine (ULocalPlayer) or, on a server, a remote
// player's connection (UNetConnection). Each has the player controller it plays through.
#include "Engine/Object/Object.h"
#include "Engine/Object/Class.h"

class APlayerController;

class UPlayer : public UObject
{
    KP_CLASS(UPlayer, UObject)

public:
    APlayerController* PlayerController = nullptr;
};
