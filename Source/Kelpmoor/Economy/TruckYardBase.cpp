#include "Kelpmoor/Economy/TruckYardBase.h"

#include "Engine/Framework/SceneComponent.h"

KP_BEGIN_CLASS(ATruckYardBase)
KP_PROPERTY(RetrievalOffset, Editable)
KP_END_CLASS()

ATruckYardBase::ATruckYardBase()
{
    SetRootComponent(CreateDefaultSubobject<USceneComponent>(FName("YardRoot")));
}

FTransform ATruckYardBase::GetRetrievalTransform() const
{
    return RetrievalOffset * GetActorTransform();
}
