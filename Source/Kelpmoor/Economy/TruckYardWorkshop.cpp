/*
 * A yard workshop that builds its mesh and prompt through shared workshop helpers and asks the
 * fleet subsystem for its upgrade price multiplier on each call.
 */
#include "Kelpmoor/Economy/TruckYardWorkshop.h"

#include "Engine/Framework/GameInstance.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"

KP_IMPLEMENT_CLASS(ATruckYardWorkshop)

ATruckYardWorkshop::ATruckYardWorkshop()
{
    GarageName = TEXT("Truck Yard Workshop");
    WorkshopMesh = CreateWorkshopMesh(this, 0.6f);
    WorkshopPromptWidgetComponent = CreateWorkshopPrompt(this);
}

float ATruckYardWorkshop::GetUpgradePriceMultiplier() const
{
    const UGameInstance* Instance = GetGameInstance();
    // Without a game instance or fleet the multiplier is 1, so upgrades stay at full price.
    const UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    return Fleet ? Fleet->GetUpgradeDiscountMultiplier() : 1.f;
}

void ATruckYardWorkshop::SetWorkshopPromptVisible(bool bVisible)
{
    ShowWorkshopPrompt(WorkshopPromptWidgetComponent, bVisible);
}
