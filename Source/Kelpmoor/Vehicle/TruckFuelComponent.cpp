#include "Kelpmoor/Vehicle/TruckFuelComponent.h"

#include "Engine/Core/Math/MathUtility.h"

KP_BEGIN_CLASS(UTruckFuelComponent)
KP_PROPERTY(MaxFuel, Editable)
KP_PROPERTY(CurrentFuel, Plain)
KP_PROPERTY(FuelConsumptionIdle, Editable)
KP_PROPERTY(FuelConsumptionDriving, Editable)
KP_PROPERTY(MaxLoadConsumptionMultiplier, Editable)
KP_END_CLASS()

void UTruckFuelComponent::SetMaxFuel(float NewMaxFuel)
{
    if (!bHasBaseMaxFuel)
    {
        BaseMaxFuel = MaxFuel;
        bHasBaseMaxFuel = true;
    }
    MaxFuel = FMath::Max(NewMaxFuel, 0.f);
    CurrentFuel = FMath::Clamp(CurrentFuel, 0.f, MaxFuel);
}

void UTruckFuelComponent::SetCurrentFuel(float NewCurrentFuel)
{
    CurrentFuel = FMath::Clamp(NewCurrentFuel, 0.f, MaxFuel);
}
