// The fleet's rules on a small level of flat ground: the catalogue and its class files, the starting
// fleet and older saves, taking out and switching, vehicles left on the map, loans, buying and selling,
// names, the truck yard's bays and inside test, display copies and the showroom.
#include <gtest/gtest.h>

#include "Engine/Framework/BlueprintGeneratedClass.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/Vehicle/ContainerHaulageComponent.h"
#include "Kelpmoor/Events/MilestoneSubsystem.h"
#include "Kelpmoor/Economy/ShowroomDisplayVehicle.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Economy/VehicleDisplayParts.h"
#include "Kelpmoor/Economy/VehicleShowroom.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"
#include "Kelpmoor/Vehicle/VehicleRecoveryComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
using EType = EVehicleType;

// Loads the starter van by its path. The _C at the end names the class generated from the
// blueprint, not the blueprint asset itself, and StaticLoadClass takes it only if it derives from
// the van pawn.
UClass* FleetTestStarterClass()
{
    return StaticLoadClass(ASorvoVanPawn::StaticClass(), nullptr,
                           TEXT("/Game/Blueprints/Vans/BP_Van_StarterVan.BP_Van_StarterVan_C"));
}

// Puts the player in a starter van on flat ground, with that van as the one vehicle of the fleet.
// The tests build on this state: Van is its pawn, VanId its record, and the yard is still at its
// first tier unless a test changes it.
class FleetManagementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld& World) {
            // The engine's cube is 100 units wide. Scaled by 600 it covers 30000 to each side of
            // the origin, and centred at Z -50 its top lies at Z 0, the ground height the
            // positions in the tests rely on.
            AStaticMeshActor* Ground = World.SpawnActor<AStaticMeshActor>(AStaticMeshActor::StaticClass(),
                                                                          FVector(0, 0, -50), FRotator::ZeroRotator);
            Ground->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
            Ground->GetStaticMeshComponent()->SetRelativeScale3D(FVector(600, 600, 1));
        });
        Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
        Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        Controller = Play.PlayerController();
        const FTransform Where(FVector(0, 0, 20));
        Van = Cast<ASorvoVanPawn>(Play.World()->SpawnActor(FleetTestStarterClass(), &Where));
        ASSERT_TRUE(Fleet && Economy && Controller && Van);
        // The van is possessed before the fleet is set up from it, so the active record and the
        // driven pawn are the same vehicle from the start.
        Controller->Possess(Van);
        Fleet->InitializeStartingFleet(Van);
        ASSERT_EQ(Fleet->Vehicles.Num(), 1);
        // The id is given by InitializeStartingFleet, so it cannot be read earlier.
        VanId = Fleet->ActiveVehicleId;
        Play.Step(2);
    }

    // Returns a fresh copy of the record, so a check that follows a call sees its effect. Tests
    // that need to alter a record go to Fleet->Vehicles instead.
    FFleetVehicleData Record(const FGuid& Id) const
    {
        FFleetVehicleData Out;
        Fleet->GetVehicleData(Id, Out);
        return Out;
    }

    FPlayTest Play;
    UFleetManagementSubsystem* Fleet = nullptr;
    USorvoEconomySubsystem* Economy = nullptr;
    APlayerController* Controller = nullptr;
    // Not owned: the world holds the actor. A test that destroys it must go on with VanId, because
    // the record outlives the pawn.
    ASorvoVanPawn* Van = nullptr;
    FGuid VanId;
    // Shared by the calls of a test. It is compared after refusals, and otherwise serves as the
    // message of a failed assertion.
    FString Reason;
};
} // namespace

// ---- Catalogue and class files ----

TEST(FleetCatalogueTest, TheTableFallsBackAlongItsChainWhenClassesAreMissing)
{
    const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>();
    // The retired type keeps its value in the enum so that older saves can still be read, but it
    // has no name, no class and no electric flag. Code that walks the enum has to allow for that.
    EXPECT_TRUE(UTruckYardSettings::GetVehicleTypeDisplayName(EType::RetiredContainerHaulageTruck).IsEmpty());
    EXPECT_FALSE(UTruckYardSettings::IsElectricVehicleType(EType::RetiredContainerHaulageTruck));
    EXPECT_EQ(Settings->GetVehicleClass(EType::RetiredContainerHaulageTruck), nullptr);
    EXPECT_EQ(Settings->VehicleClassByType.Num(), 24);
    EXPECT_FLOAT_EQ(Settings->GetRepairCostMultiplier(EType::CageTipper), 1.5f);
    EXPECT_FLOAT_EQ(Settings->GetRepairCostMultiplier(EType::ScrapVan), 1.f);
    ETrailerType Trailer;
    // SnowPlough is the upper bound of the walk through the enum. A type added after it would not
    // be looked at here until the bound is moved.
    for (uint8 T = 0; T <= static_cast<uint8>(EType::SnowPlough); ++T)
        EXPECT_EQ(Settings->GetTrailerTypeForVehicle(static_cast<EType>(T), Trailer), static_cast<EType>(T) == EType::HeavyIndustrialHauler);
    EXPECT_EQ(Settings->FindTier(ETruckYardTier::ExpandedYard)->VehicleCapacity, 8);

    // Every class of the table is the project's own class file of that type.
    for (uint8 T = 0; T <= static_cast<uint8>(EType::SnowPlough); ++T)
    {
        const EType Type = static_cast<EType>(T);
        if (Type == EType::RetiredContainerHaulageTruck)
            continue;
        SCOPED_TRACE(UTruckYardSettings::GetVehicleClassAssetName(Type).Std());
        UClass* Class = Settings->GetVehicleClass(Type);
        ASSERT_NE(Class, nullptr);
        // Compares the exact name because a missing file would not give null: the table would
        // quietly fall back to another type's class, and the null check above would still pass.
        EXPECT_EQ(Class->GetName(), UTruckYardSettings::GetVehicleClassAssetName(Type) + TEXT("_C"));
        const ASorvoVanPawn* Defaults = LookupVehicleDefaultPawn(Type);
        ASSERT_NE(Defaults, nullptr);
        // Type and electric flag are held twice, in the settings and in the class file. The two
        // must agree, or a vehicle would be bought as one kind and driven as another.
        EXPECT_EQ(Defaults->VehicleType, Type);
        EXPECT_EQ(Defaults->bElectricVehicle, UTruckYardSettings::IsElectricVehicleType(Type));
        EXPECT_NE(Defaults->GetVanMesh()->GetStaticMesh(), nullptr);
    }

    // A missing class takes the one its row falls back to, down to the base class.
    struct FCase
    {
        TArray<FString> Missing;
        EType Type;
        FString Expected;
    };
    // The first three rows take away one more class each time and so walk the chain of the
    // kerbside van: scrap van, starter van, Sorvo truck. The gritter skips the vans and goes
    // straight to the truck; with that gone too it ends at the native base class, whose name has
    // no _C.
    const FCase Cases[] = {
        {{TEXT("BP_Van_KerbsideSort")}, EType::KerbsideSortVan, TEXT("BP_Van_ScrapVan_C")},
        {{TEXT("BP_Van_KerbsideSort"), TEXT("BP_Van_ScrapVan")}, EType::KerbsideSortVan, TEXT("BP_Van_StarterVan_C")},
        {{TEXT("BP_Van_KerbsideSort"), TEXT("BP_Van_ScrapVan"), TEXT("BP_Van_StarterVan")}, EType::KerbsideSortVan,
         TEXT("BP_Truck_Sorvo_C")},
        {{TEXT("BP_Truck_Gritter"), TEXT("BP_Truck_Sorvo")}, EType::Gritter, TEXT("SorvoVanPawn")},
    };
    for (const FCase& Case : Cases)
    {
        // The loader is passed in, so a class can be made to look missing without touching the
        // files. Paths not listed as missing are loaded as usual.
        const auto Resolved = UTruckYardSettings::ResolveVehicleClasses([&Case](const FString& Path) -> UClass* {
            // The slash before and the dot after the name make it match a whole asset name, so a
            // missing asset does not also hide another whose name merely begins the same way.
            for (const FString& Missing : Case.Missing)
                if (Path.Contains(FString(TEXT("/")) + Missing + TEXT(".")))
                    return nullptr;
            return StaticLoadClass(ASorvoVanPawn::StaticClass(), nullptr, *Path);
        });
        // A missing class changes what an entry points to, never how many entries there are.
        ASSERT_EQ(Resolved.Num(), 24);
        for (const auto& Entry : Resolved)
        {
            if (Entry.Key == Case.Type)
            {
                EXPECT_EQ(Entry.Value->GetName(), Case.Expected);
            }
        }
    }
}

