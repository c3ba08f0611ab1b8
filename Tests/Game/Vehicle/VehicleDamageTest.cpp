// Crash damage on a player's van in a small built level: the hit path, tier damage and its side, the
// handling faults, cargo spill, property fines and the breakdown prompt.
#include <gtest/gtest.h>

#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/WheelieBin.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/UI/Screens/InventoryWidget.h"
#include "Kelpmoor/UI/Screens/VehicleRecoveryPromptWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"
#include "Kelpmoor/Vehicle/VehicleDamageSettings.h"
#include "Kelpmoor/Vehicle/VehicleDamageSubsystem.h"
#include "Kelpmoor/World/KnockableProp.h"
#include "Kelpmoor/World/StreetLamp.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
// Fixture with a possessed van in an empty level. Tests feed speeds and contacts straight to the
// damage component, so nothing has to really collide, and step the world only to let timers run.
// GoogleTest builds a new fixture for each test, so damage, funds and cooldowns on these objects
// start afresh.
class VehicleDamageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld&) {});
        Van = Play.Spawn<ASorvoVanPawn>();
        ASSERT_TRUE(Van && Van->Damage);
        // Fines are charged only while somebody drives, so without this the property tests would
        // see no charge.
        Play.PlayerController()->Possess(Van);
        Damage = Van->Damage;
        Subsystem = Play.GameInstance()->GetSubsystem<UVehicleDamageSubsystem>();
        Funds = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        // Past the settling grace after the van's start.
        Play.StepSeconds(2.1);
    }

    // Some tests pin the platform clock. TearDown also runs after a failed ASSERT, so the pinned
    // time can't leak into the next test.
    void TearDown() override { FPlatformTime::ClearTestOverride(); }

    // The van moving along X at this speed in the three samples before the hit.
    void Moving(float Kmh)
    {
        // Velocities are in cm/s and 1 km/h is 1 / 0.036 = 27.8 cm/s, so 50 km/h becomes about
        // 1389.
        for (int32 Sample = 0; Sample < 3; ++Sample) Damage->AddVelocitySample(FVector(Kmh / 0.036, 0.0, 0.0));
    }

    // Spawns a cube to run into. With the default mass of 0 it stays a fixed obstacle; a positive
    // mass makes it a simulated body of that weight, which is what the light prop rule looks at.
    AStaticMeshActor* Wall(const FVector& At, float SimulatedMassKg = 0.f)
    {
        auto* Block = Play.Spawn<AStaticMeshActor>(At);
        UStaticMeshComponent* Mesh = Block->GetStaticMeshComponent();
        Mesh->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
        if (SimulatedMassKg > 0.f)
        {
            Mesh->SetSimulatePhysics(true);
            Mesh->SetMassOverrideInKg(NAME_None, SimulatedMassKg, true);
        }
        return Block;
    }

    // Passes one contact to both the damage and the fine handler, 300 cm ahead of the van. The
    // default normal points back along X, against the travel set by Moving, so it counts as a
    // head-on hit.
    void Hit(AActor* Other, const FVector& Normal = FVector(-1.0, 0.0, 0.0))
    {
        auto* Comp = Other ? Other->FindComponentByClass<UPrimitiveComponent>() : nullptr;
        Damage->HandleVehicleHit(Other, Comp, Van->GetActorLocation() + FVector(300.0, 0.0, 0.0), Normal);
        Damage->HandleFineHit(Other, Comp, Normal);
    }

    // Owns the world and the game instance; the pointers below only borrow from it and are filled
    // in by SetUp.
    FPlayTest Play;
    ASorvoVanPawn* Van = nullptr;
    UVehicleDamageComponent* Damage = nullptr;
    UVehicleDamageSubsystem* Subsystem = nullptr;
    USorvoEconomySubsystem* Funds = nullptr;
};

