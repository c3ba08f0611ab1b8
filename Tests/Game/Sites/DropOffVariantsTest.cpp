// The drop-off variants: the hauled copy of a container, the rubble skip that its site fills, and the
// processing facility that turns its store into a commodity in batches and sells it.
#include <gtest/gtest.h>

#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/WasteAreaSettings.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/WasteMarketSubsystem.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Sites/HauledContainer.h"
#include "Kelpmoor/Sites/ProcessingFacilityBase.h"
#include "Kelpmoor/Sites/SkipContainer.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/Vehicle/ContainerVisualSettings.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
struct FVariantBooking
{
    float Amount;
    ECompanyTransactionCategory Category;
    FString Label;
};

class DropOffVariantsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld&) {});
        Funds = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        Funds->FundsGBP = 10000.f;
        Funds->OnMoneyTransaction.AddLambda([this](float Amount, ECompanyTransactionCategory Category, const FString& Label) {
            Bookings.Add({Amount, Category, Label});
        });
    }

    void TearDown() override
    {
        if (bProfilesSaved) GetMutableDefault<UWasteAreaSettings>()->WasteTypeRefillProfiles = SavedProfiles;
    }

    // The type refills at the fallback frequency for the rest of the test.
    void ForgetRefillProfile(EWasteType Type)
    {
        UWasteAreaSettings* Settings = GetMutableDefault<UWasteAreaSettings>();
        if (!bProfilesSaved) SavedProfiles = Settings->WasteTypeRefillProfiles;
        bProfilesSaved = true;
        Settings->WasteTypeRefillProfiles.RemoveAll([Type](const FWasteTypeRefillProfile& P) { return P.WasteType == Type; });
        ASSERT_FLOAT_EQ(Settings->GetRefillFrequencyMultiplier(Type), 1.f);
    }

    FPlayTest Play;
    TArray<FWasteTypeRefillProfile> SavedProfiles;
    bool bProfilesSaved = false;
    USorvoEconomySubsystem* Funds = nullptr;
    TArray<FVariantBooking> Bookings;
};

// ---- Hauled container --------------------------------------------------------------------------------

TEST_F(DropOffVariantsTest, APlainCubeContainerIsCopiedWithoutDoorOrTarp)
{
    AWasteDropOffPointBase* Bay = Play.Spawn<AWasteDropOffPointBase>();
    Bay->ContainerMesh->SetStaticMesh(
        TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(TEXT("/Engine/BasicShapes/Cube.Cube"))).LoadSynchronous());
    AHauledContainer* Copy = Play.Spawn<AHauledContainer>();
    Copy->CopyAppearanceFrom(Bay);
    EXPECT_EQ(Copy->ContainerMesh->GetStaticMesh(), Bay->ContainerMesh->GetStaticMesh());
    EXPECT_EQ(Copy->DoorMesh->GetStaticMesh(), nullptr);
    EXPECT_EQ(Copy->TarpMesh->GetStaticMesh(), nullptr);
    EXPECT_EQ(Copy->GetCarryPoint(), FVector(0.0, 0.0, 0.0));
    // The cube's underside at its 2 m scale.
    EXPECT_NEAR(Copy->GetMeshBaseOffset().Z, -100.0, 1e-6);
    // Nothing to copy from: the copy stays as it was.
    Copy->CopyAppearanceFrom(nullptr);
    EXPECT_EQ(Copy->ContainerMesh->GetStaticMesh(), Bay->ContainerMesh->GetStaticMesh());
}

