#pragma once
// The session's runtime record of one player (kept by the session state under the player's id).
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Transform.h"

struct FKPSessionPlayer
{
    FString PlayerId;
    FString PlayerName;
    FString JoinToken;
    FTransform TruckTransform = FTransform::Identity; // saved when the player leaves
};
