/*
 * Plays the town's map in process and checks how URegionStreamingSubsystem loads and unloads the
 * neighbouring regions. A request passes a chain of checks, gives the region an entry that goes
 * from loading to loaded, and the entry later goes through unloading until it is removed.
 * Unloading starts from a timed update or from a despawn trigger, and both spare the regions in
 * the keep set. FStreamingTown bundles the subsystems with a record of region messages, and the
 * last test covers the boundary triggers that tell the subsystem where the player's vehicle is.
 */
#include <gtest/gtest.h>

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/Level.h"
#include "Engine/Framework/LevelStreamingDynamic.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/DirectionalLight.h"
#include "Engine/Render/SkyLight.h"
#include "Game/ServicesTestSaves.h"
#include "Engine/Framework/PlayerController.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Framework/WorldFloor.h"
#include "Kelpmoor/Regions/RegionBoundaryTrigger.h"
#include "Kelpmoor/Regions/RegionDespawnTrigger.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionStreamingSubsystem.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/PlayTest.h"
#include "Support/PrintFString.h"

namespace {
const FName StreamHome(TEXT("StarterTown"));
const FName StreamUrban(TEXT("UrbanDecayDistrict"));
const FName StreamPort(TEXT("PortArea"));

// The town, with its streaming subsystem and region progress at hand.
struct FStreamingTown
{
    FPlayTest Play;
    URegionStreamingSubsystem* Streaming = nullptr;
    URegionSubsystem* Regions = nullptr;
    // Each pair holds the text of a message and whether it was posted as a warning.
    TArray<TPair<FString, bool>> Messages;

    FStreamingTown()
    {
        UseOwnSavedDir();
        UWorld* World = Play.OpenLevel(TEXT("L_World"));
        // A constructor cannot use ASSERT, so a level that fails to open leaves this null and each
        // test checks it first.
        Streaming = World ? World->GetSubsystem<URegionStreamingSubsystem>() : nullptr;
        Regions = Play.GameInstance()->GetSubsystem<URegionSubsystem>();
        Regions->OnRegionMessage.AddLambda(
            [this](const FString& Message, bool bWarning) { Messages.Add(TPair<FString, bool>(Message, bWarning)); });
    }

    // Returns the reason for a refusal, which is empty when the request is accepted.
    FString Request(FName RegionId, bool& bOutOk)
    {
        FText Reason;
        bOutOk = Streaming->RequestRegionLoad(RegionId, Reason);
        return Reason.ToString();
    }

    EStreamedRegionState StateOf(FName RegionId, bool& bOutHas) const
    {
        // This value comes back unchanged if the region has no entry, so the state means something
        // only when bOutHas is true.
        EStreamedRegionState State = EStreamedRegionState::Loading;
        bOutHas = Streaming->GetStreamedRegionState(RegionId, State);
        return State;
    }

    // Looks in the persistent level alone, so a trigger on the same edge of a streamed region is
    // not returned. T needs an Edge member, and the result is null when nothing matches.
    template <typename T> T* PersistentActor(ERegionEdge Edge) const
    {
        for (AActor* Actor : Play.World()->PersistentLevel->Actors)
            if (T* Found = Cast<T>(Actor))
                if (Found->Edge == Edge)
                    return Found;
        return nullptr;
    }

