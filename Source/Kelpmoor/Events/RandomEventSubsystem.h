#pragma once
// Random roadside events and house clearances: one at a time, with cooldowns per type.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/WorldSubsystem.h"
#include "Kelpmoor/Types/EventRecords.h"
#include "Kelpmoor/Types/WorldSaveRecords.h"

class URandomEventSubsystem : public UWorldSubsystem
{
    KP_CLASS(URandomEventSubsystem, UWorldSubsystem)

public:
    FActiveRandomEvent ActiveEvent;
    bool bEventRunning = false;
    // World time of the next event; negative when none is scheduled.
    double NextEventTime = -1.0;
    // Cooldown end times by event type (world seconds).
    TMap<uint8, double> CooldownEndTimes;
    int32 LastType = -1;

    FActiveRandomEvent GetActiveEvent() const { return ActiveEvent; }
    // When valid and no event runs: schedules the next event (none for a negative delay) and restores the
    // cooldowns and the last type.
    void ApplySaveData(const FRandomEventSaveData& Data);
    void WriteSaveData(FRandomEventSaveData& OutData) const;

protected:
    double Now() const;
};
