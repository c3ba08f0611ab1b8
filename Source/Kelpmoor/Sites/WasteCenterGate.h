#pragma once
// The waste centre's access gate.
#include "Engine/Framework/Actor.h"

class AWasteCenterGate : public AActor
{
    KP_CLASS(AWasteCenterGate, AActor)

public:
    AWasteCenterGate();
};
