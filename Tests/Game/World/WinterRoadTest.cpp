/*
 * Checks how snow builds up and melts on road pieces, and what it does to ploughing, gritting,
 * vehicle grip, the drawn cover and the contract board. The fixture opens a bare level, forces
 * winter and swaps hand-written polylines into the road network, which the winter subsystem then
 * cuts into pieces. Tests mostly write snow depths straight into those pieces, move the clock by
 * hand and run single update steps, so the results are exact figures. Two things must be kept in
 * step by hand: the bAnySnow flag, which gates grip loss and updates outside winter, and the road
 * network's build revision, which triggers a new cut.
 */
#include <gtest/gtest.h>

#include "Engine/Console/ConsoleManager.h"
#include "Engine/Core/Logging.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/InstancedStaticMeshComponent.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"
#include "Kelpmoor/World/WeatherSubsystem.h"
#include "Kelpmoor/World/WinterRoadSubsystem.h"
#include "Kelpmoor/World/WinterSettings.h"
#include "Support/PlayTest.h"

namespace {
using FPiece = UWinterRoadSubsystem::FRoadPiece;

// A bare level with a standing clock, winter forced, and roads laid by hand.
class WinterRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The season is forced before the level opens, so that everything started with the world
        // already finds winter.
        UWinterRoadSubsystem::SetSeasonOverride(static_cast<int32>(EGameSeason::Winter));
        Play.OpenBuiltLevel([](UWorld& World) { World.SpawnActor<ADayNightCycleManager>(); });
        Clock = Cast<ADayNightCycleManager>(
            UGameplayStatics::GetActorOfClass(Play.World(), ADayNightCycleManager::StaticClass()));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use Clock,
        // Winter and Roads without checking them again.
        ASSERT_NE(Clock, nullptr);
        // With a day stretched over 1e9 real seconds, stepping the game barely moves the clock;
        // hours pass only where a test adds them to TimeOfDay.
        Clock->DayLengthRealSecondsOverride = 1.0e9f;
        Clock->DayNumber = 1;
        Clock->TimeOfDay = 8.f;
        Winter = UWinterRoadSubsystem::Get(Play.World());
        Roads = URoadNetworkSubsystem::Get(Play.World());
        Weather = UWeatherSubsystem::Get(Play.World());
        ASSERT_NE(Winter, nullptr);
        ASSERT_NE(Roads, nullptr);
    }

    // The override is static and outlives the level, so without this reset the next test in the
    // process would inherit the forced season.
    void TearDown() override { UWinterRoadSubsystem::SetSeasonOverride(-1); }

    // Stands in for a rebuild of the road network that found exactly these road pieces.
    void ReplaceRoads(const TArray<TArray<FVector>>& Lines, const TArray<bool>& Dual = {})
    {
        // The network is built first and then emptied, so the lines put in below replace a
        // finished build.
        Roads->EnsureBuilt();
        Roads->Pieces.Reset();
        Roads->Nodes.Reset();
        Roads->ExcludedPolylines.Reset();
        Roads->ExcludedDualFlags.Reset();
        for (int32 Index = 0; Index < Lines.Num(); ++Index)
        {
            // This is the road network's own piece type, a whole polyline with a dual flag. It is
            // not FPiece, the short stretch the winter subsystem cuts from it.
            FRoadPiece Piece;
            Piece.Points = Lines[Index];
            // A missing entry in Dual means a single road, so callers may leave the list out.
            Piece.bDual = Dual.IsValidIndex(Index) && Dual[Index];
            Roads->Pieces.Add(Piece);
        }
        // The new revision is how the winter subsystem learns that its pieces are out of date.
        // Without it EnsurePieces would keep the old pieces together with their snow.
        ++Roads->BuildRevision;
    }

    // Replaces the road network with these polylines and cuts the pieces.
    void LayRoads(const TArray<TArray<FVector>>& Lines, const TArray<bool>& Dual = {})
    {
        ReplaceRoads(Lines, Dual);
        Winter->EnsurePieces();
    }

    // A straight road along X from the origin.
    void LayStraightRoad(double LengthCm) { LayRoads({{FVector(0, 0, 0), FVector(LengthCm, 0, 0)}}); }

    // Does nothing when the world has no weather subsystem, so a test that needs falling snow must
    // check Weather itself.
    void SetSnowfall(float Amount)
    {
        if (Weather)
            Weather->SnowAmount = Amount;
    }

    // Moves the clock on and runs one snow step.
    void PassHours(float Hours)
    {
        // UpdateSnow works from the time since its previous run, and its first run only notes the
        // time. A test that measures rates must therefore call UpdateSnow once before the first
        // PassHours.
        Clock->TimeOfDay += Hours;
        Winter->UpdateSnow();
    }

    // Depths written through this array do not touch bAnySnow; a test that wants the snow to count
    // sets the flag as well.
    TArray<FPiece>& Pieces() { return Winter->GetMutablePieces(); }

    // A plain mesh actor is enough as a vehicle, because the grip and brake lookups are asked
    // about an actor's place on the road.
    AStaticMeshActor* SpawnVehicleAt(const FVector& Location)
    {
        return Play.World()->SpawnActor<AStaticMeshActor>(Location, FRotator(0, 0, 0));
    }

    FPlayTest Play;
    ADayNightCycleManager* Clock = nullptr;
    UWinterRoadSubsystem* Winter = nullptr;
    URoadNetworkSubsystem* Roads = nullptr;
    // May be null, unlike the three pointers above, which SetUp asserts.
    UWeatherSubsystem* Weather = nullptr;
};

