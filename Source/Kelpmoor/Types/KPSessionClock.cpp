/*
 * Works out from times passed in by the caller when a session should warn its players and when it
 * should end. Start stores the limits and the start time, SetPlayerCount keeps the phase and the
 * moment the session became empty, and TakeDueWarning and GetEndReason compare these with Now. No
 * clock is read here, so the calls must share one time base, in seconds.
 */
#include "Kelpmoor/Types/KPSessionClock.h"
#include <algorithm>

void FKPSessionClock::Start(double Now, double InEmptyGraceSeconds, double InLifetimeSeconds,
    double InNoJoinTimeoutSeconds, const TArray<double>& InWarningSeconds)
{
    EmptyGraceSeconds = InEmptyGraceSeconds;
    LifetimeSeconds = InLifetimeSeconds;
    NoJoinTimeoutSeconds = InNoJoinTimeoutSeconds;
    WarningSeconds = InWarningSeconds;
    StartTime = Now;
    EmptySince = PlayerCount < 1 ? Now : -1.0;
    Phase = PlayerCount > 0 ? 1 : 0;
    WarningsGiven.Init(false, WarningSeconds.Num());
}

void FKPSessionClock::SetPlayerCount(int32 Count, double Now)
{
    Count = std::max(Count, 0);
    if (Count > 0)
    {
        bHadPlayers = true;
        EmptySince = -1.0;
        if (Phase == 0)
        {
            Phase = 1;
        }
    }
    else if (PlayerCount > 0 || EmptySince < 0.0)
    {
        // Set only on the change to empty, so repeated reports of 0 players don't restart the
        // grace period.
        EmptySince = Now;
    }
    PlayerCount = Count;
}

TOptional<double> FKPSessionClock::TakeDueWarning(double Now)
{
    if (StartTime < 0.0 || LifetimeSeconds <= 0.0)
    {
        return {};
    }
    if (WarningsGiven.Num() != WarningSeconds.Num())
    {
        WarningsGiven.Init(false, WarningSeconds.Num());
    }
    const double TimeLeft = std::max(StartTime + LifetimeSeconds - Now, 0.0);
    TOptional<double> Announce;
    for (int32 i = 0; i < WarningSeconds.Num(); ++i)
    {
        const double Seconds = WarningSeconds[i];
        if (!WarningsGiven[i] && Seconds >= TimeLeft && Seconds < LifetimeSeconds)
        {
            // Several warnings can fall due at once: with 250 seconds left, 1800 and 300 are both
            // marked but only 300 is returned. One not shorter than the lifetime is never given.
            WarningsGiven[i] = true;
            if (!Announce.IsSet() || Seconds < Announce.GetValue())
            {
                Announce = Seconds;
            }
        }
    }
    return Announce;
}

TOptional<FString> FKPSessionClock::GetEndReason(double Now) const
{
    if (StartTime < 0.0 || Phase == 2 || Phase == 3)
    {
        return {};
    }
    if (LifetimeSeconds > 0.0 && Now - StartTime >= LifetimeSeconds)
    {
        return FString("The session reached its time limit.");
    }
    if (PlayerCount >= 1)
    {
        return {};
    }
    // With a grace of 60, a session empty since 1000 ends at 1060 unless bAwaitingReturn is set.
    const bool bEmptiedOut = bHadPlayers && !bAwaitingReturn && EmptySince >= 0.0 && Now - EmptySince >= EmptyGraceSeconds;
    const bool bNobodyCame = !bHadPlayers && NoJoinTimeoutSeconds > 0.0 && Now - StartTime >= NoJoinTimeoutSeconds;
    if (bEmptiedOut || bNobodyCame)
    {
        return FString("Everyone left.");
    }
    return {};
}

FString FKPSessionClock::MakeWarningMessage(const FString& TimeLeftText)
{
    return FString::Printf("This session reaches its time limit in %s. Bank your loads!", *TimeLeftText);
}