TEST(VehicleDamageTiers, ImpactSpeedFillsEachTierFromItsThreshold)
{
    const UVehicleDamageSettings& S = *UVehicleDamageComponent::GetDefaultSettings();
    struct FCase
    {
        float Kmh, Minor, Moderate, Major;
    };
    // Each tier rises linearly from its own threshold to full at 85 km/h, clamped to 0..1. At 65
    // km/h Minor is (65 - 15) / 70 = 0.714, Moderate (65 - 28) / 57 = 0.649 and Major (65 - 45) /
    // 40 = 0.5. A speed exactly at a threshold gives 0.
    const FCase Cases[] = {{14.9f, 0.f, 0.f, 0.f},       {15.f, 0.f, 0.f, 0.f},          {40.f, 0.3571f, 0.2105f, 0.f},
                           {45.f, 0.4286f, 0.2982f, 0.f}, {65.f, 0.7143f, 0.6491f, 0.5f}, {85.f, 1.f, 1.f, 1.f},
                           {120.f, 1.f, 1.f, 1.f}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Kmh);
        EXPECT_NEAR(UVehicleDamageComponent::ComputeTierDamage(Case.Kmh, S.MinorThresholdKmh, S), Case.Minor, 1e-3f);
        EXPECT_NEAR(UVehicleDamageComponent::ComputeTierDamage(Case.Kmh, S.ModerateThresholdKmh, S), Case.Moderate, 1e-3f);
        EXPECT_NEAR(UVehicleDamageComponent::ComputeTierDamage(Case.Kmh, S.MajorThresholdKmh, S), Case.Major, 1e-3f);
    }
}

TEST_F(VehicleDamageTest, HitsFromBothSidesWeighTheSideByModerateDamage)
{
    // 39.4 km/h adds 0.2 Moderate.
    ASSERT_TRUE(Damage->ApplyImpactSpeed(39.4f, 1.f));
    // The side is a mean weighted by the Moderate damage of each hit. The first hit alone gives 1;
    // an equal one from the other side gives (0.2 x 1 + 0.2 x -1) / 0.4 = 0.
    EXPECT_NEAR(Damage->GetDamageState().ImpactSide, 1.f, 1e-5f);
    ASSERT_TRUE(Damage->ApplyImpactSpeed(39.4f, -1.f));
    EXPECT_NEAR(Damage->GetModerateDamage(), 0.4f, 1e-3f);
    EXPECT_NEAR(Damage->GetDamageState().ImpactSide, 0.f, 1e-4f);
    EXPECT_FALSE(Damage->ApplyImpactSpeed(15.f, 0.f)) << "exactly at the lowest threshold adds nothing";
}

TEST_F(VehicleDamageTest, TheHitPathIgnoresRepeatsGroundLightPropsCollectiblesAndTaggedThings)
{
    AStaticMeshActor* Post = Wall(FVector(400, 0, 0));
    Moving(50.f);
    Hit(Post);
    // At 50 km/h Minor gets (50 - 15) / 70 = 0.5, so the bound of 0.4 leaves some room.
    const float AfterFirst = Damage->GetMinorDamage();
    EXPECT_GT(AfterFirst, 0.4f);
    // The speed is fed in again so that only the repeat window can be the reason the second hit
    // adds nothing.
    Moving(50.f);
    Hit(Post);
    EXPECT_FLOAT_EQ(Damage->GetMinorDamage(), AfterFirst) << "a second hit within 0.5 s";
    // Lets the repeat window run out, or the next hit would be ignored for that and not for its
    // normal.
    Play.StepSeconds(0.6);

    Damage->ResetDamage();
    Moving(50.f);
    // Normalised, this has a Z of about 0.85, above the ground threshold of 0.7, so the contact
    // counts as driving over something.
    Hit(Post, FVector(-0.5, 0.0, 0.8).GetSafeNormal());
    EXPECT_FALSE(Damage->HasAnyDamage()) << "ground contact";

    struct FProp
    {
        float MassKg;
        bool bDamages;
    };
    // The two masses lie on either side of the limit for light props; the test doesn't fix the
    // limit itself.
    for (const FProp Prop : {FProp{100.f, false}, FProp{200.f, true}})
    {
        SCOPED_TRACE(Prop.MassKg);
        Damage->ResetDamage();
        Play.StepSeconds(0.6);
        // Y grows with the mass, 60000 and 120000 cm, so the second crate doesn't spawn inside the
        // first.
        AStaticMeshActor* Crate = Wall(FVector(400, 600 * Prop.MassKg, 0), Prop.MassKg);
        Moving(50.f);
        Hit(Crate);
        EXPECT_EQ(Damage->HasAnyDamage(), Prop.bDamages);
    }

    Damage->ResetDamage();
    Play.StepSeconds(0.6);
    AStaticMeshActor* Tagged = Wall(FVector(400, -800, 0));
    Tagged->Tags.Add(FName(TEXT("IgnoreVehicleDamage")));
    Moving(50.f);
    Hit(Tagged);
    AWheelieBin* Bin = Play.Spawn<AWheelieBin>(FVector(400, -1600, 0));
    Moving(50.f);
    Hit(Bin);
    // One check covers both the tagged wall and the bin, since damage from either would remain
    // until the next reset.
    EXPECT_FALSE(Damage->HasAnyDamage());
}