TEST(FleetCatalogueTest, ClassFilesCarryTheirSweepersTrailersHoldsAndBinSizes)
{
    for (EType Sweeper : {EType::RoadSweeper, EType::ElectricSweeper})
    {
        // This is the class's default pawn, shared by everyone who looks it up. The tests read it
        // and do not change it.
        const ASorvoVanPawn* Defaults = LookupVehicleDefaultPawn(Sweeper);
        EXPECT_TRUE(Defaults->bRoadSweeper);
        TArray<FVehicleDisplayPart> Parts;
        CollectVehicleDisplayMeshes(Defaults->GetClass(), FName("VanMesh"), Parts, false);
        // The brushes are found by component tag, so an asset that loses the tag fails here even
        // if its brush meshes are still there.
        EXPECT_EQ(Parts.FilterByPredicate([](const FVehicleDisplayPart& P) {
                      return P.Template->ComponentHasTag(FName("SideBrush"));
                  }).Num(),
                  2);
    }

    const ASorvoVanPawn* Hauler = LookupVehicleDefaultPawn(EType::HeavyIndustrialHauler);
    // The tractor's mesh and the trailer's mesh each carry a socket: FifthWheel on the hauler,
    // ContainerMount on the trailer. Both are looked up by name, so renaming one in the mesh
    // breaks this check.
    EXPECT_NE(Hauler->GetVanMesh()->GetStaticMesh()->FindSocket(FName("FifthWheel")), nullptr);
    // The same class is collected twice, and the difference in count isolates what the trailer
    // flag adds, whatever else the hauler is made of.
    TArray<FVehicleDisplayPart> WithTrailer, WithoutTrailer;
    CollectVehicleDisplayMeshes(Hauler->GetClass(), FName("VanMesh"), WithTrailer, true);
    CollectVehicleDisplayMeshes(Hauler->GetClass(), FName("VanMesh"), WithoutTrailer, false);
    // Points into WithTrailer, so that array must not be changed while the pointer is in use.
    const FVehicleDisplayPart* TrailerPart = WithTrailer.FindByPredicate(
        [](const FVehicleDisplayPart& P) { return P.Template->ComponentHasTag(FName("Trailer")); });
    ASSERT_NE(TrailerPart, nullptr);
    EXPECT_NE(TrailerPart->Template->GetStaticMesh()->FindSocket(FName("ContainerMount")), nullptr);
    EXPECT_EQ(WithTrailer.Num() - WithoutTrailer.Num(), 5) << "the trailer and its four wheels";

    const UTruckUpgradeComponent* Kerbside = LookupVehicleDefaultPawn(EType::KerbsideSortVan)->GetUpgradeComponent();
    // This van draws on one pool of 500 kg for its waste types, unlike the Sorvo truck below,
    // which is checked for capacities listed by type.
    EXPECT_TRUE(Kerbside->bSharedCapacityPool);
    EXPECT_FLOAT_EQ(Kerbside->SharedCapacityPoolKg, 500.f);
    const UCollectionComponent* Loader = LookupVehicleDefaultPawn(EType::FrontLoader)->GetCollectionComponent();
    EXPECT_TRUE(Loader->AllowedBinSizes.Contains(EBinMeshType::Medium));
    EXPECT_FALSE(Loader->AllowedBinSizes.Contains(EBinMeshType::Household));
    EXPECT_GT(LookupVehicleDefaultPawn(EType::SorvoTruck)->GetUpgradeComponent()->BaseWasteTypeCapacitiesKg.Num(), 0);
}

// ---- Starting fleet and older saves ----

TEST(FleetStartTest, ANewGameWithoutADefaultPawnHasNoVehicle)
{
    UseOwnSavedDir();
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    UFleetManagementSubsystem* Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
    // With no saved fleet and no pawn there is nothing to start from. The fleet stays empty and no
    // id is made active, which later calls have to cope with.
    Fleet->InitializeStartingFleet(nullptr);
    EXPECT_EQ(Fleet->Vehicles.Num(), 0);
    EXPECT_FALSE(Fleet->ActiveVehicleId.IsValid());
}

