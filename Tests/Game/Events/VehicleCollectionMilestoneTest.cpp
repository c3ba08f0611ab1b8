// The milestones worked out from the vehicles bought and unlocked, and from the horn after dark.
#include <gtest/gtest.h>

#include "Engine/Framework/PlayerController.h"
#include "Engine/Object/ContentLoaders.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Events/MilestoneSettings.h"
#include "Kelpmoor/Events/MilestoneSubsystem.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace {
// A showroom of two vans (the starter van free), two trucks (one gated by hazardous-waste operations) and
// the retired container truck.
class VehicleCollectionTest : public ::testing::Test
{
protected:
    // The price table belongs to a settings object shared by the whole process, so it is copied
    // here and put back in TearDown. It is replaced before the level opens, so that checks made at
    // the start of play already see this showroom.
    void SetUp() override
    {
        UseOwnSavedDir();
        Yard = GetMutableDefault<UTruckYardSettings>();
        SavedPrices = Yard->BasePurchasePriceByType;
        Yard->BasePurchasePriceByType = {{EVehicleType::StarterCollectionTruck, 0.f},
                                         {EVehicleType::MediumRecyclingTruck, 25000.f},
                                         {EVehicleType::HazardousWasteVehicle, 60000.f},
                                         {EVehicleType::ScrapVan, 16000.f},
                                         {EVehicleType::RetiredContainerHaulageTruck, 100.f}};
        Play = MakeUnique<FPlayTest>();
        Play->OpenBuiltLevel([](UWorld&) {});
        Milestones = Play->GameInstance()->GetSubsystem<UMilestoneSubsystem>();
        Milestones->OnMilestonePresented.AddLambda([this](const FMilestonePresentation& P) { Presented.Add(P.Id); });
    }
    void TearDown() override
    {
        // The game goes first, so that it ends while the test's price table is still in force.
        Play.reset();
        Yard->BasePurchasePriceByType = SavedPrices;
    }
    bool Reached(EMilestone Milestone) const { return Milestones->HasReached(Milestone); }

    UTruckYardSettings* Yard = nullptr;
    TMap<EVehicleType, float> SavedPrices;
    // Held by pointer so that a test can replace the game with a second one that loads what the
    // first one saved.
    TUniquePtr<FPlayTest> Play;
    // Belongs to the game made in SetUp and is no longer valid once Play is replaced; the test of
    // the loaded game therefore fetches the subsystem anew.
    UMilestoneSubsystem* Milestones = nullptr;
    TArray<FName> Presented;
};

TEST_F(VehicleCollectionTest, BuyingTheLastOfAKindReachesItsMilestones)
{
    ASSERT_NE(Yard->GetVehicleClass(EVehicleType::ScrapVan), nullptr);
    Milestones->CheckVehicleMilestones(false);
    EXPECT_TRUE(Presented.IsEmpty()) << "the free starter van alone owns no kind";

    UMilestoneSubsystem::NotifyVehiclePurchased(Play->World(), EVehicleType::MediumRecyclingTruck);
    // A second purchase of the same type must not add a second entry to the list.
    UMilestoneSubsystem::NotifyVehiclePurchased(Play->World(), EVehicleType::MediumRecyclingTruck);
    EXPECT_EQ(Milestones->BoughtVehicleTypes, TArray<FName>({FName(TEXT("MediumRecyclingTruck"))}));
    EXPECT_FALSE(Reached(EMilestone::AllTrucksBought));
    // The retired container truck and types without a price take no part.
    UMilestoneSubsystem::NotifyVehiclePurchased(Play->World(), EVehicleType::HazardousWasteVehicle);
    EXPECT_TRUE(Reached(EMilestone::AllTrucksBought));
    EXPECT_FALSE(Reached(EMilestone::AllTrucksUnlocked)) << "hazardous waste operations are still locked";
    EXPECT_FALSE(Reached(EMilestone::AllVehiclesBought));

    Presented.Reset();
    UMilestoneSubsystem::NotifyVehiclePurchased(Play->World(), EVehicleType::ScrapVan);
    // Compared as a whole list: the last van completes the vans first and all vehicles second, and
    // the trucks' milestone is not presented again.
    EXPECT_EQ(Presented, TArray<FName>({FName(TEXT("AllVansBought")), FName(TEXT("AllVehiclesBought"))}));

    // Bought once stays bought: forgotten milestones come back from the list alone (the fleet holds none).
    Milestones->ForgetMilestone(EMilestone::AllTrucksBought);
    Milestones->CheckVehicleMilestones(false);
    EXPECT_TRUE(Reached(EMilestone::AllTrucksBought));

    // The region that opens hazardous waste operations unlocks the last truck.
    URegionSubsystem* Regions = Play->GameInstance()->GetSubsystem<URegionSubsystem>();
    // Setting the flag and telling of it are two steps here. Presented is emptied between them, so
    // the milestone found in it afterwards was presented in answer to the broadcast.
    Regions->SetRegionUnlocked(FName(TEXT("UrbanDecayDistrict")), true);
    Presented.Reset();
    Regions->OnRegionUnlocked.Broadcast(FName(TEXT("UrbanDecayDistrict")));
    EXPECT_TRUE(Reached(EMilestone::AllTrucksUnlocked));
    EXPECT_TRUE(Presented.Contains(FName(TEXT("AllTrucksUnlocked"))));
}

