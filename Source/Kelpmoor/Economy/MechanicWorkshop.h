#pragma once
// The town's mechanic workshop, where breakdown recovery brings vehicles.
#include "Engine/Core/CoreMinimal.h"
#include "Kelpmoor/Economy/GarageWorkshopBase.h"

class AMechanicWorkshop : public AGarageWorkshopBase
{
    KP_CLASS(AMechanicWorkshop, AGarageWorkshopBase)

public:
    AMechanicWorkshop();

    UStaticMeshComponent* WorkshopMesh = nullptr;
    UWidgetComponent* WorkshopPromptWidgetComponent = nullptr;

    void SetWorkshopPromptVisible(bool bVisible) override;
};
