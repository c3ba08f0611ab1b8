// Lucky finds counted from the van's collections, and the launches of what the van hits hard enough.
#include <gtest/gtest.h>

#include "Engine/Config/ConfigCache.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/GoldenCommercialWheelieBin.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Events/LaunchTrackerSubsystem.h"
#include "Kelpmoor/Events/LuckyFindSettings.h"
#include "Kelpmoor/Events/LuckyFindSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/KnockableProp.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
// One km/h is 100,000 cm in 3,600 s, or 27.78 cm/s, which is 1 / 0.036. Drive(14.5) therefore sets
// about 402.8 cm/s.
constexpr double LuckyLaunchCmSPerKmh = 1.0 / 0.036;

// The player's van from its class file, floating free so a test sets its speed exactly, and a cone
// that does not fall.
class VanHitsTest : public ::testing::Test
{
protected:
    // The settings are the class defaults, shared by everything in the process, so their values
    // are copied before the first assertion can end SetUp. TearDown still runs after such a
    // failure and touches nothing but those settings, so it needs neither the van nor the cone.
    void SetUp() override
    {
        UseOwnSavedDir();
        Settings = GetMutableDefault<ULuckyFindSettings>();
        // The values fill the unnamed struct by position, so this order has to match its fields:
        // the switch, the chance, the two cash limits, the items.
        Saved = {Settings->bEnabled, Settings->ChancePerItem, Settings->MinCash, Settings->MaxCash, Settings->Items};
        Play.OpenBuiltLevel([](UWorld&) {});
        UClass* VanClass = StaticLoadClass(ASorvoVanPawn::StaticClass(), nullptr,
                                           TEXT("/Game/Blueprints/Vans/BP_Van_StarterVan.BP_Van_StarterVan_C"));
        ASSERT_NE(VanClass, nullptr);
        const FTransform Where(FVector(0, 0, 5000));
        Van = Cast<ASorvoVanPawn>(Play.World()->SpawnActor(VanClass, &Where));
        ASSERT_NE(Van, nullptr);
        Play.PlayerController()->Possess(Van);
        // With drag, rolling resistance, gravity and damping gone, the speed given by Drive is
        // still there after its two steps. Otherwise 14.5 and 15.5 km/h could not be told apart
        // reliably from the 15 km/h limit.
        Van->GetVanMovementComponent()->AeroDragCoefficient = 0.f;
        Van->GetVanMovementComponent()->RollingResistanceForce = 0.f;
        Van->GetVanMesh()->SetEnableGravity(false);
        Van->GetVanMesh()->SetLinearDamping(0.f);
        // The cone floats 50 m ahead of the van at the same height. The van does not reach it in
        // these tests: they hand the contact to the game code by calling the hit functions
        // themselves.
        Cone = Play.World()->SpawnActor<AKnockableProp>(AKnockableProp::StaticClass(), FVector(5000, 0, 5000), FRotator(0, 0, 0));
        ASSERT_NE(Cone, nullptr);
        Cone->Body->SetEnableGravity(false);
        Play.Step(1);
    }
    void TearDown() override
    {
        Settings->bEnabled = Saved.bEnabled;
        Settings->ChancePerItem = Saved.Chance;
        Settings->MinCash = Saved.MinCash;
        Settings->MaxCash = Saved.MaxCash;
        Settings->Items = Saved.Items;
    }
    // Replaces the van's whole velocity with one along its forward vector, so nothing is left over
    // from an earlier call. The two steps let the world tick at the new speed before the caller
    // reports a hit.
    void Drive(double Kmh)
    {
        Van->GetVanMesh()->SetPhysicsLinearVelocity(Van->GetVanMesh()->GetForwardVector() * (Kmh * LuckyLaunchCmSPerKmh));
        Play.Step(2);
    }

    FPlayTest Play;
    ULuckyFindSettings* Settings = nullptr;
    struct
    {
        bool bEnabled;
        float Chance, MinCash, MaxCash;
        TArray<FLuckyFindItem> Items;
    } Saved;
    ASorvoVanPawn* Van = nullptr;
    AKnockableProp* Cone = nullptr;
};

