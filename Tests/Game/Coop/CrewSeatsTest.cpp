// The seats several copies of the game on one PC keep in one file: each by address and player id, with its
// own expiry, never one copy's seat for another that is still playing in it.
#include "Kelpmoor/Coop/KPCrewSeats.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
FKPKeptSeat CrewSeat(const char* Address, const char* Id, const char* Name, int64 Until, int64 Holder = 0)
{
    FKPKeptSeat Seat;
    Seat.Address = Address;
    Seat.PlayerId = Id;
    Seat.Name = Name;
    Seat.Token = FString(Id) + TEXT("token");
    Seat.Until = Until;
    Seat.HolderPid = Holder;
    return Seat;
}
} // namespace

TEST(CrewSeats, EachCopyKeepsItsOwnSeatWithItsOwnExpiryInAUserOnlyFile)
{
    ASSERT_TRUE(FKPCrewSeats::Keep(CrewSeat("127.0.0.1:7777", "ann-1", "Ann", 2000, 11), 1000));
    ASSERT_TRUE(FKPCrewSeats::Keep(CrewSeat("127.0.0.1:7777", "bea-1", "Bea", 3000, 12), 1000));
    ASSERT_TRUE(FKPCrewSeats::Keep(CrewSeat("10.0.0.5:7000", "ann-1", "Ann", 4000, 11), 1000));
    // Ann's seat at the first address again replaces hers, and only hers.
    FKPKeptSeat Again = CrewSeat("127.0.0.1:7777", "ANN-1", "Ann", 2500, 13);
    Again.Token = TEXT("newtoken");
    ASSERT_TRUE(FKPCrewSeats::Keep(Again, 1000));
    TArray<FKPKeptSeat> Seats = FKPCrewSeats::Load(1000);
    ASSERT_EQ(Seats.Num(), 3);
    EXPECT_EQ(Seats[0].PlayerId, TEXT("bea-1"));
    EXPECT_EQ(Seats[1].Address, TEXT("10.0.0.5:7000"));
    EXPECT_EQ(Seats[2].Token, TEXT("newtoken"));
    EXPECT_EQ(Seats[2].HolderPid, 13);
    EXPECT_EQ(Seats[2].Until, 2500);
    EXPECT_EQ((std::filesystem::status(FKPCrewSeats::GetPath().Std()).permissions() &
               (std::filesystem::perms::group_all | std::filesystem::perms::others_all)),
              std::filesystem::perms::none);
    // Each seat runs out on its own.
    EXPECT_EQ(FKPCrewSeats::Load(2500).Num(), 2);
    EXPECT_EQ(FKPCrewSeats::Load(4000).Num(), 0);
    // A seat given up leaves the others.
    ASSERT_TRUE(FKPCrewSeats::Forget(TEXT("127.0.0.1:7777"), TEXT("bea-1"), 1000));
    Seats = FKPCrewSeats::Load(1000);
    ASSERT_EQ(Seats.Num(), 2);
    EXPECT_EQ(Seats[0].Address, TEXT("10.0.0.5:7000"));
}

TEST(CrewSeats, AGameTakesItsOwnSeatNeverOneAnotherRunningCopyPlaysIn)
{
    const TArray<FKPKeptSeat> Seats = {CrewSeat("127.0.0.1:7777", "ann-1", "Ann", 2000, 21),
                                       CrewSeat("127.0.0.1:7777", "bea-1", "Bea", 3000, 22),
                                       CrewSeat("10.0.0.5:7000", "cat-1", "Cat", 2500, 23)};
    // Processes 21 and 23 are gone; 22 is still playing.
    const FKPCrewSeats::FIsRunning Running = [](int64 Pid) { return Pid == 22 || Pid == 99; };
    struct FCase
    {
        const char* Address;
        const char* Id;
        const char* Name;
        bool bExplicitId;
        int64 OwnPid;
        const char* Expected; // the seat's player id, or "" for none
    };
    const FCase Cases[] = {
        {"127.0.0.1:7777", "ann-1", "Driver", true, 99, "ann-1"},   // its own id
        {"127.0.0.1:7777", "bea-1", "Driver", true, 99, ""},        // its id's seat is another copy's, still playing
        {"127.0.0.1:7777", "bea-1", "Bea", false, 22, "bea-1"},     // the copy that holds it
        {"127.0.0.1:7777", "guid-1", "Ann", false, 99, "ann-1"},    // its name
        {"127.0.0.1:7777", "guid-1", "Driver", false, 99, "ann-1"}, // said nothing: the newest free seat there
        {"127.0.0.1:7777", "zed-1", "Driver", true, 99, ""},        // told to be someone with no seat
        {"", "guid-1", "Driver", false, 99, "cat-1"},               // any address: the newest free seat
        {"10.0.0.5:7000", "ann-1", "Ann", true, 99, ""},            // Ann holds no seat there
    };
    for (const FCase& Case : Cases)
    {
        const TOptional<FKPKeptSeat> Seat =
            FKPCrewSeats::Choose(Seats, Case.Address, Case.Id, Case.Name, Case.bExplicitId, Case.OwnPid, Running);
        EXPECT_EQ(Seat ? Seat->PlayerId : FString(), FString(Case.Expected)) << Case.Address << " " << Case.Id << " " << Case.Name;
    }
}
