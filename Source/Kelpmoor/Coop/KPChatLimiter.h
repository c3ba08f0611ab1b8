#pragma once
// The host's judge of one player's chat: the owner's mute, a pause after flooding, empty and overlong
// lines, repeats within 10 s and the line rate. One lives in each crew member's record.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Text.h"

// The limits of one check, from the co-op settings.
struct FKPChatLimits
{
    int32 MaxChars = 200;
    int32 RateCount = 5;
    double RateWindowSeconds = 10.0;
};

struct FKPChatLimiter
{
    // What a check says.
    enum EResult : int32
    {
        Accepted = 0,
        Empty = 1,
        TooFast = 2,
        Duplicate = 3,
        Flood = 4,
        Muted = 5,
        TooLong = 6,
    };
    // The same text again within this is a repeat; three refusals within the violation window pause
    // the player for the pause.
    static constexpr double RepeatWindowSeconds = 10.0;
    static constexpr double ViolationWindowSeconds = 30.0;
    static constexpr int32 ViolationsToPause = 3;
    static constexpr double PauseSeconds = 60.0;

    int32 RateCount = 5;
    double RateWindowSeconds = 10.0;
    // When the lines inside the window were accepted.
    TArray<double> SendTimes;
    FString LastText;
    double LastTextTime = -1000.0;
    // When the recent refusals for rate or repetition happened.
    TArray<double> ViolationTimes;
    double PausedUntil = 0.0;
    // Muted by the session owner (until unmuted, across a rejoin).
    bool bMuted = false;

    FKPChatLimiter()
    {
        SendTimes.Reserve(8);
        ViolationTimes.Reserve(8);
    }

    // Judges Text (already cleaned) at Now; an accepted line is counted.
    EResult Check(const FString& Text, double Now, const FKPChatLimits& Limits);
    // How long until the rate lets the next line through (0 unless the rate is used up).
    double GetWaitSeconds(double Now) const;
    // What the sender reads for a refusal ("Slow down: you can send again in {0} s." with the seconds
    // rounded up); empty for an accepted or empty line.
    static FText ChatRejectText(int32 Result, double Seconds);

private:
    EResult AddViolation(EResult Result, double Now);
};
