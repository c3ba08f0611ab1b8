/*
 * Tracks how long a session has run and how long it has stood empty, and from that decides the
 * warnings and the end. Start sets the limits, ReportPlayerCount keeps EmptySince and JoinState in
 * step with the players, and the later checks compare these with Now. Taking a warning uses it up,
 * while GetEndReason changes nothing and can be asked repeatedly.
 */
#include "Kelpmoor/Types/KPSessionLifetime.h"
#include <algorithm>

void FKPSessionLifetime::Start(double Now, double InEmptyGraceSeconds, double InMaxSessionLifetimeSeconds,
    double InNoJoinTimeoutSeconds, const TArray<double>& InLifetimeWarningSeconds)
{
    EmptyGraceSeconds = InEmptyGraceSeconds;
    MaxSessionLifetimeSeconds = InMaxSessionLifetimeSeconds;
    NoJoinTimeoutSeconds = InNoJoinTimeoutSeconds;
    LifetimeWarningSeconds = InLifetimeWarningSeconds;
    StartTime = Now;
    // A count reported before Start is honoured: with players present the session doesn't begin as
    // empty.
    EmptySince = PlayerCount < 1 ? Now : -1.0;
    JoinState = PlayerCount > 0 ? 1 : 0;
    WarningsGiven.Init(false, LifetimeWarningSeconds.Num());
}

void FKPSessionLifetime::ReportPlayerCount(int32 Count, double Now)
{
    Count = std::max(Count, 0);
    if (Count > 0)
    {
        bHadPlayers = true;
        EmptySince = -1.0;
        if (JoinState == 0)
        {
            JoinState = 1;
        }
    }
    else if (PlayerCount > 0 || EmptySince < 0.0)
    {
        EmptySince = Now;
    }
    PlayerCount = Count;
}

TOptional<double> FKPSessionLifetime::TakeDueWarning(double Now)
{
    if (StartTime < 0.0 || MaxSessionLifetimeSeconds <= 0.0)
    {
        return {};
    }
    if (WarningsGiven.Num() < LifetimeWarningSeconds.Num())
    {
        // SetNum keeps the marks already made, so a list that has grown doesn't repeat earlier
        // warnings.
        WarningsGiven.SetNum(LifetimeWarningSeconds.Num());
    }
    const double TimeLeft = std::max(StartTime + MaxSessionLifetimeSeconds - Now, 0.0);
    TOptional<double> Announce;
    for (int32 i = 0; i < LifetimeWarningSeconds.Num(); ++i)
    {
        const double Seconds = LifetimeWarningSeconds[i];
        if (!WarningsGiven[i] && Seconds >= TimeLeft && Seconds < MaxSessionLifetimeSeconds)
        {
            WarningsGiven[i] = true;
            if (!Announce.IsSet() || Seconds < Announce.GetValue())
            {
                Announce = Seconds;
            }
        }
    }
    return Announce;
}

TOptional<FString> FKPSessionLifetime::GetEndReason(double Now) const
{
    // In states 2 and 3 not even the time limit gives a reason to end.
    if (StartTime < 0.0 || JoinState == 2 || JoinState == 3)
    {
        return {};
    }
    if (MaxSessionLifetimeSeconds > 0.0 && Now - StartTime >= MaxSessionLifetimeSeconds)
    {
        return FString("The session reached its time limit.");
    }
    if (PlayerCount >= 1)
    {
        return {};
    }
    const bool bEmptiedOut = bHadPlayers && EmptySince >= 0.0 && Now - EmptySince >= EmptyGraceSeconds;
    // Applies only while no one has ever joined; a timeout of 0 or less turns it off.
    const bool bNobodyCame = !bHadPlayers && NoJoinTimeoutSeconds > 0.0 && Now - StartTime >= NoJoinTimeoutSeconds;
    if (bEmptiedOut || bNobodyCame)
    {
        return FString("Everyone left.");
    }
    return {};
}

FString FKPSessionLifetime::MakeWarningMessage(const FString& TimeLeftText)
{
    return FString::Printf("This session reaches its time limit in %s. Bank your loads!", *TimeLeftText);
}