TEST_F(VanHitsTest, CollectionsCountTowardALuckyFindThatPaysAMultipleOfFive)
{
    ULuckyFindSubsystem* Finds = Play.GameInstance()->GetSubsystem<ULuckyFindSubsystem>();
    USorvoEconomySubsystem* Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
    UPlayerProgressionSubsystem* Progression = Play.GameInstance()->GetSubsystem<UPlayerProgressionSubsystem>();
    ASSERT_TRUE(Finds && Economy && Progression);
    TArray<FLuckyFindResult> Results;
    Finds->OnLuckyFind.AddLambda([&](const FLuckyFindResult& Result) { Results.Add(Result); });

    // Every roll succeeds, so the 25th item since the last find is the first that can be one.
    Settings->ChancePerItem = 1.f;
    // Starting from zero makes the call number below equal to the count, so 24 calls must leave
    // exactly 24.
    Finds->ItemsSinceLastFind = 0;
    AWasteBin* Bin = Play.Spawn<AWasteBin>(FVector(0, 3000, 0));
    const float ExpBefore = Progression->GetCurrentEXP();
    // The same bin is handed over each time, because it is the calls that are counted and not
    // distinct bins. With a chance of 1, a roll made before the 25th item would show up at once as
    // an early result.
    for (int32 Item = 1; Item <= 24; ++Item) Van->HandleItemCollected(Bin, 0.f, 10.f);
    EXPECT_EQ(Finds->ItemsSinceLastFind, 24);
    EXPECT_TRUE(Results.IsEmpty());
    // Experience comes from the collections alone: 24 times the bin's reward, scaled by the van's
    // upgrade multiplier.
    EXPECT_NEAR(Progression->GetCurrentEXP() - ExpBefore, 24.f * Bin->ExpReward * Van->GetUpgradeComponent()->GetCollectionExpMultiplier(), 1e-3f);

    // Funds are read just before the 25th item, so the difference over that one call is the find's
    // cash and nothing else.
    const float FundsBefore = Economy->GetFunds();
    Van->HandleItemCollected(Bin, 0.f, 10.f);
    ASSERT_EQ(Results.Num(), 1);
    EXPECT_EQ(Finds->ItemsSinceLastFind, 0);
    const float Paid = Economy->GetFunds() - FundsBefore;
    EXPECT_FLOAT_EQ(Paid, Results[0].Cash);
    // The cash limits have not been touched yet, so these are the bounds the settings hold by
    // default.
    EXPECT_GE(Paid, 500.f);
    EXPECT_LE(Paid, 2000.f);
    // An exact comparison is sound here, since whole multiples of five in this range have exact
    // float values.
    EXPECT_EQ(std::fmod(Paid, 5.f), 0.f);
    EXPECT_FALSE(Results[0].ItemName.IsEmpty());

    // A golden bin only rewards: it is not counted. Switched off, nothing is counted.
    AGoldenCommercialWheelieBin* Golden = Play.Spawn<AGoldenCommercialWheelieBin>(FVector(0, -3000, 0));
    Van->HandleItemCollected(Golden, 0.f, 10.f);
    // The find above left the count at 0, so a golden bin that was counted would show as 1.
    EXPECT_EQ(Finds->ItemsSinceLastFind, 0);
    Settings->bEnabled = false;
    Van->HandleItemCollected(Bin, 0.f, 10.f);
    EXPECT_EQ(Finds->ItemsSinceLastFind, 0);

    // Swapped limits and no items still pay "something valuable" between them.
    Settings->MinCash = 20.f;
    Settings->MaxCash = 10.f;
    Settings->Items.Reset();
    // The switch is still off at this point. It stops collected items from being counted, but a
    // direct trigger pays all the same.
    Finds->TriggerLuckyFind();
    ASSERT_EQ(Results.Num(), 2);
    EXPECT_EQ(Results[1].ItemName.ToString(), FString(TEXT("something valuable")));
    // Between 10 and 20, rounding to fives leaves just these three amounts.
    EXPECT_TRUE(Results[1].Cash == 10.f || Results[1].Cash == 15.f || Results[1].Cash == 20.f) << Results[1].Cash;
}

