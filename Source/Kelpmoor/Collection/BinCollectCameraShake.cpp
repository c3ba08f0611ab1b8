#include "Kelpmoor/Collection/BinCollectCameraShake.h"

KP_IMPLEMENT_CLASS(UBinCollectCameraShake)

UBinCollectCameraShake::UBinCollectCameraShake()
{
    OscillationDuration = 0.35f;
    OscillationBlendInTime = 0.03f;
    OscillationBlendOutTime = 0.2f;
    RotOscillation.Pitch.Amplitude = 0.6f;
    RotOscillation.Pitch.Frequency = 18.f;
    RotOscillation.Roll.Amplitude = 0.3f;
    RotOscillation.Roll.Frequency = 14.f;
    LocOscillation.Z.Amplitude = 2.f;
    LocOscillation.Z.Frequency = 20.f;
}
