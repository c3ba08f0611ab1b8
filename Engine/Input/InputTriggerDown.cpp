/*
 * Registers the class; the inherited UpdateState already reports Triggered while actuated.
 */
#include "Engine/Input/InputTriggerDown.h"

KP_IMPLEMENT_CLASS(UInputTriggerDown)
