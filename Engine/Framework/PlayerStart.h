#pragma once
// Where a player's pawn appears; a tag lets a level offer several.
#include "Engine/Framework/Actor.h"

class APlayerStart : public AActor
{
    KP_CLASS(APlayerStart, AActor)

public:
    APlayerStart();
    FName PlayerStartTag;
};
