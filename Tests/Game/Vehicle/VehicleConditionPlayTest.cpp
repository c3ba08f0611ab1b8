// The van's condition as the player meets it in the town: crash damage, its repair prices, a building fine,
// wear, the tank, the town's pump, the reset and the tow to the Mechanic Workshop.
#include <gtest/gtest.h>
#include <regex>
#include <vector>

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/NiagaraComponent.h"
#include "Engine/Render/NiagaraSystem.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Framework/FXMeshParticles.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Engine/UI/TextBlock.h"
#include "Kelpmoor/UI/HUD/GameplayFeedbackHUDWidget.h"
#include "Kelpmoor/UI/HUD/VehicleHUDWidget.h"
#include "Kelpmoor/Economy/MechanicWorkshop.h"
#include "Kelpmoor/Economy/PetrolStationBase.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Vehicle/VehicleSuspensionComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"
#include "Kelpmoor/Vehicle/VehicleDamageSubsystem.h"
#include "Kelpmoor/Vehicle/VehicleRecoveryComponent.h"
#include "Kelpmoor/Vehicle/VehicleRefuelComponent.h"
#include "Kelpmoor/Vehicle/VehicleWearComponent.h"
#include "Kelpmoor/World/HouseFenceSubsystem.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Game/ServicesTestSaves.h"
#include "Support/GameProcess.h"
#include "Support/PlayTest.h"

namespace
{
// Loads the town afresh for each test and keeps raw pointers to the driven van and the game
// instance's subsystems. They belong to the running game, so they are good only while Play holds
// it, and Van stays the pawn found at the start even if the player is later given another.
class VehicleConditionPlayTest : public ::testing::Test
{
protected:
    // An ASSERT that fails in here makes gtest skip the test body, so the tests use these pointers
    // without checking them again.
    void SetUp() override
    {
        UseOwnSavedDir();
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(2);
        Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_NE(Van, nullptr);
        ASSERT_TRUE(Van->Damage && Van->Wear && Van->FuelComponent && Van->Recovery);
        Funds = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
        DamageSystem = Play.GameInstance()->GetSubsystem<UVehicleDamageSubsystem>();
        ASSERT_TRUE(Funds && Fleet && DamageSystem);
        // Time for the van to come to rest after loading, so that the tests start from a standing
        // van.
        Play.StepSeconds(2.5);
    }

    // Funds are set by booking the difference, which is negative when the balance must fall: from
    // 1000 to 10 it adds -990. Call it before subscribing to transactions or reading a balance,
    // since it goes through the same AddCredits route.
    void SetFunds(float Amount) { Funds->AddCredits(Amount - Funds->GetFunds()); }

    // Returns the first actor of type T whose name matches exactly, or nullptr when there is none,
    // so callers assert on the result.
    template <typename T> T* Find(const TCHAR* Name) const
    {
        for (TActorIterator<T> It(Play.World()); It; ++It)
            if (It->GetName() == Name) return *It;
        return nullptr;
    }

