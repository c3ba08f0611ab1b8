#pragma once
// The textile recycling factory: a haulage destination for containers of textiles.
#include "Engine/Core/CoreMinimal.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"

class ATextileFactory : public AHaulageDestination
{
    KP_CLASS(ATextileFactory, AHaulageDestination)

public:
    ATextileFactory();
};
