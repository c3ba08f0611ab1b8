#pragma once
// The town's mechanic workshop.
#include "Engine/Core/CoreMinimal.h"
#include "Kelpmoor/Economy/GarageWorkshopBase.h"

class AMechanicWorkshop : public AGarageWorkshopBase
{
    KP_CLASS(AMechanicWorkshop, AGarageWorkshopBase)

public:
    AMechanicWorkshop();
};
