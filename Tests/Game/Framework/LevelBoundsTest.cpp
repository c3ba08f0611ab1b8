/*
 * Checks how the kill boundary brings back a stray or sunk vehicle, and how rest areas and the
 * world floor lay out their components. Most boundary tests build a level, place a boundary with
 * its play area, teleport the player's van, and then step frames or call CheckVehicle directly. A
 * recovery gives the player a new pawn, so they keep the old pointer and wait for the player's
 * pawn to differ from it. The destination may be a harbour rescue spot, a truck yard, a player
 * start or a fixed point, depending on what the level offers.
 */
#include <gtest/gtest.h>

#include "Engine/Config/ConfigCache.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/PlayerStart.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Physics/CollisionProfile.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Framework/MapKillBoundary.h"
#include "Kelpmoor/Framework/RestArea.h"
#include "Kelpmoor/Framework/WorldFloor.h"
#include "Kelpmoor/Framework/WorldGameMode.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Framework/FXMeshParticles.h"
#include "Kelpmoor/World/HarbourWater.h"
#include "Support/PlayTest.h"

namespace {
// The box is written after spawning and replaces whatever the actor had. A default FBox2D() is
// invalid and stands for no box.
AMapKillBoundary* SpawnBoundary(UWorld* World, const FBox2D& Box)
{
    AMapKillBoundary* Boundary = World->SpawnActor<AMapKillBoundary>();
    Boundary->PlayAreaBox = Box;
    return Boundary;
}
} // namespace

TEST(MapKillBoundaryTest, VehicleOutsideTheMapOrBelowItIsPutBack)
{
    struct FCase
    {
        const char* Name;
        FVector Where;
        bool bRecovered;
        bool bWithYard;
    };
    // The edge case lies exactly on the box at X = 1000 and counts as outside. The last case is
    // within the box and is recovered for its height alone.
    const FCase Cases[] = {
        {"inside", FVector(500, 0, 100), false, false},
        {"on the edge", FVector(1000, 0, 100), true, false},
        {"outside", FVector(0, -2500, 100), true, false},
        {"below the kill floor", FVector(0, 0, -700), true, true},
    };
    for (const FCase& Case : Cases)
    {
        FPlayTest Play;
        ATruckYardBase* Yard = nullptr;
        UWorld* World = Play.OpenBuiltLevel([&](UWorld& W) {
            W.GameModeOverride = AWorldGameMode::StaticClass();
            W.SpawnActor<APlayerStart>(FVector(0, 0, 100), FRotator(0, 0, 0));
            if (Case.bWithYard)
            {
                // The far yard is spawned first, so simply taking the first yard found would fail:
                // it is about 5657 from the origin, the other about 424.
                W.SpawnActor<ATruckYardBase>(FVector(4000, 4000, 0), FRotator(0, 0, 0));
                Yard = W.SpawnActor<ATruckYardBase>(FVector(300, -300, 0), FRotator(0, 90, 0));
            }
        });
        SpawnBoundary(World, FBox2D(FVector2D(-1000, -1000), FVector2D(1000, 1000)));
        APawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_NE(Van, nullptr) << Case.Name;
        // Sweeping is off, so the van reaches the spot without being stopped by what lies between.
        Van->SetActorLocation(Case.Where, false, nullptr, ETeleportType::TeleportPhysics);

        // For the inside case the wait has to run out without a new pawn. The old pointer is only
        // compared, not dereferenced, since its van may be gone by then.
        const bool bReplaced = Play.StepUntil([&] { return Play.PlayerPawn() != Van; }, 60);
        EXPECT_EQ(bReplaced, Case.bRecovered) << Case.Name;
        if (!Case.bRecovered)
            continue;

        APawn* NewVan = Play.PlayerPawn();
        ASSERT_NE(Cast<ASorvoVanPawn>(NewVan), nullptr) << Case.Name;
        // Without a yard the new van appears at the player start. Only X and Y are compared, which
        // leaves the van free to settle in height.
        const FVector Expected = Yard ? Yard->GetRetrievalTransform().GetLocation() : FVector(0, 0, 100);
        EXPECT_NEAR(NewVan->GetActorLocation().X, Expected.X, 1.0) << Case.Name;
        EXPECT_NEAR(NewVan->GetActorLocation().Y, Expected.Y, 1.0) << Case.Name;
    }
}

namespace {
// A harbour basin round the origin with its surface at Z = 0, sunk deeper than 120 cm counts.
AHarbourWater* SpawnHarbour(UWorld& World, bool bWithRescueSpot)
{
    AHarbourWater* Water = World.SpawnActor<AHarbourWater>(FVector(0, 0, 0), FRotator(0, 0, 0));
    FHarbourWaterArea Basin;
    Basin.Name = FName(TEXT("Basin"));
    // A square 1600 wide, so both the van at (200, 200) and the rescue spot at (600, -400) lie
    // within the outline.
    Basin.Outline = {FVector2D(-800, -800), FVector2D(800, -800), FVector2D(800, 800), FVector2D(-800, 800)};
    Water->Areas.Add(Basin);
    if (bWithRescueSpot)
        Water->RescueSpots.Add(FTransform(FRotator(0, 0, 0), FVector(600, -400, 20)));
    return Water;
}
} // namespace

