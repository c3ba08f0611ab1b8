/*
 * Turns a change of trigger state into a mask of events, and picks a single event back out of such
 * a mask.
 */
#include "Engine/Input/InputActionInstance.h"

// The order of the list decides: Started with Triggered reports Triggered, while Started with
// Ongoing reports Started.
ETriggerEvent FInputActionInstance::GetTriggerEvent() const
{
    // The most telling single event, for callers that want one.
    for (ETriggerEvent E : {ETriggerEvent::Triggered, ETriggerEvent::Completed, ETriggerEvent::Canceled,
                            ETriggerEvent::Started, ETriggerEvent::Ongoing})
        if (HasEvent(E)) return E;
    return ETriggerEvent::None;
}

FTriggerEventMask FInputActionInstance::EventsFor(ETriggerState Last, ETriggerState Now)
{
    auto M = [](ETriggerEvent E) { return FTriggerEventMask(E); };
    switch (Last)
    {
    case ETriggerState::None:
        if (Now == ETriggerState::Ongoing) return M(ETriggerEvent::Started) | M(ETriggerEvent::Ongoing);
        if (Now == ETriggerState::Triggered) return M(ETriggerEvent::Started) | M(ETriggerEvent::Triggered);
        return 0;
    case ETriggerState::Ongoing:
        // Only the last state counts: an action that went from Triggered back to Ongoing and then
        // to None ends with Canceled, not Completed.
        if (Now == ETriggerState::None) return M(ETriggerEvent::Canceled);
        return M(Now == ETriggerState::Ongoing ? ETriggerEvent::Ongoing : ETriggerEvent::Triggered);
    case ETriggerState::Triggered:
        if (Now == ETriggerState::None) return M(ETriggerEvent::Completed);
        return M(Now == ETriggerState::Ongoing ? ETriggerEvent::Ongoing : ETriggerEvent::Triggered);
    }
    return 0;
}
