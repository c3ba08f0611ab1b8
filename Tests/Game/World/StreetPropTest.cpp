// Roadworks along the kerbs of one straight road on a lawn: where the kerb must be, the cone line short
// of it, the distance between sites, the clearance round the player, and nothing when none is asked for.
#include <gtest/gtest.h>

#include "Engine/Config/ConfigCache.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/SplineMeshComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Game/ServicesTestSaves.h"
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
