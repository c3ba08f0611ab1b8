#pragma once
// The waste centre's access gate.
#include "Engine/Framework/Actor.h"

class AWasteCenterGate : public AActor
{
    KP_CLASS(AWasteCenterGate, AActor)

public:
    AWasteCenterGate();

    FString GateName = TEXT("Waste Center Gate");
    // Arm pitch when fully open, degrees.
    float OpenPitchDegrees = 85.f;
    float SwingDurationSeconds = 1.5f;
    // Opening starts a countdown that closes the gate.
    bool bAutoCloseAfterDelay = true;
    float AutoCloseDelaySeconds = 8.f;
    // The blocker box becomes solid while the gate is closed.
    bool bBlockWhenClosed = false;
    // Arm length, cm (at least 100).
    float ArmLengthCm = 800.f;
    bool bShowEndRest = true;
};