TEST(FleetStartTest, OlderSavesAreBroughtUpToDate)
{
    UseOwnSavedDir();
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    USorvoSaveSubsystem* Save = Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>();
    // Gives each record an id of its own, because the trailers below refer to vehicles by id.
    auto Make = [](EType Type, const TCHAR* Name, EVehicleStatus Status) {
        FFleetVehicleData V;
        V.VehicleId = FGuid::NewGuid();
        V.VehicleType = Type;
        V.VehicleName = Name;
        V.Status = Status;
        return V;
    };
    // Each record stands for one case: a retired type under its old standard name in odd capitals,
    // the same type with a name the player chose, a starter truck still out with a helper, a
    // recycling truck that bears the starter's present name, and a hauler that needs no change but
    // tows.
    TArray<FFleetVehicleData> Saved = {
        Make(EType::RetiredContainerHaulageTruck, TEXT("container haulage TRUCK"), EVehicleStatus::Stored),
        Make(EType::RetiredContainerHaulageTruck, TEXT("Big Bertha"), EVehicleStatus::Stored),
        Make(EType::StarterCollectionTruck, TEXT("Collection Truck 1"), EVehicleStatus::Deployed),
        Make(EType::MediumRecyclingTruck, TEXT("Old Transit Van"), EVehicleStatus::Stored),
        Make(EType::HeavyIndustrialHauler, TEXT("Hauler"), EVehicleStatus::Stored),
    };
    // Three couplings: to a vehicle that does not exist, to a van that cannot tow, and to the
    // hauler. Just the last one is valid.
    FFleetTrailerData Orphan, OnVan, OnHauler;
    Orphan.AttachedVehicleId = FGuid::NewGuid();
    OnVan.AttachedVehicleId = Saved[2].VehicleId;
    OnHauler.AttachedVehicleId = Saved[4].VehicleId;
    // The save has to be written before the fleet is initialised, since that is when it is read.
    // With a null pawn, as in the test above, the five vehicles can come from nowhere else.
    Save->SaveFleetData(Saved, FGuid(), ETruckYardTier::SmallYard, {}, {});
    Save->SaveFleetTrailers({Orphan, OnVan, OnHauler});

    UFleetManagementSubsystem* Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
    Fleet->InitializeStartingFleet(nullptr);
    ASSERT_EQ(Fleet->Vehicles.Num(), 5);
    EXPECT_EQ(Fleet->Vehicles[0].VehicleType, EType::LargeContainerHauler);
    // The saved name differs from the standard one by its capitals alone, so it is matched without
    // regard to case and replaced. "Big Bertha" below is no standard name and is kept, though its
    // type changes in the same way.
    EXPECT_EQ(Fleet->Vehicles[0].VehicleName, FString(TEXT("Large Container Hauler")));
    EXPECT_EQ(Fleet->Vehicles[1].VehicleType, EType::LargeContainerHauler);
    EXPECT_EQ(Fleet->Vehicles[1].VehicleName, FString(TEXT("Big Bertha")));
    EXPECT_EQ(Fleet->Vehicles[2].Status, EVehicleStatus::Stored) << "AI helpers do not survive a restart";
    EXPECT_EQ(Fleet->Vehicles[2].VehicleName, FString(TEXT("Old Transit Van")));
    // A starter's name on a recycling truck is a former default, not the player's choice, so it
    // gives way to the name of its own type.
    EXPECT_EQ(Fleet->Vehicles[3].VehicleName, FString(TEXT("General Waste & Recycling Truck")));
    // A broken coupling costs the player no trailer: it is cleared and the trailer stays in the
    // fleet as a free one.
    ASSERT_EQ(Fleet->Trailers.Num(), 3);
    EXPECT_FALSE(Fleet->Trailers[0].AttachedVehicleId.IsValid());
    EXPECT_FALSE(Fleet->Trailers[1].AttachedVehicleId.IsValid());
    EXPECT_EQ(Fleet->Trailers[2].AttachedVehicleId, Saved[4].VehicleId);
}

// ---- Taking out and switching ----

TEST_F(FleetManagementTest, TakingOutSwitchingAndTheirRefusals)
{
    const FGuid A = Fleet->AddStoredVehicle(EType::SorvoTruck);
    const FGuid B = Fleet->AddStoredVehicle(EType::ScrapVan);
    // Where a vehicle taken out appears: 3000 from the van, clear of it, and 50 above the ground.
    const FTransform Out(FVector(3000, 0, 50));

    // Out with A, the van left where it stands.
    ASSERT_TRUE(Fleet->ActivateVehicle(A, Controller, Out, false, Reason)) << *Reason;
    EXPECT_TRUE(Fleet->IsVehicleLeftOnMap(VanId));
    // At most two vehicles are out at a time, the driven one and one left on the map. This call
    // names the second.
    EXPECT_EQ(Fleet->GetOtherActiveVehicleId(), VanId);
    EXPECT_TRUE(Van->IsLeftParked());
    EXPECT_EQ(Record(A).LastUsedDay, 0) << "taking a vehicle out of the yard is not using it on the map";

    // The van and A are both out, so a third cannot join them by ActivateVehicle. The limit is
    // what is tested; B itself is fit to drive at this point.
    EXPECT_FALSE(Fleet->ActivateVehicle(B, Controller, Out, false, Reason));
    EXPECT_EQ(Reason, FString(TEXT("Two vehicles active -- return one of your active vehicles to the truck yard and park "
                                   "it before selecting another vehicle.")));
    EXPECT_FALSE(Fleet->ActivateVehicle(A, Controller, Out, true, Reason));
    EXPECT_EQ(Reason, FString(TEXT("That vehicle is already active.")));
    EXPECT_FALSE(Fleet->SetVehicleDeployed(VanId, true)) << "a vehicle left on the map cannot go with a helper";

    // An engine at 0.999 is dead; at 0.998 it still runs.
    FVehicleDamageState Damage;
    // The limit lies between these two values: damage of 0.999 already counts as a dead engine, so
    // one that is nearly destroyed need not reach exactly 1.
    Damage.Major = 0.999f;
    Fleet->SetVehicleDamageState(B, Damage);
    EXPECT_FALSE(Fleet->SwitchActiveVehicle(B, Controller, Out, Reason));
    EXPECT_EQ(Reason, FString(TEXT("That vehicle's engine is dead -- it needs repairing at the Mechanic Workshop first.")));
    Damage.Major = 0.998f;
    Fleet->SetVehicleDamageState(B, Damage);
    // Switching succeeds where activating was refused, because it puts the driven truck away
    // first: A goes in, B comes out, and the van on the map stays the second one.
    ASSERT_TRUE(Fleet->SwitchActiveVehicle(B, Controller, Out, Reason)) << *Reason;
    EXPECT_EQ(Record(A).Status, EVehicleStatus::Stored) << "the switch sent the driven truck to the yard";
    EXPECT_EQ(Fleet->GetVehiclePawn(A), nullptr);
    ASorvoVanPawn* Scrap = Cast<ASorvoVanPawn>(Controller->GetPawn());
    ASSERT_NE(Scrap, nullptr);
    EXPECT_EQ(Scrap->VehicleId, B);
    // The record's damage reaches the newly spawned pawn unchanged; otherwise a trip to the yard
    // would repair a vehicle.
    EXPECT_FLOAT_EQ(Scrap->GetDamageComponent()->GetDamageState().Major, 0.998f);

    // Back into the van left on the map: its own pawn, and it counts as used today.
    Fleet->CurrentDayNumber = 4;
    ASSERT_TRUE(Fleet->ActivateVehicle(VanId, Controller, Out, false, Reason)) << *Reason;
    // The same actor as at the start, so whatever state it had on the map is kept. The transform
    // passed in does not lead to a new pawn here.
    EXPECT_EQ(Controller->GetPawn(), Van);
    EXPECT_FALSE(Van->IsLeftParked());
    EXPECT_EQ(Record(VanId).LastUsedDay, 4);
    // Driver and left vehicle have changed places: stepping into the van leaves B standing where
    // it was.
    EXPECT_TRUE(Fleet->IsVehicleLeftOnMap(B));
    EXPECT_FALSE(Fleet->ReturnLeftVehicleToYard(A)) << "a stored vehicle is not out";
    ASSERT_TRUE(Fleet->ReturnLeftVehicleToYard(B));
    EXPECT_EQ(Record(B).Status, EVehicleStatus::Stored);
    EXPECT_EQ(Fleet->GetActiveVehicleCount(), 1);

    // A vehicle left on the map whose pawn is gone goes back to the yard, even when the call is refused.
    ASSERT_TRUE(Fleet->ActivateVehicle(A, Controller, Out, false, Reason)) << *Reason;
    // Destroys the pawn without telling the fleet, so the record still says the van is out. The
    // step lets the removal take effect before the fleet looks for it.
    Van->Destroy();
    Play.Step(1);
    EXPECT_FALSE(Fleet->ActivateVehicle(FGuid::NewGuid(), Controller, Out, false, Reason));
    EXPECT_EQ(Reason, FString(TEXT("Unknown vehicle.")));
    EXPECT_EQ(Record(VanId).Status, EVehicleStatus::Active) << "the unknown target is refused before the tidy-up";
    // With its engine dead, B cannot be taken out. The call still returns the lost van to the
    // yard, which shows the order: unknown target first, then the tidy-up, then the refusals.
    // Without the tidy-up the lost van would go on taking up one of the two places.
    Damage.Major = 1.f;
    Fleet->SetVehicleDamageState(B, Damage);
    EXPECT_FALSE(Fleet->ActivateVehicle(B, Controller, Out, false, Reason));
    EXPECT_EQ(Record(VanId).Status, EVehicleStatus::Stored);
}

