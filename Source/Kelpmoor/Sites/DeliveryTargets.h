#pragma once
// Whether goods with a commodity id can be delivered somewhere the player can reach now.
#include "Engine/Core/CoreMinimal.h"

class UGameInstance;

// "Material." ids need an owned production site or a processing facility in the world that outputs them; other ids, and any id when there
// is no world or no region is set up, are deliverable. Regional rules for "Waste." ids and the facility
// catalogue answer here when the game has them.
bool IsDeliveryTargetUnlocked(const UGameInstance* Instance, FName CommodityId);