// Pieces are 1000 cm measured along the line. A rest of 550 or 200 cm becomes a shorter last
// piece, while a rest of 50 cm is dropped: 2050 cm gives two full pieces and leaves the end of the
// road uncovered.
TEST_F(WinterRoadTest, CutsPolylinesIntoPiecesAndDropsShortRemainders)
{
    struct FCase
    {
        const char* Name;
        TArray<FVector> Line;
        bool bDual;
        int32 ExpectedPieces;
        float LastLengthCm;
    };
    const FCase Cases[] = {
        {"exact", {FVector(0, 0, 0), FVector(3000, 0, 0)}, false, 3, 1000.f},
        {"remainder kept", {FVector(0, 0, 0), FVector(2550, 0, 0)}, false, 3, 550.f},
        {"remainder dropped", {FVector(0, 0, 0), FVector(2050, 0, 0)}, false, 2, 1000.f},
        // The first piece runs across the corner: 1000 cm along the line, 721 cm straight.
        {"corner", {FVector(0, 0, 0), FVector(600, 0, 0), FVector(600, 600, 0)}, true, 2, 200.f},
    };
    for (const FCase& Case : Cases)
    {
        LayRoads({Case.Line}, {Case.bDual});
        ASSERT_EQ(Winter->GetPieces().Num(), Case.ExpectedPieces) << Case.Name;
        EXPECT_NEAR(Winter->GetPieces().Last().LengthCm, Case.LastLengthCm, 0.5f) << Case.Name;
        const FPiece& First = Winter->GetPieces()[0];
        EXPECT_NEAR(First.Middle.X, (First.Start.X + First.End.X) * 0.5, 1e-6) << Case.Name;
        EXPECT_FLOAT_EQ(First.WidthCm, Case.bDual ? 1800.f : 900.f) << Case.Name;
        EXPECT_FLOAT_EQ(First.SideMarginCm, Case.bDual ? 450.f : 0.f) << Case.Name;
    }
    // Still the pieces of the last case, the corner. The first one ends 400 cm up the second leg,
    // at (600, 400), so its straight length is sqrt(600² + 400²) = 721.1 cm.
    EXPECT_NEAR(Winter->GetPieces()[0].LengthCm, 721.1f, 0.1f);
}

