/*
 * Checks where an event may be placed beside a road. Each case builds a fresh level with one
 * straight road and flat ground, changes a single thing about it, and asks
 * FEventPlacement::FindEventSpot for a spot near a given place. Cases that should fail end there;
 * for the others the spot's distance from the road, its height, its scatter and its facing are
 * checked.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/SplineMeshComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Events/EventPlacement.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"
#include "Support/PlayTest.h"

#include <cmath>

namespace {
// A straight road along X through the origin on flat ground; the place lies 900 cm north of it.
struct FEventPlacementWorld
{
    AStaticMeshActor* Ground = nullptr;

    // Centre is the middle of the box, and Size is its full extent in cm.
    AStaticMeshActor* SpawnBox(UWorld& World, const FVector& Centre, const FVector& Size)
    {
        AStaticMeshActor* Box = World.SpawnActor<AStaticMeshActor>();
        Box->GetStaticMeshComponent()->SetStaticMesh(
            LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
        Box->GetStaticMeshComponent()->SetCollisionProfileName(FName(TEXT("BlockAll")));
        Box->SetActorLocation(Centre);
        // The engine cube is 100 cm wide, so a size of 8000 becomes a scale of 80.
        Box->SetActorScale3D(Size * 0.01);
        return Box;
    }

    void Build(UWorld& World, double GroundTop)
    {
        AActor* Road = World.SpawnActor<AActor>();
        auto* Spline = NewObject<USplineMeshComponent>(Road, FName(TEXT("Road")));
        Road->AddOwnedComponent(Spline);
        Road->SetRootComponent(Spline);
        Spline->SetStaticMesh(
            LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Test/Roads/SM_Test_Road_Path.SM_Test_Road_Path")));
        const FVector Start(-6000.0, 0.0, 0.0), End(6000.0, 0.0, 0.0);
        // Both tangents equal the vector from start to end, which makes the curve a straight line.
        Spline->SetStartAndEnd(Start, End - Start, End, End - Start);
        Spline->RegisterComponent();
        // The box is 100 cm thick, so its centre goes 50 cm below the wanted top. The road stays
        // at height 0 whatever GroundTop is.
        Ground = SpawnBox(World, FVector(0.0, 0.0, GroundTop - 50.0), FVector(20000.0, 20000.0, 100.0));
    }
};

TEST(EventPlacement, GroundHeightTagsAndWallsDecideTheSpot)
{
    enum class EExtra
    {
        None,
        HighGround,
        BlockedTag,
        Wall,
        LowKerb,
        FarPlace,
        OnCentreLine
    };
    struct FCase
    {
        const char* Name;
        EExtra Extra;
        bool bFound;
    };
    const FCase Cases[] = {{"plain", EExtra::None, true},
                           {"ground 2.5 m above the road", EExtra::HighGround, false},
                           {"blocked-tagged ground", EExtra::BlockedTag, false},
                           {"a 1 m wall along the kerb", EExtra::Wall, false},
                           {"a 40 cm kerb", EExtra::LowKerb, true},
                           {"a place beyond RoadSnapMaxCm", EExtra::FarPlace, false},
                           {"a place on the centre line", EExtra::OnCentreLine, true}};
    for (const FCase& Case : Cases)
    {
        // Seeded anew for each case, so that random draws do not depend on the cases run before
        // it.
        FMath::SRand(7);
        FPlayTest Play;
        FEventPlacementWorld Scene;
        Play.OpenBuiltLevel([&](UWorld& World) {
            Scene.Build(World, Case.Extra == EExtra::HighGround ? 250.0 : 0.0);
            if (Case.Extra == EExtra::BlockedTag)
                Scene.Ground->Tags.Add(FName(TEXT("NoWasteSpawn")));
            // The wall and the low kerb below cover the same strip, Y 550 to 570 and X -4000 to
            // 4000. Only their height differs, 100 cm against 40 cm, so height alone decides
            // between refusal and success.
            if (Case.Extra == EExtra::Wall)
                Scene.SpawnBox(World, FVector(0.0, 560.0, 50.0), FVector(8000.0, 20.0, 100.0));
            if (Case.Extra == EExtra::LowKerb)
                Scene.SpawnBox(World, FVector(0.0, 560.0, 20.0), FVector(8000.0, 20.0, 40.0));
        });
        Play.Step(1);
        // The far place differs from the plain one only in its distance from the centre line, 2100
        // cm instead of 900.
        const FVector Place = Case.Extra == EExtra::FarPlace       ? FVector(0.0, 2100.0, 0.0)
                              : Case.Extra == EExtra::OnCentreLine ? FVector(0.0, 0.0, 0.0)
                                                                   : FVector(0.0, 900.0, 0.0);
        FEventPlacement::FSpot Spot;
        const FVector HalfExtent(150.0, 120.0, 100.0);
        const bool bFound = FEventPlacement::FindEventSpot(Play.World(), Place, HalfExtent, 800.f, nullptr, Spot);
        EXPECT_EQ(bFound, Case.bFound) << Case.Name;
        // Without a result there is no spot to measure.
        if (!bFound)
            continue;
        // Beside the road, clear of the kerb, facing it, within the scatter along it.
        const double Offset = std::fabs(Spot.Location.Y);
        // With the 1 cm tolerance the centre may lie 659 to 981 cm from the centre line. The upper
        // limit takes off the half depth of 120, so the far edge stays within 1100 as well.
        EXPECT_GE(Offset, 600.0 + 60.0 - 1.0) << Case.Name;
        EXPECT_LE(Offset, 1100.0 - HalfExtent.Y + 1.0) << Case.Name;
        EXPECT_LE(std::fabs(Spot.Location.X), 800.0 + 1.0) << Case.Name;
        EXPECT_NEAR(Spot.Location.Z, 0.0, 1.0) << Case.Name;
        // The side facing the road is local +Y. At a positive Y the road lies towards -Y, so the
        // turned vector must come out near -1, and near 1 on the other side.
        const FVector TowardsRoad = Spot.Rotation.RotateVector(FVector(0.0, 1.0, 0.0));
        EXPECT_NEAR(TowardsRoad.Y, Spot.Location.Y > 0.0 ? -1.0 : 1.0, 0.01) << Case.Name;
        // A place on the centre line favours neither side, so either is accepted there; the other
        // places lie at positive Y.
        if (Case.Extra != EExtra::OnCentreLine)
        {
            EXPECT_GT(Spot.Location.Y, 0.0) << Case.Name << ": on the place's side of the road";
        }
    }
}
} // namespace
