#include "Kelpmoor/Sites/WasteWeighbridge.h"

#include "Engine/Physics/BoxComponent.h"

KP_BEGIN_CLASS(AWasteWeighbridge)
KP_PROPERTY(SiteName, Editable)
KP_PROPERTY(BaseDisposalCost, Editable)
KP_PROPERTY(FreeAllowanceKg, Editable)
KP_PROPERTY(CostPerKgOverAllowance, Editable)
KP_END_CLASS()

AWasteWeighbridge::AWasteWeighbridge()
{
    WeighTrigger = CreateDefaultSubobject<UBoxComponent>(FName(TEXT("WeighTrigger")));
    SetRootComponent(WeighTrigger);
    WeighTrigger->SetBoxExtent(FVector(400.0, 250.0, 100.0));
    WeighTrigger->SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")));
}
