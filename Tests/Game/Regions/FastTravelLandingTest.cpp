// Fast travel's landings in the town's maps as the generator lays them out: every destination lands on a
// street by its petrol station, facing along the street, with the station's pumps in sight.
#include <gtest/gtest.h>

#include "Engine/Framework/World.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Economy/PetrolStationBase.h"
#include "Kelpmoor/Regions/FastTravelSettings.h"
#include "Kelpmoor/Regions/FastTravelSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"
#include "Kelpmoor/World/TrafficSettings.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
// The horizontal distance from P to the nearest street piece, less that piece's half width (so at most 0 on
// the carriageway), and the piece's direction there.
double FastTravelLandingOffRoad(const URoadNetworkSubsystem& Roads, const FVector& P, FVector& OutAlong)
{
    double Best = 1e18;
    for (const FRoadPiece& Piece : Roads.Pieces)
    {
        for (int32 I = 0; I + 1 < Piece.Points.Num(); ++I)
        {
            FVector A = Piece.Points[I], B = Piece.Points[I + 1];
            A.Z = B.Z = P.Z;
            const FVector AB = B - A;
            const double T = AB.SizeSquared() > 0.0 ? FMath::Clamp(FVector::DotProduct(P - A, AB) / AB.SizeSquared(), 0.0, 1.0) : 0.0;
            const double Off = FVector::Dist(P, A + AB * T) - (Piece.bDual ? 950.0 : 500.0);
            if (Off < Best)
            {
                Best = Off;
                OutAlong = AB.GetSafeNormal();
            }
        }
    }
    return Best;
}

// No passing car stands on a landing: the town's traffic stays home.
class FastTravelLandingTest : public ::testing::TestWithParam<const TCHAR*>
{
protected:
    void SetUp() override { GetMutableDefault<UTrafficSettings>()->bSpawnTrafficOnStart = false; }
    void TearDown() override { GetMutableDefault<UTrafficSettings>()->bSpawnTrafficOnStart = bTrafficWas; }
    const bool bTrafficWas = GetDefault<UTrafficSettings>()->bSpawnTrafficOnStart;
};

TEST_P(FastTravelLandingTest, EveryDestinationLandsOnTheStreetByItsStationFacingAlongItWithThePumpsInSight)
{
    UseOwnSavedDir();
    FPlayTest Play;
    UWorld* World = Play.OpenLevel(GetParam());
    ASSERT_NE(World, nullptr);
    Play.Step(2);
    ASSERT_NE(Cast<ASorvoVanPawn>(Play.PlayerPawn()), nullptr);
    UFastTravelSubsystem* Travel = UFastTravelSubsystem::Get(World);
    URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(World);
    ASSERT_TRUE(Travel && Roads);
    Roads->EnsureBuilt();
    const float Radius = GetDefault<UFastTravelSettings>()->ArrivalRoadRadiusCm;

    const TArray<FFastTravelDestination> List = Travel->GatherDestinations();
    ASSERT_FALSE(List.IsEmpty());
    // The van (where a saved career left it) is lifted out of the way of the landings it is asked about.
    Play.PlayerPawn()->SetActorLocation(Play.PlayerPawn()->GetActorLocation() + FVector(0.0, 0.0, 50000.0));
    for (const FFastTravelDestination& D : List)
    {
        SCOPED_TRACE(D.PlaceName.ToString().Std());
        const APetrolStationBase* Station = Cast<APetrolStationBase>(D.ArrivalStation.Get());
        ASSERT_NE(Station, nullptr);
        EXPECT_TRUE(D.bOnRoad);
        EXPECT_LE(FVector::Dist2D(D.Location, Station->GetActorLocation()), Radius);
        // On the carriageway, facing along it, 10 m ahead.
        FVector Along;
        EXPECT_LE(FastTravelLandingOffRoad(*Roads, D.Location, Along), 0.0) << D.Location.ToString().Std();
        FVector Facing = D.FacePoint - D.Location;
        Facing.Z = 0.0;
        EXPECT_NEAR(Facing.Size(), 1000.0, 1.0);
        EXPECT_GT(FMath::Abs(FVector::DotProduct(Facing.GetSafeNormal(), Along)), 0.99);
        // The pumps in sight: the nearer island within 15 m, the pump area's edge within 10 m.
        const double ToIsland = FMath::Min(FVector::Dist2D(D.Location, Station->PumpIslandNear->GetComponentLocation()),
                                           FVector::Dist2D(D.Location, Station->PumpIslandFar->GetComponentLocation()));
        EXPECT_LE(ToIsland, 1500.0);
        const FVector Local = Station->PumpArea->GetComponentTransform().InverseTransformPosition(D.Location);
        const FVector Extent = Station->PumpArea->GetUnscaledBoxExtent();
        EXPECT_LE(FMath::Max(FMath::Abs(Local.X) - Extent.X, FMath::Abs(Local.Y) - Extent.Y), 1000.0);
        // And the trip lands there: the first road spot is clear.
        FTransform Landing;
        FString Account;
        EXPECT_TRUE(Travel->FindLanding(D, Landing, Account));
        EXPECT_LE(FVector::Dist2D(Landing.GetTranslation(), D.Location), 1.0) << Account.Std();
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, FastTravelLandingTest,
                         ::testing::Values(TEXT("L_World"), TEXT("/Game/Levels/Regions/L_UrbanDecayDistrict"),
                                           TEXT("/Game/Levels/Regions/L_IndustrialSector"), TEXT("/Game/Levels/Regions/L_PortArea"),
                                           TEXT("/Game/Levels/Regions/L_ResearchZone"),
                                           TEXT("/Game/Levels/Regions/L_MegaIndustrialRegion")),
                         [](const ::testing::TestParamInfo<const TCHAR*>& Info) {
                             std::string Name = FString(Info.param).Std();
                             return Name.substr(Name.rfind('/') == std::string::npos ? 0 : Name.rfind('/') + 1);
                         });
} // namespace
