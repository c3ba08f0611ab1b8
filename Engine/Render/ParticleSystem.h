#pragma once
// A particle effect asset of the cascade kind.
#include "Engine/Render/FXSystemAsset.h"

class UParticleSystem : public UFXSystemAsset
{
    KP_CLASS(UParticleSystem, UFXSystemAsset)
};
