#pragma once
// The host's memory of wrong invite codes, for a private session. Each address's wrong codes are kept by
// age for the window they count in, and an address past its allowance waits; an address is never
// forgotten inside its window or its wait. The memory holds at most MaxAddresses addresses: past them, new
// addresses are counted together as one. The session as a whole answers at most SessionGuesses wrong codes
// a window: past them, every new wrong guess is told to wait (and its address waits), while a right code
// from an address that is not waiting still gets in.
#include "Engine/Core/Array.h"
#include "Engine/Core/Map.h"
#include "Engine/Core/String.h"

class FKPInviteGuessLimiter
{
public:
    struct FLimits
    {
        // Wrong codes one address (or the addresses counted together) may give in a window.
        int32 AddressGuesses = 5;
        // Wrong codes the session answers as such in a window, from every address together.
        int32 SessionGuesses = 60;
        double WindowSeconds = 60.0;
        // How long an address waits once past its allowance (or once it guessed past the session's).
        double WaitSeconds = 60.0;
    };
    // Addresses remembered one by one.
    static constexpr int32 MaxAddresses = 1024;

    // A log-in with a code arrives from Address: the seconds it must still wait (0: its code is looked
    // at). A log-in turned away is counted for the address.
    double Knock(const FString& Address, double Now);
    // Log-ins turned away from Address while it waited, once its wait is over (then reset to 0).
    int32 TakeTurnedAway(const FString& Address, double Now);

    enum class EWrong : uint8
    {
        // Answered as a wrong code.
        Wrong,
        // Answered as a wrong code, and with it the address reached its allowance: it waits from now.
        WrongAddressWaits,
        // The session had answered its allowance of wrong codes: told to wait, and the address waits.
        SessionFull,
    };
    // A wrong code from Address (which Knock let through).
    EWrong NoteWrong(const FString& Address, double Now, const FLimits& Limits);
    // Whether this wrong code was the one that used up the session's allowance (logged once a time).
    bool TakeSessionFullNews();

    // Addresses remembered one by one now; whether Address is one of them (else it counts with the others).
    int32 NumAddresses() const { return Addresses.Num(); }
    bool IsRemembered(const FString& Address) const { return Addresses.Contains(Address); }
    // Log-ins turned away from addresses forgotten since (their wait over): counted here, then reset.
    int32 TakeForgottenTurnedAway();

    // What the log names the addresses counted together by.
    static constexpr const TCHAR* OverflowName = TEXT("(addresses past the limiter's memory)");

private:
    struct FRecord
    {
        TArray<double> WrongTimes;
        double WaitUntil = -1.0;
        // Until when nothing of it may be forgotten (its newest wrong code's window or its wait).
        double KeepUntil = -1.0;
        int32 TurnedAway = 0;
    };
    // The record of Address: its own, else (when the memory is full even after forgetting what is over)
    // the one of the addresses counted together. Null when bCreate is false and there is none to read.
    FRecord* Find(const FString& Address, double Now, bool bCreate);
    void Forget(double Now);

    TMap<FString, FRecord> Addresses;
    FRecord Overflow;
    // The earliest time any remembered address may be forgotten.
    double NextForgetAt = 0.0;
    TArray<double> SessionWrongTimes;
    bool bSessionFullNews = false;
    int32 ForgottenTurnedAway = 0;
};
