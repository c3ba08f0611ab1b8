// Roadworks along the kerbs of one straight road on a lawn: where the kerb must be, the cone line short
// of it, the distance between sites, the clearance round the player, and nothing when none is asked for.
#include <gtest/gtest.h>

#include "Engine/Config/ConfigCache.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/SplineMeshComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/KnockableProp.h"
#include "Kelpmoor/World/StreetPropSettings.h"
#include "Kelpmoor/World/StreetPropSubsystem.h"
#include "Support/PlayTest.h"

namespace {
const TCHAR* const PropTestLawn = TEXT("/Game/Test/Garden/SM_Test_Lawn.SM_Test_Lawn");

class StreetPropTest : public ::testing::Test
{
protected:
    // KerbEdge: how far from the road's centre line both kerbs begin (0: no kerb).
    void Open(double KerbEdge)
    {
        UseOwnSavedDir();
        Settings = GetMutableDefault<UStreetPropSettings>();
        SavedSites = Settings->RoadworksSites;
        SavedFences = Settings->GardenFences;
        Play.OpenBuiltLevel([KerbEdge](UWorld& World) {
            auto Slab = [&World](const FVector& At, const FVector& Scale) {
                AStaticMeshActor* Actor = World.SpawnActor<AStaticMeshActor>(At, FRotator(0, 0, 0));
                Actor->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, PropTestLawn));
                Actor->SetActorScale3D(Scale);
            };
            Slab(FVector(0, 0, 0), FVector(400, 100, 1));
            if (KerbEdge > 0.0)
                for (const double Side : {1.0, -1.0}) Slab(FVector(0, Side * (KerbEdge + 150.0), 25), FVector(360, 3, 1));
            AActor* Road = World.SpawnActor<AActor>(FVector(0, 0, 0), FRotator(0, 0, 0));
            auto* Spline = NewObject<USplineMeshComponent>(Road, FName(TEXT("Road")));
            Road->AddOwnedComponent(Spline);
            Road->SetRootComponent(Spline);
            // As in the town, the road is drawn on the ground and has no collision of its own.
            Spline->SetCollisionEnabled(ECollisionEnabled::NoCollision);
            Spline->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Test/Roads/SM_Test_Road_Path.SM_Test_Road_Path")));
            const FVector Start(-16000, 0, 0), End(16000, 0, 0);
            Spline->SetStartAndEnd(Start, End - Start, End, End - Start);
            Spline->RegisterComponent();
        });
        Props = UStreetPropSubsystem::Get(Play.World());
        ASSERT_NE(Props, nullptr);
    }
    void TearDown() override
    {
        if (Settings)
        {
            Settings->RoadworksSites = SavedSites;
            Settings->GardenFences = SavedFences;
        }
    }

    TArray<AKnockableProp*> Spawned() const
    {
        TArray<AKnockableProp*> Out;
        for (const TWeakObjectPtr<AActor>& Prop : Props->SpawnedProps)
            if (auto* P = Cast<AKnockableProp>(Prop.Get())) Out.Add(P);
        return Out;
    }

    FPlayTest Play;
    UStreetPropSettings* Settings = nullptr;
    int32 SavedSites = 0;
    int32 SavedFences = 0;
    UStreetPropSubsystem* Props = nullptr;
};

