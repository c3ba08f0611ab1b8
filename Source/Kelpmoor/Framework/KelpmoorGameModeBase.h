#pragma once
// The base of every game level's mode: the player's vehicle as the default pawn and the game's player
// controller, each replaced by its blueprint class when that content is present.
#include "Engine/Framework/GameModeBase.h"

class AKelpmoorGameModeBase : public AGameModeBase
{
    KP_CLASS(AKelpmoorGameModeBase, AGameModeBase)

public:
    AKelpmoorGameModeBase();

    // "/Game/X/BP_Y" -> "/Game/X/BP_Y.BP_Y_C"; a path that names its object is kept.
    static FString CompleteClassPath(const FString& Path);
};
