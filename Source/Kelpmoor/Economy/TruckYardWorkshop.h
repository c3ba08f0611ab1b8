#pragma once
// The truck yard's own workshop: upgrades at the yard's discount.
#include "Engine/Core/CoreMinimal.h"
#include "Kelpmoor/Economy/GarageWorkshopBase.h"

class ATruckYardWorkshop : public AGarageWorkshopBase
{
    KP_CLASS(ATruckYardWorkshop, AGarageWorkshopBase)

public:
    ATruckYardWorkshop();

    UStaticMeshComponent* WorkshopMesh = nullptr;
    UWidgetComponent* WorkshopPromptWidgetComponent = nullptr;

    // The fleet's upgrade discount multiplier (1 without a fleet).
    float GetUpgradePriceMultiplier() const override;
    void SetWorkshopPromptVisible(bool bVisible) override;
};
