#pragma once
// The sphere sensor every "press F" point of the vehicle builds on, and the collection component too.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Physics/SphereComponent.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnInteractionPromptChanged, bool, bVisible, const FText&, PromptText);

class UInteractionSensorComponent : public USphereComponent
{
    KP_CLASS(UInteractionSensorComponent, USphereComponent)

public:
    // Re-announces the component's current prompt to whoever just bound to it; the sensor itself has none.
    virtual void RefreshPrompt() {}
};
