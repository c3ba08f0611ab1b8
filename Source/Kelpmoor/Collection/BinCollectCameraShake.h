#pragma once
// The short shake of a collection: a quick vertical bob with a little pitch and roll.
#include "Engine/Render/CameraShakeBase.h"

class UBinCollectCameraShake : public UCameraShakeBase
{
    KP_CLASS(UBinCollectCameraShake, UCameraShakeBase)

public:
    UBinCollectCameraShake();
};
