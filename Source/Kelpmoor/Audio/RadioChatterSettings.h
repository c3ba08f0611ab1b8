#pragma once
// The mentor's radio chatter: lines per trigger with their chance and cooldown.
#include "Engine/Config/DeveloperSettings.h"
#include "Kelpmoor/Types/RadioRecords.h"

class URadioChatterSettings : public UDeveloperSettings
{
    KP_CLASS(URadioChatterSettings, UDeveloperSettings)

public:
    TArray<FRadioChatterLines> Lines;

    const FRadioChatterLines* FindTrigger(ERadioTrigger Trigger) const;
};
