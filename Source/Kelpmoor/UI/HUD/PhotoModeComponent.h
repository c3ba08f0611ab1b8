#pragma once
// Photo mode: a free camera around the vehicle and screenshots, and the offer of a shift highlight photo
// when a milestone is presented.
#include "Engine/Framework/ActorComponent.h"
#include "Kelpmoor/Types/EventRecords.h"
#include "Kelpmoor/Types/VehiclePartRecords.h"

class UPhotoModeComponent : public UActorComponent
{
    KP_CLASS(UPhotoModeComponent, UActorComponent)

public:
    FPhotoCameraState CameraState;
    bool bPhotoModeActive = false;
    // The milestone whose shift highlight photo is on offer; None when there is no offer.
    FName OfferedHighlightMilestoneId;

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
    void HandleMilestonePresented(const FMilestonePresentation& Presentation);
};
