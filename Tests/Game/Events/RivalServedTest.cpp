// The rivals remember the day each property's bins were last served.
#include <gtest/gtest.h>

#include "Kelpmoor/Events/RivalSubsystem.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace {
TEST(RivalServed, EachPropertyKeepsOneEntryWithTheDayItWasLastServed)
{
    UseOwnSavedDir();
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    URivalSubsystem* Rivals = URivalSubsystem::Get(Play.World());
    ASSERT_NE(Rivals, nullptr);
    // Counted before the calls, because the test relies only on the difference and not on the
    // opened level starting with an empty list.
    const int32 Before = Rivals->RivalData.Served.Num();
    // An empty name must leave no entry and must not mark the rivals' data as changed.
    Rivals->NotifyPropertyServed(NAME_None);
    EXPECT_EQ(Rivals->RivalData.Served.Num(), Before);
    EXPECT_FALSE(Rivals->IsDirty());

    // Served twice on one day: the second call finds the first entry, so the list grows by one,
    // not two.
    Rivals->NotifyPropertyServed(FName(TEXT("Prop_12")));
    Rivals->NotifyPropertyServed(FName(TEXT("Prop_12")));
    ASSERT_EQ(Rivals->RivalData.Served.Num(), Before + 1);
    EXPECT_EQ(Rivals->RivalData.Served.Last().PropertyId, FName(TEXT("Prop_12")));
    EXPECT_EQ(Rivals->RivalData.Served.Last().Day, Rivals->GetCurrentDay());
    EXPECT_GE(Rivals->GetCurrentDay(), 1);
    EXPECT_TRUE(Rivals->IsDirty());
}
} // namespace
