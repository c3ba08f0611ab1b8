/*
 * Decides whether a player's chat line may go out and how long a refused sender waits. Check tests
 * in a fixed order; only repeats and lines over the rate pass through AddViolation, which can
 * start a pause.
 */
#include "Kelpmoor/Coop/KPChatLimiter.h"

#include "Kelpmoor/Coop/KPCoop.h"

#include <algorithm>
#include <cmath>

FKPChatLimiter::EResult FKPChatLimiter::Check(const FString& Text, double Now, const FKPChatLimits& Limits)
{
    if (bMuted)
    {
        return Muted;
    }
    // Returns before any counting, so lines tried during a pause do not lengthen it.
    if (Now < PausedUntil)
    {
        return Flood;
    }
    if (Text.IsEmpty())
    {
        return Empty;
    }
    if (KPCoop::DecodeUtf8(Text).Num() > Limits.MaxChars)
    {
        return TooLong;
    }
    // Compares with the last accepted line only, so a refused repeat does not restart the 10 s.
    if (Text.Equals(LastText, ESearchCase::IgnoreCase) && Now - LastTextTime < RepeatWindowSeconds)
    {
        return AddViolation(Duplicate, Now);
    }
    // Kept so that GetWaitSeconds works with the limits of the latest rate check.
    RateCount = Limits.RateCount;
    RateWindowSeconds = Limits.RateWindowSeconds;
    SendTimes.RemoveAll([this, Now](double Time) { return Now - Time >= RateWindowSeconds; });
    if (SendTimes.Num() < RateCount)
    {
        SendTimes.Add(Now);
        LastText = Text;
        LastTextTime = Now;
        return Accepted;
    }
    return AddViolation(TooFast, Now);
}

FKPChatLimiter::EResult FKPChatLimiter::AddViolation(EResult Result, double Now)
{
    ViolationTimes.RemoveAll([Now](double Time) { return Now - Time >= ViolationWindowSeconds; });
    ViolationTimes.Add(Now);
    if (ViolationTimes.Num() >= ViolationsToPause)
    {
        PausedUntil = Now + PauseSeconds;
        // After the pause the count starts again from nothing.
        ViolationTimes.Reset();
        return Flood;
    }
    return Result;
}

double FKPChatLimiter::GetWaitSeconds(double Now) const
{
    if (SendTimes.Num() < RateCount || SendTimes.IsEmpty())
    {
        return 0.0;
    }
    double Earliest = SendTimes[0];
    for (const double Time : SendTimes)
    {
        if (Now - Time < RateWindowSeconds) Earliest = std::min(Earliest, Time);
    }
    // With 5 lines per 10 s sent at 0, 1, 2, 3 and 4, a try at 5 waits 0 + 10 - 5 = 5 s.
    return std::max(Earliest + RateWindowSeconds - Now, 0.0);
}

FText FKPChatLimiter::ChatRejectText(int32 Result, double Seconds)
{
    switch (Result)
    {
    case TooFast:
        return FText::Format(NSLOCTEXT("KPChat", "TooFast", "Slow down: you can send again in {0} s."),
                             FText::AsNumber(static_cast<int32>(std::ceil(Seconds))));
    case Duplicate: return NSLOCTEXT("KPChat", "Duplicate", "You just sent that.");
    // The minute is fixed text and must be changed together with PauseSeconds.
    case Flood: return NSLOCTEXT("KPChat", "Flood", "Too many messages: chat is paused for you for a minute.");
    case Muted: return NSLOCTEXT("KPChat", "Muted", "The session owner has muted you.");
    case TooLong: return NSLOCTEXT("KPChat", "TooLong", "That message is too long.");
    default: return FText::GetEmpty();
    }
}
