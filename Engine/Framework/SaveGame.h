#pragma once
// Base of the game's save objects: their reflected properties are what a save slot stores.
#include "Engine/Object/Class.h"
#include "Engine/Object/Object.h"

class USaveGame : public UObject
{
    KP_CLASS(USaveGame, UObject)
};