TEST_F(FleetManagementTest, VehiclesLeftOnTheMapComeBackOnlyWhereTheyCan)
{
    // Brought into the form without the editor's play prefix, so that the names stored with the
    // vehicles can be compared with it.
    const FString Map = UWorld::RemovePIEPrefix(Play.World()->GetMapName());
    struct FCase
    {
        FVector At;
        FString MapName;
        bool bAtMechanic;
        bool bComesBack;
    };
    // The first row is a vehicle that may come back; each other row spoils one condition of it.
    // The driven van stands near the origin, so X 3000 is 30 m away and 1500 is 15 m.
    const FCase Cases[] = {
        {FVector(3000, 0, 0), Map, false, true},
        {FVector(1500, 0, 0), Map, false, false},          // within 20 m of the driven vehicle
        {FVector(3000, 0, 0), TEXT("L_Other"), false, false}, // left on another map
        {FVector(3000, 0, -5000), Map, false, false},      // no ground within 10 m below
        {FVector(3000, 0, 0), Map, true, false},           // at the mechanic
    };
    for (const FCase& Case : Cases)
    {
        const FGuid Id = Fleet->AddStoredVehicle(EType::ScrapVan);
        // Points into the fleet's array and is good until a vehicle is added or removed, so each
        // round looks it up again.
        FFleetVehicleData* V = Fleet->Vehicles.FindByPredicate([&Id](const FFleetVehicleData& R) { return R.VehicleId == Id; });
        // Sets the record as a loaded save would leave it: out on the map, but with no pawn yet.
        V->Status = EVehicleStatus::Active;
        V->LeftAtTransform = FTransform(Case.At);
        V->LeftAtMapName = Case.MapName;
        V->bParkedAtMechanic = Case.bAtMechanic;
        Fleet->RespawnLeftVehicles(Van);
        SCOPED_TRACE(Case.At.ToString().Std());
        // A vehicle that cannot come back is not lost; it is stored at the yard instead of staying
        // active without a pawn.
        EXPECT_EQ(Record(Id).Status, Case.bComesBack ? EVehicleStatus::Active : EVehicleStatus::Stored);
        ASorvoVanPawn* Pawn = Fleet->GetVehiclePawn(Id);
        EXPECT_EQ(Pawn != nullptr, Case.bComesBack);
        if (Pawn)
        {
            EXPECT_TRUE(Pawn->IsLeftParked());
            EXPECT_EQ(Pawn->VehicleId, Id);
            // Clears the spot and the second place on the map, so that the next case is judged on
            // its own condition.
            Fleet->ReturnLeftVehicleToYard(Id);
        }
    }
}

TEST_F(FleetManagementTest, ASaveDuringALoanNamesTheOwnVehicleWhereItWasLeft)
{
    Van->SetActorLocation(FVector(500, 200, 20));
    // Read after the move, so the check below compares with where the van really stands and not
    // with where it was spawned.
    const FVector LeftAt = Van->GetActorLocation();
    ASSERT_TRUE(Fleet->BeginVehicleLoan(EType::LargeContainerHauler, Controller, FTransform(FVector(4000, 0, 50)), Reason))
        << *Reason;
    EXPECT_TRUE(Fleet->IsVehicleLoanActive());
    // The own vehicle is remembered by id during the loan. It keeps its pawn on the map and is
    // driven again when the loan ends.
    EXPECT_EQ(Fleet->GetLoanReturnVehicleId(), VanId);
    EXPECT_NE(Controller->GetPawn(), Van);
    FFleetVehicleData Loaned;
    ASSERT_TRUE(Fleet->GetActiveVehicleData(Loaned));
    EXPECT_EQ(Loaned.VehicleName, FString(TEXT("Borrowed Large Container Hauler")));
    EXPECT_FALSE(Fleet->BeginVehicleLoan(EType::SmallContainerHauler, Controller, FTransform::Identity, Reason));
    EXPECT_EQ(Reason, FString(TEXT("You already have a borrowed vehicle out -- hand it back first.")));
    // The loan has to come back to this vehicle, so it cannot be sold meanwhile, although it is
    // not the one being driven.
    EXPECT_FALSE(Fleet->SellVehicle(VanId, Reason));
    EXPECT_EQ(Reason, FString(TEXT("That is the vehicle you left to borrow a haulage truck -- hand the borrowed truck back first.")));

    Fleet->SaveFleet();
    TArray<FFleetVehicleData> Saved;
    FGuid SavedActive;
    ETruckYardTier Tier;
    TArray<FCompanyExpense> E;
    TArray<FCompanyRevenue> R;
    // Reads the save back through the save subsystem, because the fleet in memory still holds the
    // borrowed truck and would not show what was left out.
    ASSERT_TRUE(Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>()->LoadFleetData(Saved, SavedActive, Tier, E, R));
    ASSERT_EQ(Saved.Num(), 1) << "the borrowed vehicle is never saved";
    // The driven vehicle is the borrowed one, so writing ActiveVehicleId as it stands would name a
    // record the save does not hold. The own van is named in its place.
    EXPECT_EQ(SavedActive, VanId);
    // The van's place is saved although the player has moved on to the truck at X 4000, so a
    // reload puts the player where the van was left.
    EXPECT_TRUE(Saved[0].LastDrivenTransform.GetLocation().Equals(LeftAt, 1.0));

    ASSERT_TRUE(Fleet->EndVehicleLoan(Controller, Reason)) << *Reason;
    EXPECT_EQ(Controller->GetPawn(), Van);
    EXPECT_EQ(Fleet->ActiveVehicleId, VanId);
    EXPECT_FALSE(Fleet->EndVehicleLoan(Controller, Reason));
    EXPECT_EQ(Reason, FString(TEXT("There is no borrowed vehicle to hand back.")));
}

// ---- Buying, selling and names ----