TEST_F(WinterRoadTest, RoadRebuildStartsWithCleanRoads)
{
    LayStraightRoad(3000);
    for (FPiece& Piece : Pieces())
        Piece.SnowDepth = 0.8f;
    Winter->bAnySnow = true;
    Winter->EnsurePieces(); // nothing changed: the snow stays
    EXPECT_FLOAT_EQ(Winter->GetPieces()[0].SnowDepth, 0.8f);

    // Laying roads raises the revision, so this time the pieces are cut anew: the depth starts at
    // 0 and the snow flag is cleared with it.
    LayStraightRoad(4000);
    EXPECT_EQ(Winter->GetPieces().Num(), 4);
    EXPECT_FLOAT_EQ(Winter->GetPieces()[0].SnowDepth, 0.f);
    EXPECT_FALSE(Winter->bAnySnow);
}

TEST_F(WinterRoadTest, FullSnowfallCoversUntreatedRoadInTwoHoursWhileTreatedRoadMelts)
{
    // Without weather SetSnowfall has no effect, and the depths expected below could not come
    // about.
    if (!Weather)
        GTEST_SKIP() << "no weather in this world";
    LayStraightRoad(2000);
    // The 10 cm radius round the middle of piece 1 (X = 1500) leaves piece 0 untreated. The
    // treatment lasts 8 game hours, longer than the three that pass here.
    Winter->SpreadGritAt(Winter->GetPieces()[1].Middle, 10.f);
    Pieces()[1].SnowDepth = 1.f;
    SetSnowfall(1.f);

    Winter->UpdateSnow(); // first step only sets the mark
    EXPECT_FLOAT_EQ(Winter->GetPieces()[0].SnowDepth, 0.f);
    PassHours(1.f);
    // Full snowfall adds 0.5 an hour to the untreated piece. The gritted one gains nothing and
    // loses 0.8 an hour: 1.0, then 0.2, then held at 0.
    EXPECT_NEAR(Winter->GetPieces()[0].SnowDepth, 0.5f, 1e-5);
    EXPECT_NEAR(Winter->GetPieces()[1].SnowDepth, 0.2f, 1e-5);
    PassHours(1.f);
    EXPECT_FLOAT_EQ(Winter->GetPieces()[0].SnowDepth, 1.f);
    EXPECT_FLOAT_EQ(Winter->GetPieces()[1].SnowDepth, 0.f);
    PassHours(1.f);
    EXPECT_FLOAT_EQ(Winter->GetPieces()[0].SnowDepth, 1.f); // capped
    EXPECT_TRUE(Winter->bAnySnow);
}

TEST_F(WinterRoadTest, MeltRatesFollowSeasonAndTreatment)
{
    LayStraightRoad(1000);
    SetSnowfall(0.f);
    Winter->UpdateSnow();
    struct FCase
    {
        EGameSeason Season;
        bool bTreated;
        float ExpectedAfterOneHour;
    };
    const FCase Cases[] = {
        {EGameSeason::Winter, false, 1.f - 0.04f},
        {EGameSeason::Spring, false, 1.f - 0.6f},
        {EGameSeason::Winter, true, 1.f - 0.8f},
    };
    for (const FCase& Case : Cases)
    {
        UWinterRoadSubsystem::SetSeasonOverride(static_cast<int32>(Case.Season));
        Pieces()[0].SnowDepth = 1.f;
        // An end time of -1 lies before any hour of the game, so the piece counts as untreated.
        Pieces()[0].TreatedUntilHours = Case.bTreated ? Winter->GetGameHoursNow() + 100.0 : -1.0;
        // Needed for the spring case: outside winter the update returns early unless this flag
        // says that snow is lying.
        Winter->bAnySnow = true;
        PassHours(1.f);
        EXPECT_NEAR(Winter->GetPieces()[0].SnowDepth, Case.ExpectedAfterOneHour, 1e-5)
            << static_cast<int32>(Case.Season) << " treated " << Case.bTreated;
    }
}

TEST_F(WinterRoadTest, OutsideWinterWithNoSnowTheUpdateStops)
{
    LayStraightRoad(2000);
    UWinterRoadSubsystem::SetSeasonOverride(static_cast<int32>(EGameSeason::Summer));
    // Clearing the flag is half of the stop condition; summer alone would not halt the update.
    // ReplaceRoads is used below because LayRoads would cut the pieces itself and hide whether the
    // update ran.
    Winter->bAnySnow = false;
    // A new road would be cut on the next update that runs; none runs, so the old pieces stay.
    ReplaceRoads({{FVector(0, 0, 0), FVector(5000, 0, 0)}});
    PassHours(1.f);
    EXPECT_EQ(Winter->GetPieces().Num(), 2);

    UWinterRoadSubsystem::SetSeasonOverride(static_cast<int32>(EGameSeason::Winter));
    PassHours(1.f);
    // In winter the update runs even with no snow lying, and it cuts the waiting 5000 cm road into
    // five pieces.
    EXPECT_EQ(Winter->GetPieces().Num(), 5);
}