TEST_F(DropOffVariantsTest, AHauledSkipHasTheSkipsWorldSizeDoorAndTarp)
{
    ASkipContainer* Skip = Play.Spawn<ASkipContainer>(FVector(500.0, 0.0, 0.0));
    const UStaticMesh* Mesh = Skip->ContainerMesh->GetStaticMesh();
    ASSERT_NE(Mesh, nullptr);
    ASSERT_TRUE(IsFillableContainerMesh(Mesh));
    AHauledContainer* Copy = Play.Spawn<AHauledContainer>();
    Copy->CopyAppearanceFrom(Skip);
    EXPECT_EQ(Copy->ContainerMesh->GetComponentScale(), FVector(4.5, 2.2, 1.2));
    const UContainerVisualSettings* Looks = GetDefault<UContainerVisualSettings>();
    EXPECT_EQ(Copy->DoorMesh->GetStaticMesh(), Looks->DoorMesh.LoadSynchronous());
    EXPECT_EQ(Copy->TarpMesh->GetStaticMesh(), Looks->TarpMesh.LoadSynchronous());
    // The carry point: along the length and up the height by the configured fractions.
    const FBox Bounds = Mesh->GetBounds();
    const FVector2D F = Looks->HaulCarryPointFraction;
    const FVector Carry = Copy->GetCarryPoint();
    EXPECT_NEAR(Carry.X, Bounds.GetCenter().X * 4.5 + 2.0 * Bounds.GetExtent().X * 4.5 * F.X, 1e-3);
    EXPECT_NEAR(Carry.Z, Bounds.Min.Z * 1.2 + 2.0 * Bounds.GetExtent().Z * 1.2 * F.Y, 1e-3);
}

// ---- Skip --------------------------------------------------------------------------------------------

TEST_F(DropOffVariantsTest, ASkipSetAboveFullStartsFullWithoutTheFillEvent)
{
    int32 Filled = 0;
    ASkipContainer* Skip = nullptr;
    Play.OpenBuiltLevel([&](UWorld& World) {
        Skip = World.SpawnActorDeferred<ASkipContainer>(ASkipContainer::StaticClass(), FTransform(FVector(0.0, 0.0, 0.0)));
        Skip->InitialFillPercent = 150.f;
        Skip->OnContainerFilled.AddLambda([&Filled](AWasteDropOffPointBase*) { ++Filled; });
        Skip->FinishSpawning(FTransform(FVector(0.0, 0.0, 0.0)));
    });
    ASSERT_NE(Skip, nullptr);
    EXPECT_FLOAT_EQ(Skip->CurrentStoredWeight, 20000.f);
    ASSERT_EQ(Skip->StoredLoads.Num(), 1);
    EXPECT_EQ(Skip->StoredLoads[0].WasteType, EWasteType::ConstructionWaste);
    EXPECT_FLOAT_EQ(Skip->StoredLoads[0].WeightKg, 20000.f);
    EXPECT_EQ(Filled, 0);
    // Full from the start, it is offered for haulage at once.
    const FContainerHaulJob* Job = Play.GameInstance()->GetSubsystem<UContainerHaulageSubsystem>()->FindJobBySourceBay(Skip);
    ASSERT_NE(Job, nullptr);
    EXPECT_FLOAT_EQ(Job->TotalWeightKg, 20000.f);
}

// The skip's defaults on a type without a refill profile: 20 % +/- 40 % of 20 t every 1 to 3 game hours.
TEST_F(DropOffVariantsTest, ASkipRefillsTwelveToTwentyEightPercentEveryOneToThreeHours)
{
    ASkipContainer* Skip = Play.Spawn<ASkipContainer>();
    Skip->AcceptedWasteTypes = {EWasteType::Textiles};
    ForgetRefillProfile(EWasteType::Textiles);
    FMath::SRand(7);
    Skip->SimulateRefill(10.0);
    EXPECT_GE(Skip->NextRefillGameHour, 10.0);
    EXPECT_LE(Skip->NextRefillGameHour, 13.0);
    EXPECT_FLOAT_EQ(Skip->CurrentStoredWeight, 0.f);
    double Hour = Skip->NextRefillGameHour;
    float Least = 1.0e9f;
    float Most = 0.f;
    for (int32 Event = 0; Event < 60; ++Event)
    {
        Skip->CurrentStoredWeight = 0.f; // every event on an empty skip
        Skip->StoredLoads.Reset();
        Skip->SimulateRefill(Hour);
        ASSERT_EQ(Skip->StoredLoads.Num(), 1);
        EXPECT_EQ(Skip->StoredLoads[0].WasteType, EWasteType::Textiles);
        EXPECT_FLOAT_EQ(Skip->StoredLoads[0].WeightKg, Skip->CurrentStoredWeight);
        Least = FMath::Min(Least, Skip->CurrentStoredWeight);
        Most = FMath::Max(Most, Skip->CurrentStoredWeight);
        const double Gap = Skip->NextRefillGameHour - Hour;
        EXPECT_GE(Gap, 1.0 - 1e-6);
        EXPECT_LE(Gap, 3.0 + 1e-6);
        Hour = Skip->NextRefillGameHour;
    }
    EXPECT_GE(Least, 2400.f - 0.5f);
    EXPECT_LE(Most, 5600.f + 0.5f);
    EXPECT_LT(Least, 3200.f) << "the spread reaches well below the mean";
    EXPECT_GT(Most, 4800.f) << "and well above it";
}

