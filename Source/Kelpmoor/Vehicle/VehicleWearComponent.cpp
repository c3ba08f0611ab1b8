#include "Kelpmoor/Vehicle/VehicleWearComponent.h"

#include "Engine/Core/Math/MathUtility.h"

KP_BEGIN_CLASS(UVehicleWearComponent)
KP_PROPERTY(Condition, Plain)
KP_END_CLASS()

void UVehicleWearComponent::SetCondition(float Percent)
{
    Condition = FMath::Clamp(Percent, 0.f, 100.f);
}