TEST_F(WinterRoadTest, PloughingScrapesEveryPieceButCountsOnlySnowyOnes)
{
    LayStraightRoad(3000);
    Pieces()[0].SnowDepth = 0.1f; // below PloughMinSnow
    Pieces()[1].SnowDepth = 0.5f;
    Pieces()[2].SnowDepth = 0.9f; // out of reach
    Winter->bAnySnow = true;

    // The point is the joint between pieces 0 and 1, and piece 2 begins 1000 cm away. Both touched
    // pieces keep a tenth of their depth, but only piece 1 had enough snow to count, so the result
    // is one piece of 10 m, or 0.01 km.
    const float Km = Winter->PloughAt(FVector(1000, 0, 0), 400.f);
    EXPECT_NEAR(Km, 0.01f, 1e-6);
    EXPECT_NEAR(Winter->GetPieces()[0].SnowDepth, 0.01f, 1e-6);
    EXPECT_NEAR(Winter->GetPieces()[1].SnowDepth, 0.05f, 1e-6);
    EXPECT_FLOAT_EQ(Winter->GetPieces()[2].SnowDepth, 0.9f);

    EXPECT_FLOAT_EQ(Winter->PloughAt(FVector(500, 0, 0), 10.f), 0.f); // 0.01 left: earns nothing now
    // Pieces far above or below (another deck of road) are out of reach.
    EXPECT_FLOAT_EQ(Winter->PloughAt(FVector(2500, 0, 800), 10.f), 0.f);
    EXPECT_FLOAT_EQ(Winter->GetPieces()[2].SnowDepth, 0.9f);
}

// Times traced from 08:00, with 8 hours per treatment: the first pass lasts until 16:00, the pass
// at 12:00 extends it to 20:00, and the one at 19:00 to hour 27. Had the unpaid passes not renewed
// it, the stretch would have run out earlier and the 19:00 pass would have paid.
TEST_F(WinterRoadTest, GrittingTheSameStretchPaysOnlyUntilItRunsOut)
{
    LayStraightRoad(2000);
    const FVector Spot(500, 0, 0);
    EXPECT_NEAR(Winter->SpreadGritAt(Spot, 100.f), 0.01f, 1e-6);
    Clock->TimeOfDay += 4.f;
    EXPECT_FLOAT_EQ(Winter->SpreadGritAt(Spot, 100.f), 0.f); // renewed, but paid once
    Clock->TimeOfDay += 7.f;                                 // 7 h after the renewal: still treated, and renewed again
    EXPECT_FLOAT_EQ(Winter->SpreadGritAt(Spot, 100.f), 0.f);
    // TimeOfDay reaches 27 here without wrapping, as no frame is stepped in between. The end hour
    // itself no longer counts as treated.
    Clock->TimeOfDay += 8.f; // exactly TreatedHours later the treatment has run out
    EXPECT_NEAR(Winter->SpreadGritAt(Spot, 100.f), 0.01f, 1e-6);
}

