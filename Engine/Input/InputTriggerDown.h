#pragma once
// Triggers every frame the input is actuated.
#include "Engine/Input/InputTrigger.h"

class UInputTriggerDown : public UInputTrigger
{
    KP_CLASS(UInputTriggerDown, UInputTrigger)
};