TEST_F(VehicleDamageTest, HandlingFaultsFollowTheDamage)
{
    FVehicleDamageState Wrecked;
    // Only Moderate is set. It brings the steering to its full-damage values of 0.3 and 0.55, but
    // speed and power only down to 0.7, short of the 0.25 and 0.15 set for full damage.
    Wrecked.Moderate = 1.f;
    Damage->SetDamageState(Wrecked);
    const FVehicleDamageDriveEffects& E = Damage->GetDriveEffects();
    EXPECT_NEAR(E.TurnRateMultiplier, 0.3f, 1e-5f);
    EXPECT_NEAR(E.ResponseMultiplier, 0.55f, 1e-5f);
    EXPECT_NEAR(E.TopSpeedMultiplier, 0.7f, 1e-5f);
    EXPECT_NEAR(E.PowerMultiplier, 0.7f, 1e-5f);
    // A centred hit still pulls, towards the side drawn at start, with at least half the full pull.
    EXPECT_NEAR(std::abs(E.PullDegrees), 5.5f, 1e-4f);
    // The side is drawn at random, so the sign can only be compared with the draw, not with a
    // fixed value.
    EXPECT_EQ(E.PullDegrees > 0.f, Damage->GetRandomPullSide() > 0.f);
    // A cap of -1 means there is none, as Major is still 0.
    EXPECT_FLOAT_EQ(E.TopSpeedCapMph, -1.f);

    FVehicleDamageState Engine;
    // Halfway between heavy engine damage (0.5, 15 mph) and critical (0.8, 5 mph), so the cap is
    // halfway too: 10 mph.
    Engine.Major = 0.65f;
    Damage->SetDamageState(Engine);
    EXPECT_NEAR(Damage->GetDriveEffects().TopSpeedCapMph, 10.f, 1e-4f);
    // The movement component holds its own copy of the cap, so this shows that setting the state
    // also passes the effects on to it.
    EXPECT_NEAR(Van->VanMovement->DamageTopSpeedCapMph, 10.f, 1e-4f);
    EXPECT_GT(Damage->GetSputterStrength(), 0.f);
    Engine.Major = 1.f;
    Damage->SetDamageState(Engine);
    EXPECT_TRUE(Van->VanMovement->IsEngineCutOutByDamage());
    EXPECT_FLOAT_EQ(Damage->GetSputterStrength(), 0.f) << "a dead engine does not sputter";
    // Past 0.8 the cap stays at 5 mph and isn't extrapolated below it.
    EXPECT_NEAR(Damage->GetDriveEffects().TopSpeedCapMph, 5.f, 1e-4f);

    // A mechanical repair must undo what was pushed to the movement component as well: multipliers
    // return to 1 and caps to -1, and the engine runs again.
    Damage->RepairScope(EVehicleRepairScope::MechanicalOnly);
    EXPECT_FALSE(Van->VanMovement->IsEngineCutOutByDamage());
    EXPECT_FLOAT_EQ(Damage->GetDriveEffects().TurnRateMultiplier, 1.f);
    EXPECT_FLOAT_EQ(Van->VanMovement->DamageTopSpeedCapMph, -1.f);
    EXPECT_FLOAT_EQ(Van->VanMovement->DamagedMinimumTopSpeedMph, -1.f);
}

