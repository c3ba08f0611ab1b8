#pragma once
// How the vehicle screens word damage: one line per damage tier with its share and repair price, the
// total repair price, and the colour of each tier. The repair screen and the inventory both use these,
// so that the two describe a dented vehicle alike.
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Text.h"

// "{0}: {1}% damaged - repair {2}": the tier's name (0 bodywork, 1 steering & suspension, anything else
// the engine), the damage as a whole percentage (halves up) and the cost as money without decimals.
FText MakeDamageTierRowText(int32 Tier, float Damage, float Cost);
// "Total repair cost {0}".
FText MakeTotalRepairCostText(float Cost);
// Yellow for the bodywork, orange for the steering, red for the engine (any tier above 1).
FLinearColor GetDamageTierColour(int32 Tier);
// A share of 0..1 as the nearest whole percentage, halves up: 0.125 reads 13.
int32 DamagePercent(float Fraction);
