#include "Kelpmoor/Sites/AccessGate.h"

#include "Engine/Physics/BoxComponent.h"
#include "Kelpmoor/Sites/WeighbridgeCheckpoint.h"

KP_BEGIN_CLASS(AAccessGate)
KP_PROPERTY(bIsExitGate, Editable)
KP_PROPERTY(ExitGateCloseSeconds, Editable)
KP_PROPERTY(TriggerExtent, Editable)
KP_PROPERTY(EntryTriggerForwardOffset, Editable)
KP_PROPERTY(ExitTriggerForwardOffset, Editable)
KP_REFERENCE(AssociatedWeighbridge, Editable)
KP_REFERENCE(AssociatedFacility, Editable)
KP_END_CLASS()

AAccessGate::AAccessGate()
{
    EntryTrigger = CreateDefaultSubobject<UBoxComponent>(FName(TEXT("EntryTrigger")));
    EntryTrigger->SetupAttachment(GetRootComponent());
    EntryTrigger->SetRelativeLocation(FVector(-300.0, 0.0, 0.0));
    EntryTrigger->SetBoxExtent(TriggerExtent);
    EntryTrigger->SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")));
    ExitTrigger = CreateDefaultSubobject<UBoxComponent>(FName(TEXT("ExitTrigger")));
    ExitTrigger->SetupAttachment(GetRootComponent());
    ExitTrigger->SetRelativeLocation(FVector(600.0, 0.0, 0.0));
    ExitTrigger->SetBoxExtent(TriggerExtent);
    ExitTrigger->SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")));
}
