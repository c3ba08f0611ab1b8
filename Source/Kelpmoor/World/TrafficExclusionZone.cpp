#include "Kelpmoor/World/TrafficExclusionZone.h"

#include "Engine/Physics/BoxComponent.h"

KP_BEGIN_CLASS(ATrafficExclusionZone)
KP_PROPERTY(bExcludeIfAnyPartInside, Editable)
KP_END_CLASS()

ATrafficExclusionZone::ATrafficExclusionZone()
{
    Box = CreateDefaultSubobject<UBoxComponent>(FName("Box"));
    SetRootComponent(Box);
}
