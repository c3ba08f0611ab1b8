#pragma once
// The enums of vehicle damage: impact and fine tiers, repair scopes and what a fined hit struck.
#include "Engine/Object/Reflection.h"

KP_ENUM(EVehicleDamageTier, uint8, Minor, Moderate, Major)

// What a repair clears: everything, the bodywork only, or steering, chassis and engine.
KP_ENUM(EVehicleRepairScope, uint8, All, MinorOnly, MechanicalOnly)

KP_ENUM(EPropertyFineCategory, uint8, None, Lamppost, Car, Building, StreetProp)
