#include "Kelpmoor/Economy/TruckUpgradeComponent.h"

KP_BEGIN_CLASS(UTruckUpgradeComponent)
KP_PROPERTY(BaseWasteTypeCapacitiesKg, Editable)
KP_PROPERTY(bSharedCapacityPool, Editable)
KP_END_CLASS()

UTruckUpgradeComponent::UTruckUpgradeComponent()
{
    // The starter van carries household waste.
    FWasteTypeCapacity Mixed;
    Mixed.WasteType = EWasteType::MixedWaste;
    Mixed.CapacityKg = 500.f;
    BaseWasteTypeCapacitiesKg.Add(Mixed);
}

float UTruckUpgradeComponent::GetSharedPoolCapacityKg() const
{
    float Total = 0.f;
    for (const FWasteTypeCapacity& Entry : BaseWasteTypeCapacitiesKg)
    {
        Total += Entry.CapacityKg;
    }
    return Total;
}

bool UTruckUpgradeComponent::CanCollectWasteType(EWasteType WasteType) const
{
    return BaseWasteTypeCapacitiesKg.ContainsByPredicate(
        [WasteType](const FWasteTypeCapacity& Entry) { return Entry.WasteType == WasteType && Entry.CapacityKg > 0.f; });
}
