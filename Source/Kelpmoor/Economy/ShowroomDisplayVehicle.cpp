#include "Kelpmoor/Economy/ShowroomDisplayVehicle.h"

#include "Engine/Physics/SphereComponent.h"

KP_BEGIN_CLASS(AShowroomDisplayVehicle)
KP_PROPERTY(VehicleType, Editable)
KP_PROPERTY(TriggerMargin, Editable)
KP_PROPERTY(bRequireConfirm, Editable)
KP_END_CLASS()

AShowroomDisplayVehicle::AShowroomDisplayVehicle()
{
    PurchaseSphere = CreateDefaultSubobject<USphereComponent>(FName(TEXT("PurchaseSphere")));
    SetRootComponent(PurchaseSphere);
    PurchaseSphere->SetSphereRadius(1200.f);
    PurchaseSphere->SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")));
}