TEST_F(VanHitsTest, AConeHitAtFifteenKmhIsFollowedUntilItRests)
{
    ULaunchTrackerSubsystem* Tracker = Play.World()->GetSubsystem<ULaunchTrackerSubsystem>();
    ASSERT_NE(Tracker, nullptr);
    Drive(14.5);
    ULaunchTrackerSubsystem::NotifyVehicleHit(Van, Cone, Cone->Body);
    EXPECT_TRUE(Tracker->GetTracks().IsEmpty()) << "slower than 15 km/h";
    Drive(15.5);
    ULaunchTrackerSubsystem::NotifyVehicleHit(Van, Cone, Cone->Body);
    // The second report comes while the first is still being tracked and must not open another
    // entry for the same cone.
    ULaunchTrackerSubsystem::NotifyVehicleHit(Van, Cone, Cone->Body);
    ASSERT_EQ(Tracker->GetTracks().Num(), 1) << "one entry per object in flight";
    // A fence is not counted.
    AKnockableProp* Fence = Play.World()->SpawnActorDeferred<AKnockableProp>(AKnockableProp::StaticClass(), FTransform(FVector(-5000, 0, 5000)));
    // The kind is set between the deferred spawn and FinishSpawning, so the prop already is a
    // fence when its set-up completes.
    Fence->Kind = EKnockablePropKind::GardenFence;
    Fence->FinishSpawning(FTransform(FVector(-5000, 0, 5000)));
    ULaunchTrackerSubsystem::NotifyVehicleHit(Van, Fence, Fence->Body);
    // The one entry left is the cone's.
    EXPECT_EQ(Tracker->GetTracks().Num(), 1);

    // The cone lands 60 m away (and 20 m lower, which does not count) and lies still.
    Cone->Body->SetPhysicsLinearVelocity(FVector(0, 0, 0));
    // The offset is taken from the recorded start, because the distance is measured from there.
    // Counting the height as well would give sqrt(60² + 20²) = 63.2 m, outside the tolerance
    // below.
    Cone->SetActorLocation(Tracker->GetTracks()[0].StartLocation + FVector(0, 6000, -2000), false, nullptr, ETeleportType::ResetPhysics);
    Cone->Body->SetPhysicsLinearVelocity(FVector(0, 0, 0));
    // The entry leaves the list when the cone counts as at rest, and the distance can be read
    // after that.
    EXPECT_TRUE(Play.StepUntil([&] { return Tracker->GetTracks().IsEmpty(); }, 200));
    EXPECT_NEAR(Tracker->GetLastLaunchMetres(), 60.f, 0.5f);
}

TEST_F(VanHitsTest, KnockablePropsAndBinsTakeTheHitSoTheVanMakesNoCrashSound)
{
    Drive(5.0);
    // The return value says whether the prop takes the hit as its own, not whether it fell: a slow
    // touch also returns true.
    EXPECT_TRUE(AKnockableProp::HandleVanHit(Van, Cone, Cone->Body, Cone->GetActorLocation()));
    EXPECT_FALSE(Cone->bKnockedOver) << "too slow to knock it";
    Drive(20.0);
    EXPECT_TRUE(AKnockableProp::HandleVanHit(Van, Cone, Cone->Body, Cone->GetActorLocation()));
    EXPECT_TRUE(Cone->bKnockedOver);
    // The van moves level, so the upward speed has to come from the knock itself.
    EXPECT_GT(Cone->Body->GetPhysicsLinearVelocity().Z, 100.0) << "sent flying";
    AActor* Wall = Play.Spawn<AActor>(FVector(0, 0, -3000));
    EXPECT_FALSE(AKnockableProp::HandleVanHit(Van, Wall, nullptr, FVector(0, 0, 0)));
    // The van is no prop, so a hit reported against itself is refused as well.
    EXPECT_FALSE(AKnockableProp::HandleVanHit(Van, Van, nullptr, FVector(0, 0, 0)));

    // A side impact of 8 mph into a prop is the prop's own noise; into anything else it is a crash.
    const float Mass = Van->GetVanMovementComponent()->GetTotalMassKg();
    // Impulse is mass times change of speed. One cm/s is 0.0223694 mph, so 8 mph is about 357.6
    // cm/s, multiplied here by the van's mass and pointed sideways.
    const FVector Impulse = FVector(0, 1, 0) * double(8.f / 0.0223694f * Mass);
    const int32 Crashes = Van->GetCrashSoundCount();
    // Both calls carry the same impulse and normal. Only the actor that was hit differs, so only
    // that can decide about the sound.
    Van->NotifyHit(Van->GetVanMesh(), Cone, Cone->Body, false, Van->GetActorLocation(), FVector(0, 1, 0), Impulse, FHitResult());
    EXPECT_EQ(Van->GetCrashSoundCount(), Crashes);
    Van->NotifyHit(Van->GetVanMesh(), Wall, nullptr, false, Van->GetActorLocation(), FVector(0, 1, 0), Impulse, FHitResult());
    EXPECT_EQ(Van->GetCrashSoundCount(), Crashes + 1);

    // It goes home only once the player is far enough away.
    Cone->ResetClearanceCm = 1e7f;
    // A clearance of 1e7 cm is 100 km, which the van cannot have reached, so the cone stays down.
    // With 10 cm the same call puts it back.
    Cone->TryReset();
    EXPECT_TRUE(Cone->bKnockedOver);
    Cone->ResetClearanceCm = 10.f;
    Cone->TryReset();
    EXPECT_FALSE(Cone->bKnockedOver);
    EXPECT_TRUE(Cone->GetActorLocation().Equals(Cone->HomeTransform.GetLocation(), 1.0));
}
} // namespace