TEST_F(DropOffVariantsTest, ASkipCatchesUpAtMostTheSettingsEventsAndFillsOnce)
{
    ASSERT_EQ(GetDefault<UWasteAreaSettings>()->MaxCatchUpEventsPerTick, 24);
    ASkipContainer* Skip = Play.Spawn<ASkipContainer>();
    ForgetRefillProfile(EWasteType::ConstructionWaste);
    Skip->MaximumCapacity = 1.0e9f;
    Skip->RefillPercentPerEvent = 0.0001f; // a trickle, so that every event is counted
    Skip->RefillRandomness = 0.f;
    int32 Changes = 0;
    Skip->OnFillChanged.AddLambda([&Changes](AWasteDropOffPointBase*) { ++Changes; });
    Skip->SimulateRefill(1.0);
    Skip->SimulateRefill(101.0);
    EXPECT_EQ(Changes, 24);
    EXPECT_GE(Skip->NextRefillGameHour, 102.0 - 1e-6);
    EXPECT_LE(Skip->NextRefillGameHour, 104.0 + 1e-6);

    // A refill that fills it: one fill event, no bonus, then nothing more while full; emptied, it starts afresh.
    Skip->MaximumCapacity = 20000.f;
    Skip->RefillPercentPerEvent = 60.f;
    Skip->CurrentStoredWeight = 19000.f;
    int32 Filled = 0;
    Skip->OnContainerFilled.AddLambda([&Filled](AWasteDropOffPointBase*) { ++Filled; });
    const float FundsBefore = Funds->GetFunds();
    Skip->SimulateRefill(500.0);
    EXPECT_FLOAT_EQ(Skip->CurrentStoredWeight, 20000.f);
    EXPECT_EQ(Filled, 1);
    EXPECT_FLOAT_EQ(Funds->GetFunds(), FundsBefore);
    Skip->EmptyContainer();
    EXPECT_EQ(Skip->NextRefillGameHour, -1.0);
}

// ---- Processing facility -----------------------------------------------------------------------------

TEST_F(DropOffVariantsTest, TwelveTonnesRunInBatchesOfFiveFiveAndTwoWithTheLoadsInStep)
{
    AProcessingFacilityBase* Facility = Play.Spawn<AProcessingFacilityBase>();
    Facility->FacilityName = TEXT("Glass Works");
    Facility->OutputCommodityId = FName(TEXT("Material.Cullet"));
    Facility->AcceptedWasteTypes = {EWasteType::Glass, EWasteType::Plastic};
    TArray<FString> Delivered;
    Facility->OnWasteDelivered.AddLambda([&Delivered](const FWasteDropOffTransactionResult& R) { Delivered.Add(R.DropOffName); });
    Facility->ReceiveDelivery(EWasteType::Glass, 9000.f, 3000.f);
    Facility->ReceiveDelivery(EWasteType::Plastic, 3000.f, 0.f);
    EXPECT_EQ(Delivered, (TArray<FString>{TEXT("Glass Works"), TEXT("Glass Works")}));
    EXPECT_TRUE(Bookings.IsEmpty()) << "deliveries are not paid";
    Facility->StoredLoads[0].ContaminatedWeightKg = 3000.f;

    TArray<float> Batches;
    Facility->OnBatchProcessed.AddLambda([&Batches](FName, float Tons) { Batches.Add(Tons); });
    Play.StepSeconds(125.0);
    ASSERT_EQ(Batches.Num(), 3);
    EXPECT_NEAR(Batches[0], 4.0f, 1e-3f);
    EXPECT_NEAR(Batches[1], 4.0f, 1e-3f);
    EXPECT_NEAR(Batches[2], 1.6f, 1e-3f);
    EXPECT_NEAR(Facility->GetStoredOutputTons(), 9.6f, 1e-3f);
    EXPECT_NEAR(Facility->CurrentStoredWeight, 0.f, 1e-2f);
    float LoadsKg = 0.f;
    for (const FWasteCargoLoad& Load : Facility->StoredLoads) LoadsKg += Load.WeightKg + Load.ContaminatedWeightKg;
    EXPECT_NEAR(LoadsKg, 0.f, 1e-2f);
    ASSERT_EQ(Bookings.Num(), 3);
    EXPECT_NEAR(Bookings[0].Amount, -25.f, 1e-3f);
    EXPECT_NEAR(Bookings[2].Amount, -10.f, 1e-3f);
    EXPECT_EQ(Bookings[0].Category, ECompanyTransactionCategory::Processing);
    EXPECT_EQ(Bookings[0].Label, TEXT("Processing energy: Glass Works"));
}

