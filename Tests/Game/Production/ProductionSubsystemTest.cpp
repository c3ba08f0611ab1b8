#include <gtest/gtest.h>

#include "Engine/Config/ConfigCache.h"
#include "Kelpmoor/Production/ProductionSettings.h"
#include "Kelpmoor/Production/ProductionSubsystem.h"
#include "Kelpmoor/Sites/WasteFacility.h"
#include "Game/Framework/SaveTestFixture.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
TEST(Production, RebuildStagesAndProgress)
{
    UseOwnSavedDir();
    FPlayTest Play;
    UProductionSubsystem* Production = Play.GameInstance()->GetSubsystem<UProductionSubsystem>();
    UProductionSettings* Settings = GetMutableDefault<UProductionSettings>();
    FRebuildProjectDef Def;
    Def.RebuildId = FName("Flats");
    Def.BuildSeconds = 200.f;
    Settings->RebuildProjects = {Def};

    EXPECT_EQ(Production->GetRebuildStage(FName("Flats")), ERebuildStage::Derelict);
    EXPECT_FLOAT_EQ(Production->GetRebuildBuildProgress(FName("Flats")), 0.f);

    FRebuildState& State = Production->Data.Rebuilds.AddDefaulted_GetRef();
    State.RebuildId = FName("Flats");
    EXPECT_EQ(Production->GetRebuildStage(FName("Flats")), ERebuildStage::Supplying);
    State.BuildSecondsLeft = 50.f;
    EXPECT_EQ(Production->GetRebuildStage(FName("Flats")), ERebuildStage::Building);
    EXPECT_FLOAT_EQ(Production->GetRebuildBuildProgress(FName("Flats")), 0.75f);
    State.bComplete = true;
    EXPECT_EQ(Production->GetRebuildStage(FName("Flats")), ERebuildStage::Complete);
    EXPECT_FLOAT_EQ(Production->GetRebuildBuildProgress(FName("Flats")), 1.f);
    Settings->RebuildProjects.Empty();
}

// Flipping the mode saves the production part, so this runs in a Saved folder of its own.
class ProductionSaveTest : public SaveTestBase
{
};

TEST_F(ProductionSaveTest, UnloadModeFlipsOnlyForAnOwnedLinkedSite)
{
    UProductionSubsystem* Production = Play->GameInstance()->GetSubsystem<UProductionSubsystem>();
    AWasteFacility* Facility = Play->Spawn<AWasteFacility>();
    EXPECT_FALSE(Production->ToggleUnloadMode(nullptr));
    EXPECT_FALSE(Production->ToggleUnloadMode(Facility));

    Production->SiteByFacility.Add(Facility->GetFName(), FName("Sorter"));
    EXPECT_FALSE(Production->ToggleUnloadMode(Facility));
    Production->Data.Sites.AddDefaulted_GetRef().SiteId = FName("Sorter");
    EXPECT_TRUE(Production->IsSiteOwned(FName("Sorter")));
    EXPECT_TRUE(Production->ToggleUnloadMode(Facility));
    EXPECT_FALSE(Production->Data.Sites[0].bProcessMode);

    FProductionSaveData Saved;
    ASSERT_TRUE(Save->LoadProduction(Saved));
    ASSERT_EQ(Saved.Sites.Num(), 1);
    EXPECT_FALSE(Saved.Sites[0].bProcessMode);
}
} // namespace
