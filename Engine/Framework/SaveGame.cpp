/*
 * Registers the save base class for reflection and adds no behaviour.
 */
#include "Engine/Framework/SaveGame.h"

KP_IMPLEMENT_CLASS(USaveGame)