TEST_F(FleetManagementTest, BuyingSellingAndExpandingKeepToTheirPricesAndRefusals)
{
    // Still a value of the enum, but refused for purchase with a reason that names its successor.
    EXPECT_FALSE(Fleet->PurchaseVehicle(EType::RetiredContainerHaulageTruck, Reason));
    EXPECT_EQ(Reason, FString(TEXT("That vehicle is no longer sold -- the Large Container Hauler does its job.")));
    // One short of the price, so the test sits right at the edge. The expected text is built with
    // FormatMoney, which keeps it right whichever currency is set.
    Economy->FundsGBP = 47999.f;
    EXPECT_FALSE(Fleet->PurchaseVehicle(EType::Gritter, Reason));
    EXPECT_EQ(Reason, FString::Printf(TEXT("Requires %s (have %s)."), *FormatMoney(48000.f, 0), *FormatMoney(47999.f, 0)));
    EXPECT_EQ(Fleet->Vehicles.Num(), 1);

    // The first vehicle bought is a milestone; its reward stays out of the price checks.
    Play.GameInstance()->GetSubsystem<UMilestoneSubsystem>()->ReachedMilestones.AddUnique(
        UMilestoneSubsystem::GetMilestoneId(EMilestone::FirstNewVehicle));
    Economy->FundsGBP = 200000.f;
    // The region gate of a type is asked before the yard and the money.
    URegionSubsystem* Regions = Play.GameInstance()->GetSubsystem<URegionSubsystem>();
    FString GateReason;
    // A precondition, not the thing under test: if the gate were open here, the refusal below
    // would prove nothing.
    ASSERT_FALSE(Regions->CheckVehicleTypeGate(EType::HeavyIndustrialHauler, GateReason));
    EXPECT_FALSE(Fleet->PurchaseVehicle(EType::HeavyIndustrialHauler, Reason));
    EXPECT_EQ(Reason, GateReason);
    // A refused purchase takes no money.
    EXPECT_FLOAT_EQ(Economy->GetFunds(), 200000.f);
    // Opens the gate by granting the feature directly, without playing through the region progress
    // that would normally lead to it.
    Regions->ForceGrantFeature(FName(TEXT("Ops.AdvancedProcessing")));
    ASSERT_TRUE(Fleet->PurchaseVehicle(EType::MediumRecyclingTruck, Reason)) << *Reason;
    const FGuid Recycler = Fleet->Vehicles.Last().VehicleId;
    ASSERT_TRUE(Fleet->PurchaseVehicle(EType::HeavyIndustrialHauler, Reason)) << *Reason;
    const FGuid Hauler = Fleet->Vehicles.Last().VehicleId;
    // The van, the recycler and the hauler fill the three places of the first yard. Money is not
    // the obstacle: 105000 is left.
    EXPECT_FALSE(Fleet->CanPurchaseVehicle(EType::SorvoTruck, Reason));
    EXPECT_EQ(Reason, FString(TEXT("Truck Yard is full (3/3 vehicles) -- expand the yard first.")));
    ASSERT_TRUE(Fleet->PurchaseTrailer(ETrailerType::HeavyIndustrial, Reason)) << "trailers need no yard space";
    // Recycler, hauler and trailer leave 75000, so each price was taken once.
    EXPECT_FLOAT_EQ(Economy->GetFunds(), 200000.f - 25000.f - 70000.f - 30000.f);
    EXPECT_FLOAT_EQ(Record(Hauler).MaxFuel, 300.f) << "the tank of the type's class";

    // Coupled while the hauler stands stored, so no pawn has to be rebuilt. The free count goes
    // down because a coupled trailer is still owned but no longer available.
    ASSERT_TRUE(Fleet->SetVehicleTrailerAttached(Hauler, true, Controller, Reason)) << *Reason;
    EXPECT_EQ(Fleet->GetFreeTrailerCount(ETrailerType::HeavyIndustrial), 0);
    EXPECT_FALSE(Fleet->SellTrailer(ETrailerType::HeavyIndustrial, Reason));
    EXPECT_EQ(Reason, FString(TEXT("No uncoupled trailer of that type to sell -- detach it first.")));
    EXPECT_FALSE(Fleet->SetVehicleTrailerAttached(Recycler, true, Controller, Reason));
    EXPECT_EQ(Reason, FString(TEXT("That vehicle can't take a trailer.")));

    EXPECT_FALSE(Fleet->SellVehicle(VanId, Reason));
    EXPECT_EQ(Reason, FString(TEXT("Cannot sell the active vehicle -- switch to another truck first.")));
    // Taken after the purchases, so the checks below see the proceeds of the sales alone.
    const float Before = Economy->GetFunds();
    ASSERT_TRUE(Fleet->SellVehicle(Recycler, Reason)) << *Reason;
    // A sale pays back half the price: 12500 for the 25000 recycler. The hauler's 35000 of 70000
    // and the trailer's 15000 of 30000 follow the same rule.
    EXPECT_FLOAT_EQ(Economy->GetFunds(), Before + 12500.f);
    ASSERT_TRUE(Fleet->SellVehicle(Hauler, Reason)) << *Reason;
    // The trailer is not sold along with its hauler. It has to be uncoupled by the sale, or it
    // would stay tied to an id that no longer exists and could never be sold.
    EXPECT_EQ(Fleet->GetFreeTrailerCount(ETrailerType::HeavyIndustrial), 1) << "the sale uncoupled its trailer";
    ASSERT_TRUE(Fleet->SellTrailer(ETrailerType::HeavyIndustrial, Reason)) << *Reason;
    EXPECT_FLOAT_EQ(Economy->GetFunds(), Before + 12500.f + 35000.f + 15000.f);

    const FGuid Premium = Fleet->AddPremiumVehicle(EType::ElectricVan, FName("Gold"), TEXT("Golden Sparky"), Reason);
    ASSERT_TRUE(Premium.IsValid()) << *Reason;
    EXPECT_EQ(Record(Premium).VehicleName, FString(TEXT("Golden Sparky")));
    const float BeforePremium = Economy->GetFunds();
    ASSERT_TRUE(Fleet->SellVehicle(Premium, Reason));
    // A premium vehicle brings nothing when sold, even though the sale itself goes through.
    // Otherwise one that was granted could be turned into funds.
    EXPECT_FLOAT_EQ(Economy->GetFunds(), BeforePremium);
    EXPECT_EQ(Fleet->Vehicles.Num(), 1);

    Economy->FundsGBP = 14999.f;
    EXPECT_FALSE(Fleet->ExpandTruckYard(Reason));
    EXPECT_EQ(Reason, FString::Printf(TEXT("Requires %s to expand."), *FormatMoney(15000.f, 0)));
    // Jumps to the last tier without paying for the steps between. The funds are still too low,
    // yet the reason names the tier, so the tier is checked first.
    Fleet->CurrentYardTier = ETruckYardTier::LogisticsDepot;
    EXPECT_FALSE(Fleet->ExpandTruckYard(Reason));
    EXPECT_EQ(Reason, FString(TEXT("Truck Yard is already at its maximum tier.")));
}

