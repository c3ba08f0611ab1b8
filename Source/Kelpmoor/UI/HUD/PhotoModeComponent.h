#pragma once
// Photo mode: a free camera around the vehicle and screenshots.
#include "Engine/Framework/ActorComponent.h"
#include "Kelpmoor/Types/VehiclePartRecords.h"

class UPhotoModeComponent : public UActorComponent
{
    KP_CLASS(UPhotoModeComponent, UActorComponent)

public:
    FPhotoCameraState CameraState;
    bool bPhotoModeActive = false;
};
