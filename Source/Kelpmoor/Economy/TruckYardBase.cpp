#include "Kelpmoor/Economy/TruckYardBase.h"

#include "Engine/Framework/SceneComponent.h"
#include "Engine/Physics/BoxComponent.h"
#include "Kelpmoor/Economy/PetrolStationBase.h"
#include "Kelpmoor/Economy/TruckYardWorkshop.h"

KP_BEGIN_CLASS(ATruckYardBase)
KP_PROPERTY(ParkedMaxSpeed, Editable)
KP_REFERENCE(FuelDepot, Editable)
KP_REFERENCE(Workshop, Editable)
KP_PROPERTY(ParkingBayWidth, Editable)
KP_PROPERTY(ParkingBayDepth, Editable)
KP_PROPERTY(ParkingWallClearance, Editable)
KP_PROPERTY(ParkingObstacleClearance, Editable)
KP_PROPERTY(bShowParkingBayMarkings, Editable)
KP_PROPERTY(ParkingBayMarkingColor, Editable)
KP_PROPERTY(RetrievalOffset, Editable)
KP_END_CLASS()

ATruckYardBase::ATruckYardBase()
{
    YardArea = CreateDefaultSubobject<UBoxComponent>(FName("YardArea"));
    YardArea->SetBoxExtent(FVector(3000.0, 3000.0, 1000.0));
    YardArea->SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")));
    SetRootComponent(YardArea);
    RetrievalPoint = CreateDefaultSubobject<USceneComponent>(FName("RetrievalPoint"));
    RetrievalPoint->SetupAttachment(YardArea);
    RetrievalPoint->SetRelativeLocation(FVector(-1350.0, 1000.0, 0.0));
}

FTransform ATruckYardBase::GetRetrievalTransform() const
{
    return RetrievalOffset * GetActorTransform();
}