    FPlayTest Play;
    ASorvoVanPawn* Van = nullptr;
    USorvoEconomySubsystem* Funds = nullptr;
    UFleetManagementSubsystem* Fleet = nullptr;
    UVehicleDamageSubsystem* DamageSystem = nullptr;
};

TEST_F(VehicleConditionPlayTest, ImpactsDamageByTierAndRepairsArePricedForTheDrivenVan)
{
    ASSERT_EQ(Fleet->ActiveVehicleId, Van->GetVehicleId());
    // A hit at 45 lands between the tiers: minor and moderate are partly filled while major stays
    // untouched, so the engine keeps running. The hit at 85 below fills all three.
    ASSERT_TRUE(Van->Damage->ApplyImpactSpeed(45.f, 0.f));
    EXPECT_NEAR(Van->Damage->GetMinorDamage(), 0.4286f, 1e-3f);
    EXPECT_NEAR(Van->Damage->GetModerateDamage(), 0.2982f, 1e-3f);
    EXPECT_FLOAT_EQ(Van->Damage->GetMajorDamage(), 0.f);
    EXPECT_FALSE(Van->Damage->IsEngineCutOut());

    // Cleared so that the second hit is measured from an undamaged van and not on top of the
    // first.
    Van->Damage->ResetDamage();
    ASSERT_TRUE(Van->Damage->ApplyImpactSpeed(85.f, 0.f));
    EXPECT_FLOAT_EQ(Van->Damage->GetMinorDamage(), 1.f);
    EXPECT_FLOAT_EQ(Van->Damage->GetModerateDamage(), 1.f);
    EXPECT_FLOAT_EQ(Van->Damage->GetMajorDamage(), 1.f);
    EXPECT_TRUE(Van->Damage->IsEngineCutOut());
    // The cut-out has to reach the movement component too, as a damage flag alone would not show
    // that the drive has been told.
    EXPECT_TRUE(Van->VanMovement->IsEngineCutOutByDamage());

    // Known damage is set directly, so the prices below don't depend on the impact curve. The same
    // state costs 688 at the roadside and 175 in the workshop.
    FVehicleDamageState State;
    State.Minor = 0.5f;
    State.Moderate = 0.2f;
    Van->Damage->SetDamageState(State);
    EXPECT_FLOAT_EQ(DamageSystem->GetRoadsideRepairCost(), 688.f);
    EXPECT_FLOAT_EQ(DamageSystem->GetWorkshopRepairPrice(Van->GetVehicleId(), EVehicleRepairScope::All), 175.f);

    // 687.99995 affords 688 (and the message prints both as 688); 687.9 does not.
    SetFunds(687.99995f);
    EXPECT_TRUE(DamageSystem->CanAffordRoadsideRepair());
    SetFunds(687.9f);
    FString Reason;
    // 687.9 also prints as 688, so the message shows equal numbers although the repair is refused;
    // the decision rests on the unrounded balance.
    EXPECT_FALSE(DamageSystem->RoadsideRepair(Play.PlayerController(), Reason));
    EXPECT_EQ(Reason, FString(TEXT("Those repairs cost 688 but you only have 688.")));
    SetFunds(1000.f);
    ASSERT_TRUE(DamageSystem->RoadsideRepair(Play.PlayerController(), Reason)) << *Reason;
    // 1000 - 688 = 312, taken at once, and the damage is gone at once too, while the repair itself
    // stays busy for a while longer.
    EXPECT_FLOAT_EQ(Funds->GetFunds(), 312.f);
    EXPECT_FALSE(Van->Damage->HasAnyDamage());
    // No damage is left by now, yet the refusal names the running repair, so being busy is
    // reported ahead of having nothing to mend.
    EXPECT_FALSE(DamageSystem->RoadsideRepair(Play.PlayerController(), Reason));
    EXPECT_EQ(Reason, FString(TEXT("Something else is already in progress.")));
    // Long enough for the repair sequence to finish and let go of the busy state.
    Play.StepSeconds(2.5);
    EXPECT_FALSE(DamageSystem->IsBusy());
}

TEST_F(VehicleConditionPlayTest, AWreckedEngineSmokesFromItsAnchorUntilItIsRepaired)
{
    // Badly hurt but still running (a dead engine would bring the breakdown prompt, which pauses).
    FVehicleDamageState Hurt;
    Hurt.Major = 0.9f;
    Van->Damage->SetDamageState(Hurt);
    UNiagaraComponent* Smoke = Van->Damage->SmokeComponent;
    ASSERT_NE(Smoke, nullptr);
    EXPECT_EQ(FContentLoaders::GetLoadedPath(Smoke->GetAsset()), FString(TEXT("/Game/Vehicles/FX/NS_EngineSmoke.NS_EngineSmoke")));
    EXPECT_TRUE(Smoke->IsActive());
    // Smoke grows with major damage: at 0.9 the scale is 0.4 + 0.99 = 1.39, and the intensity
    // parameter below carries the 0.9 unchanged.
    EXPECT_NEAR(Smoke->GetComponentScale().X, 0.4 + 0.9 * 1.1, 1e-4);
    float Intensity = 0.f;
    EXPECT_TRUE(Smoke->GetFloatParameter(FName(TEXT("SmokeIntensity")), Intensity));
    EXPECT_FLOAT_EQ(Intensity, 0.9f);
    EXPECT_TRUE(Smoke->GetAttachParent() && Smoke->GetAttachParent()->ComponentHasTag(FName(TEXT("EngineSmokeAnchor"))));
    // Puffs are born over time, so none can be counted until the game has run for a while.
    Play.StepSeconds(1.0);
    ASSERT_NE(Van->Damage->SmokePuffs, nullptr);
    EXPECT_GT(Van->Damage->SmokePuffs->GetLiveCount(), 10) << "puffs rise from the engine";

    // The mechanical scope alone must be enough to stop the smoke; no full repair is needed.
    Van->Damage->RepairScope(EVehicleRepairScope::MechanicalOnly);
    EXPECT_FALSE(Smoke->IsActive());
    // Switching off stops new puffs, but those already in the air live out their time, so the
    // count is read only after a wait.
    Play.StepSeconds(2.5);
    EXPECT_EQ(Van->Damage->SmokePuffs->GetLiveCount(), 0) << "and clear once it is mended";
}

TEST_F(VehicleConditionPlayTest, AHouseHitAt60IsAMajorBuildingFine)
{
    AActor* House = nullptr;
    // The loop stops at the first tagged building; any one of them will do, because the tag is
    // what makes it finable.
    for (TActorIterator<AActor> It(Play.World()); It && !House; ++It)
        if (It->ActorHasTag(FName(TEXT("FineBuilding")))) House = *It;
    ASSERT_NE(House, nullptr);
    auto* Wall = House->FindComponentByClass<UStaticMeshComponent>();
    EXPECT_EQ(Van->Damage->ClassifyFineTarget(House, Wall), EPropertyFineCategory::Building);

    SetFunds(8000.f);
    FString Booked;
    // Keeps the description of fines only, so another kind of transaction cannot overwrite it.
    Funds->OnMoneyTransaction.AddLambda([&](float, ECompanyTransactionCategory Category, const FString& Description)
                                        { if (Category == ECompanyTransactionCategory::Fine) Booked = Description; });
    FString Shown;
    DamageSystem->OnFineMessage.AddLambda([&](const FString& Message, const FLinearColor&) { Shown = Message; });
    // Head-on into the wall at 60 km/h.
    Van->Damage->AddVelocitySample(FVector(60.0 / 0.036, 0.0, 0.0));
    // One cm/s is 0.036 km/h, so the sample above is about 1667 cm/s along +X. The normal points
    // along -X, straight against it, so the whole speed counts: 60 km/h is 37.3 mph, shown as 37,
    // and 8000 - 5000 leaves 3000.
    Van->Damage->HandleFineHit(House, Wall, FVector(-1.0, 0.0, 0.0));
    EXPECT_FLOAT_EQ(Funds->GetFunds(), 3000.f);
    EXPECT_EQ(Booked, FString(TEXT("Major damage fine: hit a building at 37 mph")));
    // Only the two ends are compared, which leaves the characters between the minus sign and the
    // amount unchecked.
    EXPECT_TRUE(Shown.StartsWith(TEXT("FINED -"))) << *Shown;
    EXPECT_TRUE(Shown.EndsWith(TEXT("5,000  (Major damage: hit a building at 37 mph)"))) << *Shown;
    // The driver sees it on the feedback HUD.
    auto* Controller = Cast<AKelpmoorPlayerController>(Play.PlayerController());
    ASSERT_TRUE(Controller && Controller->GameplayFeedbackHUDWidget);
    ASSERT_FALSE(Controller->GameplayFeedbackHUDWidget->FeedbackLines.IsEmpty());
    // No frame has run since the hit, so the line must reach the HUD as the fine is announced and
    // not on a later tick.
    EXPECT_EQ(Controller->GameplayFeedbackHUDWidget->FeedbackLines.Last(), Shown);
    // The same house again at once is not fined twice.
    Van->Damage->HandleFineHit(House, Wall, FVector(-1.0, 0.0, 0.0));
    EXPECT_FLOAT_EQ(Funds->GetFunds(), 3000.f);
}

TEST_F(VehicleConditionPlayTest, EveryKindOfTheTownsBinsIsFinedAsStreetFurniture)
{
    // Each class of bin the town places, each kind of waste bin it places, and one collectible that is no bin.
    TMap<FString, EPropertyFineCategory> Seen;
    // Waste bins are keyed by BinType, since one class covers several kinds; everything else is
    // keyed by class name. A later item of the same kind replaces the earlier result, so the map
    // ends with one category per kind.
    for (TActorIterator<ACollectibleItem> It(Play.World()); It; ++It)
    {
        FString Kind = It->GetClass()->GetName();
        if (const AWasteBin* Waste = Cast<AWasteBin>(*It)) Kind = UEnum::GetValueAsString(Waste->BinType);
        Seen.Add(Kind, Van->Damage->ClassifyFineTarget(*It, It->Mesh));
    }
    for (const TCHAR* Bin : {TEXT("EWasteBinType::Wheelie"), TEXT("EWasteBinType::Recycling"),
                             TEXT("EWasteBinType::CommercialWheelie"), TEXT("EWasteBinType::FreeStanding"),
                             TEXT("GoldenCommercialWheelieBin")})
    {
        SCOPED_TRACE(FString(Bin).Std());
        // A null here means that the town has no such bin, which is told apart from a bin with the
        // wrong category.
        const EPropertyFineCategory* Category = Seen.Find(FString(Bin));
        ASSERT_NE(Category, nullptr) << "the town places this kind of bin";
        EXPECT_EQ(*Category, EPropertyFineCategory::StreetProp);
    }
    // The key must be known to exist before the next line indexes the map, because operator[] on a
    // TMap does not add missing keys.
    ASSERT_NE(Seen.Find(TEXT("ScrapItem")), nullptr);
    EXPECT_EQ(Seen[TEXT("ScrapItem")], EPropertyFineCategory::None);

    // A commercial bin knocked at 20 km/h costs the street-furniture fine.
    ACollectibleItem* Bin = nullptr;
    for (TActorIterator<AWasteBin> It(Play.World()); It && !Bin; ++It)
        if (It->BinType == EWasteBinType::CommercialWheelie) Bin = *It;
    ASSERT_NE(Bin, nullptr);
    SetFunds(100.f);
    Van->Damage->AddVelocitySample(FVector(20.0 / 0.036, 0.0, 0.0));
    // 20 km/h is about 556 cm/s, again met head-on; the fine is 10, so 100 falls to 90.
    Van->Damage->HandleFineHit(Bin, Bin->Mesh, FVector(-1.0, 0.0, 0.0));
    EXPECT_FLOAT_EQ(Funds->GetFunds(), 90.f);
}

TEST_F(VehicleConditionPlayTest, WearTankAndPumpBehaveAsTheDriverIsTold)
{
    // At condition 30 the van burns 17.5% more fuel and has 7.5% less power. Both multipliers are
    // pushed to their components by SetCondition itself, as no frame runs in between.
    Van->Wear->SetCondition(30.f);
    EXPECT_FLOAT_EQ(Van->FuelComponent->WearConsumptionMultiplier, 1.175f);
    EXPECT_FLOAT_EQ(Van->VanMovement->WearPowerMultiplier, 0.925f);

    UTruckFuelComponent* Tank = Van->FuelComponent;
    ASSERT_FLOAT_EQ(Tank->MaxFuel, 50.f);
    // The HUD's fuel gauge reads the tank in whole litres.
    auto* Controller = Cast<AKelpmoorPlayerController>(Play.PlayerController());
    ASSERT_TRUE(Controller && Controller->VehicleHUDWidget && Controller->VehicleHUDWidget->FuelValueText);
    Tank->SetCurrentFuel(12.6f);
    // A few frames for the HUD to pick up the new level; 12.6 is then shown rounded to 13, not cut
    // to 12.
    Play.Step(4);
    EXPECT_EQ(Controller->VehicleHUDWidget->FuelLabelText->GetText().ToString(), FString(TEXT("FUEL")));
    EXPECT_EQ(Controller->VehicleHUDWidget->FuelValueText->GetText().ToString(), FString(TEXT("13 / 50 L")));
    Tank->SetCurrentFuel(40.f);
    // Shrinking the tank below its contents spills the surplus, 40 down to 30, while the base size
    // stays at 50. The smaller tank remains in force for the refuelling below.
    Tank->SetMaxFuel(30.f);
    EXPECT_FLOAT_EQ(Tank->GetCurrentFuel(), 30.f);
    EXPECT_FLOAT_EQ(Tank->GetBaseMaxFuel(), 50.f);

    auto* Pump = Find<APetrolStationBase>(TEXT("PetrolStation_TippingPoint"));
    ASSERT_NE(Pump, nullptr);
    SetFunds(10.f);
    // The call returns the litres the player could pay for. At 2 a litre, 10 buys 5 of the 8 asked
    // for and empties the purse, so the next call gives 0.
    EXPECT_FLOAT_EQ(Pump->ChargeForFuel(8.f), 5.f);
    EXPECT_NEAR(Funds->GetFunds(), 0.f, 1e-4f);
    EXPECT_FLOAT_EQ(Pump->ChargeForFuel(8.f), 0.f);

    // Parked at the pump with F held, the tank fills for money.
    Play.StepSeconds(2.0);
    // The first settling must be over, or the check after the teleport could pass on the old one.
    ASSERT_FALSE(Van->Suspension->IsSettling());
    Van->Recovery->TeleportVehicle(FTransform(Pump->GetActorRotation(), Pump->GetActorLocation() + FVector(0, 0, 100)));
    // A placement settles the suspension again, as a fresh start does.
    EXPECT_TRUE(Van->Suspension->IsSettling());
    // No time has passed since the teleport, so the whole settling period must still lie ahead.
    EXPECT_NEAR(Van->Suspension->GetSettleUntil() - Play.World()->GetTimeSeconds(), Van->Suspension->SpawnSettleSeconds, 1e-3);
    Play.StepSeconds(2.0);
    // Ten litres in a 30 litre tank leaves room for 20, at most 40 in money, so 1000 never limits
    // the filling.
    Tank->SetCurrentFuel(10.f);
    SetFunds(1000.f);
    UVehicleRefuelComponent* Refuel = Van->GetRefuelComponent();
    ASSERT_NE(Refuel, nullptr);
    // Refuelling needs both a station in reach and a stopped van, so F is held only once the van
    // has come to rest by this very pump.
    ASSERT_TRUE(Play.StepUntil([&] { return Refuel->FindStation() == Pump && Refuel->IsVehicleStopped(); }, 300));
    Refuel->SetInteractHeld(true);
    Play.StepSeconds(2.0);
    // Two seconds must give more than 8 litres. The next check ties the money to the litres really
    // gained, at 2 each, with half a unit of slack.
    EXPECT_GT(Tank->GetCurrentFuel(), 18.f);
    EXPECT_NEAR(1000.f - Funds->GetFunds(), (Tank->GetCurrentFuel() - 10.f) * 2.f, 0.5f);
    Refuel->SetInteractHeld(false);
}

TEST_F(VehicleConditionPlayTest, AResetIsRefusedDuringItsCooldownAndATowEndsAtTheMechanic)
{
    // After one second more than 3.5 must remain, and 5.1 seconds after the first reset the next
    // is accepted, so the cooldown lies between 4.5 and 5.1 seconds. The refused try in between
    // must not start it again.
    EXPECT_TRUE(Van->Recovery->TryRecoverVehicle());
    Play.StepSeconds(1.0);
    EXPECT_FALSE(Van->Recovery->TryRecoverVehicle());
    EXPECT_GT(Van->Recovery->GetResetCooldownRemaining(), 3.5f);
    Play.StepSeconds(4.1);
    EXPECT_TRUE(Van->Recovery->TryRecoverVehicle());

    auto* Mechanic = Find<AMechanicWorkshop>(TEXT("MechanicWorkshop_ChurchLane"));
    ASSERT_NE(Mechanic, nullptr);
    EXPECT_EQ(AGarageWorkshopBase::FindRecoveryWorkshop(Play.World()), Mechanic);
    const FVector Spot = Mechanic->GetRecoverySpawnTransform().GetLocation();
    // The van has to begin well away from the workshop, or its arrival there would prove nothing.
    ASSERT_GT(FVector::Dist2D(Van->GetActorLocation(), Spot), 5000.0);

    SetFunds(600.f);
    FString Reason;
    ASSERT_TRUE(DamageSystem->CallRecovery(Play.PlayerController(), Reason)) << *Reason;
    // The fee is taken when the tow moves the van, at black.
    EXPECT_FLOAT_EQ(Funds->GetFunds(), 600.f);
    // Enough for the fade, the move and the end of the sequence: 600 - 500 = 100 is left and the
    // van stands within 6 m of the recovery spot.
    Play.StepSeconds(2.4);
    EXPECT_FLOAT_EQ(Funds->GetFunds(), 100.f);
    EXPECT_LT(FVector::Dist2D(Van->GetActorLocation(), Spot), 600.0);
    // With the tow finished, the refusal that follows can only be about money, which its text
    // confirms.
    EXPECT_FALSE(DamageSystem->IsBusy());
    EXPECT_FALSE(DamageSystem->CallRecovery(Play.PlayerController(), Reason));
    EXPECT_EQ(Reason, FString(TEXT("Recovery costs 500 but you only have 100.")));
}
// A back garden of the town where the van fits but cannot get out: behind a fenced house (away from its
// road), something blocking the van within 18 m in every direction 40 cm up (the picket fences are low).
bool FindEnclosedBackGarden(UWorld* World, ASorvoVanPawn* Van, FTransform& OutGarden)
{
    // Tries three spots behind each house and returns true at the first that both holds the van
    // and is closed in. OutGarden is filled while searching, so it has a meaning only when the
    // result is true.
    URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(World);
    if (!Roads) return false;
    // The rays borrow the van's own channel and responses, so they are stopped by what would stop
    // the van; the van itself is left out through Params.
    const UVehicleRecoveryComponent::FVehicleBox Box = Van->Recovery->ComputeVehicleBox();
    FCollisionQueryParams Params(FName(TEXT("GardenTest")), false, Van);
    // Sixteen rays, one every 22.5 degrees (K = 4 points at 90), must all hit something within
    // 1800 cm. The first that reaches its end unhindered rejects the spot.
    auto Enclosed = [&](const FVector& At) {
        for (int32 K = 0; K < 16; ++K)
        {
            const double Angle = 2.0 * PI * K / 16;
            FHitResult Hit;
            const FVector From = At + FVector(0, 0, 40);
            if (!World->LineTraceSingleByChannel(Hit, From, From + FVector(std::cos(Angle), std::sin(Angle), 0) * 1800.0, Box.Channel,
                                                 Params, Box.Responses))
                return false;
        }
        return true;
    };
    for (TActorIterator<AStaticMeshActor> It(World); It; ++It)
    {
        if (!UHouseFenceSubsystem::IsHouseActor(*It)) continue;
        const FVector House = It->GetActorLocation();
        FVector Road;
        // A house with no road within 40 m is passed over, since without one there is no telling
        // which side is the back.
        if (!Roads->FindNearestRoadPoint(House, Road, 4000.f)) continue;
        // A level unit vector from the road to the house. With the road at X 0 and the house at X
        // 1000, it is +X, and the three spots lie at X 1900, 2100 and 2300.
        const FVector Away = FVector(House.X - Road.X, House.Y - Road.Y, 0).GetSafeNormal();
        for (const double Behind : {900.0, 1100.0, 1300.0})
        {
            const FVector Spot = House + Away * Behind;
            // The order matters: TraceSpotAt must first find the spot and write OutGarden, which
            // Enclosed then reads.
            if (Van->Recovery->TraceSpotAt(FVector(Spot.X, Spot.Y, House.Z), Away, OutGarden) && Enclosed(OutGarden.GetLocation()))
                return true;
        }
    }
    return false;
}

// A van stuck in a fenced back garden: T puts it on the road beyond, facing along it, and it drives away.
TEST_F(VehicleConditionPlayTest, AResetInAFencedGardenLandsOnTheRoadAndTheVanDrivesAway)
{
    URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(Play.World());
    ASSERT_NE(Roads, nullptr);
    FTransform Garden;
    ASSERT_TRUE(FindEnclosedBackGarden(Play.World(), Van, Garden)) << "no enclosed back garden the van fits in";
    Van->Recovery->TeleportVehicle(Garden);
    Play.StepSeconds(2.0);
    // Confirms that the van stayed in the garden after settling; otherwise the distance checks
    // after the reset would mean nothing.
    ASSERT_LT(FVector::Dist2D(Van->GetActorLocation(), Garden.GetLocation()), 300.0);

    // T, as the player presses it.
    FScriptedInput Input;
    Input.Tap(EKeys::T);
    // The tap is handled as frames run, so the landing place is read only after a few of them.
    Play.Step(3);
    const FVector Landed = Van->GetActorLocation();
    EXPECT_GT(FVector::Dist2D(Landed, Garden.GetLocation()), 300.0) << "the reset left the van in the garden";
    FVector OnRoad;
    // Being out of the garden is not enough: the landing place must also be within 5 m of a road.
    EXPECT_TRUE(Roads->FindNearestRoadPoint(Landed, OnRoad, 500.f)) << "landed off the road";
    Play.StepSeconds(2.0);

    // Eight seconds on the throttle take it well away from where it landed.
    Input.Press(EKeys::W);
    Play.StepSeconds(8.0);
    Input.Release(EKeys::W);
    // A van wedged against something would barely move, so 20 m in a straight line from the
    // landing place is asked for, not just turning wheels.
    EXPECT_GT(FVector::Dist2D(Van->GetActorLocation(), Landed), 2000.0)
        << "landed at " << Landed.X << " " << Landed.Y << ", now at " << Van->GetActorLocation().X << " " << Van->GetActorLocation().Y;
}

// The same through the real game: a career saved with the van in the garden, T pressed, then W held.
TEST(VehicleConditionExecutableReset, TInAFencedGardenPutsTheVanWhereItDrivesTwentyMetresAway)
{
    // The saved career is the hand-over between the two halves: the first parks the van and saves,
    // the second loads that save in the game executable.
    UseOwnSavedDir();
    FTransform Garden;
    {
        // Scoped on purpose, because the save is written when Play is destroyed, which has to
        // happen before the executable starts.
        FPlayTest Play;
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(2);
        ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_NE(Van, nullptr);
        Play.StepSeconds(2.5);
        ASSERT_TRUE(FindEnclosedBackGarden(Play.World(), Van, Garden));
        Van->SetActorLocationAndRotation(Garden.GetLocation(), Garden.Rotator(), false, nullptr, ETeleportType::ResetPhysics);
        Play.StepSeconds(2.0);
    } // the world's teardown saves the career, the van where it stands
    // The numbers are frames: the position is printed before T, after T and at the end, and W is
    // held for 300 frames, ten seconds at thirty a second. The limit of 450 leaves room for the
    // last print at 440.
    const FGameRun Run = RunSavedCareerScriptToEnd(FString(KP_GAME_EXECUTABLE),
                                                   TEXT("100 where\n110 T\n120 where\n130 W down\n430 W up\n440 where\n"), 450);
    std::vector<FVector> Where;
    // Three captures for X, Y and Z, each with an optional minus sign and decimals.
    const std::regex Pattern("InputScript: where (-?[0-9.]+) (-?[0-9.]+) (-?[0-9.]+)");
    // The regex iterator refers back to both the text and the pattern, so both must be named
    // objects that outlive the loop.
    const std::string Output(*Run.Output);
    for (std::sregex_iterator It(Output.begin(), Output.end(), Pattern), End; It != End; ++It)
        Where.emplace_back(std::stod((*It)[1]), std::stod((*It)[2]), std::stod((*It)[3]));
    // Exactly three positions, one for each "where", as the checks below index them in script
    // order.
    ASSERT_EQ(Where.size(), 3u) << Output;
    EXPECT_LT(FVector::Dist2D(Where[0], Garden.GetLocation()), 300.0) << "the career came back in the garden";
    EXPECT_GT(FVector::Dist2D(Where[1], Garden.GetLocation()), 300.0) << "T took the van out of the garden";
    EXPECT_GT(FVector::Dist2D(Where[2], Where[1]), 2000.0) << "ten seconds of W drive it 20 m from where it landed";
}

TEST_F(VehicleConditionPlayTest, GoingToTheYardWithNoSpareGivesAFreeRescueVanAndLeavesTheWreckAtTheMechanic)
{
    // Copied before the van is exchanged, as the wreck can later be looked up only by its id.
    const FGuid Broken = Van->GetVehicleId();
    // A single vehicle in the fleet is what "no spare" rests on; with a second one there would be
    // no need for a rescue van.
    ASSERT_EQ(Fleet->Vehicles.Num(), 1);
    Van->Damage->ApplyImpactSpeed(85.f, 0.f);
    FString Reason;
    ASSERT_TRUE(DamageSystem->GoToTruckYard(Play.PlayerController(), Reason)) << *Reason;
    // The first request is still running, so a second must be turned away and must not hand out
    // another van.
    EXPECT_FALSE(DamageSystem->GoToTruckYard(Play.PlayerController(), Reason));
    EXPECT_EQ(Reason, FString(TEXT("Something is already in progress.")));
    Play.StepSeconds(2.4);
    ASSERT_EQ(Fleet->Vehicles.Num(), 2);
    EXPECT_EQ(Fleet->Vehicles[1].VehicleType, EVehicleType::StarterCollectionTruck);
    EXPECT_EQ(Fleet->ActiveVehicleId, Fleet->Vehicles[1].VehicleId);
    FFleetVehicleData Wreck;
    // The wreck is not lost or replaced: it stays in the fleet under its old id, marked as
    // standing at the mechanic.
    ASSERT_TRUE(Fleet->GetVehicleData(Broken, Wreck));
    EXPECT_TRUE(Wreck.bParkedAtMechanic);
    // Van was found before the exchange, so the pawn now driven is asked for again. Its running
    // engine shows that the wreck's damage did not come along.
    auto* Driven = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    ASSERT_NE(Driven, nullptr);
    EXPECT_FALSE(Driven->Damage->IsEngineCutOut());
}
} // namespace