TEST_F(VehicleCollectionTest, ALoadedGameThatOwnsEveryTruckRecordsItWithoutPaying)
{
    // The two real names cover both trucks that count, while the scrap van is missing, so the
    // vans' milestone stays open. The unknown name must not keep the other two from counting.
    Play->GameInstance()->GetSubsystem<USorvoSaveSubsystem>()->SaveBoughtVehicleTypes(
        {FName(TEXT("MediumRecyclingTruck")), FName(TEXT("HazardousWasteVehicle")), FName(TEXT("NoSuchType"))});
    // The list is already saved at this point, so the new game finds it when it starts.
    Play = MakeUnique<FPlayTest>();
    Play->OpenBuiltLevel([](UWorld&) {});
    UMilestoneSubsystem* Loaded = Play->GameInstance()->GetSubsystem<UMilestoneSubsystem>();
    EXPECT_TRUE(Loaded->HasReached(EMilestone::AllTrucksBought));
    EXPECT_FALSE(Loaded->HasReached(EMilestone::AllVansBought));
    // Compares with the funds of a fresh game that opens no level, so the starting sum need not be
    // written here. A reward for the milestone would make the two differ.
    EXPECT_FLOAT_EQ(Play->GameInstance()->GetSubsystem<USorvoEconomySubsystem>()->GetFunds(),
                    FPlayTest().GameInstance()->GetSubsystem<USorvoEconomySubsystem>()->GetFunds())
        << "nothing paid";
}

TEST_F(VehicleCollectionTest, TheTenthHonkAfterDarkLetsSleepingBinsLie)
{
    const struct
    {
        double Hour;
        bool bNight;
    } Hours[] = {{18.99, false}, {19.0, true}, {23.5, true}, {0.0, true}, {6.99, true}, {7.0, false}, {12.0, false}};
    // Night runs over midnight, from 19:00, which is included, to 07:00, which is not.
    for (const auto& Case : Hours)
        EXPECT_EQ(ASorvoVanPawn::IsNightHornHour(Case.Hour), Case.bNight) << Case.Hour;

    // The van's horn at 22:00: only a van the player drives counts.
    Play->Spawn<ADayNightCycleManager>()->SetClock(1, 22.f);
    UClass* VanClass = StaticLoadClass(ASorvoVanPawn::StaticClass(), nullptr, TEXT("/Game/Blueprints/Vans/BP_Van_StarterVan.BP_Van_StarterVan_C"));
    const FTransform Where(FVector(0, 0, 100));
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play->World()->SpawnActor(VanClass, &Where));
    ASSERT_NE(Van, nullptr);
    Van->HandleHornStarted();
    Van->HandleHornReleased();
    EXPECT_EQ(Milestones->NightHornHonks, 0) << "nobody drives it";
    Play->PlayerController()->Possess(Van);
    // One press and release by the driving player counts as one honk.
    Van->HandleHornStarted();
    Van->HandleHornReleased();
    EXPECT_EQ(Milestones->NightHornHonks, 1);

    // Pins the number that the steps below are built on: 1 honk from the horn and 8 from the loop
    // make 9, one short of the milestone.
    EXPECT_EQ(GetDefault<UMilestoneSettings>()->NightHornHonksNeeded, 10);
    for (int32 Honk = 2; Honk <= 9; ++Honk) UMilestoneSubsystem::NotifyNightHornHonk(Play->World());
    EXPECT_EQ(Milestones->NightHornHonks, 9);
    EXPECT_FALSE(Reached(EMilestone::LetSleepingBinsLie));
    UMilestoneSubsystem::NotifyNightHornHonk(Play->World());
    EXPECT_TRUE(Reached(EMilestone::LetSleepingBinsLie));
    UMilestoneSubsystem::NotifyNightHornHonk(Play->World());
    EXPECT_EQ(Milestones->NightHornHonks, 10) << "later honks change nothing";
    // Starts at 0, so that the 10 can only have come from the save.
    int32 Saved = 0;
    ASSERT_TRUE(Play->GameInstance()->GetSubsystem<USorvoSaveSubsystem>()->LoadNightHorn(Saved));
    EXPECT_EQ(Saved, 10);
}
} // namespace
