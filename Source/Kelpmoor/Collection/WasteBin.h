#pragma once
// A bin at a property: fills over time, is emptied by the vehicle and can be knocked over.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Kelpmoor/Collection/CollectibleItem.h"

class AWasteBin : public ACollectibleItem
{
    KP_CLASS(AWasteBin, ACollectibleItem)

public:
    AWasteBin();

    float CurrentFillKg = 0.f;
    float MaxCapacityKg = 60.f;
    float LocalReputation = 50.f;
    bool bIsOverflowBin = false;
    // The resident has put the bin away.
    bool bPutAway = false;
    // Street or place name of the bin ("around %s").
    FText LocationDisplayName;
    // How far the bin may stand from its home spot and still count as home, cm.
    float HomeToleranceCm = 150.f;
    // Litter spilled by the last knock-over, kg.
    float LastSpilledKg = 0.f;

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;

    FText GetLocationDisplayName() const { return LocationDisplayName; }
    bool IsAwayFromHome() const;
    // Knocks the bin over along the horizontal part of PushDirection and spills Strength (0..1) of its fill;
    // false and nothing happens when its mesh does not simulate physics, it is being destroyed, put away
    // or away from home.
    bool KnockOver(const FVector& PushDirection, float Strength);

    const FVector& GetHomeLocation() const { return HomeLocation; }

protected:
    FVector HomeLocation = FVector(0.0, 0.0, 0.0);
    bool bHomeSet = false;
};