TEST_F(WinterRoadTest, GripAndBrakeFollowSnowAndTreatment)
{
    LayStraightRoad(2000);
    // 200 cm to the side of the centre line is still on the road, whose half width is 450 cm.
    AStaticMeshActor* Vehicle = SpawnVehicleAt(FVector(500, 200, 0));
    ASSERT_NE(Vehicle, nullptr);

    Pieces()[0].SnowDepth = 1.f;
    EXPECT_FLOAT_EQ(UWinterRoadSubsystem::GetGripFactorAt(Vehicle), 1.f) << "no snow flag: untouched";

    Winter->bAnySnow = true;
    // Full snow costs half the grip and 0.45 of the braking. The loss scales with depth, so a
    // depth of 0.5 gives a grip of 0.75.
    EXPECT_FLOAT_EQ(UWinterRoadSubsystem::GetGripFactorAt(Vehicle), 0.5f);
    EXPECT_FLOAT_EQ(UWinterRoadSubsystem::GetBrakeFactorAt(Vehicle), 0.55f);
    EXPECT_FLOAT_EQ(UWinterRoadSubsystem::GetGripFactorAt(Vehicle->GetRootComponent()), 0.5f);

    Pieces()[0].SnowDepth = 0.5f;
    EXPECT_FLOAT_EQ(UWinterRoadSubsystem::GetGripFactorAt(Vehicle), 0.75f);

    Winter->SpreadGritAt(FVector(500, 0, 0), 10.f);
    // Grit leaves 30 % of the grip loss: 0.25 becomes 0.075, so the grip is 0.925 although the
    // depth is unchanged.
    EXPECT_NEAR(UWinterRoadSubsystem::GetGripFactorAt(Vehicle), 1.f - 0.5f * 0.5f * 0.3f, 1e-5);

    // Off the road (beyond half the road width plus 150 cm) snow does nothing.
    Vehicle->SetActorLocation(FVector(500, 700, 0));
    EXPECT_FLOAT_EQ(UWinterRoadSubsystem::GetGripFactorAt(Vehicle), 1.f);
    EXPECT_FLOAT_EQ(Winter->GetSnowDepthAt(FVector(500, 700, 0)), 0.f);
    // The road's reach ends 450 + 150 = 600 cm from the centre line, so 550 cm still reads the
    // piece's depth and 700 cm reads none.
    EXPECT_FLOAT_EQ(Winter->GetSnowDepthAt(FVector(500, 550, 0)), 0.5f);
    // A null object gets the neutral factor, so callers need not check first.
    EXPECT_FLOAT_EQ(UWinterRoadSubsystem::GetGripFactorAt(nullptr), 1.f);
}

TEST_F(WinterRoadTest, SnowCoverDrawsSnowyPiecesAndGoesWithTheSnow)
{
    LayStraightRoad(2000);
    Pieces()[0].SnowDepth = 0.02f; // rounds to no cover
    Pieces()[1].SnowDepth = 0.5f;
    Winter->bAnySnow = true;
    Winter->UpdateSnowCover();

    UInstancedStaticMeshComponent* Cover = Winter->GetCoverMesh();
    ASSERT_NE(Cover, nullptr);
    EXPECT_EQ(Cover->GetName(), TEXT("SnowCover"));
    // Every piece has an instance, even one without visible cover, which keeps the instance index
    // equal to the piece index. The bare piece is hidden by shrinking it to almost nothing, as
    // checked below.
    ASSERT_EQ(Cover->GetInstanceCount(), 2);
    EXPECT_FLOAT_EQ(Cover->GetCustomDataValue(0, 0), 0.f);
    EXPECT_NEAR(Cover->GetCustomDataValue(1, 0), 0.5f * 0.85f, 1e-5);
    FTransform Drawn;
    ASSERT_TRUE(Cover->GetInstanceTransform(1, Drawn, true));
    EXPECT_NEAR(Drawn.GetLocation().X, 1500.0, 1e-3);
    EXPECT_NEAR(Drawn.GetLocation().Z, 4.0, 1e-3);
    // The scale is the piece's size in units of 100 cm: 1000 cm long and 900 cm wide.
    EXPECT_NEAR(Drawn.GetScale3D().X, 10.0, 1e-4);
    EXPECT_NEAR(Drawn.GetScale3D().Y, 9.0, 1e-4);
    ASSERT_TRUE(Cover->GetInstanceTransform(0, Drawn, true));
    EXPECT_LT(Drawn.GetScale3D().X, 0.001);

    // A change within the same 0.05 step touches nothing.
    const int32 DirtyBefore = Cover->GetRenderStateDirtyCount();
    // Depth is rounded to steps of 0.05 for drawing. Both 0.5 and 0.51 fall on step 10, so no
    // instance is rewritten and the render state is not marked dirty.
    Pieces()[1].SnowDepth = 0.51f;
    Winter->UpdateSnowCover();
    EXPECT_EQ(Cover->GetRenderStateDirtyCount(), DirtyBefore);

    for (FPiece& Piece : Pieces())
        Piece.SnowDepth = 0.f;
    SetSnowfall(0.f);
    // Finding no snow on any piece, the step clears the flag and gives up the cover actor; Cover
    // must not be used after this.
    Winter->UpdateSnow();
    EXPECT_FALSE(Winter->bAnySnow);
    EXPECT_EQ(Winter->GetCoverActor(), nullptr);
}

