// The real game on the town: a container restored full from the world state makes its job at start, and a
// day of play moves the demand of the town's businesses; both show in the saved "haulage" part.
#include <gtest/gtest.h>

#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/String.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Framework/SorvoSaveGame.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Framework/WorldStateSaveSubsystem.h"
#include "Kelpmoor/Jobs/ContainerHaulageSettings.h"
#include "Support/GameProcess.h"
#include "Support/PlayTest.h"

#include <cstdlib>

namespace {
// Each test runs the game in a Saved folder of its own.
FString HaulageRunDir()
{
    return FString(TEXT("build/TestSaved/HaulageExecutable_")) +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

// A level-5 career with the intro seen; optionally the town's general-waste container saved full.
void PrepareHaulageCareer(bool bFullContainer)
{
    IFileManager::Get().DeleteDirectory(*HaulageRunDir(), false, true);
    IFileManager::Get().MakeDirectory(*FPaths::Combine(HaulageRunDir(), TEXT("SaveGames")), true);
    setenv("KP_SAVED_DIR", *HaulageRunDir(), 1);
    FPlayTest Play;
    USorvoSaveSubsystem* Save = Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>();
    UPlayerProgressionSubsystem* Progression = Play.GameInstance()->GetSubsystem<UPlayerProgressionSubsystem>();
    UWorldStateSaveSubsystem* WorldState = Play.GameInstance()->GetSubsystem<UWorldStateSaveSubsystem>();
    ASSERT_TRUE(Save && Progression && WorldState);
    Save->SaveProgression(Progression->GetEXPRequiredForLevel(5), 0.f);
    Save->SaveIntroFlag(true);
    if (bFullContainer)
    {
        FSavedDropOffState Full;
        Full.StoredWeightKg = 40000.f;
        Full.Loads.Add({EWasteType::MixedWaste, 40000.f, 0.f, 0.f});
        WorldState->WorldData.Levels.FindOrAdd(TEXT("L_World")).DropOffs.Add(FName(TEXT("WasteCentre_LT_DropOff_1")), Full);
        const FWorldSaveData Data = WorldState->WorldData;
        Save->ModifySave(UWorldStateSaveSubsystem::WorldStateLabel,
                         [&Data](USorvoSaveGame* Object) { Object->WorldData = Data; });
    }
}

bool LoadHaulagePart(FHaulageSaveData& OutData, int32* OutLevel = nullptr)
{
    setenv("KP_SAVED_DIR", *HaulageRunDir(), 1);
    FPlayTest Play;
    USorvoSaveSubsystem* Save = Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>();
    if (OutLevel)
        *OutLevel = Play.GameInstance()->GetSubsystem<UPlayerProgressionSubsystem>()->GetCurrentLevel();
    return Save && Save->LoadHaulage(OutData);
}

TEST(HaulageExecutable, AContainerRestoredFullMakesItsJobAtStart)
{
    int32 NextJobId[2] = {0, 0};
    for (int32 WithContainer = 0; WithContainer < 2; ++WithContainer)
    {
        PrepareHaulageCareer(WithContainer == 1);
        const FGameRun Run = RunGameProcess(KP_GAME_EXECUTABLE, TEXT("L_World -headless -Seconds=5"), HaulageRunDir(), false);
        ASSERT_EQ(Run.ExitStatus, 0) << *Run.Output;
        FHaulageSaveData Data;
        int32 Level = 0;
        ASSERT_TRUE(LoadHaulagePart(Data, &Level));
        EXPECT_EQ(Level, 5);
        EXPECT_TRUE(Data.bValid);
        NextJobId[WithContainer] = Data.NextJobId;
    }
    EXPECT_EQ(NextJobId[1], NextJobId[0] + 1);
}

TEST(HaulageExecutable, ADayOfPlayMovesEveryBusinessDemand)
{
    PrepareHaulageCareer(false);
    const FGameRun Run = RunGameProcess(KP_GAME_EXECUTABLE, TEXT("L_World -headless -Seconds=1250"), HaulageRunDir(), false);
    ASSERT_EQ(Run.ExitStatus, 0) << *Run.Output;
    FHaulageSaveData Data;
    ASSERT_TRUE(LoadHaulagePart(Data));
    EXPECT_TRUE(Data.bValid);
    EXPECT_EQ(Data.CurrentDay, 2);

    // The town's demand-driven businesses: the foundry, the plastics works, the textile factory, the spaceport,
    // the scrapyard and the Trade & Export Depot (a factory, though it only ever takes shipments).
    const TMap<FName, TArray<EWasteType>> Expected = {
        {FName(TEXT("Business.HillsideFoundry")), {EWasteType::Metal, EWasteType::Glass, EWasteType::ElectronicWaste}},
        {FName(TEXT("Business.MoorsidePlasticsWorks")),
         {EWasteType::Plastic, EWasteType::Cardboard, EWasteType::Recycling, EWasteType::ConstructionWaste,
          EWasteType::Textiles}},
        {FName(TEXT("TextileFactory")), {EWasteType::Textiles}},
        {FName(TEXT("ProductBuyer")),
         {EWasteType::Plastic, EWasteType::Cardboard, EWasteType::Recycling, EWasteType::ConstructionWaste,
          EWasteType::Textiles}},
        // The scrapyard's container drop-off, a foundry that takes metal only.
        {FName(TEXT("Scrapyard")), {EWasteType::Metal}},
        {FName(TEXT("Business.Spaceport")),
         {EWasteType::Metal, EWasteType::ElectronicWaste, EWasteType::HazardousWaste, EWasteType::Recycling,
          EWasteType::Plastic}},
    };
    FString Saved;
    for (const FSavedBusinessDemand& Demand : Data.BaseDemand)
        Saved += Demand.BusinessId.ToString() + TEXT(" ");
    ASSERT_EQ(Data.BaseDemand.Num(), Expected.Num()) << *Saved;
    for (const FSavedBusinessDemand& Demand : Data.BaseDemand)
    {
        const TArray<EWasteType>* Types = Expected.Find(Demand.BusinessId);
        ASSERT_NE(Types, nullptr) << *Demand.BusinessId.ToString();
        EXPECT_EQ(Demand.DemandByType.Num(), Types->Num()) << *Demand.BusinessId.ToString();
        for (const EWasteType Type : *Types)
        {
            const float* Value = Demand.DemandByType.Find(Type);
            ASSERT_NE(Value, nullptr) << *Demand.BusinessId.ToString();
            EXPECT_GE(*Value, 0.645f - 1e-4f);
            EXPECT_LE(*Value, 1.355f + 1e-4f);
        }
    }
}
} // namespace