TEST_F(VehicleDamageTest, TheDentsShowOnThePaintTheBodyWearsNow)
{
    UStaticMeshComponent* Body = Van->GetVanMesh();
    ASSERT_GT(Body->GetNumMaterials(), 0);
    // A livery put on after the van started replaces the first slot's material.
    UMaterialInterface* Livery = UMaterialInstanceDynamic::Create(
        LoadObject<UMaterialInterface>(nullptr, TEXT("/Engine/BasicShapes/BasicShapeMaterial")), Van);
    ASSERT_NE(Livery, nullptr);
    // The swap happens after the damage component has started, so a material remembered from the
    // start would be the wrong one to write to.
    Body->SetMaterial(0, Livery);
    ASSERT_TRUE(Damage->ApplyImpactSpeed(40.f, 0.f));
    // Starts at a value no damage can have, so a lookup that writes nothing can't pass for a
    // result.
    float Shown = -1.f;
    // The slot must still hold the same instance; otherwise the parameter read below would not be
    // the one seen on the van.
    ASSERT_EQ(Body->GetMaterial(0), Livery);
    EXPECT_TRUE(Livery->GetScalarParameterValue(FName(TEXT("DamageMinor")), Shown));
    EXPECT_NEAR(Shown, Damage->GetMinorDamage(), 1e-5f);
}

TEST_F(VehicleDamageTest, AMajorHitSpillsItsShareOfEveryLoad)
{
    UCollectionComponent* Hold = Van->GetCollectionComponent();
    ASSERT_NE(Hold, nullptr);
    for (const EWasteType Type : {EWasteType::MixedWaste, EWasteType::Recycling, EWasteType::Cardboard, EWasteType::Glass})
        Hold->AddCargoLoad(Type, 40.f, 10.f);
    // A copy, because the hit changes the loads held by the component.
    const TArray<FWasteCargoLoad> Before = Hold->GetCargoLoads();
    // With a single load the test couldn't tell a spill from every load from a spill from the
    // first.
    ASSERT_GE(Before.Num(), 2);
    // 61 km/h adds 0.4 Major: 0.4 x 25 % = 10 % of each load.
    ASSERT_TRUE(Damage->ApplyImpactSpeed(61.f, 0.f));
    EXPECT_NEAR(Damage->GetMajorDamage(), 0.4f, 1e-4f);
    const TArray<FWasteCargoLoad> After = Hold->GetCargoLoads();
    // Loads lose weight but none is removed, which also makes it sound to compare them by index. A
    // load of 40 kg would end at 36.
    ASSERT_EQ(After.Num(), Before.Num());
    for (int32 Index = 0; Index < After.Num(); ++Index) EXPECT_NEAR(After[Index].WeightKg, Before[Index].WeightKg * 0.9f, 0.01f);
}

TEST_F(VehicleDamageTest, PropertyIsFinedByCategoryOncePerObjectWindow)
{
    // More than the fines below add up to, so no charge is cut short by an empty account.
    Funds->AddCredits(10000.f);
    TArray<float> Charged;
    Damage->OnFineIssued.AddLambda([&](EPropertyFineCategory, EVehicleDamageTier, float Amount, float) { Charged.Add(Amount); });
    AStreetLamp* Lamp = Play.Spawn<AStreetLamp>(FVector(400, 0, 0));
    // 30 km/h lies between the Moderate speed of 25 and the Major speed of 50, so a lamppost costs
    // 75.
    Moving(30.f);
    Damage->HandleFineHit(Lamp, nullptr, FVector(-1, 0, 0));
    Damage->HandleFineHit(Lamp, nullptr, FVector(-1, 0, 0));
    ASSERT_EQ(Charged.Num(), 1);
    EXPECT_FLOAT_EQ(Charged[0], 75.f);
    // The window belongs to the object hit. Once it has run out the same lamp is charged again.
    Play.StepSeconds(3.1);
    Moving(30.f);
    Damage->HandleFineHit(Lamp, nullptr, FVector(-1, 0, 0));
    EXPECT_EQ(Charged.Num(), 2);

    // Street furniture (a bench) is free below 15 km/h.
    AKnockableProp* Bin = Play.Spawn<AKnockableProp>(FVector(400, 900, 0));
    Moving(10.f);
    Damage->HandleFineHit(Bin, nullptr, FVector(-1, 0, 0));
    EXPECT_EQ(Charged.Num(), 2);
    // No time passes after the free contact, so a hit that costs nothing doesn't open the object's
    // window. 20 km/h is above the street prop minimum of 15 but below 25, hence the Minor rate of
    // 10.
    Moving(20.f);
    Damage->HandleFineHit(Bin, nullptr, FVector(-1, 0, 0));
    ASSERT_EQ(Charged.Num(), 3);
    EXPECT_FLOAT_EQ(Charged[2], 10.f);

    // Tags and mesh paths decide the category; the path is compared without case.
    AStaticMeshActor* Thing = Wall(FVector(400, 1800, 0));
    UStaticMeshComponent* Mesh = Thing->GetStaticMeshComponent();
    EXPECT_EQ(Damage->ClassifyFineTarget(Thing, Mesh), EPropertyFineCategory::None);
    Mesh->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Meshes/Lamppost/SM_Lamppost.SM_Lamppost")));
    ASSERT_NE(Mesh->GetStaticMesh(), nullptr);
    EXPECT_EQ(Damage->ClassifyFineTarget(Thing, Mesh), EPropertyFineCategory::Lamppost);
    auto* CarsHere = NewObject<UVehicleDamageSettings>();
    // The new settings object still has the default lamppost keyword, so the path now matches both
    // categories, and Car takes precedence over Lamppost.
    CarsHere->CarMeshPathKeywords = {TEXT(""), TEXT("/game/MESHES/lamppost/")};
    Damage->Settings = CarsHere;
    EXPECT_EQ(Damage->ClassifyFineTarget(Thing, Mesh), EPropertyFineCategory::Car);
    // With no settings of its own the component falls back to the class defaults, where this mesh
    // is a lamppost again. The building tag added next therefore has to outrank the mesh path.
    Damage->Settings = nullptr;
    Thing->Tags.Add(FName(TEXT("FineBuilding")));
    EXPECT_EQ(Damage->ClassifyFineTarget(Thing, Mesh), EPropertyFineCategory::Building);
    // The exemption tag also beats the category an actor has by its class.
    Lamp->Tags.Add(FName(TEXT("NoFine")));
    EXPECT_EQ(Damage->ClassifyFineTarget(Lamp, nullptr), EPropertyFineCategory::None);

    // Nobody at the wheel: no fines.
    Play.PlayerController()->UnPossess();
    Play.StepSeconds(3.1);
    // 60 km/h into a building would be a Major fine, and this object has not been charged before,
    // so only the missing driver can keep the count at 3.
    Moving(60.f);
    Damage->HandleFineHit(Thing, Mesh, FVector(-1, 0, 0));
    EXPECT_EQ(Charged.Num(), 3);
}

