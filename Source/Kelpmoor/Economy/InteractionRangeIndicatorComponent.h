#pragma once
// A ring on the ground around the vehicle showing the reach of one of its interaction spheres.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Framework/SceneComponent.h"

class UInteractionRangeIndicatorComponent : public USceneComponent
{
    KP_CLASS(UInteractionRangeIndicatorComponent, USceneComponent)

public:
    // The class of the vehicle's sphere whose reach the ring shows.
    UClass* SphereComponentClass = nullptr;
    FColor IndicatorColor = FColor(255, 255, 255, 255);
};
