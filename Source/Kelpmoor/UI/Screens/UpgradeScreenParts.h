#pragma once
// What the workshop and the truck upgrade screen draw alike for an upgrade category: the level pips,
// the line with the category's name and its pips, and the colours of their rows and outcomes.
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/String.h"
#include "Kelpmoor/Types/VehicleType.h"

class UHorizontalBox;
class UWidgetTree;

// One pip for the base equipment and one per tier (TierCount + 1 in all), the first CurrentIndex + 2
// filled ("●") and the rest empty ("○"); CurrentIndex -1 is the base equipment.
FString MakeUpgradePips(int32 CurrentIndex, int32 TierCount);
// The category's name (size 13) and, 12 further on, its pips (size 11, light blue).
UHorizontalBox* MakeUpgradeNameLine(UWidgetTree* Tree, EUpgradeCategory Category, int32 CurrentIndex, int32 TierCount);

namespace UpgradeScreenColours {
extern const FLinearColor Pips;
extern const FLinearColor Current;
extern const FLinearColor Next;
extern const FLinearColor Maxed;
extern const FLinearColor Reason;
extern const FLinearColor Success;
extern const FLinearColor Failure;
} // namespace UpgradeScreenColours
