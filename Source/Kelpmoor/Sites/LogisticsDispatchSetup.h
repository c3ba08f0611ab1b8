#pragma once
// Placed once in a level: hands its drop-offs, waste haulers and default destination to the logistics dispatch
// when play begins.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"

class AWasteDropOffPointBase;
class ALogisticsVehicleBase;
class USceneComponent;

class ALogisticsDispatchSetup : public AActor
{
    KP_CLASS(ALogisticsDispatchSetup, AActor)

public:
    ALogisticsDispatchSetup();

    // Drop-offs whose full containers the haulers empty.
    TArray<AWasteDropOffPointBase*> DropOffs;
    // The haulers, in the order they are offered jobs.
    TArray<ALogisticsVehicleBase*> Haulers;
    // Where the hauled loads go.
    AWasteDropOffPointBase* DefaultDestination = nullptr;

    USceneComponent* Root = nullptr;

    void BeginPlay() override;
};
