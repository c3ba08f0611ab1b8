#include "Engine/Core/Map.h"
#include "Engine/Core/String.h"
#include "Engine/Core/Templates.h"
#include <gtest/gtest.h>

namespace {
// Long enough to live on the heap, so a stale or doubly destroyed element cannot pass unnoticed.
FString Long(int32 I)
{
    return FString::Printf("element %d, padded well past any small-string buffer", I);
}
} // namespace

TEST(TArrayTest, RemovingAnElementOfTheArrayItselfRemovesEveryEqualOne)
{
    TArray<int32> Ints{1, 2, 1, 3, 1};
    EXPECT_EQ(Ints.Remove(Ints[0]), 3);
    EXPECT_EQ(Ints, TArray<int32>({2, 3}));

    TArray<FString> Names{"bin", "van", "bin"};
    EXPECT_EQ(Names.RemoveSwap(Names[0]), 2);
    EXPECT_EQ(Names, TArray<FString>({"van"}));
}

TEST(TArrayTest, AppendingOrInsertingItsOwnElementsCopiesThem)
{
    const TArray<FString> Three{Long(1), Long(2), Long(3)};
    const TArray<FString> Twice{Long(1), Long(2), Long(3), Long(1), Long(2), Long(3)};

    TArray<FString> A = Three;
    A.Append(A);
    EXPECT_EQ(A, Twice);

    TArray<FString> B = Three;
    B += B;
    EXPECT_EQ(B, Twice);

    TArray<FString> C = Three;
    C.Insert(C, 1);
    EXPECT_EQ(C, TArray<FString>({Long(1), Long(1), Long(2), Long(3), Long(2), Long(3)}));

    TArray<FString> D = Three;
    D.Append(D.GetData() + 1, 2);
    EXPECT_EQ(D, TArray<FString>({Long(1), Long(2), Long(3), Long(2), Long(3)}));
}

TEST(TArrayTest, RemoveAtSwapDropsExactlyTheRange)
{
    struct FCase
    {
        int32 Num, Index, Count;
        TArray<int32> Left;
    };
    const FCase Cases[] = {
        {3, 1, 2, {0}},          // the range is the tail
        {4, 2, 2, {0, 1}},       //
        {6, 2, 3, {0, 1, 5}},    // the range runs into the elements that fill it
        {6, 0, 3, {3, 4, 5}},    //
        {5, 4, 1, {0, 1, 2, 3}}, // the last element alone
        {4, 0, 4, {}},           // everything
    };
    for (const FCase& C : Cases)
    {
        TArray<FString> A;
        for (int32 I = 0; I < C.Num; ++I)
            A.Add(Long(I));
        A.RemoveAtSwap(C.Index, C.Count);
        TArray<FString> Expected;
        for (int32 I : C.Left)
            Expected.Add(Long(I));
        A.Sort();
        Expected.Sort();
        EXPECT_EQ(A, Expected) << "RemoveAtSwap(" << C.Index << ", " << C.Count << ") of " << C.Num;
    }
}

TEST(TMapTest, ValueMovedFromTheSameMapSurvivesTheGrowth)
{
    // Renaming a key: the value is moved straight out of the map into a new entry, whose addition
    // may reallocate the map's storage.
    TMap<FString, FString> Routes;
    Routes.Add("Route0", Long(7));
    for (int32 I = 0; I < 40; ++I)
    {
        const FString From = FString::Printf("Route%d", I);
        const FString To = FString::Printf("Route%d", I + 1);
        Routes.Add(To, MoveTemp(Routes.FindChecked(From)));
        Routes.Remove(From);
        ASSERT_EQ(Routes.FindRef(To), Long(7)) << To.Std();
    }
    EXPECT_EQ(Routes.Num(), 1);
}