TEST(MapKillBoundaryTest, SunkInTheHarbourOnlyWhenDeeperThanTheRescueDepth)
{
    struct FCase
    {
        const char* Name;
        double Z;
        bool bRescueSpot;
        bool bRecovered;
        FVector2D Expected;
    };
    // A depth of 100 is less than the 120 that counts as sunk, 300 is more. Without a rescue spot
    // the van returns to the player start at the origin.
    const FCase Cases[] = {
        {"shallow", -100, true, false, FVector2D(0, 0)},
        {"deep, to the rescue spot", -300, true, true, FVector2D(600, -400)},
        {"deep, no rescue spot: like any recovery", -300, false, true, FVector2D(0, 0)},
    };
    for (const FCase& Case : Cases)
    {
        FPlayTest Play;
        AHarbourWater* Water = nullptr;
        UWorld* World = Play.OpenBuiltLevel([&](UWorld& W) {
            W.GameModeOverride = AWorldGameMode::StaticClass();
            W.SpawnActor<APlayerStart>(FVector(0, 0, 100), FRotator(0, 0, 0));
            Water = SpawnHarbour(W, Case.bRescueSpot);
        });
        // The box reaches 5000 each way, so the van is well inside it and the box cannot cause the
        // recovery.
        AMapKillBoundary* Boundary = SpawnBoundary(World, FBox2D(FVector2D(-5000, -5000), FVector2D(5000, 5000)));
        APawn* Van = Play.PlayerPawn();
        ASSERT_NE(Van, nullptr) << Case.Name;
        Van->SetActorLocation(FVector(200, 200, Case.Z), false, nullptr, ETeleportType::TeleportPhysics);
        // Called directly, so the spray is counted before a frame passes and particles can expire.
        Boundary->CheckVehicle();
        // The splash throws up its spray where the van went in.
        ASSERT_NE(Water->SprayFX, nullptr) << Case.Name;
        EXPECT_EQ(Water->SprayFX->GetLiveCount(), Case.bRecovered ? 26 : 0) << Case.Name;
        if (!Case.bRecovered)
        {
            // No pending vehicle means no recovery was begun, so there is nothing to wait for.
            EXPECT_FALSE(Boundary->PendingVehicle.IsValid()) << Case.Name;
            continue;
        }
        ASSERT_TRUE(Play.StepUntil([&] { return Play.PlayerPawn() != Van; }, 10)) << Case.Name;
        EXPECT_NEAR(Play.PlayerPawn()->GetActorLocation().X, Case.Expected.X, 1.0) << Case.Name;
        EXPECT_NEAR(Play.PlayerPawn()->GetActorLocation().Y, Case.Expected.Y, 1.0) << Case.Name;
        // The flag must be cleared once used, or a later recovery elsewhere could send the van to
        // the harbour.
        EXPECT_FALSE(Boundary->bHasRescueTransform) << Case.Name;
    }
}

TEST(MapKillBoundaryTest, AStoppedRecoveryForgetsItsRescueSpot)
{
    FPlayTest Play;
    UWorld* World = Play.OpenBuiltLevel([](UWorld& W) {
        W.GameModeOverride = AWorldGameMode::StaticClass();
        W.SpawnActor<APlayerStart>(FVector(0, 0, 100), FRotator(0, 0, 0));
        SpawnHarbour(W, true);
    });
    AMapKillBoundary* Boundary = SpawnBoundary(World, FBox2D());
    APawn* Van = Play.PlayerPawn();
    ASSERT_NE(Van, nullptr);
    Van->SetActorLocation(FVector(0, 0, -400), false, nullptr, ETeleportType::TeleportPhysics);
    Boundary->CheckVehicle();
    // Confirms that the spot was stored; otherwise the last check would also pass for a recovery
    // that never began.
    ASSERT_TRUE(Boundary->bHasRescueTransform);

    // The vehicle loses its driver before the recovery finishes: nothing is respawned, the pending
    // vehicle is cleared and the harbour spot is not kept for a later, unrelated recovery.
    Play.PlayerController()->UnPossess();
    Play.Step(1);
    EXPECT_FALSE(Boundary->PendingVehicle.IsValid());
    EXPECT_FALSE(Boundary->bHasRescueTransform);
}

TEST(MapKillBoundaryTest, WithoutABoxOnlyTheHeightCounts)
{
    FPlayTest Play;
    UWorld* World = Play.OpenBuiltLevel([](UWorld& W) { W.GameModeOverride = AWorldGameMode::StaticClass(); });
    SpawnBoundary(World, FBox2D());
    APawn* Van = Play.PlayerPawn();
    ASSERT_NE(Van, nullptr);
    // Far away in X and Y but at an ordinary height: with no valid box the distance must not
    // count, so the wait has to run out.
    Van->SetActorLocation(FVector(900000, 900000, 100), false, nullptr, ETeleportType::TeleportPhysics);
    EXPECT_FALSE(Play.StepUntil([&] { return Play.PlayerPawn() != Van; }, 30));
}

