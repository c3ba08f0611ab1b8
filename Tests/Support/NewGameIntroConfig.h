#pragma once
// A new career opens with the mentor's intro, which pauses the game and takes every key until it is read.
// Tests of other things start the real executable with the intro switched off in the game's own
// configuration (the Saved folder's Config/Game.ini), as a player's configuration could.
#include "Engine/Core/String.h"

// Adds the setting to SavedDir/Config/Game.ini (made when missing).
void SkipNewGameIntroIn(const FString& SavedDir);
