#pragma once
// The hired AI helper drivers and their slots.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Delegates.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Kelpmoor/Types/AIHelperRecords.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnAIHelperSlotsChanged);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnAIHelperMessage, const FString&, Message, bool, bIsWarning);

class UAIHelperSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UAIHelperSubsystem, UGameInstanceSubsystem)

public:
    // Slots were added, a truck was taken away, or a driver's name changed.
    FOnAIHelperSlotsChanged OnSlotsChanged;
    // One line for the player; warnings show in amber.
    FOnAIHelperMessage OnHelperMessage;

    // In hiring order; the order is also the index of the premium helper perks.
    TArray<FAIHelperSlot> Slots;

    // Sends the helper of a 1-based slot out; false when there is no such slot.
    bool SendHelperOut(int32 SlotNumber);
};
