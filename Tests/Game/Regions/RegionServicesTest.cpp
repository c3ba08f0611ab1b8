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

// Reads the subsystem's working members through member pointers taken in a derived scope.
struct FRegionMembers : URegionSubsystem
{
    static int32 DayOf(const URegionSubsystem& R) { return R.*(&FRegionMembers::PendingDay); }
    static float HourOf(const URegionSubsystem& R) { return R.*(&FRegionMembers::PendingTimeOfDay); }
    static int32 FeaturesOf(const URegionSubsystem& R) { return (R.*(&FRegionMembers::UnlockedFeatures)).Num(); }
};

TEST(RegionSubsystem, StartsWithNothingUnlockedAndADayOneMorningClock)
{
    UseOwnSavedDir();
    FPlayTest Play;
    const URegionSubsystem* Regions = Play.GameInstance()->GetSubsystem<URegionSubsystem>();
    EXPECT_TRUE(Regions->GetCurrentRegionId().IsNone());
    EXPECT_EQ(FRegionMembers::FeaturesOf(*Regions), 0);
    const FRegionSaveData Save = Regions->MakeSaveData();
    EXPECT_TRUE(Save.UnlockedRegions.IsEmpty());
    EXPECT_TRUE(Save.RestoredProjects.IsEmpty());
    EXPECT_EQ(FRegionMembers::DayOf(*Regions), 1);
    EXPECT_FLOAT_EQ(FRegionMembers::HourOf(*Regions), 8.0f);
}

TEST(RegionSubsystem, SaveDataCarriesTheRepairCountdown)
{
    UseOwnSavedDir();
    FPlayTest Play;
    URegionSubsystem* Regions = Play.GameInstance()->GetSubsystem<URegionSubsystem>();
    Regions->StartProjectRepair(FName("Substation"), 42.f);
    Regions->SetProjectRestored(FName("StreetLamps"), true);
    const FRegionSaveData Save = Regions->MakeSaveData();
    ASSERT_NE(Save.RepairSecondsLeft.Find(FName("Substation")), nullptr);
    EXPECT_FLOAT_EQ(*Save.RepairSecondsLeft.Find(FName("Substation")), 42.f);
    EXPECT_TRUE(Save.RestoredProjects.Contains(FName("StreetLamps")));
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
