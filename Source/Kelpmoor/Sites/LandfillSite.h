#pragma once
// The landfill: a haulage destination that takes full containers and direct truck loads.
#include "Engine/Core/CoreMinimal.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"

class ALandfillSite : public AHaulageDestination
{
    KP_CLASS(ALandfillSite, AHaulageDestination)

public:
    ALandfillSite();
};
