#pragma once
// The textile recycling factory: a ready-made haulage destination for containers of textiles, open from
// level 1 with no other requirement.
#include "Engine/Core/CoreMinimal.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"

class ATextileFactory : public AHaulageDestination
{
    KP_CLASS(ATextileFactory, AHaulageDestination)

public:
    ATextileFactory();
};
