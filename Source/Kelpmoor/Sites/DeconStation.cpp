#include "Kelpmoor/Sites/DeconStation.h"

#include "Engine/Framework/SceneComponent.h"

KP_BEGIN_CLASS(ADeconStation)
KP_PROPERTY(WashHalfExtentCm, Editable)
KP_PROPERTY(WashSeconds, Editable)
KP_PROPERTY(MaxWashSpeedCmS, Editable)
KP_END_CLASS()

ADeconStation::ADeconStation()
{
    Root = CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root")));
    SetRootComponent(Root);
}
