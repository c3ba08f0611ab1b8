/*
 * Checks which stops a van's collection route gets, when that route is rebuilt, and how the marker
 * at a stop places and animates itself. Tests that need a world build their own FRouteTestWorld,
 * spawn into it, then ask the subsystem of that same world. The grouping and ordering tests call
 * RebuildRoute(Van) directly, so neither the route switch nor the clock matters there; the rebuild
 * test switches the route on and advances time instead. The marker tests leave the subsystem out
 * and drive ARouteStopMarker through PlaceAt and world steps. Distances are in centimetres, so
 * 1000 is 10 m.
 */
#include <gtest/gtest.h>

#include "Engine/Framework/World.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Game/UI/RouteTestWorld.h"
#include "Kelpmoor/Collection/LitterPatch.h"
#include "Kelpmoor/Collection/ScrapItem.h"
#include "Kelpmoor/UI/HUD/CollectionRouteSettings.h"
#include "Kelpmoor/UI/HUD/CollectionRouteSubsystem.h"
#include "Kelpmoor/UI/HUD/RouteStopMarker.h"

namespace {
// Keeps the stops in route order, so comparing the result with a literal list checks grouping,
// naming and order at once.
TArray<FString> Labels(const UCollectionRouteSubsystem* Route)
{
    TArray<FString> Out;
    for (const FRouteStop& Stop : Route->GetStops()) Out.Add(Stop.Label.ToString());
    return Out;
}

// Bins group round the nearest unused bin within 10 m of it, whatever their types; scrap round scrap.
TEST(CollectionRouteTest, StopsGroupRoundTheNearestSeedAndAreLabelledByKind)
{
    struct FCase
    {
        const char* Name;
        // The first bin must be the one nearest the van, because the checks below expect stop 0 to
        // carry the waste type of Bins[0].
        TArray<TPair<FVector, EWasteType>> Bins;
        TArray<FString> Labels;
        TArray<int32> Counts;
    };
    // Distance is measured from the seed bin, not from the last bin added. In the street, Bin 1 at
    // 8 m takes Bin 2, 8 m away from it; Bin 3 is 16 m from Bin 1, so it seeds a second stop even
    // though Bin 2 is just 8 m from it.
    const FCase Cases[] = {
        {"two types 5 m apart", {{FVector(1000, 0, 0), EWasteType::Glass}, {FVector(1000, 500, 0), EWasteType::MixedWaste}},
         {"Bin 1 (2 bins)"}, {2}},
        {"a street of bins 8 m apart",
         {{FVector(800, 0, 0), EWasteType::MixedWaste}, {FVector(1600, 0, 0), EWasteType::MixedWaste},
          {FVector(2400, 0, 0), EWasteType::MixedWaste}, {FVector(3200, 0, 0), EWasteType::MixedWaste}},
         {"Bin 1 (2 bins)", "Bin 3 (2 bins)"}, {2, 2}},
        {"a lone bin", {{FVector(3000, 0, 0), EWasteType::MixedWaste}}, {"Bin 1"}, {1}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // A new world for each case, so bins of an earlier case cannot join the groups of the
        // next.
        FRouteTestWorld W;
        ASorvoVanPawn* Van = W.Van({EWasteType::MixedWaste, EWasteType::Glass});
        for (int32 I = 0; I < Case.Bins.Num(); ++I)
            W.Bin(Case.Bins[I].Key, Case.Bins[I].Value, *FString::Printf(TEXT("Bin %d"), I + 1));
        UCollectionRouteSubsystem* Route = UCollectionRouteSubsystem::Get(W.Play.World());
        Route->RebuildRoute(Van);
        EXPECT_EQ(Labels(Route), Case.Labels);
        // Bounded by both arrays: when the number of stops is wrong, the label check above reports
        // it and this loop does not index past either end.
        for (int32 I = 0; I < Route->GetStops().Num() && I < Case.Counts.Num(); ++I)
            EXPECT_EQ(Route->GetStops()[I].ItemCount, Case.Counts[I]);
        if (!Route->GetStops().IsEmpty())
        {
            EXPECT_EQ(Route->GetStops()[0].WasteType, Case.Bins[0].Value) << "the nearer bin names the stop";
            EXPECT_EQ(Route->GetStops()[0].Kind, ERouteStopKind::Bins);
        }
    }
}

TEST(CollectionRouteTest, ScrapIsOneItemOrAPileAndASweeperGetsOnlyLitter)
{
    FRouteTestWorld W;
    ASorvoVanPawn* Van = W.Van({EWasteType::MixedWaste, EWasteType::Metal});
    W.Bin(FVector(600, 0, 0), EWasteType::MixedWaste, TEXT("Bin 1"));
    W.Play.Spawn<AScrapItem>(FVector(0, 5000, 0));
    // Three items 3 m apart, the outer two 6 m from each other, form one pile; the single item on
    // the other side is 80 m from the nearest of them. From the bin the pile is about 31 m away
    // and the lone item about 50 m, hence the expected order.
    for (int32 I = 0; I < 3; ++I) W.Play.Spawn<AScrapItem>(FVector(0, -3000 - 300.0 * I, 0));
    W.Play.Spawn<ALitterPatch>(FVector(-2000, 0, 0));
    // Switched on before the first build, so the missing litter stop there is due to the kind of
    // vehicle and not to this setting.
    W.User->bRouteLitter = true;
    UCollectionRouteSubsystem* Route = UCollectionRouteSubsystem::Get(W.Play.World());
    Route->RebuildRoute(Van);
    EXPECT_EQ(Labels(Route), TArray<FString>({"Bin 1", "Scrap pile (3 items)", "Scrap item"}))
        << "a refuse truck gets no litter stop";

    Van->bRoadSweeper = true;
    Route->RebuildRoute(Van);
    ASSERT_EQ(Route->GetStops().Num(), 1);
    EXPECT_EQ(Route->GetStops()[0].Kind, ERouteStopKind::Litter);
    EXPECT_EQ(Route->GetStops()[0].Label.ToString(), FString(TEXT("Litter")));
    // With litter switched off a sweeper's route is empty: it does not fall back to the bin or the
    // scrap that are still in the world.
    W.User->bRouteLitter = false;
    Route->RebuildRoute(Van);
    EXPECT_TRUE(Route->GetStops().IsEmpty());
}

// Eight stops of twenty groups, chained from the van to each next nearest.
TEST(CollectionRouteTest, TheRouteIsTheFirstEightOfANearestNeighbourChain)
{
    FRouteTestWorld W;
    ASorvoVanPawn* Van = W.Van({EWasteType::MixedWaste});
    // Twenty bins 30 m apart along X on both sides of the van, the east ones a little nearer.
    for (int32 I = 1; I <= 10; ++I)
    {
        // Neighbours are 30 m apart, well over the 10 m grouping distance, so every bin is a stop
        // of its own.
        W.Bin(FVector(3000.0 * I - 100.0, 0, 0), EWasteType::MixedWaste, *FString::Printf(TEXT("East %d"), I));
        W.Bin(FVector(-3000.0 * I, 0, 0), EWasteType::MixedWaste, *FString::Printf(TEXT("West %d"), I));
    }
    UCollectionRouteSubsystem* Route = UCollectionRouteSubsystem::Get(W.Play.World());
    Route->RebuildRoute(Van);
    // Sorting by distance from the van would alternate East 1 (29 m) and West 1 (30 m). The chain
    // measures from the last stop instead: from East 1, East 2 is 30 m away and West 1 is 59 m, so
    // it keeps going east until it has eight.
    EXPECT_EQ(Labels(Route), TArray<FString>({"East 1", "East 2", "East 3", "East 4", "East 5", "East 6", "East 7", "East 8"}));
}

// The route follows the van's room, a collection, a new bin and the switch, each within one tick.
TEST(CollectionRouteTest, RoomCollectionsNewBinsAndTheSwitchRebuildTheRoute)
{
    FRouteTestWorld W;
    ASorvoVanPawn* Van = W.Van({EWasteType::MixedWaste}, 31.f);
    AWasteBin* First = W.Bin(FVector(1500, 0, 0), EWasteType::MixedWaste, TEXT("First"));
    UCollectionRouteSubsystem* Route = UCollectionRouteSubsystem::Get(W.Play.World());
    W.Play.Step(1);
    EXPECT_TRUE(Route->GetStops().IsEmpty()) << "off by default";
    // The switch is stored in the user settings object and fills the route during the call; no
    // tick runs before the check of the labels.
    Route->SetRouteEnabled(true);
    EXPECT_TRUE(W.User->bCollectionRouteEnabled);
    EXPECT_EQ(Labels(Route), TArray<FString>({"First"}));

    // 29.5 kg on board leaves 1.5 kg of room, under the 2 kg the route asks for.
    Van->GetCollectionComponent()->AddCargoWeight(EWasteType::MixedWaste, 29.5f);
    W.Advance(2.1);
    EXPECT_TRUE(Route->GetStops().IsEmpty());
    Van->GetCollectionComponent()->ClearCargo();
    // Clearing the cargo does not rebuild the route by itself. After 1.0 s the old empty route
    // still stands, and the further 1.1 s brings the total to 2.1 s, past the 2 s interval.
    W.Advance(1.0);
    EXPECT_TRUE(Route->GetStops().IsEmpty()) << "the next build is due after 2 s";
    W.Advance(1.1);
    EXPECT_EQ(Labels(Route), TArray<FString>({"First"}));

    // A new bin (an overflow bin, say) joins on the next tick, without the 30 s rescan.
    W.Bin(FVector(-1000, 0, 0), EWasteType::MixedWaste, TEXT("New"));
    W.Advance(0.01);
    // New is 10 m from the van and First 15 m, so the bin added later leads the route.
    EXPECT_EQ(Labels(Route), TArray<FString>({"New", "First"}));

    // A collection rebuilds at once: the emptied bin leaves.
    First->CurrentFillKg = 0.f;
    First->RefreshFill();
    Van->GetCollectionComponent()->OnItemCollected.Broadcast(First, 0.f, 30.f);
    W.Advance(0.01);
    EXPECT_EQ(Labels(Route), TArray<FString>({"New"}));

    Route->SetRouteEnabled(false);
    EXPECT_TRUE(Route->GetStops().IsEmpty());
    // Switching off hides the marker but keeps the actor.
    ASSERT_NE(Route->Marker, nullptr);
    EXPECT_TRUE(Route->Marker->IsHidden());
}

TEST(CollectionRouteTest, TheMapFiltersListEveryPlacedBinTypeOnce)
{
    FRouteTestWorld W;
    W.Bin(FVector(1000, 0, 0), EWasteType::Glass);
    W.Bin(FVector(2000, 0, 0), EWasteType::MixedWaste, TEXT(""), 0.f);
    W.Bin(FVector(3000, 0, 0), EWasteType::Glass);
    UCollectionRouteSubsystem* Route = UCollectionRouteSubsystem::Get(W.Play.World());
    // No van is spawned and no route is built, so the list depends on the placed bins alone.
    // MixedWaste comes first although a Glass bin was placed earlier and Glass has more bins.
    EXPECT_EQ(Route->GetCountsByWasteType(), TArray<EWasteType>({EWasteType::MixedWaste, EWasteType::Glass}));
}

TEST(RouteStopMarkerTest, DashesFollowTheRadiusWithinTwelveToFortyEight)
{
    // Between the limits one dash takes up about 1.3 to 1.4 m of the ring: 2 * pi * 320 / 15 is
    // 134 cm and 2 * pi * 800 / 36 is 140 cm. Radii 50 and 5000 land on the limits 12 and 48.
    const TPair<float, int32> Cases[] = {{320.f, 15}, {800.f, 36}, {520.f, 24}, {50.f, 12}, {1100.f, 48}, {5000.f, 48}};
    for (const TPair<float, int32>& Case : Cases) EXPECT_EQ(ARouteStopMarker::GetSegmentCount(Case.Key), Case.Value) << Case.Key;
}

// The marker stands on the ground, keeps its dashes between stops of one kind, and its beacon fades
// to a tenth inside the ring and is full from five radii.
TEST(RouteStopMarkerTest, TheMarkerSnapsToTheGroundAndItsBeaconFadesNearTheVan)
{
    FRouteTestWorld W([](UWorld& World) {
        UStaticMeshComponent* Ground = nullptr;
        AActor* Floor = World.SpawnActor<AActor>(AActor::StaticClass(), FVector(0, 0, 0), FRotator(0, 0, 0));
        Ground = NewObject<UStaticMeshComponent>(Floor);
        Floor->SetRootComponent(Ground);
        Ground->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
        Ground->SetWorldScale3D(FVector(200.0, 200.0, 1.0));
        // The engine cube is 100 units high about its centre, so at z = -50 its top lies at 0, the
        // height the marker must snap to. Scaled by 200 it reaches 100 m each way, which covers
        // every position used below.
        Ground->SetWorldLocation(FVector(0, 0, -50));
        Ground->SetCollisionEnabled(ECollisionEnabled::QueryAndPhysics);
        Ground->SetCollisionObjectType(ECC_WorldStatic);
        Ground->RegisterComponent();
    });
    ASorvoVanPawn* Van = W.Van({EWasteType::MixedWaste}, 1000.f, FVector(0, 0, 100));
    ARouteStopMarker* Marker = W.Play.Spawn<ARouteStopMarker>(FVector(0, 0, 0));
    Marker->PlaceAt(FVector(6000, 0, 300), 320.f, FLinearColor(0.15f, 0.95f, 0.85f, 1.f));
    EXPECT_NEAR(Marker->GetActorLocation().Z, 0.0, 1.0) << "on the ground, not at the stop's height";
    ASSERT_EQ(Marker->RingSegments.Num(), 15);
    EXPECT_EQ(Marker->RingSegments[3]->GetName(), FString(TEXT("RouteRing_3")));
    UStaticMeshComponent* Dash = Marker->RingSegments[0];
    Marker->PlaceAt(FVector(7000, 0, 0), 320.f, FLinearColor(0.15f, 0.95f, 0.85f, 1.f));
    // Compared by pointer: a rebuilt ring would have new components even if it looked the same.
    EXPECT_EQ(Marker->RingSegments[0], Dash) << "same radius, same dashes";
    Marker->PlaceAt(FVector(1600, 0, 0), 800.f, FLinearColor(0.15f, 0.95f, 0.85f, 1.f));
    EXPECT_EQ(Marker->RingSegments.Num(), 36);

    // Far (five radii = 40 m, the van 16 m off): the beacon settles at 0.1 + 0.9 * (16 - 8) / 32.
    W.Play.StepSeconds(5.0);
    EXPECT_NEAR(Marker->BeaconFade, 0.1f + 0.9f * 0.25f, 0.01f);
    // The fade of 0.325 gives an opacity of 0.325 * 0.16 = 0.052; a fully visible beacon has 0.16.
    EXPECT_NEAR(Marker->BeaconMaterial->K2_GetScalarParameterValue(FName("Opacity")), Marker->BeaconFade * 0.16f, 1e-4f);
    Van->SetActorLocation(FVector(1600, 100, 100));
    W.Play.StepSeconds(5.0);
    EXPECT_NEAR(Marker->BeaconFade, 0.1f, 0.01f) << "inside the ring";
    // The van is now 66 m from the marker, beyond the 40 m at which the beacon is full.
    Van->SetActorLocation(FVector(-5000, 0, 100));
    W.Play.StepSeconds(5.0);
    EXPECT_NEAR(Marker->BeaconFade, 1.f, 0.01f);
    const float Pulse = Marker->PulseTime;
    Marker->SetActorHiddenInGame(true);
    W.Play.Step(10);
    EXPECT_EQ(Marker->PulseTime, Pulse) << "a hidden marker does not animate";
}
} // namespace
