#include "Kelpmoor/Economy/GarageWorkshopBase.h"

#include "Engine/Framework/SceneComponent.h"
#include "Engine/Physics/BoxComponent.h"

KP_BEGIN_CLASS(AGarageWorkshopBase)
KP_PROPERTY(GarageName, Editable)
KP_END_CLASS()

AGarageWorkshopBase::AGarageWorkshopBase()
{
    GarageArea = CreateDefaultSubobject<UBoxComponent>(FName(TEXT("GarageArea")));
    SetRootComponent(GarageArea);
    GarageArea->SetBoxExtent(FVector(1900.0, 3400.0, 1000.0));
    GarageArea->SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")));
    RecoverySpawnPoint = CreateDefaultSubobject<USceneComponent>(FName(TEXT("RecoverySpawnPoint")));
    RecoverySpawnPoint->SetupAttachment(GarageArea);
    RecoverySpawnPoint->SetRelativeLocation(FVector(2100.0, 0.0, 0.0));
}