TEST_F(FleetManagementTest, NamesAreTidiedBeforeTheyAreKeptAndShown)
{
    const FGuid Id = Fleet->AddStoredVehicle(EType::ScrapVan);
    // A vehicle gets the display name of its type until it is renamed.
    EXPECT_EQ(Record(Id).VehicleName, FString(TEXT("Flatbed Scrap Van")));
    struct FCase
    {
        FString Given;
        bool bAccepted;
        FString Kept;
    };
    // The rules in order: spaces at the ends go, control characters are removed without a gap, and
    // at most 40 characters are kept. The two long names show that limit: A with 39 b, and five
    // characters with 35 x. The limit counts characters, not bytes, since the u with its dots
    // takes two bytes in UTF-8. What is empty after tidying is refused.
    const FCase Cases[] = {
        {TEXT("  Rusty  "), true, TEXT("Rusty")},
        {TEXT("Bin\n\tKing\x7f"), true, TEXT("BinKing")},
        {FString(TEXT("A")) + FString::ChrN(60, 'b'), true, FString(TEXT("A")) + FString::ChrN(39, 'b')},
        {TEXT("Gr\xc3\xbcn ") + FString::ChrN(45, 'x'), true, TEXT("Gr\xc3\xbcn ") + FString::ChrN(35, 'x')},
        {TEXT(""), false, TEXT("")},
        {TEXT(" \n\r "), false, TEXT("")},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Given.Std());
        const FString Before = Record(Id).VehicleName;
        EXPECT_EQ(Fleet->RenameVehicle(Id, Case.Given), Case.bAccepted);
        // A refused name leaves the old one in place. Before is read in each round because the
        // accepted names change it.
        EXPECT_EQ(Record(Id).VehicleName, Case.bAccepted ? Case.Kept : Before);
    }
    EXPECT_FALSE(Fleet->RenameVehicle(FGuid::NewGuid(), TEXT("Nobody")));
}

// ---- The truck yard ----

TEST_F(FleetManagementTest, TheYardLaysOutItsBaysAlongTheWallsAroundTheBlockedZones)
{
    ATruckYardBase* Yard = Play.Spawn<ATruckYardBase>();
    // The yard is found from an object in the same world, so spawning it is enough; nothing has to
    // be registered by the test.
    ASSERT_EQ(ATruckYardBase::FindYard(Van), Yard);
    Fleet->CurrentYardTier = ETruckYardTier::LogisticsDepot; // 30 spaces: every candidate bay is used
    Yard->RebuildParkingSlots();
    ASSERT_EQ(Yard->ParkingSlots.Num(), 21);
    // The slots come wall by wall, seven each: 0 to 6 along minX, 7 to 13 along maxY, 14 to 20
    // along minY. Bays on a wall are 780 apart, so the last one on minX lies at Y -1338.5 + 4680 =
    // 3341.5.
    for (int32 I = 0; I < 7; ++I)
    {
        const FTransform& MinX = Yard->ParkingSlots[I];
        EXPECT_NEAR(MinX.GetLocation().X, -5450.0, 1e-3);
        EXPECT_NEAR(MinX.GetLocation().Y, -1338.5 + 780.0 * I, 1e-3);
        // Vehicles face into the yard: yaw 0 looks along +X away from the minX wall, -90 looks
        // away from maxY and 90 away from minY.
        EXPECT_NEAR(MinX.Rotator().Yaw, 0.0, 1e-3);
        const FTransform& MaxY = Yard->ParkingSlots[7 + I];
        EXPECT_NEAR(MaxY.GetLocation().Y, 4906.0, 1e-3);
        EXPECT_NEAR(MaxY.GetLocation().X, -3855.0 + 780.0 * I, 1e-3);
        EXPECT_NEAR(MaxY.Rotator().Yaw, -90.0, 1e-3);
        const FTransform& MinY = Yard->ParkingSlots[14 + I];
        EXPECT_NEAR(MinY.GetLocation().Y, -2903.0, 1e-3);
        EXPECT_NEAR(MinY.Rotator().Yaw, 90.0, 1e-3);
    }
    EXPECT_EQ(Yard->ParkingBayMarkings.Num(), Yard->ParkingBayMarkingLines.Num());
    // A row of seven bays needs eight lines, because neighbours share the line between them.
    EXPECT_EQ(Yard->ParkingBayMarkingLines.Num(), 3 * 8);

    // Ten spaces: the minX wall and the first three of the maxY wall.
    UTruckYardSettings* Settings = const_cast<UTruckYardSettings*>(GetDefault<UTruckYardSettings>());
    // The default settings object is shared by the whole process, so the test keeps a copy of its
    // tiers to put back.
    const TArray<FTruckYardTierDefinition> Tiers = Settings->Tiers;
    Settings->Tiers[1].VehicleCapacity = 10;
    Fleet->CurrentYardTier = ETruckYardTier::ExpandedYard;
    Yard->RebuildParkingSlots();
    // Restored right after the rebuild and before the next assertion. A failed ASSERT leaves the
    // test at once, and the changed capacity would then spill over into the tests that follow.
    Settings->Tiers = Tiers;
    ASSERT_EQ(Yard->ParkingSlots.Num(), 10);
    // The tenth bay is the third on the maxY wall: -3855 + 1560 = -2295. Walls are filled one
    // after the other, not evenly.
    EXPECT_NEAR(Yard->ParkingSlots[9].GetLocation().X, -3855.0 + 780.0 * 2, 1e-3);
    // Seven bays need eight lines and the three on the second wall need four. Unused places get no
    // marking.
    EXPECT_EQ(Yard->ParkingBayMarkingLines.Num(), 8 + 4);

    // No spaces: no bays, no lines.
    Settings->Tiers[1].VehicleCapacity = 0;
    // The rebuild has to take away the ten bays and their lines from before, not merely add none.
    Yard->RebuildParkingSlots();
    Settings->Tiers = Tiers;
    EXPECT_EQ(Yard->ParkingSlots.Num(), 0);
    EXPECT_EQ(Yard->ParkingBayMarkings.Num(), 0);

    // The interior's edge is outside.
    const FBox2D& Inside = Yard->ParkingInteriorBounds;
    EXPECT_FALSE(Yard->IsLocationInsideYard(FVector(Inside.Min.X, 0, 0)));
    EXPECT_FALSE(Yard->IsLocationInsideYard(FVector(0, Inside.Max.Y, 0)));
    // One unit inside the edge counts. The Z of 500 has no say, as the bounds are two-dimensional.
    EXPECT_TRUE(Yard->IsLocationInsideYard(FVector(Inside.Min.X + 1.0, 0, 500)));
    // Without its marker the yard falls back to its own place, so a vehicle taken out still has
    // somewhere to appear.
    Yard->RetrievalPoint = nullptr;
    EXPECT_TRUE(Yard->GetRetrievalTransform().Equals(Yard->GetActorTransform()));
}