// A fine's notice says what was taken, with its minus sign also when nothing could be, and what was left
// unpaid.
TEST_F(VehicleDamageTest, AFinesNoticeShowsWhatWasTakenWithItsSignAndWhatWasLeftUnpaid)
{
    UVehicleDamageSubsystem* Fines = Play.GameInstance()->GetSubsystem<UVehicleDamageSubsystem>();
    ASSERT_NE(Fines, nullptr);
    FString Shown;
    Fines->OnFineMessage.AddLambda([&](const FString& Message, const FLinearColor&) { Shown = Message; });
    // Adding the negative of the balance empties the account whatever the starting funds are.
    Funds->AddCredits(-Funds->GetFunds());
    // Returns what was really taken, here nothing. The last argument is in km/h while the notice
    // shows mph: 14.5 becomes 9.
    EXPECT_FLOAT_EQ(Fines->ApplyPropertyFine(EPropertyFineCategory::Lamppost, EVehicleDamageTier::Major, 500.f, 14.5f), 0.f);
    EXPECT_EQ(Shown, FString(TEXT("FINED -\u00a30  (Major damage: hit a lamppost at 9 mph; \u00a3500 of it unpaid, the money ran out)")));
    Funds->AddCredits(200.f);
    // Takes the 200 there is and reports the other 300 as unpaid, leaving the account empty for
    // the next step.
    Fines->ApplyPropertyFine(EPropertyFineCategory::Lamppost, EVehicleDamageTier::Major, 500.f, 14.5f);
    EXPECT_EQ(Shown, FString(TEXT("FINED -\u00a3200  (Major damage: hit a lamppost at 9 mph; \u00a3300 of it unpaid, the money ran out)")));
    Funds->AddCredits(1000.f);
    Fines->ApplyPropertyFine(EPropertyFineCategory::Lamppost, EVehicleDamageTier::Minor, 25.f, 8.f);
    EXPECT_EQ(Shown, FString(TEXT("FINED -\u00a325  (Minor damage: hit a lamppost at 5 mph)")));
}

