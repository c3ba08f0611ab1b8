#pragma once
// The truck yard's own workshop.
#include "Engine/Core/CoreMinimal.h"
#include "Kelpmoor/Economy/GarageWorkshopBase.h"

class ATruckYardWorkshop : public AGarageWorkshopBase
{
    KP_CLASS(ATruckYardWorkshop, AGarageWorkshopBase)

public:
    ATruckYardWorkshop();
};
