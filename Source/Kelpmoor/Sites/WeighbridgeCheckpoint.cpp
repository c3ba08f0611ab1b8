#include "Kelpmoor/Sites/WeighbridgeCheckpoint.h"

#include "Engine/Physics/BoxComponent.h"
#include "Kelpmoor/Sites/AccessGate.h"

KP_BEGIN_CLASS(AWeighbridgeCheckpoint)
KP_PROPERTY(CheckpointName, Editable)
KP_PROPERTY(WeighingDurationSeconds, Editable)
KP_PROPERTY(AutoResetSeconds, Editable)
KP_PROPERTY(WeighAreaHalfExtent, Editable)
KP_REFERENCE(ControlledGate, Editable)
KP_END_CLASS()

AWeighbridgeCheckpoint::AWeighbridgeCheckpoint()
{
    CheckpointArea = CreateDefaultSubobject<UBoxComponent>(FName(TEXT("CheckpointArea")));
    SetRootComponent(CheckpointArea);
    CheckpointArea->SetBoxExtent(FVector(1000.0, 501.0, 250.0));
    CheckpointArea->SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")));
}