TEST_F(WinterRoadTest, CoverGlowDimsWithTheNightLight)
{
    LayStraightRoad(2000);
    Pieces()[0].SnowDepth = 0.5f;
    Winter->bAnySnow = true;
    // Night light: full from 20:00 to 06:00, none from 07:30 to 18:00, ramps between.
    const struct
    {
        // Glow falls from 0.9 by day by 0.78 times the night light. 19:00 is halfway up the
        // evening ramp and 06:45 halfway down the morning one, so both give 0.9 - 0.39 = 0.51.
        float Hour;
        float Glow;
    } Cases[] = {{12.f, 0.9f}, {19.f, 0.9f - 0.78f * 0.5f}, {23.f, 0.12f}, {3.f, 0.12f}, {6.75f, 0.9f - 0.78f * 0.5f}};
    for (const auto& Case : Cases)
    {
        Clock->TimeOfDay = Case.Hour;
        Winter->UpdateSnowCover();
        // Checked inside the loop because the material is there only once the cover has been
        // updated.
        ASSERT_NE(Winter->CoverMaterial, nullptr);
        EXPECT_NEAR(Winter->CoverMaterial->K2_GetScalarParameterValue(FName(TEXT("Glow"))), Case.Glow, 1e-5)
            << Case.Hour;
    }
    EXPECT_TRUE(Winter->CoverMaterial->K2_GetVectorParameterValue(FName(TEXT("Color")))
                    .Equals(FLinearColor(0.92f, 0.95f, 1.0f, 1.0f)));
}

TEST_F(WinterRoadTest, AddSnowConsoleCommandAndStatusLine)
{
    LayStraightRoad(3000);
    {
        FLogCapture Log;
        IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Winter.AddSnow"), Play.World());
        // The command adds 0.6 when given no amount, draws the cover at once and logs the status.
        // Three pieces are only 0.03 km, which prints as 0.0.
        EXPECT_TRUE(Log.Contains(TEXT("Winter: season Winter (forced), 3 road pieces (0.0 km), snowy 0.0 km, "
                                      "gritted 0.0 km, cover on")));
    }
    EXPECT_NEAR(Winter->GetPieces()[0].SnowDepth, 0.6f, 1e-6);
    EXPECT_TRUE(Winter->bAnySnow);

    // Clearing leaves the flag set until the next snow step looks.
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Winter.AddSnow -1"), Play.World());
    // 0.6 less 1 would be negative; the depth stops at 0.
    EXPECT_FLOAT_EQ(Winter->GetPieces()[2].SnowDepth, 0.f);
    EXPECT_TRUE(Winter->bAnySnow);
    Winter->UpdateSnow();
    EXPECT_FALSE(Winter->bAnySnow);

    // 50 km of road, 30 km of it snowy and 10 km gritted.
    LayStraightRoad(5000000);
    // Each piece is 10 m, so 3000 of them make the 30 km and the 1000 below make the 10 km. These
    // writes draw nothing, hence "cover off" in the status.
    for (int32 Index = 0; Index < 3000; ++Index)
        Pieces()[Index].SnowDepth = 0.3f;
    for (int32 Index = 4000; Index < 5000; ++Index)
        Pieces()[Index].TreatedUntilHours = Winter->GetGameHoursNow() + 1.0;
    FLogCapture Log;
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Winter.Status"), Play.World());
    EXPECT_TRUE(Log.Contains(TEXT("Winter: season Winter (forced), 5000 road pieces (50.0 km), snowy 30.0 km, "
                                  "gritted 10.0 km, cover off")));
}

