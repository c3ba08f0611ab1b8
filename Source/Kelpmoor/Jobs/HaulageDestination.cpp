#include "Kelpmoor/Jobs/HaulageDestination.h"

#include "Engine/Framework/SceneComponent.h"

KP_BEGIN_CLASS(AHaulageDestination)
KP_PROPERTY(PayoutMultiplierScale, Editable)
KP_END_CLASS()

AHaulageDestination::AHaulageDestination()
{
    SetRootComponent(CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root"))));
}
