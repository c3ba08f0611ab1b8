#include "Kelpmoor/Events/RandomEventSubsystem.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/World.h"

KP_IMPLEMENT_CLASS(URandomEventSubsystem)

double URandomEventSubsystem::Now() const
{
    const UWorld* World = GetWorld();
    return World ? World->GetTimeSeconds() : 0.0;
}

void URandomEventSubsystem::ApplySaveData(const FRandomEventSaveData& Data)
{
    if (!Data.bValid || bEventRunning)
    {
        return;
    }
    const double Time = Now();
    NextEventTime = Data.SecondsUntilNextEvent < 0.f ? -1.0 : Time + Data.SecondsUntilNextEvent;
    CooldownEndTimes.Empty();
    for (const auto& Pair : Data.CooldownSecondsLeft)
    {
        CooldownEndTimes.Add(Pair.Key, Time + FMath::Max(Pair.Value, 0.f));
    }
    LastType = Data.LastType;
}

void URandomEventSubsystem::WriteSaveData(FRandomEventSaveData& OutData) const
{
    const double Time = Now();
    OutData.bValid = true;
    OutData.SecondsUntilNextEvent = NextEventTime < 0.0 ? -1.f : float(FMath::Max(NextEventTime - Time, 0.0));
    OutData.CooldownSecondsLeft.Empty();
    for (const auto& Pair : CooldownEndTimes)
    {
        OutData.CooldownSecondsLeft.Add(Pair.Key, float(FMath::Max(Pair.Value - Time, 0.0)));
    }
    OutData.LastType = LastType;
}
