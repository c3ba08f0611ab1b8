#include <gtest/gtest.h>

#include "Engine/Core/String.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Kelpmoor/Framework/SorvoSaveGame.h"
#include "Kelpmoor/Production/ProductionSettings.h"
#include "Engine/Core/PlatformMisc.h"
#include "Game/ServicesTestSaves.h"
#include "Support/GameProcess.h"
#include "Support/PrintFString.h"

namespace
{
// The real game on the town: every site owned and fully upgraded, then a tonne of mixed recycling
// sorted at the recycling centre; the saved "production" part holds the sites and the sorted stock.
TEST(ProductionExecutable, OwnAllThenFeedingTheRecyclingCentreSavesTheSortedStock)
{
    UseOwnSavedDir();
    const FGameRun Run = RunGameProcess(
        KP_GAME_EXECUTABLE,
        TEXT("L_World -headless -Seconds=15 -ExecCmds=\"Production.OwnAll;Production.Feed RecyclingCentre Recycling 1000\""),
        FPlatformMisc::GetEnvironmentVariable("KP_SAVED_DIR"));
    const FString& Output = Run.Output;
    EXPECT_EQ(Run.ExitStatus, 0) << *Output;
    // The start-up check of the data set against the town's catalogues finds no error.
    EXPECT_TRUE(Output.Contains(TEXT("Production data checked"))) << *Output;
    EXPECT_FALSE(Output.Contains(TEXT("Production data: ERROR "))) << *Output;

    USorvoSaveGame* Saved = Cast<USorvoSaveGame>(UGameplayStatics::LoadGameFromSlot(TEXT("KelpmoorSave"), 0));
    ASSERT_NE(Saved, nullptr) << *Output;
    const FProductionSaveData& Data = Saved->ProductionData;
    const UProductionSettings* Settings = GetDefault<UProductionSettings>();
    const int32 Tiers[] = {3, 3, 2, 1, 2, 2, 2, 2, 2, 2, 1, 2, 1, 1};
    ASSERT_EQ(Data.Sites.Num(), 14);
    for (int32 I = 0; I < 14; ++I)
    {
        EXPECT_EQ(Data.Sites[I].SiteId, Settings->Sites[I].SiteId);
        EXPECT_EQ(Data.Sites[I].UpgradeTier, Tiers[I]) << I;
    }
    const struct
    {
        const TCHAR* Id;
        float Kg;
    } Stock[] = {{TEXT("Plastic"), 291.8f}, {TEXT("Glass"), 229.3f}, {TEXT("Paper"), 343.9f},
                 {TEXT("ScrapMetal"), 93.8f}, {TEXT("Aluminium"), 31.3f}};
    for (const auto& Entry : Stock)
        EXPECT_NEAR(Data.Inventory.FindRef(FName(Entry.Id)), Entry.Kg, 0.05f) << Entry.Id;
    EXPECT_EQ(Data.Inventory.Num(), 5);
    EXPECT_TRUE(Data.Sites[0].InputStock.IsEmpty());
    EXPECT_TRUE(Data.Jobs.IsEmpty());
}
} // namespace
