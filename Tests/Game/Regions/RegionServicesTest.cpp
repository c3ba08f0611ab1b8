#include <gtest/gtest.h>

#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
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
    Regions->StartProjectRepair(Lamps, 0.f);
    EXPECT_EQ(Regions->GetProjectStage(Lamps), ERestorationStage::AwaitingPrerequisite);
    Regions->SetProjectRestored(Lamps, true);
    EXPECT_EQ(Regions->GetProjectStage(Lamps), ERestorationStage::Online);
    EXPECT_TRUE(Regions->IsProjectRestored(Lamps));
    EXPECT_TRUE(Regions->IsRegionStreetLightingPowered(FName("NoSuchRegion")));
}

TEST(RegionSettings, FindRegionForMapMatchesAssetNameOrLevelInstance)
{
    URegionSettings* Settings = NewObject<URegionSettings>();
    FRegionDefinition Town;
    Town.RegionId = FName("Town");
    Town.Map = TSoftObjectPtr<UWorld>(FSoftObjectPath(TEXT("/Game/Maps/L_Town.L_Town")));
    FRegionDefinition Docks;
    Docks.RegionId = FName("Docks");
    Docks.Map = TSoftObjectPtr<UWorld>(FSoftObjectPath(TEXT("/Game/Maps/L_Docks_LevelInstance.L_Docks_LevelInstance")));
    Settings->Regions = {Town, Docks};

    ASSERT_NE(Settings->FindRegionForMap(TEXT("L_Town")), nullptr);
    EXPECT_EQ(Settings->FindRegionForMap(TEXT("L_Town"))->RegionId, FName("Town"));
    ASSERT_NE(Settings->FindRegionForMap(TEXT("L_Docks")), nullptr);
    EXPECT_EQ(Settings->FindRegionForMap(TEXT("L_Docks"))->RegionId, FName("Docks"));
    EXPECT_EQ(Settings->FindRegionForMap(TEXT("L_Nowhere")), nullptr);
    EXPECT_EQ(Settings->FindRegionForMap(TEXT("")), nullptr);
}
} // namespace
