// The host's memory of wrong invite codes: by age per address, bounded (the addresses past it counted
// together), and a limit for the whole session that a right code from an address not waiting gets past.
#include <gtest/gtest.h>

#include "Kelpmoor/Coop/KPInviteGuessLimiter.h"

namespace
{
using EWrong = FKPInviteGuessLimiter::EWrong;

FString Address(int32 Index) { return FString::Printf(TEXT("10.%d.%d.%d"), Index / 65536, (Index / 256) % 256, Index % 256); }

FKPInviteGuessLimiter::FLimits Limits(int32 SessionGuesses = 1000000)
{
    FKPInviteGuessLimiter::FLimits Result;
    Result.SessionGuesses = SessionGuesses;
    return Result;
}
} // namespace

TEST(InviteGuessLimiter, AnAddressIsRememberedForItsMinuteAndItsWaitThenForgotten)
{
    FKPInviteGuessLimiter Limiter;
    const FString A = TEXT("10.9.9.9");
    for (int32 I = 0; I < 4; ++I) EXPECT_EQ(Limiter.NoteWrong(A, I * 10.0, Limits()), EWrong::Wrong) << I;
    // The first of them is a minute old at 60: it no longer counts, so the fifth in a minute comes at 65.
    EXPECT_EQ(Limiter.NoteWrong(A, 60.0, Limits()), EWrong::Wrong);
    EXPECT_EQ(Limiter.NoteWrong(A, 65.0, Limits()), EWrong::WrongAddressWaits);
    EXPECT_DOUBLE_EQ(Limiter.Knock(A, 100.0), 25.0);
    EXPECT_DOUBLE_EQ(Limiter.Knock(A, 124.5), 0.5);
    EXPECT_EQ(Limiter.TakeTurnedAway(A, 124.5), 0) << "told only once the wait is over";
    EXPECT_EQ(Limiter.Knock(A, 125.0), 0.0);
    EXPECT_EQ(Limiter.TakeTurnedAway(A, 125.0), 2);
    EXPECT_EQ(Limiter.TakeTurnedAway(A, 125.0), 0);
    // Its wait over and its wrong codes a minute old, it is forgotten when the memory needs the room.
    for (int32 I = 0; I < FKPInviteGuessLimiter::MaxAddresses; ++I) Limiter.NoteWrong(Address(I), 200.0, Limits());
    EXPECT_FALSE(Limiter.IsRemembered(A));
    EXPECT_TRUE(Limiter.IsRemembered(Address(FKPInviteGuessLimiter::MaxAddresses - 1)));
}

TEST(InviteGuessLimiter, AThousandOtherAddressesForgetNobodyAndThoseBeyondTheMemoryCountAsOne)
{
    FKPInviteGuessLimiter Limiter;
    const FString A = TEXT("192.168.1.1");
    EXPECT_EQ(Limiter.NoteWrong(A, 0.0, Limits()), EWrong::Wrong);
    for (int32 I = 0; I < FKPInviteGuessLimiter::MaxAddresses - 1; ++I) Limiter.NoteWrong(Address(I), 1.0, Limits());
    EXPECT_EQ(Limiter.NumAddresses(), FKPInviteGuessLimiter::MaxAddresses);
    // Past the memory: four new addresses and the fifth makes them all wait, new ones included.
    for (int32 I = 0; I < 4; ++I) EXPECT_EQ(Limiter.NoteWrong(Address(5000 + I), 2.0, Limits()), EWrong::Wrong) << I;
    EXPECT_EQ(Limiter.NoteWrong(Address(5004), 2.0, Limits()), EWrong::WrongAddressWaits);
    EXPECT_GT(Limiter.Knock(Address(6000), 3.0), 0.0);
    EXPECT_FALSE(Limiter.IsRemembered(Address(6000)));
    EXPECT_EQ(Limiter.NumAddresses(), FKPInviteGuessLimiter::MaxAddresses) << "the memory never grows past its bound";
    // A is still counted: four more within its minute and it waits.
    EXPECT_EQ(Limiter.Knock(A, 10.0), 0.0);
    for (int32 I = 0; I < 3; ++I) EXPECT_EQ(Limiter.NoteWrong(A, 10.0, Limits()), EWrong::Wrong);
    EXPECT_EQ(Limiter.NoteWrong(A, 10.0, Limits()), EWrong::WrongAddressWaits);
    EXPECT_GT(Limiter.Knock(A, 11.0), 0.0);
    // Once the others' minute is over they are forgotten and a new address is remembered on its own.
    EXPECT_EQ(Limiter.NoteWrong(Address(7000), 61.5, Limits()), EWrong::Wrong);
    EXPECT_TRUE(Limiter.IsRemembered(Address(7000)));
    EXPECT_TRUE(Limiter.IsRemembered(A)) << "still inside its wait";
    EXPECT_GT(Limiter.Knock(A, 61.5), 0.0);
}

TEST(InviteGuessLimiter, TheSessionAnswersItsLimitOfWrongCodesAMinuteAndEveryNewGuessThenWaits)
{
    FKPInviteGuessLimiter Limiter;
    int32 Answered = 0;
    for (int32 I = 0; I < 100; ++I)
    {
        const EWrong Result = Limiter.NoteWrong(Address(I), I * 0.1, Limits(60));
        Answered += Result != EWrong::SessionFull;
        if (I == 59)
        {
            EXPECT_TRUE(Limiter.TakeSessionFullNews());
        }
        if (Result == EWrong::SessionFull)
        {
            EXPECT_GT(Limiter.Knock(Address(I), I * 0.1), 0.0) << "its address waits";
        }
    }
    EXPECT_EQ(Answered, 60);
    EXPECT_FALSE(Limiter.TakeSessionFullNews()) << "told once";
    // An address that was answered is not waiting: its right code would be looked at.
    EXPECT_EQ(Limiter.Knock(Address(0), 10.0), 0.0);
    // A minute after the first, the session answers wrong codes again.
    EXPECT_EQ(Limiter.NoteWrong(Address(500), 60.0, Limits(60)), EWrong::Wrong);
}