TEST_F(WinterRoadTest, OffersWinterContractsAndCreditsTheWorkDone)
{
    UFactoryContractSubsystem* Board = Play.GameInstance()->GetSubsystem<UFactoryContractSubsystem>();
    ASSERT_NE(Board, nullptr);
    // Both lists are emptied so that the counts below come from this test's offers alone.
    Board->AvailableContracts.Reset();
    Board->ActiveContracts.Reset();

    // Too little road: no offer.
    LayStraightRoad(2000);
    Winter->OfferWinterContract(EVehicleType::Gritter);
    EXPECT_EQ(Board->AvailableContracts.Num(), 0);

    // 1 km of road, none of it snowy: a gritting offer, but no ploughing one.
    LayStraightRoad(100000);
    Winter->OfferWinterContract(EVehicleType::SnowPlough);
    EXPECT_EQ(Board->AvailableContracts.Num(), 0);
    Winter->OfferWinterContract(EVehicleType::Gritter);
    ASSERT_EQ(Board->AvailableContracts.Num(), 1);
    // A copy, not a reference: the list changes when the second offer is added and when this one
    // is accepted.
    const FFactoryContract Offer = Board->AvailableContracts[0];
    EXPECT_EQ(Offer.TemplateId, FName(TEXT("Winter.Gritting")));
    EXPECT_EQ(Offer.ContractName, TEXT("Grit the roads in the town"));
    EXPECT_TRUE(Offer.bIsServiceContract);
    EXPECT_EQ(Offer.RequiredVehicleType, EVehicleType::Gritter);
    EXPECT_EQ(Offer.ObjectiveUnit, TEXT("km of road gritted"));
    EXPECT_FLOAT_EQ(Offer.TimeLimitSeconds, 900.f);
    // The contract fields named for tons hold kilometres in these service contracts, so this is
    // the pay per km gritted, and RequiredTons and DeliveredTons are lengths of road.
    EXPECT_FLOAT_EQ(Offer.RewardCreditsPerTon, 650.f);
    EXPECT_FLOAT_EQ(Offer.FlatRewardCredits, 200.f);
    EXPECT_FLOAT_EQ(Offer.ServiceAreaRadiusCm, 30000.f);
    ASSERT_EQ(Offer.Objectives.Num(), 1);
    EXPECT_TRUE(Offer.Objectives[0].CommodityId.ToString().StartsWith(TEXT("Winter.Grit.")));
    // Between 0.3 km and 0.6 km of road lies in the area; 60% of it, to 0.1 km.
    const float Required = Offer.Objectives[0].RequiredTons;
    // The area's radius is 300 m, so it covers 0.3 km of road when centred on an end and 0.6 km
    // further in. 60 % of that is 0.18 to 0.36 km, rounded to 0.2 to 0.4.
    EXPECT_GE(Required, 0.2f);
    EXPECT_LE(Required, 0.4f);
    EXPECT_NEAR(Required * 10.f, std::round(Required * 10.f), 1e-4);
    EXPECT_EQ(Offer.Tier, EContractTier::Small);

    // A second offer gets its own objective.
    Winter->OfferWinterContract(EVehicleType::Gritter);
    ASSERT_EQ(Board->AvailableContracts.Num(), 2);
    EXPECT_NE(Board->AvailableContracts[1].Objectives[0].CommodityId, Offer.Objectives[0].CommodityId);

    ASSERT_TRUE(Board->AcceptContract(Offer.ContractId));
    const FVector Centre = Offer.ServiceAreaCentre;
    Winter->SpreadGritAt(Centre, 1000.f);
    // Points into ActiveContracts, so it holds only while no contract is added or removed; nothing
    // below does either.
    const FFactoryContract* Taken = Board->ActiveContracts.FindByPredicate(
        [&](const FFactoryContract& C) { return C.ContractId == Offer.ContractId; });
    ASSERT_NE(Taken, nullptr);
    EXPECT_GT(Taken->Objectives[0].DeliveredTons, 0.01f);
    const float Delivered = Taken->Objectives[0].DeliveredTons;

    // Ploughing is no gritting work, and road outside the area credits nothing.
    Pieces()[0].SnowDepth = 1.f;
    Winter->PloughAt(Centre, 1000.f);
    // 400 m from the centre is outside the 300 m area. The direction is chosen to stay on the 1 km
    // road: a centre at X = 70000 goes to 30000, one at 20000 to 60000. Off the road nothing would
    // be gritted and the check would prove nothing.
    Winter->SpreadGritAt(Centre + FVector(Centre.X > 50000 ? -40000 : 40000, 0, 0), 1000.f);
    EXPECT_FLOAT_EQ(Taken->Objectives[0].DeliveredTons, Delivered);
}

