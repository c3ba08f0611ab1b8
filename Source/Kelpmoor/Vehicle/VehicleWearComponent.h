#pragma once
// Wear of the vehicle's parts over distance driven; speaks to the player through ready-made messages.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Framework/ActorComponent.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnVehicleWearMessage, const FString&, Message, const FLinearColor&,
                                             Color);

class UVehicleWearComponent : public UActorComponent
{
    KP_CLASS(UVehicleWearComponent, UActorComponent)

public:
    FOnVehicleWearMessage OnWearMessage;

    // Condition of the vehicle's parts, percent.
    float GetCondition() const { return Condition; }
    // Sets the condition within 0..100 (a fleet record restored on spawn, a service).
    void SetCondition(float Percent);

protected:
    float Condition = 100.f;
};
