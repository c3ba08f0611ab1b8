#pragma once
// A site entrance or exit barrier: an entry gate opens for a vehicle its weighbridge checkpoint has admitted, an
// exit gate opens by itself.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Kelpmoor/Sites/WasteCenterGate.h"

class AWeighbridgeCheckpoint;
class UBoxComponent;

class AAccessGate : public AWasteCenterGate
{
    KP_CLASS(AAccessGate, AWasteCenterGate)

public:
    AAccessGate();

    // Exit gate (opens by itself) instead of an entry gate.
    bool bIsExitGate = false;
    // An exit gate closes this long after it opened, s.
    float ExitGateCloseSeconds = 15.f;
    // Half extent of both trigger boxes, cm.
    FVector TriggerExtent = FVector(200.0, 300.0, 150.0);
    // X of the entry trigger under the gate root, cm.
    float EntryTriggerForwardOffset = -300.f;
    // X of the exit trigger under the gate root, cm.
    float ExitTriggerForwardOffset = 600.f;
    // The checkpoint whose fee admits vehicles.
    AWeighbridgeCheckpoint* AssociatedWeighbridge = nullptr;
    // The site the gate belongs to.
    AActor* AssociatedFacility = nullptr;

    UBoxComponent* EntryTrigger = nullptr;
    UBoxComponent* ExitTrigger = nullptr;
};
