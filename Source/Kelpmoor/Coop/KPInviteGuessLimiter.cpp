/*
 * Counts wrong invite codes per address and per session over a sliding window and turns too many
 * into a wait. Knock comes before a code is looked at, and NoteWrong follows for a code that
 * proved wrong; both work on the record Find picks, which is the shared Overflow once the map is
 * full. Every Now must come from the same clock, in seconds.
 */
#include "Kelpmoor/Coop/KPInviteGuessLimiter.h"

#include <algorithm>

void FKPInviteGuessLimiter::Forget(double Now)
{
    // Skips the scan until a kept record can have expired, so a stream of new addresses against a
    // full map does not walk it each time.
    if (Now < NextForgetAt) return;
    double Next = -1.0;
    Addresses.RemoveAll([&](const TPair<FString, FRecord>& Pair) {
        if (Pair.Value.KeepUntil > Now)
        {
            Next = Next < 0.0 ? Pair.Value.KeepUntil : std::min(Next, Pair.Value.KeepUntil);
            return false;
        }
        ForgottenTurnedAway += Pair.Value.TurnedAway;
        return true;
    });
    // Nothing to forget before the earliest of those kept; with none kept, the next full memory looks again.
    NextForgetAt = Next < 0.0 ? Now : Next;
}

FKPInviteGuessLimiter::FRecord* FKPInviteGuessLimiter::Find(const FString& Address, double Now, bool bCreate)
{
    if (FRecord* Own = Addresses.Find(Address)) return Own;
    if (Addresses.Num() >= MaxAddresses) Forget(Now);
    // Applies to reads as well, so an address without its own record also shares Overflow's wait.
    if (Addresses.Num() >= MaxAddresses) return &Overflow;
    return bCreate ? &Addresses.Add(Address, FRecord()) : nullptr;
}

double FKPInviteGuessLimiter::Knock(const FString& Address, double Now)
{
    FRecord* Record = Find(Address, Now, false);
    if (!Record || Now >= Record->WaitUntil) return 0.0;
    ++Record->TurnedAway;
    return Record->WaitUntil - Now;
}

int32 FKPInviteGuessLimiter::TakeTurnedAway(const FString& Address, double Now)
{
    FRecord* Record = Find(Address, Now, false);
    if (!Record || Now < Record->WaitUntil) return 0;
    const int32 Count = Record->TurnedAway;
    Record->TurnedAway = 0;
    return Count;
}

FKPInviteGuessLimiter::EWrong FKPInviteGuessLimiter::NoteWrong(const FString& Address, double Now, const FLimits& Limits)
{
    FRecord& Record = *Find(Address, Now, true);
    const auto StartWait = [&] {
        // Emptied so the address has its whole allowance again after the wait.
        Record.WrongTimes.Reset();
        Record.WaitUntil = Now + std::max(0.0, Limits.WaitSeconds);
        Record.KeepUntil = std::max(Record.KeepUntil, Record.WaitUntil);
    };
    SessionWrongTimes.RemoveAll([&](double Time) { return Now - Time >= Limits.WindowSeconds; });
    // Tested before the guess is recorded, so refused guesses do not prolong the session's window.
    // With SessionGuesses at 60, the 60th wrong code is still counted and raises the news flag;
    // the 61st inside the window gets SessionFull.
    if (SessionWrongTimes.Num() >= std::max(1, Limits.SessionGuesses))
    {
        StartWait();
        return EWrong::SessionFull;
    }
    SessionWrongTimes.Add(Now);
    bSessionFullNews = bSessionFullNews || SessionWrongTimes.Num() >= std::max(1, Limits.SessionGuesses);
    Record.WrongTimes.RemoveAll([&](double Time) { return Now - Time >= Limits.WindowSeconds; });
    Record.WrongTimes.Add(Now);
    Record.KeepUntil = std::max(Record.KeepUntil, Now + Limits.WindowSeconds);
    if (Record.WrongTimes.Num() >= std::max(1, Limits.AddressGuesses))
    {
        StartWait();
        return EWrong::WrongAddressWaits;
    }
    return EWrong::Wrong;
}

bool FKPInviteGuessLimiter::TakeSessionFullNews()
{
    const bool bNews = bSessionFullNews;
    bSessionFullNews = false;
    return bNews;
}

int32 FKPInviteGuessLimiter::TakeForgottenTurnedAway()
{
    const int32 Count = ForgottenTurnedAway;
    ForgottenTurnedAway = 0;
    return Count;
}
