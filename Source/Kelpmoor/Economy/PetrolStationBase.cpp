#include "Kelpmoor/Economy/PetrolStationBase.h"

#include "Engine/Physics/BoxComponent.h"

KP_BEGIN_CLASS(APetrolStationBase)
KP_PROPERTY(StationName, Editable)
KP_PROPERTY(FuelPricePerLitre, Editable)
KP_PROPERTY(bStationMeshBlocks, Editable)
KP_PROPERTY(bHasEVCharging, Editable)
KP_PROPERTY(EVChargePricePerUnit, Editable)
KP_END_CLASS()

APetrolStationBase::APetrolStationBase()
{
    PumpArea = CreateDefaultSubobject<UBoxComponent>(FName(TEXT("PumpArea")));
    SetRootComponent(PumpArea);
    PumpArea->SetBoxExtent(FVector(1000.0, 1650.0, 150.0));
    PumpArea->SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")));
    EVChargeArea = CreateDefaultSubobject<UBoxComponent>(FName(TEXT("EVChargeArea")));
    EVChargeArea->SetupAttachment(PumpArea);
    EVChargeArea->SetRelativeLocation(FVector(1500.0, -100.0, 0.0));
    EVChargeArea->SetBoxExtent(FVector(340.0, 1500.0, 150.0));
    EVChargeArea->SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")));
}
