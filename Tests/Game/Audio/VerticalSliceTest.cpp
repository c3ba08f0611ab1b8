#include <gtest/gtest.h>

#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Audio/VerticalSliceSettings.h"
#include "Kelpmoor/Audio/VerticalSliceSubsystem.h"
#include "Kelpmoor/Regions/RegionSettings.h"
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
TEST(VerticalSlice, TheDemoRegionPlaysOnTheDemoMapFromTheStart)
{
    UseOwnSavedDir();
    URegionSettings* Regions = GetMutableDefault<URegionSettings>();
    const TArray<FRegionDefinition> Catalogue = Regions->Regions;
    UVerticalSliceSettings* Slice = GetMutableDefault<UVerticalSliceSettings>();
    Slice->bVerticalSlice = true;
    Slice->DemoRegionId = FName(TEXT("UrbanDecayDistrict"));
    Slice->DemoMap = TSoftObjectPtr<UWorld>(FSoftObjectPath(TEXT("/Game/Levels/Demo/L_Demo.L_Demo")));
    FString DemoPackage;
    {
        FPlayTest Play;
        DemoPackage = URegionSettings::GetMapPackageName(*Regions->FindRegion(Slice->DemoRegionId));
    }
    Slice->bVerticalSlice = false;
    Slice->DemoMap = nullptr;
    Regions->Regions = Catalogue;
    EXPECT_EQ(DemoPackage, TEXT("/Game/Levels/Demo/L_Demo"));
}
} // namespace
