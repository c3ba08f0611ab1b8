#pragma once
// The clock of a running co-op session: its phase, who is in it, and its lifetime: when to warn the players of the time limit and
// when the session ends (time limit, everyone left, nobody ever joined). Runtime only.
#include "Engine/Core/CoreMinimal.h"

struct FKPSessionClock
{
    double StartTime = -1.0; // below 0 switches the lifetime checks off
    double EmptySince = -1.0;
    int32 PlayerCount = 0;
    bool bHadPlayers = false;
    // Players who lost their connection may still come back: being empty ends nothing meanwhile.
    bool bAwaitingReturn = false;
    uint8 Phase = 0; // 0 until players are present, then 1; 2 and 3 suspend the end checks
    double EmptyGraceSeconds = 60.0;
    double LifetimeSeconds = 43200.0;
    double NoJoinTimeoutSeconds = 300.0;
    TArray<double> WarningSeconds = {1800.0, 300.0};
    TArray<bool> WarningsGiven;

    // Starts the bookkeeping at Now with the co-op settings' limits.
    void Start(double Now, double InEmptyGraceSeconds, double InLifetimeSeconds,
        double InNoJoinTimeoutSeconds, const TArray<double>& InWarningSeconds);
    // Takes a new player count.
    void SetPlayerCount(int32 Count, double Now);
    // Marks the warnings now due as given; returns the seconds of the smallest of them to announce.
    TOptional<double> TakeDueWarning(double Now);
    // The reason the session ends now, if it does.
    TOptional<FString> GetEndReason(double Now) const;
    // What every player is told when a warning is due, with the time left already worded.
    static FString MakeWarningMessage(const FString& TimeLeftText);
};