TEST_F(DropOffVariantsTest, AfterTheFirstBatchTheLoadsStillAddUpToTheStore)
{
    AProcessingFacilityBase* Facility = Play.Spawn<AProcessingFacilityBase>();
    Facility->AcceptedWasteTypes = {EWasteType::Glass, EWasteType::Plastic};
    Facility->ReceiveDelivery(EWasteType::Glass, 6000.f, 0.f);
    Facility->ReceiveDelivery(EWasteType::Plastic, 2000.f, 0.f);
    Facility->StoredLoads[0].ContaminatedWeightKg = 600.f;
    Play.StepSeconds(51.0); // one 5 t batch of 50 s
    EXPECT_NEAR(Facility->CurrentStoredWeight, 3000.f, 1e-2f);
    ASSERT_EQ(Facility->StoredLoads.Num(), 2);
    EXPECT_NEAR(Facility->StoredLoads[0].WeightKg, 2250.f, 0.5f);
    EXPECT_NEAR(Facility->StoredLoads[1].WeightKg, 750.f, 0.5f);
    EXPECT_NEAR(Facility->StoredLoads[0].ContaminatedWeightKg, 225.f, 0.5f);
}

TEST_F(DropOffVariantsTest, AFullOutputStoreStartsNoBatch)
{
    AProcessingFacilityBase* Facility = Play.Spawn<AProcessingFacilityBase>();
    Facility->AcceptedWasteTypes = {EWasteType::Glass};
    Facility->StoredOutputTons = 20.f;
    Facility->ReceiveDelivery(EWasteType::Glass, 5000.f, 0.f);
    Play.StepSeconds(2.0);
    EXPECT_FALSE(Facility->bIsProcessing);
    EXPECT_FLOAT_EQ(Facility->CurrentStoredWeight, 5000.f);
}

TEST_F(DropOffVariantsTest, SellingAndWithdrawingTakeWhatIsStored)
{
    AProcessingFacilityBase* Facility = Play.Spawn<AProcessingFacilityBase>();
    Facility->FacilityName = TEXT("Glass Works");
    Facility->OutputCommodityId = FName(TEXT("Material.Cullet"));
    UWasteMarketSubsystem* Market = Play.GameInstance()->GetSubsystem<UWasteMarketSubsystem>();
    Market->FindOrAddCommodity(Facility->OutputCommodityId).CurrentPricePerTon = 50.f;

    Facility->StoredOutputTons = 3.f;
    EXPECT_FLOAT_EQ(Facility->WithdrawOutput(-1.f), 0.f);
    EXPECT_FLOAT_EQ(Facility->GetStoredOutputTons(), 3.f);
    EXPECT_FLOAT_EQ(Facility->SellOutput(100.f), 150.f);
    EXPECT_FLOAT_EQ(Facility->GetStoredOutputTons(), 0.f);
    ASSERT_EQ(Bookings.Num(), 1);
    EXPECT_FLOAT_EQ(Bookings[0].Amount, 150.f);
    EXPECT_EQ(Bookings[0].Category, ECompanyTransactionCategory::Processing);
    EXPECT_EQ(Bookings[0].Label, TEXT("Processed output sold: Glass Works"));
    EXPECT_FLOAT_EQ(Facility->SellOutput(5.f), 0.f);

    Facility->StoredOutputTons = 2.f;
    EXPECT_FLOAT_EQ(Facility->WithdrawOutput(5.f), 2.f);
    EXPECT_FLOAT_EQ(Facility->GetStoredOutputTons(), 0.f);
}
} // namespace
