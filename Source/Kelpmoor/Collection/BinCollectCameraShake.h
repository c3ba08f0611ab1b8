#pragma once
// The short thump of a bin emptied into the hopper, or of a load landing in a container.
#include "Engine/Render/LegacyCameraShake.h"

class UBinCollectCameraShake : public ULegacyCameraShake
{
    KP_CLASS(UBinCollectCameraShake, ULegacyCameraShake)

public:
    UBinCollectCameraShake();
};
