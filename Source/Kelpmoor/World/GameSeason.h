#pragma once
// The four seasons of the game's year, in calendar order.
#include "Engine/Object/Reflection.h"

KP_ENUM(EGameSeason, uint8, Spring, Summer, Autumn, Winter)
