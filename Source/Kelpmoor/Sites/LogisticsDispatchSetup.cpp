/*
 * Passes the level's lists to the dispatch subsystem in a deliberate order: haulers, then
 * drop-offs, then the destination. A full drop-off can therefore find a hauler at once if a
 * destination is already set, and otherwise waits for the last step.
 */
#include "Kelpmoor/Sites/LogisticsDispatchSetup.h"

#include "Engine/Framework/SceneComponent.h"
#include "Kelpmoor/Sites/LogisticsDispatchSubsystem.h"
#include "Kelpmoor/Sites/LogisticsVehicleBase.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"

KP_BEGIN_CLASS(ALogisticsDispatchSetup)
KP_REFERENCE_ARRAY(DropOffs, Editable)
KP_REFERENCE_ARRAY(Haulers, Editable)
KP_REFERENCE(DefaultDestination, Editable)
KP_END_CLASS()

ALogisticsDispatchSetup::ALogisticsDispatchSetup()
{
    Root = CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root")));
    SetRootComponent(Root);
}

void ALogisticsDispatchSetup::BeginPlay()
{
    Super::BeginPlay();
    ULogisticsDispatchSubsystem* Dispatch = ULogisticsDispatchSubsystem::Get(this);
    if (!Dispatch) return;
    for (ALogisticsVehicleBase* Hauler : Haulers)
        if (IsValid(Hauler)) Dispatch->RegisterVehicle(Hauler);
    for (AWasteDropOffPointBase* DropOff : DropOffs)
    {
        if (!IsValid(DropOff)) continue;
        Dispatch->RegisterDropOff(DropOff);
        // A store that was saved full is queued at once; it will not report full again.
        if (DropOff->IsFull()) Dispatch->HandleContainerFilled(DropOff);
    }
    // With no valid destination here, the subsystem keeps whichever one it has.
    if (IsValid(DefaultDestination)) Dispatch->SetDefaultDestination(DefaultDestination);
}
