#include "Kelpmoor/Jobs/AIHelperSubsystem.h"

KP_IMPLEMENT_CLASS(UAIHelperSubsystem)

bool UAIHelperSubsystem::SendHelperOut(int32 SlotNumber)
{
    return Slots.IsValidIndex(SlotNumber - 1);
}
