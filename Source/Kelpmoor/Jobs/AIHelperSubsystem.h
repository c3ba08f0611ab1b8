#pragma once
// The hired AI helper drivers and their slots.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Kelpmoor/Types/AIHelperRecords.h"

class UAIHelperSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UAIHelperSubsystem, UGameInstanceSubsystem)

public:
    TArray<FAIHelperSlot> Slots;

    // Sends the helper of a 1-based slot out; false when there is no such slot.
    bool SendHelperOut(int32 SlotNumber);
};
