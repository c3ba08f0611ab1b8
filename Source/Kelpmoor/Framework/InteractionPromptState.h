#pragma once
// The interaction prompts the player controller arbitrates between, highest priority first, and the
// latest state each source announced.
#include "Engine/Core/Text.h"
#include "Engine/Object/Reflection.h"

KP_ENUM(EInteractionPromptKind, uint8, Weighbridge, Haulage, Disposal, Refuel, RestArea, Workshop, Showroom, TruckYard,
        Crane)

inline constexpr int32 InteractionPromptKindCount = 9;

struct FInteractionPromptState
{
    bool bVisible = false;
    FText Text;
};