TEST_F(StreetPropTest, ConesLineUpShortOfTheKerbInSitesEightyMetresApart)
{
    Open(485.0);
    Props->SpawnProps();
    const TArray<AKnockableProp*> All = Spawned();
    ASSERT_GE(All.Num(), 4);
    TArray<FVector> Sites;
    for (const AKnockableProp* Prop : All)
    {
        EXPECT_NE(Prop->Kind, EKnockablePropKind::GardenFence) << "none by default";
        const FVector At = Prop->GetActorLocation();
        if (Prop->Kind == EKnockablePropKind::TrafficCone)
        {
            // The kerb is found 200 cm out from the lane, 300 cm off the centre line: the row 57.75 cm short of
            // it, or a spot moved 25 or 45 cm away from the kerb.
            const double Off = FMath::Abs(At.Y);
            EXPECT_TRUE(FMath::Abs(Off - 442.25) < 0.5 || FMath::Abs(Off - 417.25) < 0.5 || FMath::Abs(Off - 397.25) < 0.5)
                << *At.ToString();
            EXPECT_NEAR(At.Z, 64.0, 0.5);
        }
        bool bKnown = false;
        for (const FVector& Site : Sites) bKnown |= FVector::Dist2D(Site, At) < 1500.0;
        if (!bKnown) Sites.Add(At);
    }
    ASSERT_GE(Sites.Num(), 2);
    for (int32 I = 0; I < Sites.Num(); ++I)
        for (int32 J = I + 1; J < Sites.Num(); ++J) EXPECT_GT(FVector::Dist2D(Sites[I], Sites[J]), 8000.0 - 1000.0);

    // Placed again from the same seed, the same props.
    TArray<FVector> Before;
    for (const AKnockableProp* Prop : All) Before.Add(Prop->GetActorLocation());
    Props->SpawnProps();
    const TArray<AKnockableProp*> Again = Spawned();
    ASSERT_EQ(Again.Num(), Before.Num());
    for (int32 I = 0; I < Before.Num(); ++I) EXPECT_TRUE(Again[I]->GetActorLocation().Equals(Before[I], 1e-3));
    Props->ClearProps();
    EXPECT_TRUE(Props->SpawnedProps.IsEmpty());
}

TEST_F(StreetPropTest, NoKerbOrAKerbTooNearTheLaneGetsNoRoadworks)
{
    for (const double Edge : {0.0, 420.0})
    {
        Open(Edge);
        Props->SpawnProps();
        EXPECT_TRUE(Props->SpawnedProps.IsEmpty()) << Edge;
    }
}

TEST_F(StreetPropTest, NothingWithinFifteenMetresOfThePlayer)
{
    Open(485.0);
    ASorvoVanPawn* Van = Play.Spawn<ASorvoVanPawn>(FVector(0, -300, 100));
    Play.PlayerController()->Possess(Van);
    Settings->RoadworksSites = 40;
    Props->SpawnProps();
    ASSERT_FALSE(Props->SpawnedProps.IsEmpty());
    for (const AKnockableProp* Prop : Spawned())
        EXPECT_GE(FVector::Dist2D(Prop->GetActorLocation(), Van->GetActorLocation()), 1500.0);
}

TEST_F(StreetPropTest, NoSitesAndNoFencesPlaceNothing)
{
    Open(485.0);
    Settings->RoadworksSites = 0;
    Settings->GardenFences = 0;
    Props->SpawnProps();
    EXPECT_TRUE(Props->SpawnedProps.IsEmpty());
}
} // namespace

namespace {
// Kerbside clutter the ground traces see through (say a row of parked bikes) fills every cone spot: those
// sites get no barrier and do not count, so nothing is placed.
TEST_F(StreetPropTest, ASiteWhoseConeSlotsAllFailPlacesNothing)
{
    Open(485.0);
    for (const double Side : {1.0, -1.0})
        for (double X = -17000.0; X <= 17000.0; X += 1000.0)
        {
            AActor* Row = Play.Spawn<AActor>(FVector(X, Side * 420.0, 100));
            auto* Box = NewObject<UBoxComponent>(Row, FName(TEXT("Row")));
            Box->SetBoxExtent(FVector(500, 60, 100), false);
            Box->SetCollisionProfileName(FName(TEXT("OverlapAll")));
            Row->SetRootComponent(Box);
            Box->RegisterComponent();
            Row->SetActorLocation(FVector(X, Side * 420.0, 100));
        }
    Props->SpawnProps();
    EXPECT_TRUE(Props->SpawnedProps.IsEmpty());
    // Without the clutter the same road gets its roadworks.
    for (TActorIterator<AActor> It(Play.World()); It; ++It)
        if (It->GetRootComponent() && It->GetRootComponent()->GetName() == TEXT("Row")) It->Destroy();
    Play.Step();
    Props->SpawnProps();
    EXPECT_FALSE(Props->SpawnedProps.IsEmpty());
}
} // namespace

