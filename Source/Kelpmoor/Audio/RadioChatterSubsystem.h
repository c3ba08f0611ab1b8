#pragma once
// The mentor speaking over the radio when something happens: one line per trigger, gated by chance and
// cooldown.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/WorldSubsystem.h"
#include "Kelpmoor/Types/RadioRecords.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnRadioChatterLine, ERadioTrigger, Trigger, const FString&, Line);

class URadioChatterSubsystem : public UWorldSubsystem
{
    KP_CLASS(URadioChatterSubsystem, UWorldSubsystem)

public:
    static URadioChatterSubsystem* Get(const UObject* WorldContext);

    FOnRadioChatterLine OnChatterLine;
    // World time each trigger may speak again.
    TMap<ERadioTrigger, double> NextAllowedTime;
    TArray<FString> SpokenLines;

    // Speaks one of the trigger's lines when it has lines and passes its chance and cooldown; true if spoken.
    bool TriggerLine(ERadioTrigger Trigger, int32 Arg);
};
