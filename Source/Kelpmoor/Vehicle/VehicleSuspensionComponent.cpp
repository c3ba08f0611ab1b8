#include "Kelpmoor/Vehicle/VehicleSuspensionComponent.h"

#include "Engine/Framework/Actor.h"
#include "Engine/Physics/SphereComponent.h"

KP_IMPLEMENT_CLASS(UVehicleSuspensionComponent)

void UVehicleSuspensionComponent::SetupWheels(USceneComponent* Chassis)
{
    Wheels.Empty();
    if (!Chassis)
    {
        return;
    }
    TArray<USceneComponent*> Children;
    Chassis->GetChildrenComponents(true, Children);
    for (USceneComponent* Child : Children)
    {
        if (!Child || !Child->ComponentHasTag(FName("Wheel")))
        {
            continue;
        }
        FVanSuspensionWheel Wheel;
        Wheel.WheelRoot = Child;
        Wheel.LocalPosition = Child->GetRelativeLocation();
        Wheel.RestRelativeLocation = Child->GetRelativeLocation();
        const FName ColliderName(*FString::Printf("WheelCollision_%d", Wheels.Num()));
        USphereComponent* Collider = NewObject<USphereComponent>(GetOwner(), ColliderName);
        Collider->SetSphereRadius(Wheel.Radius);
        Collider->SetupAttachment(Chassis);
        Collider->SetRelativeLocation(Wheel.LocalPosition);
        if (AActor* Owner = GetOwner())
        {
            Owner->AddOwnedComponent(Collider);
        }
        Wheel.Collider = Collider;
        Wheels.Add(Wheel);
    }
}

int32 UVehicleSuspensionComponent::GetGroundedWheelCount() const
{
    int32 Count = 0;
    for (const FVanSuspensionWheel& Wheel : Wheels)
    {
        Count += Wheel.bGrounded ? 1 : 0;
    }
    return Count;
}