namespace {
// A bump in the road where a cone would stand (more than 12 cm above the road) leaves that slot empty;
// the rest of the row stands.
TEST_F(StreetPropTest, ABumpyConeSlotStaysEmpty)
{
    Open(485.0);
    Props->SpawnProps();
    // The first site's first cone, away from the middle of the row (where the kerb is looked for).
    TArray<AKnockableProp*> All = Spawned();
    ASSERT_GE(All.Num(), 3);
    const FVector Slot = All[0]->GetActorLocation();
    int32 RowBefore = 0;
    for (const AKnockableProp* Prop : All) RowBefore += FVector::Dist2D(Prop->GetActorLocation(), Slot) < 800.0;
    AStaticMeshActor* Bump = Play.Spawn<AStaticMeshActor>(FVector(Slot.X, Slot.Y, 10));
    Bump->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
    Bump->SetActorScale3D(FVector(0.3, 0.3, 0.2));
    Props->SpawnProps();
    int32 RowAfter = 0;
    for (const AKnockableProp* Prop : Spawned())
    {
        EXPECT_GT(FVector::Dist2D(Prop->GetActorLocation(), Slot), 80.0) << *Prop->GetActorLocation().ToString();
        RowAfter += FVector::Dist2D(Prop->GetActorLocation(), Slot) < 800.0;
    }
    EXPECT_GE(RowAfter, 1);
    EXPECT_LT(RowAfter, RowBefore);
}
} // namespace

namespace {
// Garden fences stand behind household bins: 130 cm further from the road and 140 cm to one side, across
// the way away from the road; one for bins within 15 m of each other, none for an overflow bin, and none at
// all with the default settings.
TEST_F(StreetPropTest, GardenFencesStandBehindHouseholdBins)
{
    Open(485.0);
    Settings->RoadworksSites = 0;
    auto Bin = [&](const FVector& At, bool bOverflow) {
        AWasteBin* Spawned = Play.World()->SpawnActorDeferred<AWasteBin>(AWasteBin::StaticClass(), FTransform(At));
        Spawned->bIsOverflowBin = bOverflow;
        Spawned->FinishSpawning(FTransform(At));
        return Spawned;
    };
    // Clear of the 15 m round the player's pawn at the origin.
    Bin(FVector(4000, 1200, 0), false);
    Bin(FVector(4800, 1200, 0), false);
    Bin(FVector(-8000, -1200, 0), false);
    Bin(FVector(8000, 1200, 0), true);
    Play.Step(1);
    Props->SpawnProps();
    EXPECT_TRUE(Spawned().IsEmpty()) << "no garden fence by default";

    Settings->GardenFences = 5;
    Props->SpawnProps();
    TArray<AKnockableProp*> Fences = Spawned();
    ASSERT_EQ(Fences.Num(), 2) << "one for the two bins within 15 m of each other, none for the overflow bin";
    Fences.Sort([](const AKnockableProp& A, const AKnockableProp& B) { return A.GetActorLocation().Y < B.GetActorLocation().Y; });
    for (AKnockableProp* Fence : Fences) EXPECT_EQ(Fence->Kind, EKnockablePropKind::GardenFence);
    // Across the away direction, on the +sideways side first: (-a.y, a.x) is -X for the bin north of the road.
    EXPECT_TRUE(FVector(Fences[1]->GetActorLocation().X, Fences[1]->GetActorLocation().Y, 0).Equals(FVector(4000 - 140, 1330, 0), 1.0) ||
                FVector(Fences[1]->GetActorLocation().X, Fences[1]->GetActorLocation().Y, 0).Equals(FVector(4800 - 140, 1330, 0), 1.0))
        << *Fences[1]->GetActorLocation().ToString();
    EXPECT_NEAR(FMath::Abs(FRotator::NormalizeAxis(Fences[1]->GetActorRotation().Yaw)), 180.0, 0.01);
    EXPECT_TRUE(FVector(Fences[0]->GetActorLocation().X, Fences[0]->GetActorLocation().Y, 0).Equals(FVector(-8000 + 140, -1330, 0), 1.0))
        << *Fences[0]->GetActorLocation().ToString();
    EXPECT_NEAR(FRotator::NormalizeAxis(Fences[0]->GetActorRotation().Yaw), 0.0, 0.01);

    Settings->GardenFences = 1;
    Props->SpawnProps();
    EXPECT_EQ(Spawned().Num(), 1) << "no more than asked for";
}
} // namespace
