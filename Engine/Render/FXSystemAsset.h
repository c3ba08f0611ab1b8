#pragma once
// A particle effect asset. Duration 0 loops until deactivated.
#include "Engine/Object/Object.h"

class UFXSystemAsset : public UObject
{
    KP_CLASS(UFXSystemAsset, UObject)

public:
    float Duration = 0.f;
};
