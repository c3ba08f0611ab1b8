#pragma once
// Works out how far the interaction sensor of a given class reaches on the player's vehicle, for the ring
// a site or the vehicle shows around itself while it is switched on.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Framework/SceneComponent.h"

class UInteractionRangeIndicatorComponent : public USceneComponent
{
    KP_CLASS(UInteractionRangeIndicatorComponent, USceneComponent)

public:
    UInteractionRangeIndicatorComponent();

    // The class of the vehicle's sphere whose reach the ring shows.
    UClass* SphereComponentClass = nullptr;
    FColor IndicatorColor = FColor(255, 255, 255, 255);
    bool bShowInteractionRange = false;

    void BeginPlay() override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

    // The sphere's radius on player 0's pawn (scaled), else the class default's; 0 without a sphere class.
    float GetIndicatorRadius() const;
    float GetLastRadius() const { return LastRadius; }

private:
    float LastRadius = 0.f;
};
