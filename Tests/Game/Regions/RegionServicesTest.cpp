/*
 * Checks two pieces of state that URegionSubsystem keeps without any level being opened: a clock
 * that can be read back one time after it is set, and the stage of a restoration project as it
 * moves from offline through repair to online.
 */
#include <gtest/gtest.h>

#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Support/PlayTest.h"

namespace {
TEST(RegionSubsystem, PendingClockIsHandedOutOnce)
{
    UseOwnSavedDir();
    FPlayTest Play;
    URegionSubsystem* Regions = Play.GameInstance()->GetSubsystem<URegionSubsystem>();
    int32 Day = 0;
    float Hour = 0.f;
    EXPECT_FALSE(Regions->ConsumePendingClock(Day, Hour));
    Regions->SetPendingClock(12, 17.5f);
    ASSERT_TRUE(Regions->ConsumePendingClock(Day, Hour));
    EXPECT_EQ(Day, 12);
    EXPECT_FLOAT_EQ(Hour, 17.5f);
    EXPECT_FALSE(Regions->ConsumePendingClock(Day, Hour));
}

TEST(RegionSubsystem, ProjectStages)
{
    UseOwnSavedDir();
    FPlayTest Play;
    URegionSubsystem* Regions = Play.GameInstance()->GetSubsystem<URegionSubsystem>();
    const FName Lamps("StreetLamps");
    EXPECT_EQ(Regions->GetProjectStage(Lamps), ERestorationStage::Offline);
    Regions->StartProjectRepair(Lamps, 30.f);
    EXPECT_EQ(Regions->GetProjectStage(Lamps), ERestorationStage::Repairing);
    // A repair of zero seconds has nothing left to count down, yet the project goes to
    // AwaitingPrerequisite and not straight to Online.
    Regions->StartProjectRepair(Lamps, 0.f);
    EXPECT_EQ(Regions->GetProjectStage(Lamps), ERestorationStage::AwaitingPrerequisite);
    Regions->SetProjectRestored(Lamps, true);
    EXPECT_EQ(Regions->GetProjectStage(Lamps), ERestorationStage::Online);
    EXPECT_TRUE(Regions->IsProjectRestored(Lamps));
    // An id that no region carries counts as lit.
    EXPECT_TRUE(Regions->IsRegionStreetLightingPowered(FName("NoSuchRegion")));
}

} // namespace
