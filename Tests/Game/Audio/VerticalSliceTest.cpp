#include <gtest/gtest.h>

#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Audio/VerticalSliceSettings.h"
#include "Kelpmoor/Audio/VerticalSliceSubsystem.h"
#include "Support/PlayTest.h"

namespace {
TEST(VerticalSlice, TheDemoEndScreenIsShownOnceAndOnlyInTheDemo)
{
    UseOwnSavedDir();
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    UVerticalSliceSubsystem* Slice = Play.GameInstance()->GetSubsystem<UVerticalSliceSubsystem>();
    int32 Shown = 0;
    Slice->OnEndScreenShown.AddLambda([&] { ++Shown; });
    UVerticalSliceSubsystem::NotifyBlockerPileSwept(Play.World());
    EXPECT_EQ(Shown, 0);
    GetMutableDefault<UVerticalSliceSettings>()->bVerticalSlice = true;
    UVerticalSliceSubsystem::NotifyBlockerPileSwept(Play.World());
    UVerticalSliceSubsystem::NotifyBlockerPileSwept(Play.World());
    GetMutableDefault<UVerticalSliceSettings>()->bVerticalSlice = false;
    EXPECT_EQ(Shown, 1);
}
} // namespace