TEST_F(VehicleDamageTest, TheBreakdownPromptWaitsItsDelayKeepsItsCooldownAndADeadEngineBringsItBack)
{
    USorvoUISubsystem* UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
    UI->EnsureRootWidget(Play.PlayerController());
    // The cooldown is read from this clock, while the prompt's delay runs on stepped game time.
    // The test can therefore move each on its own.
    FPlatformTime::SetTestOverride(1000.0);
    FVehicleDamageState Hurt;
    Hurt.Moderate = 0.5f;
    Hurt.Major = 0.1f;
    Damage->SetDamageState(Hurt);
    // 40 km/h adds Moderate only, bringing it past 0.6.
    ASSERT_TRUE(Damage->ApplyImpactSpeed(40.f, 0.f));
    EXPECT_TRUE(Subsystem->IsRecoveryPromptPending());
    // Just short of the 0.75 s delay; the next step brings the total to 0.8 s.
    Play.StepSeconds(0.7);
    EXPECT_FALSE(Subsystem->IsRecoveryPromptOpen());
    Play.StepSeconds(0.1);
    ASSERT_TRUE(Subsystem->IsRecoveryPromptOpen());
    UI->PopScreen();
    EXPECT_FALSE(Subsystem->IsRecoveryPromptOpen());

    FPlatformTime::SetTestOverride(1010.0);
    // Moderate rises to about 0.92, so the threshold is met and only the cooldown, 10 s old on the
    // pinned clock, holds the prompt back.
    ASSERT_TRUE(Damage->ApplyImpactSpeed(40.f, 0.f));
    EXPECT_FALSE(Subsystem->IsRecoveryPromptPending()) << "inside the 30 s cooldown";

    // At 85 km/h every tier gets a full 1, which takes Major to its limit and stops the engine.
    // That overrides the cooldown.
    ASSERT_TRUE(Damage->ApplyImpactSpeed(85.f, 0.f));
    EXPECT_TRUE(Subsystem->IsRecoveryPromptPending()) << "the engine just cut out";
    Play.StepSeconds(0.8);
    ASSERT_TRUE(Subsystem->IsRecoveryPromptOpen());
    UI->PopScreen();
    // No new hit here: closing the prompt doesn't end it while the engine is dead.
    Play.StepSeconds(1.5);
    EXPECT_TRUE(Subsystem->IsRecoveryPromptOpen()) << "back while the engine is dead";
}

TEST_F(VehicleDamageTest, AnOpenMenuHoldsTheBreakdownPromptBackUntilItCloses)
{
    USorvoUISubsystem* UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
    UI->EnsureRootWidget(Play.PlayerController());
    FPlatformTime::SetTestOverride(1000.0);

    // A prompt already on its way is not shown over a menu opened in the meantime.
    FVehicleDamageState Hurt;
    Hurt.Major = 0.5f;
    Damage->SetDamageState(Hurt);
    // Major goes from 0.5 to 0.625 while Moderate reaches only 0.39, below its threshold of 0.6,
    // so here the prompt does not depend on Moderate damage.
    ASSERT_TRUE(Damage->ApplyImpactSpeed(50.f, 0.f));
    ASSERT_TRUE(Subsystem->IsRecoveryPromptPending());
    ASSERT_NE(UI->PushScreen(UInventoryWidget::StaticClass()), nullptr);
    // Well past the delay. The prompt is dropped, not kept waiting: it is neither pending nor
    // open.
    Play.StepSeconds(1.0);
    EXPECT_FALSE(Subsystem->IsRecoveryPromptPending());
    EXPECT_FALSE(Subsystem->IsRecoveryPromptOpen());
    // A hit with the menu open offers none.
    FPlatformTime::SetTestOverride(2000.0);
    // The clock has moved 1000 s, so the cooldown can't be what refuses this one.
    ASSERT_TRUE(Damage->ApplyImpactSpeed(50.f, 0.f));
    EXPECT_FALSE(Subsystem->IsRecoveryPromptPending());

    // A dead engine waits for the menu too, and the prompt follows once it closes.
    FVehicleDamageState Dead;
    Dead.Major = 1.f;
    Damage->SetDamageState(Dead);
    // Longer than the 1.5 s within which a dead engine brings the prompt up once the menu has
    // closed.
    Play.StepSeconds(2.0);
    EXPECT_FALSE(Subsystem->IsRecoveryPromptOpen());
    UI->PopScreen();
    ASSERT_FALSE(UI->IsMenuScreenActive());
    Play.StepSeconds(1.5);
    EXPECT_TRUE(Subsystem->IsRecoveryPromptOpen());
}
} // namespace
