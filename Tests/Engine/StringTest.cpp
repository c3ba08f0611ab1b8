/*
 * Checks that names and string map keys compare without regard to case yet keep their first
 * spelling, and that a map lists its keys in the order they were added.
 */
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
    // With the flag true the leading "b" is dropped; the first case below passes false and keeps
    // it as a word.
    EXPECT_EQ(FName::NameToDisplayString("bIsOpen", true).Std(), "Is Open");
    const struct
    {
        const char* Name;
        bool bIsBool;
        const char* Expected;
    } DisplayCases[] = {
        {"bIsOpen", false, "B Is Open"},
        {"Van_StarterVan", false, "Van Starter Van"},
        {"HTTPServer", false, "HTTP Server"},
        {"Level2", false, "Level 2"},
        {"_Hidden__Field_", false, "Hidden Field"},
    };
    for (const auto& C : DisplayCases)
        EXPECT_EQ(FName::NameToDisplayString(C.Name, C.bIsBool).Std(), C.Expected) << C.Name;
}

TEST(TMapTest, IteratesInInsertionOrder)
{
    TMap<FString, int32> M;
    M.Add("zeta", 1);
    M.Add("alpha", 2);
    M.Add("Mid", 3);
    // Equals the key "zeta", so the value becomes 4 while the first spelling and place stay.
    M.Add("ZETA", 4);
    M.Remove("alpha");
    TArray<FString> Keys;
    M.GetKeys(Keys);
    ASSERT_EQ(Keys.Num(), 2);
    EXPECT_EQ(Keys[0].Std(), "zeta");
    EXPECT_EQ(Keys[1].Std(), "Mid");
    EXPECT_EQ(M.FindRef("zeta"), 4);
}
