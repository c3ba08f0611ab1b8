#include "Kelpmoor/Sites/WasteCenterGate.h"

#include "Engine/Framework/SceneComponent.h"

KP_BEGIN_CLASS(AWasteCenterGate)
KP_PROPERTY(GateName, Editable)
KP_PROPERTY(OpenPitchDegrees, Editable)
KP_PROPERTY(SwingDurationSeconds, Editable)
KP_PROPERTY(bAutoCloseAfterDelay, Editable)
KP_PROPERTY(AutoCloseDelaySeconds, Editable)
KP_PROPERTY(bBlockWhenClosed, Editable)
KP_PROPERTY(ArmLengthCm, Editable)
KP_PROPERTY(bShowEndRest, Editable)
KP_END_CLASS()

AWasteCenterGate::AWasteCenterGate()
{
    SetRootComponent(CreateDefaultSubobject<USceneComponent>(FName("GateRoot")));
}
