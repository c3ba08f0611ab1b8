#pragma once
// One slot of a mesh-particle pool: the particle it holds and whether that particle is alive. A fresh
// slot holds the default spawn and is free.
#include "Kelpmoor/Types/FXParticle.h"

struct FFXMeshParticle : public FFXParticle
{
    bool bLive = false;
};