TEST(MapKillBoundaryTest, RecoveryFallsBackToTheTileCentre)
{
    FPlayTest Play;
    UWorld* World = Play.OpenBuiltLevel([](UWorld&) {});
    AMapKillBoundary* Boundary = SpawnBoundary(World, FBox2D());
    const FTransform Spot = Boundary->ComputeRecoveryTransform(NAME_None);
    // With no yard and no start to use, the result is a fixed point 200 above the origin.
    EXPECT_EQ(Spot.GetLocation(), FVector(0, 0, 200));
    EXPECT_EQ(Spot.GetScale3D(), FVector(1, 1, 1));

    // With player starts only, the nearest to the target wins.
    World->SpawnActor<APlayerStart>(FVector(900, 0, 50), FRotator(0, 0, 0));
    // About 224 from the origin against 900, so this start wins although it was spawned second.
    World->SpawnActor<APlayerStart>(FVector(-200, 100, 50), FRotator(0, 0, 0));
    EXPECT_EQ(Boundary->ComputeRecoveryTransform(NAME_None).GetLocation(), FVector(-200, 100, 50));
}

TEST(RestAreaTest, ZoneSitsBesideTheOriginAndMeshesBlock)
{
    FPlayTest Play;
    UWorld* World = Play.OpenBuiltLevel([](UWorld&) {});
    const FTransform Place(FRotator(0, 0, 0), FVector(100, 200, 30));
    // Spawning is deferred so that the extent, the mesh and the extra component are set before
    // FinishSpawning builds the zone from them.
    ARestArea* Area = World->SpawnActorDeferred<ARestArea>(ARestArea::StaticClass(), Place);
    Area->RestZoneHalfExtent = FVector(1000, 2000, 250);
    Area->LaybyMeshAsset = TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(TEXT("/Engine/BasicShapes/Cube.Cube")));
    UStaticMeshComponent* Added = NewObject<UStaticMeshComponent>(Area, FName(TEXT("Bench")));
    Area->AddOwnedComponent(Added);
    Added->SetCollisionProfileName(UCollisionProfile::NoCollision_ProfileName, false);
    Area->FinishSpawning(Place);

    // Zone from X = -2000 to 0, Y = -2000 to 2000, Z = 0 to 500 relative to the actor.
    const FVector Centre = Area->RestZone->GetRelativeLocation();
    // A half extent of (1000, 2000, 250) puts the relative centre at (-1000, 0, 250), so the zone
    // ends at the actor's X and stands on its Z.
    const FVector Half = Area->RestZone->GetUnscaledBoxExtent();
    EXPECT_EQ(Centre - Half, FVector(-2000, -2000, 0));
    EXPECT_EQ(Centre + Half, FVector(0, 2000, 500));
    EXPECT_EQ(Area->RestZone->GetCollisionProfileName(), UCollisionProfile::OverlapAllDynamic_ProfileName);
    // The actor's place (100, 200, 30) plus the relative centre (-1000, 0, 250).
    EXPECT_EQ(Area->RestZone->GetComponentLocation(), FVector(-900, 200, 280));

    EXPECT_NE(Area->LaybyMesh->GetStaticMesh(), nullptr);
    EXPECT_EQ(Area->LaybyMesh->GetCollisionProfileName(), UCollisionProfile::BlockAll_ProfileName);
    // A designer's mesh without a mesh asset keeps its own collision.
    EXPECT_EQ(Added->GetCollisionProfileName(), UCollisionProfile::NoCollision_ProfileName);
    EXPECT_EQ(Area->GetRestAreaName().ToString(), FString(TEXT("Rest Area")));
}

TEST(WorldFloorTest, CollisionTopLiesAtTheActorsHeight)
{
    // The class default object already carries the components with their sizes, so no world is
    // needed.
    const AWorldFloor* Floor = GetDefault<AWorldFloor>();
    EXPECT_EQ(Floor->FloorCollision->GetUnscaledBoxExtent(), FVector(25000, 25000, 50));
    // Lowered by its half height of 50, the box has its top at 0, level with the actor.
    EXPECT_EQ(Floor->FloorCollision->GetRelativeLocation(), FVector(0, 0, -50));
    EXPECT_EQ(Floor->FloorCollision->GetCollisionProfileName(), UCollisionProfile::BlockAll_ProfileName);
    // A scale of 500 makes a mesh 100 units wide match the 50000 of the box.
    EXPECT_EQ(Floor->FloorMesh->GetRelativeScale3D(), FVector(500, 500, 1));
    // The box alone collides, so the mesh adds no second surface.
    EXPECT_FALSE(Floor->FloorMesh->IsCollisionEnabled());
}
