#include "Engine/Core/Map.h"
#include "Engine/Core/Name.h"
#include <gtest/gtest.h>

TEST(FNameTest, ComparesWithoutCaseAndKeepsSpelling)
{
    const FName A("WasteType");
    const FName B("wastetype");
    EXPECT_EQ(A, B);
    EXPECT_EQ(A.ToString().Std(), "WasteType");
    EXPECT_TRUE(FName("").IsNone());
    EXPECT_TRUE(FName("NONE").IsNone());
    EXPECT_EQ(FName::NameToDisplayString("bIsOpen", true).Std(), "Is Open");
}

TEST(TMapTest, IteratesInInsertionOrder)
{
    TMap<FString, int32> M;
    M.Add("zeta", 1);
    M.Add("alpha", 2);
    M.Add("Mid", 3);
    M.Add("ZETA", 4);
    M.Remove("alpha");
    TArray<FString> Keys;
    M.GetKeys(Keys);
    ASSERT_EQ(Keys.Num(), 2);
    EXPECT_EQ(Keys[0].Std(), "zeta");
    EXPECT_EQ(Keys[1].Std(), "Mid");
    EXPECT_EQ(M.FindRef("zeta"), 4);
}