TEST_F(FleetManagementTest, TheYardShowsStoredVehiclesAndTakesBackThoseParkedInIt)
{
    // Placed 20000 away so that the van at the origin starts outside the yard, which the hand-over
    // below depends on.
    ATruckYardBase* Yard = Play.Spawn<ATruckYardBase>(FVector(20000, 0, 0));
    Play.Step(2);
    TArray<FString> Messages;
    // The lambda writes into a local array by reference, so the messages can be checked in the
    // order of the test's own steps.
    Play.GameInstance()->GetSubsystem<URegionSubsystem>()->OnRegionMessage.AddLambda(
        [&Messages](const FString& Message, bool) { Messages.Add(Message); });
    EXPECT_EQ(Yard->ParkedVehicleProxies.Num(), 0);
    const FGuid Truck = Fleet->AddStoredVehicle(EType::SorvoTruck);
    // Read without a step in between: the display follows the change in the fleet at once, not on
    // the next tick.
    EXPECT_GT(Yard->ParkedVehicleProxies.Num(), 1) << "a body and its parts in the first bay";

    // Out with the truck, the van left outside the yard; then the van is driven into the yard and stopped.
    ASSERT_TRUE(Yard->RequestSelectVehicle(Truck, Controller, Reason)) << *Reason;
    EXPECT_TRUE(Fleet->IsVehicleLeftOnMap(VanId));
    // A truck that is taken out must leave its bay empty, or it would be seen in two places.
    EXPECT_EQ(Yard->ParkedVehicleProxies.Num(), 0);
    // Lands 5000 from the yard's centre, inside its interior and at rest. The second of simulated
    // time gives the yard the chance to notice it; no call asks for the van to be stored.
    Van->GetRecoveryComponent()->PlaceVehicle(FVector(20000 - 5000, 0, 0), FRotator::ZeroRotator);
    Play.StepSeconds(1.0);
    EXPECT_EQ(Record(VanId).Status, EVehicleStatus::Stored);
    EXPECT_TRUE(Messages.Contains(FString(TEXT("Old Transit Van returned to the truck yard."))));
    EXPECT_GT(Yard->ParkedVehicleProxies.Num(), 1);

    // The truck comes in from outside and stops: it is announced; driving inside, it cannot hand over.
    ASorvoVanPawn* Driven = Cast<ASorvoVanPawn>(Controller->GetPawn());
    // Taken well outside first, so that the next move counts as an arrival. The check that follows
    // makes sure nothing was announced out there.
    Driven->GetRecoveryComponent()->PlaceVehicle(FVector(5000, 0, 0), FRotator::ZeroRotator);
    Play.StepSeconds(1.0);
    EXPECT_FALSE(Messages.ContainsByPredicate([](const FString& M) { return M.Contains(TEXT("parked at")); }));
    // Inside the yard again and standing still, so the arrival is announced. Unlike the left van,
    // the driven truck is not stored by this; the player is told how to choose another.
    Driven->GetRecoveryComponent()->PlaceVehicle(FVector(20000 - 4000, 0, 0), FRotator::ZeroRotator);
    Play.StepSeconds(1.0);
    EXPECT_TRUE(Messages.Contains(FString(TEXT("Garbage Truck parked at the truck yard. Press Tab to take out another vehicle."))));
    // Gives the truck a speed of 3 m/s without leaving the yard, so its motion is the one thing
    // that stands in the way of the van, which is stored and free to take.
    Driven->GetVanMesh()->SetPhysicsLinearVelocity(FVector(300, 0, 0));
    EXPECT_FALSE(Yard->RequestSelectVehicle(VanId, Controller, Reason));
    EXPECT_EQ(Reason, FString(TEXT("Stop your vehicle to park it at the truck yard before selecting another.")));
}

// ---- Display copies and the showroom ----

TEST(FleetDisplayTest, DisplayPartsFollowTheClassChainDepthAndTrailerRule)
{
    UClass* Child = StaticLoadClass(ASorvoVanPawn::StaticClass(), nullptr,
                                    TEXT("/Game/Test/Vehicles/BP_DisplayTestVanChild.BP_DisplayTestVanChild_C"));
    ASSERT_NE(Child, nullptr);
    // Counts by component tag, which the test vehicle's parts carry to mark the rule they are
    // there to check.
    auto Count = [](const TArray<FVehicleDisplayPart>& Parts, const TCHAR* Tag) {
        return Parts.FilterByPredicate([Tag](const FVehicleDisplayPart& P) { return P.Template->ComponentHasTag(FName(Tag)); }).Num();
    };
    TArray<FVehicleDisplayPart> Parts;
    CollectVehicleDisplayMeshes(Child, FName("VanMesh"), Parts, false);
    // Depths 0 to 16 are seventeen parts. The limit keeps a very deep or looping tree from being
    // followed without end.
    EXPECT_EQ(Count(Parts, TEXT("Deep")), 17) << "the part nested a level deeper than 16 is left out";
    // Counts cannot be negative, so a sum of zero means that neither the trailer nor its wheel was
    // collected.
    EXPECT_EQ(Count(Parts, TEXT("OptionalTrailer")) + Count(Parts, TEXT("TrailerWheel")), 0);
    EXPECT_EQ(Count(Parts, TEXT("UnderHidden")), 1) << "a hidden part's children still count";
    // Parent and child class each have a node of the same name. It must appear once, in the
    // child's form, or both badges would be drawn in the same place.
    EXPECT_EQ(Count(Parts, TEXT("ChildBadge")), 1);
    EXPECT_EQ(Count(Parts, TEXT("ParentBadge")), 0) << "the derived class's node of that name wins";
    // Deep_16 is the last part still within the limit. It is used to show that positions hold up
    // to the bottom of the tree.
    const FVehicleDisplayPart* Deepest = Parts.FindByPredicate([](const FVehicleDisplayPart& P) {
        return P.Template->GetName().Contains(TEXT("Deep_16"));
    });
    ASSERT_NE(Deepest, nullptr);
    EXPECT_NEAR(Deepest->Transform.GetLocation().Z, 100.0 + 16.0, 1e-6);

    TArray<FVehicleDisplayPart> WithTrailer;
    // The same class with the trailer allowed now gives both parts that were left out above, so it
    // was the flag that removed them and not the depth limit.
    CollectVehicleDisplayMeshes(Child, FName("VanMesh"), WithTrailer, true);
    EXPECT_EQ(Count(WithTrailer, TEXT("OptionalTrailer")) + Count(WithTrailer, TEXT("TrailerWheel")), 2);

    // The lowest part is the wheel under the hidden node: 35 cm radius at Z -120.
    EXPECT_NEAR(FindDisplayGroundOffset(Parts, FVector(1, 1, 2)), 2.0 * (120.0 + 35.0), 1e-3);
    TArray<FVehicleDisplayPart> Nothing;
    // The native class has no blueprint nodes to collect. An empty list must give an offset of
    // zero, not the leftover start value of a search for the lowest part.
    CollectVehicleDisplayMeshes(ASorvoVanPawn::StaticClass(), FName("VanMesh"), Nothing, true);
    EXPECT_EQ(Nothing.Num(), 0);
    EXPECT_FLOAT_EQ(FindDisplayGroundOffset(Nothing, FVector(1, 1, 1)), 0.f);
}

