#pragma once
// Shared look of the waste types: colour, icons, the tint material, and whether sweeping can load them.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Kelpmoor/Types/WasteType.h"

class UMaterialInstanceDynamic;
class UMeshComponent;
class UTexture2D;

// The display colour of a type, alpha 1; values outside the table get a colour of their own by hue.
FLinearColor GetColorForWasteType(EWasteType WasteType);
// "T_WasteIcon_<Type>" from the waste-icon folder, or null when the asset is missing.
UTexture2D* GetIconForWasteType(EWasteType WasteType);
// "T_ContainerIcon_<Type>_Large" or "_Small".
UTexture2D* GetContainerIconForWasteType(EWasteType WasteType, bool bLarge);
// Prefix + the type's name + Suffix under "/Game/UI/WasteIcons/", cached by name for the process.
UTexture2D* LoadWasteIcon(EWasteType WasteType, const FString& Prefix, const FString& Suffix);
// Puts a dynamic basic-shape material of Color ("Color" parameter) in slot 0 of Component.
UMaterialInstanceDynamic* ApplyColorMaterial(UMeshComponent* Component, const FLinearColor& Color);
// MixedWaste, Glass, Plastic, GreenWaste, Recycling and FoodWaste.
bool IsSweepableWasteType(EWasteType WasteType);
