#pragma once
// The vehicle side of container haulage: hitching containers and delivering them.
#include "Kelpmoor/Vehicle/InteractionPromptComponent.h"

class AWasteDropOffPointBase;

class UContainerHaulageComponent : public UInteractionPromptComponent
{
    KP_CLASS(UContainerHaulageComponent, UInteractionPromptComponent)

public:
    UContainerHaulageComponent();

    // The job whose container the vehicle tows; 0 when it tows nothing.
    int32 HauledJobId = 0;
    // The bay the towed container came from.
    TWeakObjectPtr<AWasteDropOffPointBase> HauledSourceBay;
    // The load the towed container adds to the vehicle, kg.
    float TowedWeightKg = 0.f;

    // The haulage action where the vehicle stands (hitch, drop, deliver); false when there is none.
    bool TryPerformAction();
    // Takes the bay's container in tow for the job and adds the towed load to the vehicle.
    void AttachContainer(AWasteDropOffPointBase* SourceBay, int32 JobId, float TowedKg);
    // Drops the towed container; the towed load goes back to 0.
    void ReleaseContainer();
    // A vehicle that ends play while towing hands its container back to the haulage jobs.
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
};
