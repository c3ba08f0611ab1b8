#include "Kelpmoor/Audio/RadioChatterSettings.h"

KP_BEGIN_CLASS(URadioChatterSettings)
KP_PROPERTY(Lines, Editable)
KP_END_CLASS()

const FRadioChatterLines* URadioChatterSettings::FindTrigger(ERadioTrigger Trigger) const
{
    return Lines.FindByPredicate([Trigger](const FRadioChatterLines& Entry) { return Entry.Trigger == Trigger; });
}