TEST_F(WinterRoadTest, WinterTickOffersServiceContractsUpToTheLimits)
{
    UFactoryContractSubsystem* Board = Play.GameInstance()->GetSubsystem<UFactoryContractSubsystem>();
    ASSERT_NE(Board, nullptr);
    Board->AvailableContracts.Reset();
    Board->ActiveContracts.Reset();
    // Counts available and accepted contracts together, since both use up the limit for a vehicle
    // type.
    auto CountOffers = [Board](EVehicleType Type) {
        int32 Count = 0;
        for (const TArray<FFactoryContract>* List : {&Board->AvailableContracts, &Board->ActiveContracts})
            for (const FFactoryContract& Contract : *List)
                Count += Contract.bIsServiceContract && Contract.RequiredVehicleType == Type ? 1 : 0;
        return Count;
    };

    // 1 km of road, all of it snowy enough for a ploughing offer.
    LayStraightRoad(100000);
    for (FPiece& Piece : Pieces())
        Piece.SnowDepth = 0.5f;
    Winter->bAnySnow = true;
    // Long enough for the subsystem's own tick to offer one contract of each kind; nothing here
    // calls OfferWinterContract directly.
    Play.StepSeconds(15.5);
    ASSERT_NE(Play.PlayerPawn(), nullptr);
    EXPECT_EQ(CountOffers(EVehicleType::Gritter), 1);
    ASSERT_EQ(CountOffers(EVehicleType::SnowPlough), 1);
    // Points into AvailableContracts, so it must not be used once the contract has been accepted
    // further down.
    const FFactoryContract* Plough = Board->AvailableContracts.FindByPredicate(
        [](const FFactoryContract& C) { return C.RequiredVehicleType == EVehicleType::SnowPlough; });
    ASSERT_NE(Plough, nullptr);
    EXPECT_EQ(Plough->TemplateId, FName(TEXT("Winter.Ploughing")));
    EXPECT_EQ(Plough->ContractName, TEXT("Plough the roads in the town"));
    EXPECT_EQ(Plough->ObjectiveUnit, TEXT("km of road ploughed"));
    EXPECT_FLOAT_EQ(Plough->RewardCreditsPerTon, 850.f);
    EXPECT_FLOAT_EQ(Plough->RewardEXP, 60.f);
    EXPECT_FLOAT_EQ(Plough->RewardReputation, 4.f);
    ASSERT_EQ(Plough->Objectives.Num(), 1);
    EXPECT_TRUE(Plough->Objectives[0].CommodityId.ToString().StartsWith(TEXT("Winter.Plough.")));

    // A taken contract still counts toward the limit.
    ASSERT_TRUE(Board->AcceptContract(Plough->ContractId));
    Play.StepSeconds(15.5);
    EXPECT_EQ(CountOffers(EVehicleType::Gritter), 1);
    EXPECT_EQ(CountOffers(EVehicleType::SnowPlough), 1);

    // Outside Winter nothing new is offered.
    Board->AvailableContracts.Reset();
    Board->ActiveContracts.Reset();
    // The snow is still lying, as the clock hardly moves, so it is the season and not a lack of
    // snow that stops the offers.
    UWinterRoadSubsystem::SetSeasonOverride(static_cast<int32>(EGameSeason::Spring));
    Play.StepSeconds(15.5);
    EXPECT_EQ(CountOffers(EVehicleType::Gritter), 0);
    EXPECT_EQ(CountOffers(EVehicleType::SnowPlough), 0);
}
} // namespace