    int32 CountWarnings(const FString& Text) const
    {
        int32 N = 0;
        for (const TPair<FString, bool>& M : Messages)
            N += M.Key == Text && M.Value ? 1 : 0;
        return N;
    }
};

TEST(RegionStreaming, StaysInactiveInAMapOfNoRegion)
{
    UseOwnSavedDir();
    FPlayTest Play;
    UWorld* World = Play.OpenBuiltLevel([](UWorld&) {});
    // An empty builder gives a map that belongs to no region: the subsystem still exists, but it
    // stays inactive and refuses requests.
    URegionStreamingSubsystem* Streaming = World->GetSubsystem<URegionStreamingSubsystem>();
    ASSERT_NE(Streaming, nullptr);
    EXPECT_FALSE(Streaming->IsStreamingActive());
    FText Reason;
    EXPECT_FALSE(Streaming->RequestRegionLoad(StreamUrban, Reason));
    EXPECT_EQ(Reason.ToString(), FString(TEXT("Region streaming is not active in this map.")));
    EXPECT_FALSE(Streaming->IsRegionLoaded(StreamHome));
}

// Requests answer in the order of their checks; the grid resolves what the home box's edge leaves open.
TEST(RegionStreaming, RequestsAreRefusedWithTheirReasonsAndTheHomeEdgeGoesToTheGrid)
{
    FStreamingTown Town;
    ASSERT_NE(Town.Streaming, nullptr);
    ASSERT_TRUE(Town.Streaming->IsStreamingActive());
    EXPECT_EQ(Town.Streaming->GetHomeRegionId(), StreamHome);

    bool bOk = false;
    EXPECT_EQ(Town.Request(StreamHome, bOk), FString());
    EXPECT_TRUE(bOk);
    // Starts as true, so the check below shows that the lookup cleared it.
    bool bHas = true;
    Town.StateOf(StreamHome, bHas);
    EXPECT_FALSE(bHas) << "the home region never has an entry";

    // The rows follow the order of the checks. ResearchZone is locked in a new game as well, but
    // the answer names adjacency, so that check comes before the lock.
    const struct
    {
        const TCHAR* Region;
        const TCHAR* Reason;
    } Refusals[] = {
        {TEXT("NoSuchRegion"), TEXT("Unknown region.")},
        {TEXT("ResearchZone"), TEXT("Research Zone is not adjacent to the current region.")},
        {TEXT("UrbanDecayDistrict"), TEXT("Urban Decay District is still locked.")},
    };
    for (const auto& Row : Refusals)
    {
        EXPECT_EQ(Town.Request(FName(Row.Region), bOk), FString(Row.Reason)) << Row.Region;
        EXPECT_FALSE(bOk);
    }

    // An open neighbour without a map.
    URegionSettings* Settings = GetMutableDefault<URegionSettings>();
    FRegionDefinition* Port = Settings->Regions.FindByPredicate([](const FRegionDefinition& R) { return R.RegionId == StreamPort; });
    ASSERT_NE(Port, nullptr);
    // The settings are shared by the process, so the map is kept and put back. The check in
    // between is an EXPECT, which carries on after a failure and lets the restoring line run.
    const TSoftObjectPtr<UWorld> Map = Port->Map;
    Port->Map = TSoftObjectPtr<UWorld>();
    // Without this the lock would answer first and the check for the map would not be reached.
    Town.Regions->SetRegionUnlocked(StreamPort, true);
    EXPECT_EQ(Town.Request(StreamPort, bOk), FString(TEXT("The map for Port Area doesn't exist yet.")));
    Port->Map = Map;

    const FBox2D Home = Town.Streaming->GetHomeBounds();
    // The far edge of the home box is outside it: Max.X already belongs to the region to the
    // north, and one unit less is still the town.
    EXPECT_EQ(Town.Streaming->FindRegionAtLocation(FVector(Home.Max.X, 0.0, 0.0)), StreamPort);
    EXPECT_EQ(Town.Streaming->FindRegionAtLocation(FVector(Home.Max.X - 1.0, 0.0, 0.0)), StreamHome);
    // One tile to the west is a whole tile width along negative Y: 50415 + 51484 = 101899.
    EXPECT_EQ(Town.Streaming->GetRegionOrigin(StreamUrban), FVector(0.0, -101899.0, 0.0));
}

// A streamed region comes in without its own lighting, with a floor and its edge triggers, goes again once the
// van is far, and a request while it goes loads it again right after.
TEST(RegionStreaming, ARegionStreamsInDressedThenOutAndBackOnRequest)
{
    FStreamingTown Town;
    ASSERT_NE(Town.Streaming, nullptr);
    // Opens the district without its fee or requirements, so the request gets past the lock.
    Town.Regions->GrantRegionAccess(StreamUrban);
    bool bOk = false;
    EXPECT_EQ(Town.Request(StreamUrban, bOk), FString());
    ASSERT_TRUE(bOk);
    bool bHas = false;
    EXPECT_EQ(Town.StateOf(StreamUrban, bHas), EStreamedRegionState::Loading);
    ASSERT_TRUE(Town.Play.StepUntil([&] { return Town.Streaming->IsRegionLoaded(StreamUrban); }, 5));

    ULevel* Level = nullptr;
    // With a single region streamed in, the one level that is not the persistent level is the
    // district's.
    for (ULevel* L : Town.Play.World()->GetLevels())
        if (L != Town.Play.World()->PersistentLevel)
            Level = L;
    ASSERT_NE(Level, nullptr);
    int32 Lights = 0, Floors = 0, Triggers = 0, Despawns = 0;
    for (AActor* Actor : Level->Actors)
    {
        // A destroyed actor can stay in the level's list for a while, and counting it would report
        // lights that have already been removed.
        if (!IsValid(Actor) || Actor->IsActorBeingDestroyed())
            continue;
        Lights += Actor->IsA(ADirectionalLight::StaticClass()) || Actor->IsA(ASkyLight::StaticClass());
        Floors += Actor->IsA(AWorldFloor::StaticClass());
        Triggers += Actor->IsA(ARegionBoundaryTrigger::StaticClass());
        Despawns += Actor->IsA(ARegionDespawnTrigger::StaticClass());
        if (Actor->IsA(ARegionBoundaryTrigger::StaticClass()))
        {
            // The trigger must resolve to the district it came in with and not to the home region,
            // since both have triggers of this class.
            EXPECT_EQ(Town.Streaming->FindRegionOfActor(Actor), StreamUrban);
        }
    }
    EXPECT_EQ(Lights, 0);
    EXPECT_EQ(Floors, 1);
    // Its neighbours: the Industrial Sector to the north, the town to the east.
    EXPECT_EQ(Triggers, 2);
    EXPECT_EQ(Despawns, 2);

    // The van stands at the yard, far from the western edge: the slow update lets the district go.
    ASSERT_TRUE(Town.Play.StepUntil(
        [&] { return Town.StateOf(StreamUrban, bHas) == EStreamedRegionState::Unloading && bHas; }, 20));
    EXPECT_FALSE(Town.Streaming->IsRegionLoaded(StreamUrban));
    // A request during the unloading is accepted at once, and the load follows when the old level
    // has gone.
    EXPECT_EQ(Town.Request(StreamUrban, bOk), FString());
    EXPECT_TRUE(bOk);
    Town.Play.Step(3);
    Town.StateOf(StreamUrban, bHas);
    EXPECT_TRUE(bHas) << "asked for again once it had gone";
    EXPECT_TRUE(Town.Play.StepUntil([&] { return Town.Streaming->IsRegionLoaded(StreamUrban); }, 10));
}

TEST(RegionStreaming, TheDespawnTriggerUnloadsAtOnceButNeverTheRegionOfAParkedVehicleOrANearEdge)
{
    FStreamingTown Town;
    ASSERT_NE(Town.Streaming, nullptr);
    Town.Regions->GrantRegionAccess(StreamUrban);
    bool bOk = false;
    Town.Request(StreamUrban, bOk);
    ASSERT_TRUE(Town.Play.StepUntil([&] { return Town.Streaming->IsRegionLoaded(StreamUrban); }, 5));
    ARegionDespawnTrigger* West = Town.PersistentActor<ARegionDespawnTrigger>(ERegionEdge::West);
    ASSERT_NE(West, nullptr);

    // Near the western edge the district is kept.
    APawn* Van = Town.Play.PlayerPawn();
    ASSERT_NE(Van, nullptr);
    // The town's western edge is at Y = -51484, so the van is 21484 units from it. That is near
    // enough for the district to be kept.
    Van->SetActorLocation(FVector(0.0, -30000.0, 100.0), false, nullptr, ETeleportType::TeleportPhysics);
    Town.Streaming->HandleDespawnTriggerEntered(West);
    EXPECT_TRUE(Town.Streaming->IsRegionLoaded(StreamUrban));
    EXPECT_TRUE(Town.Streaming->GetRegionsToKeep().Contains(StreamUrban));

    // Back at the yard, the despawn trigger lets it go at once.
    Van->SetActorLocation(FVector(0.0, 0.0, 100.0), false, nullptr, ETeleportType::TeleportPhysics);
    // The state is read with no step in between, so the unloading must start inside this call and
    // not at the next timed update.
    Town.Streaming->HandleDespawnTriggerEntered(West);
    bool bHas = false;
    EXPECT_EQ(Town.StateOf(StreamUrban, bHas), EStreamedRegionState::Unloading);

    // The van left parked in the district keeps it however far the player drives.
    ASSERT_TRUE(Town.Play.StepUntil([&] { return Town.StateOf(StreamUrban, bHas), !bHas; }, 10));
    Town.Request(StreamUrban, bOk);
    ASSERT_TRUE(Town.Play.StepUntil([&] { return Town.Streaming->IsRegionLoaded(StreamUrban); }, 5));
    // The district covers Y from -153383 to -51484, its origin -101899 plus the tile's limits, so
    // the van is now parked inside it.
    Van->SetActorLocation(FVector(0.0, -80000.0, 100.0), false, nullptr, ETeleportType::TeleportPhysics);
    UFleetManagementSubsystem* Fleet = Town.Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
    const FGuid Other = Fleet->AddStoredVehicle(EVehicleType::SorvoTruck);
    FString Reason;
    // The player takes over a truck at the yard, which leaves the van behind as a fleet vehicle
    // without a driver.
    ASSERT_TRUE(Fleet->ActivateVehicle(Other, Town.Play.PlayerController(), FTransform(FVector(0.0, 0.0, 100.0)), false, Reason))
        << *Reason;
    Town.Play.StepSeconds(1.0);
    EXPECT_TRUE(Town.Streaming->GetRegionsToKeep().Contains(StreamUrban));
    EXPECT_TRUE(Town.Streaming->IsRegionLoaded(StreamUrban));
    Town.Streaming->HandleDespawnTriggerEntered(West);
    EXPECT_TRUE(Town.Streaming->IsRegionLoaded(StreamUrban));
}

TEST(RegionStreaming, TheLockedNeighbourWarningComesAtMostEveryEightSeconds)
{
    FStreamingTown Town;
    ASSERT_NE(Town.Streaming, nullptr);
    ARegionBoundaryTrigger* West = Town.PersistentActor<ARegionBoundaryTrigger>(ERegionEdge::West);
    ASSERT_NE(West, nullptr);
    const FString Locked = TEXT("Urban Decay District is still locked.");
    // The warning's interval is measured on this clock, so the test sets the time instead of
    // waiting. The first overlap at 5000 warns and the second at the same moment does not.
    FPlatformTime::SetTestOverride(5000.0);
    Town.Streaming->AddOverlappedTrigger(West);
    Town.Streaming->AddOverlappedTrigger(West);
    FPlatformTime::SetTestOverride(5007.5);
    Town.Streaming->RemoveOverlappedTrigger(West);
    // Leaving and entering again does not restart the interval: 7.5 seconds after the warning it
    // is still silent, and at 8.5 seconds it speaks again.
    Town.Streaming->AddOverlappedTrigger(West);
    EXPECT_EQ(Town.CountWarnings(Locked), 1);
    FPlatformTime::SetTestOverride(5008.5);
    Town.Streaming->AddOverlappedTrigger(West);
    EXPECT_EQ(Town.CountWarnings(Locked), 2);
    FPlatformTime::ClearTestOverride();
    // Four additions and one removal leave a single entry, so adding a trigger that is already
    // listed does not duplicate it.
    EXPECT_EQ(Town.Streaming->GetOverlappedTriggers().Num(), 1);
}

// Triggers: fitted to their depth with the outer face kept, configured for an edge, registering a vehicle that
// already stands inside, and unregistered only once the player's own vehicle has left.
TEST(RegionBoundaryTrigger, FitsItsDepthConfiguresForAnEdgeAndFollowsOnlyThePlayersVehicle)
{
    FStreamingTown Town;
    ASSERT_NE(Town.Streaming, nullptr);
    UWorld* World = Town.Play.World();

    const FTransform Placed(FQuat::Identity, FVector(1000.0, 0.0, 1500.0));
    FActorSpawnParameters Deferred;
    // The edge and the box have to be set before FinishSpawning, which fits the trigger to its
    // depth.
    Deferred.bDeferConstruction = true;
    ARegionBoundaryTrigger* Deep = World->SpawnActor<ARegionBoundaryTrigger>(ARegionBoundaryTrigger::StaticClass(), Placed, Deferred);
    ASSERT_NE(Deep, nullptr);
    Deep->Edge = ERegionEdge::North;
    // The box reaches from X = -2000 to 4000. Its half depth is cut from 3000 to 1000 and its
    // centre moves from 1000 to 3000, so the outer face remains at 4000.
    Deep->Box->SetBoxExtent(FVector(3000.0, 500.0, 1500.0), false);
    Deep->FinishSpawning(Placed);
    EXPECT_NEAR(Deep->Box->GetScaledBoxExtent().X, 1000.0, 0.01);
    EXPECT_NEAR(Deep->GetActorLocation().X, 3000.0, 0.01);
    EXPECT_NEAR(Deep->GetActorLocation().X + Deep->Box->GetScaledBoxExtent().X, 4000.0, 0.01) << "outer face kept";

    Deep->ConfigureForEdge(ERegionEdge::East);
    // An eastern edge runs along X, so the box takes half the tile's length there and its depth
    // along Y. The actor itself is not moved.
    EXPECT_EQ(Deep->Box->GetUnscaledBoxExtent(), FVector(119668.0 / 2.0, 1000.0, 1500.0));
    EXPECT_NEAR(Deep->GetActorLocation().X, 3000.0, 0.01);

    // One around the player's van: it registers at begin play, without an overlap event.
    APawn* Van = Town.Play.PlayerPawn();
    ASSERT_NE(Van, nullptr);
    const FTransform AroundVan(FQuat::Identity, Van->GetActorLocation());
    ARegionBoundaryTrigger* Around = World->SpawnActor<ARegionBoundaryTrigger>(ARegionBoundaryTrigger::StaticClass(), AroundVan, Deferred);
    Around->Edge = ERegionEdge::North;
    // A half depth of 1000 is already the fitted depth, so the box stays centred on the van.
    Around->Box->SetBoxExtent(FVector(1000.0, 1000.0, 1500.0), false);
    Around->FinishSpawning(AroundVan);
    const auto Listed = [&] {
        // The list holds weak pointers, so an entry whose trigger has been destroyed gives null
        // and does not match.
        for (const TWeakObjectPtr<ARegionBoundaryTrigger>& T : Town.Streaming->GetOverlappedTriggers())
            if (T.Get() == Around)
                return true;
        return false;
    };
    ASSERT_TRUE(Listed());

    ASorvoVanPawn* Other = Town.Play.Spawn<ASorvoVanPawn>(FVector(0.0, 20000.0, 100.0));
    // The overlap handlers are called directly, which makes the outcome depend on the actor passed
    // in and not on physics.
    Around->HandleEndOverlap(Around->Box, Other, nullptr, 0);
    EXPECT_TRUE(Listed()) << "another van leaving changes nothing while the player's van is inside";
    Around->HandleEndOverlap(Around->Box, Deep, nullptr, 0);
    EXPECT_TRUE(Listed()) << "other actors are ignored";
    Around->HandleEndOverlap(Around->Box, Van, nullptr, 0);
    EXPECT_FALSE(Listed());
}
} // namespace