TEST_F(FleetManagementTest, TheShowroomSellsOnlyItsStockAndItsDisplayVehiclesStandOnShow)
{
    AVehicleShowroom* Showroom = Play.Spawn<AVehicleShowroom>();
    // Refused by the showroom's own stock list, before the fleet is asked. The type itself is
    // known to the fleet, as the player drives one.
    EXPECT_FALSE(Showroom->PurchaseVehicle(EType::StarterCollectionTruck, Reason));
    EXPECT_EQ(Reason, FString(TEXT("This showroom doesn't sell that vehicle.")));
    Economy->FundsGBP = 10.f;
    EXPECT_FALSE(Showroom->PurchaseVehicle(EType::SorvoTruck, Reason));
    // A stocked type passes on to the fleet, so price and wording match a direct purchase.
    EXPECT_EQ(Reason, FString::Printf(TEXT("Requires %s (have %s)."), *FormatMoney(20000.f, 0), *FormatMoney(10.f, 0)));
    EXPECT_EQ(Fleet->Vehicles.Num(), 1);
    // With 10 in hand the trailer could not be paid for either, so the reason below shows that the
    // stock is checked before the money.
    Showroom->StockedTrailerTypes.Empty();
    EXPECT_FALSE(Showroom->CanPurchaseTrailer(ETrailerType::HeavyIndustrial, Reason));
    EXPECT_EQ(Reason, FString(TEXT("This showroom doesn't sell that trailer.")));

    AShowroomDisplayVehicle* OnShow = Play.Spawn<AShowroomDisplayVehicle>(FVector(5000, 0, 0));
    // Spawned without choosing a type, so it shows the Sorvo truck. The mesh is the one from the
    // class's default pawn, so display and real vehicle cannot drift apart.
    EXPECT_EQ(OnShow->BodyMesh->GetStaticMesh(), LookupVehicleDefaultPawn(EType::SorvoTruck)->GetVanMesh()->GetStaticMesh());
    EXPECT_EQ(OnShow->PartMeshes.Num(), 4) << "the wheels; lights and anchors are no meshes";
    EXPECT_FLOAT_EQ(OnShow->GetPrice(), 20000.f);
    EXPECT_EQ(OnShow->GetVehicleName().ToString(), FString(TEXT("Garbage Truck")));

    FActorSpawnParameters Deferred;
    // Construction is held back so that the type can be set first; the display is built during
    // construction and would otherwise show the default truck.
    Deferred.bDeferConstruction = true;
    auto* Retired = Play.World()->SpawnActor<AShowroomDisplayVehicle>(Deferred);
    Retired->VehicleType = EType::RetiredContainerHaulageTruck;
    Retired->FinishSpawning(FTransform(FVector(9000, 0, 0)));
    // A type without a class has nothing to show: no body, no parts and a price of zero, and the
    // actor still spawns.
    EXPECT_EQ(Retired->BodyMesh->GetStaticMesh(), nullptr);
    EXPECT_EQ(Retired->PartMeshes.Num(), 0);
    EXPECT_FLOAT_EQ(Retired->GetPrice(), 0.f);
}

TEST_F(FleetManagementTest, CouplingTheDrivenHaulerRebuildsItWithItsTrailer)
{
    const FGuid Hauler = Fleet->AddStoredVehicle(EType::HeavyIndustrialHauler);
    ASSERT_TRUE(Fleet->SwitchActiveVehicle(Hauler, Controller, FTransform(FVector(3000, 0, 60)), Reason)) << *Reason;
    ASorvoVanPawn* Before = Cast<ASorvoVanPawn>(Controller->GetPawn());
    ASSERT_NE(Before, nullptr);
    // A hauler comes out of the yard without a trailer unless one is coupled to its record.
    EXPECT_FALSE(Before->IsTrailerAttached());
    EXPECT_FALSE(Fleet->SetVehicleTrailerAttached(Hauler, true, Controller, Reason));
    EXPECT_EQ(Reason, FString(TEXT("No free Heavy Industrial Trailer at the yard -- buy one at the Vehicle Showroom.")));

    // The exact price of one trailer, so nothing is left and the refusals that follow do not come
    // from the stock of trailers.
    Economy->FundsGBP = 30000.f;
    ASSERT_TRUE(Fleet->PurchaseTrailer(ETrailerType::HeavyIndustrial, Reason)) << *Reason;
    // The hauler is being driven, so coupling means replacing its pawn, which needs the
    // controller. Without it the call is refused before the trailer is taken, and the free count
    // stays at 1.
    EXPECT_FALSE(Fleet->SetVehicleTrailerAttached(Hauler, true, nullptr, Reason));
    EXPECT_EQ(Reason, FString(TEXT("Can't reach the truck you're driving.")));
    EXPECT_EQ(Fleet->GetFreeTrailerCount(ETrailerType::HeavyIndustrial), 1);

    // Copied before the call, because the old pawn is replaced and its place could not be asked
    // for afterwards.
    const FVector Where = Before->GetActorLocation();
    ASSERT_TRUE(Fleet->SetVehicleTrailerAttached(Hauler, true, Controller, Reason)) << *Reason;
    ASorvoVanPawn* After = Cast<ASorvoVanPawn>(Controller->GetPawn());
    ASSERT_NE(After, nullptr);
    // A new actor, since the trailer is part of how the pawn is built. Before is compared by
    // address and not followed.
    EXPECT_NE(After, Before);
    EXPECT_TRUE(After->IsTrailerAttached());
    // The vehicle is still the same one in the fleet; its id passes to the new pawn.
    EXPECT_EQ(After->VehicleId, Hauler);
    // The new pawn is set 30 higher than the old one, so it drops onto its wheels instead of
    // starting inside the ground.
    EXPECT_NEAR(After->GetActorLocation().Z, Where.Z + 30.0, 1.0);
    FFleetTrailerData Trailer;
    EXPECT_TRUE(Fleet->GetAttachedTrailer(Hauler, Trailer));
    // Success here means that the wanted state holds. The pawn checked next is unchanged, so no
    // second rebuild took place.
    EXPECT_TRUE(Fleet->SetVehicleTrailerAttached(Hauler, true, Controller, Reason)) << "already coupled: no change";
    EXPECT_EQ(Controller->GetPawn(), After);

    // With a container on the back, the trailer stays until it is delivered.
    AWasteDropOffPointBase* Bay = Play.Spawn<AWasteDropOffPointBase>(FVector(8000, 0, 0));
    ASSERT_TRUE(Bay && After->GetHaulageComponent());
    After->GetHaulageComponent()->AttachContainer(Bay, 7, 1000.f);
    // Makes sure the container is really on, because otherwise the refusal below would be for some
    // other cause or would not come at all.
    ASSERT_TRUE(After->GetHaulageComponent()->IsHitched());
    EXPECT_FALSE(Fleet->SetVehicleTrailerAttached(Hauler, false, Controller, Reason));
    EXPECT_EQ(Reason, FString(TEXT("Deliver the container you're hauling first.")));
    // The refusal leaves the coupling in the record as it was; record and pawn would otherwise
    // disagree about the trailer.
    EXPECT_TRUE(Fleet->GetAttachedTrailer(Hauler, Trailer));
    // With the container gone the same call goes through, so the container was the one obstacle.
    After->GetHaulageComponent()->ReleaseContainer();
    ASSERT_TRUE(Fleet->SetVehicleTrailerAttached(Hauler, false, Controller, Reason)) << *Reason;
    EXPECT_FALSE(Fleet->GetAttachedTrailer(Hauler, Trailer));
}
