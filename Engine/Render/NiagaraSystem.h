#pragma once
// A particle effect asset of the niagara kind.
#include "Engine/Render/FXSystemAsset.h"

class UNiagaraSystem : public UFXSystemAsset
{
    KP_CLASS(UNiagaraSystem, UFXSystemAsset)
};
