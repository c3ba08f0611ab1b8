#include "Kelpmoor/Vehicle/VehicleWheelAnimationComponent.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/SceneComponent.h"

#include <cmath>

KP_IMPLEMENT_CLASS(UVehicleWheelAnimationComponent)

void UVehicleWheelAnimationComponent::MarkSteeredWheels()
{
    int32 FrontLeft = INDEX_NONE;
    int32 FrontRight = INDEX_NONE;
    auto LocalX = [this](int32 Index) {
        const USceneComponent* Root = Wheels[Index].Root;
        return Root ? Root->GetRelativeLocation().X : 0.0;
    };
    for (int32 Index = 0; Index < Wheels.Num(); ++Index)
    {
        Wheels[Index].bSteers = false;
        const USceneComponent* Root = Wheels[Index].Root;
        const double Y = Root ? Root->GetRelativeLocation().Y : 0.0;
        int32& Best = Y < 0.0 ? FrontLeft : FrontRight;
        if (Best == INDEX_NONE || LocalX(Index) > LocalX(Best))
        {
            Best = Index;
        }
    }
    if (FrontLeft != INDEX_NONE) Wheels[FrontLeft].bSteers = true;
    if (FrontRight != INDEX_NONE) Wheels[FrontRight].bSteers = true;
}

void UVehicleWheelAnimationComponent::AdvanceWheels(float SpeedCmPerSecond, float Steer, float DeltaSeconds)
{
    const float TargetSteer = FMath::Clamp(Steer, -1.f, 1.f) * MaxSteerDegrees;
    const float Ease = FMath::Clamp(SteerEaseRate * DeltaSeconds, 0.f, 1.f);
    for (FVanWheelInstance& Wheel : Wheels)
    {
        const float Radius = FMath::Max(Wheel.Radius, 1.f);
        const float DeltaDegrees = FMath::RadiansToDegrees(SpeedCmPerSecond * DeltaSeconds / Radius);
        float Spin = std::fmod(Wheel.SpinDegrees + DeltaDegrees, 360.f);
        if (Spin < 0.f) Spin += 360.f;
        Wheel.SpinDegrees = Spin;
        if (Wheel.bSteers)
        {
            Wheel.SteerDegrees += (TargetSteer - Wheel.SteerDegrees) * Ease;
        }
    }
}
