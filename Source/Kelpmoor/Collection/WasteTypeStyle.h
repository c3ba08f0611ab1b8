#pragma once
// Shared look of the waste types: colour, icon and whether sweeping can load them.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Kelpmoor/Types/WasteType.h"

class UTexture2D;

// A fixed colour per type, alpha 1.
FLinearColor GetColorForWasteType(EWasteType WasteType);
// "T_WasteIcon_<Type>" under the game's waste-icon folder, or null when the asset is missing.
UTexture2D* GetIconForWasteType(EWasteType WasteType);
// MixedWaste, Glass, Plastic, GreenWaste, Recycling and FoodWaste.
bool IsSweepableWasteType(EWasteType WasteType);
