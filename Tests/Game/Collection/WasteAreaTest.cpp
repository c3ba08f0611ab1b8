// The waste areas: the location model, the area status, refills and overflow, bin rounds, neglect and the
// cleanup offers.
#include <gtest/gtest.h>

#include "Engine/Audio/AudioComponent.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/Engine.h"
#include "Engine/Physics/CollisionProfile.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/SplineMeshComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Collection/BinCollectionSettings.h"
#include "Kelpmoor/Collection/BinNeglectFXSubsystem.h"
#include "Kelpmoor/Collection/WasteAreaSettings.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Collection/WasteLitter.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"
#include "Support/PlayTest.h"

namespace {
// Fixture for the waste area subsystem. Tests place bins and litter and then mostly call the
// subsystem directly with the game hours they want, so hours or days pass without stepping frames.
// A bin spawned here acts as a location; further bins belong to it as overflow bins.
class WasteAreaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld& World) {
            AStaticMeshActor* Ground = World.SpawnActor<AStaticMeshActor>(FVector(0.0, 0.0, -50.0), FRotator(0.0, 0.0, 0.0));
            Ground->SetActorScale3D(FVector(400.0, 400.0, 1.0));
            Ground->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
        });
        Areas = UWasteAreaSubsystem::Get(Play.World());
        ASSERT_NE(Areas, nullptr);
    }

    // A standard bin holds 40 kg, so 40 means full and 32 means 80 %. Physics is switched off so
    // that the bin keeps its exact place, and RefreshFill follows the direct write to the fill.
    AWasteBin* Bin(float FillKg, const FVector& Where = FVector(5000.0, 0.0, 55.0))
    {
        AWasteBin* B = Play.Spawn<AWasteBin>(Where);
        B->Mesh->SetSimulatePhysics(false);
        B->CurrentFillKg = FillKg;
        B->RefreshFill();
        return B;
    }

    AWasteLitter* Litter(const FVector& Where, float WeightKg, float Dirtiness = 1.f)
    {
        AWasteLitter* Piece = Play.Spawn<AWasteLitter>(Where);
        Piece->WeightKg = WeightKg;
        Piece->DirtinessMultiplier = Dirtiness;
        return Piece;
    }

    // Hands the new clock to the subsystem as its source of day and hour. Days count from 1.
    ADayNightCycleManager* Clock(int32 Day, float Hour)
    {
        ADayNightCycleManager* Manager = Play.Spawn<ADayNightCycleManager>();
        Manager->SetClock(Day, Hour);
        Areas->DayNightManager = Manager;
        return Manager;
    }

    FPlayTest Play;
    UWasteAreaSubsystem* Areas = nullptr;
};

TEST_F(WasteAreaTest, FullBinsDirtyTheirLocationWithEscalation)
{
    AWasteBin* One = Bin(40.f);
    // The second argument is the current game hour and the third the hours elapsed. With 0 elapsed
    // the dirtiness is still worked out afresh while reputation has no time to move.
    Areas->UpdateLocationModel(One, 0.0, 1.0);
    EXPECT_FLOAT_EQ(One->LocalDirtiness, 2.f);
    // Reputation falls towards -2 at 6 points an hour.
    EXPECT_FLOAT_EQ(One->LocalReputation, -2.f);

    AWasteBin* Three = Bin(40.f, FVector(-5000.0, 0.0, 55.0));
    for (int32 Index = 0; Index < 2; ++Index)
    {
        AWasteBin* Extra = Bin(40.f, FVector(-5000.0, 200.0 * (Index + 1), 55.0));
        // The link between a location and its overflow bin has two ends, OwnerLocation on the
        // extra bin and SpawnedBins on the owner; a bin placed by hand needs both.
        Extra->bIsOverflowBin = true;
        Extra->OwnerLocation = Three;
        Three->SpawnedBins.Add(Extra);
    }
    Areas->UpdateLocationModel(Three, 0.0, 0.0);
    // Three full bins at 2 points apiece would add up to 6; the escalation for several full bins
    // multiplies that by 1.5 to give 9.
    EXPECT_FLOAT_EQ(Three->LocalDirtiness, 9.f);
    EXPECT_EQ(Three->GetLocationBinCount(), 3);

    // A bin put away adds nothing, however full.
    AWasteBin* Away = Bin(40.f, FVector(0.0, 5000.0, 55.0));
    Away->PutAway(Away->GetActorLocation(), FRotator(0.0, 0.0, 0.0), false);
    Areas->UpdateLocationModel(Away, 0.0, 1.0);
    EXPECT_FLOAT_EQ(Away->LocalDirtiness, 0.f);
    EXPECT_EQ(Areas->GetAreaWasteStatus(Away->GetActorLocation(), 100.f).NumBins, 0);
}

TEST_F(WasteAreaTest, LitterCountsByWeightAgeAndDensity)
{
    AWasteBin* Anchor = Bin(0.f);
    const FVector Near = Anchor->GetActorLocation() + FVector(300.0, 0.0, 0.0);
    struct FCase
    {
        int32 Pieces;
        float Dirtiness;
        float Expected;
    } Cases[] = {
        {5, 1.f, 1.4f * 5 * 4.f},      // density 1.4 for five reference pieces
        {30, 0.01f, 3.0f * 30 * 0.04f}, // density capped at 3.0
    };
    for (const FCase& Case : Cases)
    {
        // Walks a copy because destroying a piece takes it out of LocationLitter. The list must be
        // empty again before the next case, or the piece count asserted below would be too high.
        for (const TWeakObjectPtr<AWasteLitter>& Piece : TArray<TWeakObjectPtr<AWasteLitter>>(Anchor->LocationLitter))
            if (Piece.IsValid())
                Piece->Destroy();
        for (int32 Index = 0; Index < Case.Pieces; ++Index)
            Litter(Near, 4.f, Case.Dirtiness);
        // Spawning a piece near the bin is enough to attach it to the location; no step is needed.
        // A 4 kg piece is worth 4 points, so five make 20, times 1.4 is 28. Thirty at a hundredth
        // of that make 1.2, times 3 is 3.6.
        ASSERT_EQ(Anchor->LocationLitter.Num(), Case.Pieces);
        Areas->UpdateLocationModel(Anchor, Areas->GetGameHours(), 0.0);
        EXPECT_NEAR(Anchor->LocalDirtiness, Case.Expected, 1e-3f) << Case.Pieces;
    }
    // A light piece counts half, a heavy one three times; 12 game hours of age count 1.5 times.
    for (const TWeakObjectPtr<AWasteLitter>& Piece : TArray<TWeakObjectPtr<AWasteLitter>>(Anchor->LocationLitter))
        Piece->Destroy();
    AWasteLitter* Light = Litter(Near, 1.f);
    // Passing the piece's own spawn hour as the current time makes its age zero, which leaves the
    // weight factor alone: 4 times 0.5 is 2. Twelve hours later the age factor of 1.5 makes it 3.
    Areas->UpdateLocationModel(Anchor, Light->SpawnHours, 0.0);
    EXPECT_NEAR(Anchor->LocalDirtiness, 2.f, 1e-4f);
    Areas->UpdateLocationModel(Anchor, Light->SpawnHours + 12.0, 0.0);
    EXPECT_NEAR(Anchor->LocalDirtiness, 3.f, 1e-4f);
    Light->Destroy();
    AWasteLitter* Heavy = Litter(Near, 20.f);
    Areas->UpdateLocationModel(Anchor, Heavy->SpawnHours + 48.0, 0.0);
    // 4 points times 3 for weight times 2 for age. After 48 hours the age factor stands at 2, not
    // at the 3 it would reach at the pace of the first twelve hours.
    EXPECT_NEAR(Anchor->LocalDirtiness, 24.f, 1e-4f);
}

TEST_F(WasteAreaTest, LocalReputationRecoversSlowlyAndNeverRisesAboveZero)
{
    AWasteBin* Anchor = Bin(0.f);
    Anchor->LocalReputation = -30.f;
    // Recovery runs at 2 points an hour, a third of the speed of the fall: 14 hours bring -30 to
    // -2, one more brings it to 0, and further hours leave it there.
    Areas->UpdateLocationModel(Anchor, 0.0, 14.0);
    EXPECT_FLOAT_EQ(Anchor->LocalReputation, -2.f);
    Areas->UpdateLocationModel(Anchor, 0.0, 1.0);
    EXPECT_FLOAT_EQ(Anchor->LocalReputation, 0.f);
    Areas->UpdateLocationModel(Anchor, 0.0, 10.0);
    EXPECT_FLOAT_EQ(Anchor->LocalReputation, 0.f);
}

TEST_F(WasteAreaTest, AreaStatusRatesLitterAloneFilthyAndAnEmptyAreaSpotless)
{
    // The ground reaches 200 m from the origin, so this spot lies far beyond it and away from the
    // bins below. No frame is stepped, so the litter has no time to fall.
    const FVector Far(50000.0, 50000.0, 0.0);
    FAreaWasteStatus Empty = Areas->GetAreaWasteStatus(Far, 1000.f);
    EXPECT_FALSE(Empty.bHasWaste);
    EXPECT_EQ(Empty.Rating, EAreaWasteRating::Spotless);
    EXPECT_FLOAT_EQ(Empty.AverageReputation, 0.f);

    Litter(Far + FVector(100.0, 0.0, 10.0), 3.f);
    TArray<FAreaWasteMarker> Markers;
    const FAreaWasteStatus Littered = Areas->GetAreaWasteStatus(Far, 1000.f, &Markers);
    EXPECT_TRUE(Littered.bHasWaste);
    // Without a bin to weigh it against, a single piece of litter gives the full score of 100 and
    // so the worst rating.
    EXPECT_FLOAT_EQ(Littered.Score, 100.f);
    EXPECT_EQ(Littered.Rating, EAreaWasteRating::Filthy);
    ASSERT_EQ(Markers.Num(), 1);
    EXPECT_TRUE(Markers[0].bIsLitter);

    AWasteBin* A = Bin(0.f, FVector(0.0, -20000.0, 55.0));
    AWasteBin* B = Bin(0.f, FVector(500.0, -20000.0, 55.0));
    // Written directly, as no model update runs here that would replace them. Over an area
    // dirtiness is summed, 10 + 20 = 30, while reputation is averaged, (-10 - 20) / 2 = -15.
    A->LocalDirtiness = 10.f;
    B->LocalDirtiness = 20.f;
    A->LocalReputation = -10.f;
    B->LocalReputation = -20.f;
    EXPECT_FLOAT_EQ(Areas->GetAreaDirtinessNear(FVector(250.0, -20000.0, 55.0), 1000.f), 30.f);
    EXPECT_FLOAT_EQ(Areas->GetAreaReputationNear(FVector(250.0, -20000.0, 55.0), 1000.f), -15.f);
}

TEST_F(WasteAreaTest, RefillsGoIntoTheFullerBinAndSpillTheSurplus)
{
    AWasteBin* Anchor = Bin(10.f);
    // The bin's own percentage and randomness count once the project defaults are off. With no
    // randomness a refill is exactly 8 % of 40 kg, 3.2 kg, which takes the fuller bin from 30 to
    // 33.2 kg.
    Anchor->bUseProjectRefillDefaults = false;
    Anchor->RefillPercentPerEvent = 8.f;
    Anchor->RefillRandomness = 0.f;
    AWasteBin* Fuller = Bin(30.f, Anchor->GetActorLocation() + FVector(0.0, 150.0, 0.0));
    Fuller->bIsOverflowBin = true;
    Fuller->OwnerLocation = Anchor;
    Anchor->SpawnedBins.Add(Fuller);
    Anchor->RefillEvent();
    EXPECT_FLOAT_EQ(Fuller->CurrentFillKg, 33.2f);
    EXPECT_FLOAT_EQ(Anchor->CurrentFillKg, 10.f);

    // 3.2 kg into a 40 kg bin at 39 kg: 1 kg fits and the rest goes to the spill.
    AWasteBin* Alone = Bin(39.f, FVector(-5000.0, 0.0, 55.0));
    Alone->bUseProjectRefillDefaults = false;
    Alone->RefillPercentPerEvent = 8.f;
    Alone->RefillRandomness = 0.f;
    Alone->RefillEvent();
    EXPECT_FLOAT_EQ(Alone->CurrentFillKg, 40.f);
    EXPECT_NEAR(Alone->LastSpilledKg, 2.2f, 1e-4f);
    EXPECT_TRUE(Alone->IsLocationOverflowing());
    // A full location counts as overflowing only while it may not grow; once extra bins are
    // allowed, the same fill no longer does.
    Alone->bCanSpawnAdditionalBins = true;
    EXPECT_FALSE(Alone->IsLocationOverflowing());
}

TEST_F(WasteAreaTest, RefillTimingHasARateFloorAndACatchUpLimit)
{
    AWasteBin* Anchor = Bin(0.f);
    Anchor->bUseProjectRefillDefaults = false;
    // Equal bounds take the chance out of the interval, so the next refill time can be checked
    // exactly.
    Anchor->MinRefillIntervalHours = 2.f;
    Anchor->MaxRefillIntervalHours = 2.f;
    Anchor->RefillRateMultiplier = 0.f;
    Anchor->ScheduleNextRefill(10.0);
    // A rate of 0 would put the next refill infinitely far away. It is treated as 0.01, so 2 hours
    // become 200 and the refill is due at hour 210.
    EXPECT_NEAR(Anchor->NextRefillHours, 10.0 + 2.0 / 0.01, 1e-6);

    // After 100 game hours without updates only 24 refills are replayed, and the next is drawn from now.
    Anchor->RefillRateMultiplier = 1.f;
    Anchor->RefillPercentPerEvent = 1.f;
    Anchor->RefillRandomness = 0.f;
    // Large enough that the replayed refills do not fill the bin: 1 % is 10 kg, and 24 of them
    // make 240 kg. Without the limit, a refill every 2 hours would have given about twice that.
    Anchor->MaxCapacityKg = 1000.f;
    Anchor->NextRefillHours = 0.0;
    Anchor->SimulateRefills(100.0);
    EXPECT_NEAR(Anchor->CurrentFillKg, 24.f * 10.f, 1e-3f);
    EXPECT_NEAR(Anchor->NextRefillHours, 102.0, 1e-6);
}

TEST_F(WasteAreaTest, ABinsRefillsAndSpillsLeaveTheTownsSharedDrawsWhereTheyWere)
{
    // Every bin of the town draws its refills, overflow and spills from its own stream: another bin placed in
    // the level leaves the townspeople, traffic and the rest drawing exactly what they drew before.
    AWasteBin* Full = Bin(0.f);
    Full->MaxCapacityKg = 10.f;
    // 300 % of a 10 kg bin is 30 kg an event, so the refills are certain to reach the overflow and
    // spill code, whose draws are under test as well.
    Full->RefillPercentPerEvent = 300.f;
    Full->bUseProjectRefillDefaults = false;
    FMath::SRand(7);
    // The first number the shared generator gives after seed 7. The seed is then set again, so a
    // single shared draw by the bin would shift the sequence and the last check would see another
    // number.
    const int32 Next = FMath::Rand();
    FMath::SRand(7);
    Full->SimulateRefills(10.0);
    Full->ScheduleNextRefill(10.0);
    for (int32 Event = 0; Event < 3; ++Event)
        Full->RefillEvent();
    Full->SpillLitter(5.f, false);
    EXPECT_GE(Full->NextRefillHours, 10.0);
    EXPECT_EQ(FMath::Rand(), Next);
}

TEST_F(WasteAreaTest, ARoadLaidAfterTheFirstSpillStillCatchesTheNextOne)
{
    // The bin's first spill finds no road and drops nothing; a road laid beside it later is found by the next.
    AWasteBin* Full = Bin(40.f);
    // Looks for spilled pieces afresh at each call and ignores litter that did not come from a
    // location.
    const auto Spilt = [this]() {
        TArray<AWasteLitter*> Pieces;
        for (TActorIterator<AWasteLitter> It(Play.World()); It; ++It)
            if (It->bSpilledFromLocation)
                Pieces.Add(*It);
        return Pieces;
    };
    Play.Step(1);
    Full->SpillLitter(6.f, true);
    EXPECT_EQ(Spilt().Num(), 0);

    AActor* Road = Play.Spawn<AActor>();
    auto* Spline = NewObject<USplineMeshComponent>(Road, FName(TEXT("Road")));
    Road->AddOwnedComponent(Spline);
    Road->SetRootComponent(Spline);
    Spline->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Test/Roads/SM_Test_Road_Path.SM_Test_Road_Path")));
    // Positions alternate with tangents here. The tangents equal the 40 m length, which keeps the
    // road straight; it passes the bin 9 m to the side.
    Spline->SetStartAndEnd(FVector(3000.0, 900.0, 5.0), FVector(4000.0, 0.0, 0.0), FVector(7000.0, 900.0, 5.0),
                           FVector(4000.0, 0.0, 0.0));
    // Mesh, shape and collision are set before RegisterComponent, so the road enters the world
    // complete. The step after it comes before the next spill looks for a road.
    Spline->SetCollisionProfileName(UCollisionProfile::BlockAll_ProfileName);
    Spline->RegisterComponent();
    Play.Step(1);
    // Where a spill lands is random and one may miss the road, so up to four are tried, stopping
    // at the first that drops something.
    for (int32 Spill = 0; Spill < 4 && Spilt().Num() == 0; ++Spill)
        Full->SpillLitter(6.f, true);
    const TArray<AWasteLitter*> Pieces = Spilt();
    ASSERT_GT(Pieces.Num(), 0);
    for (const AWasteLitter* Piece : Pieces)
    {
        FHitResult Hit;
        const FVector Where = Piece->GetActorLocation();
        // Traces from 1 m above the piece to 2 m below it. The piece itself is ignored, or the
        // trace would hit the litter instead of the surface under it.
        ASSERT_TRUE(Play.World()->LineTraceSingleByObjectType(Hit, Where + FVector(0.0, 0.0, 100.0), Where - FVector(0.0, 0.0, 200.0),
                                                              FCollisionObjectQueryParams(ECC_WorldStatic),
                                                              FCollisionQueryParams(FName(TEXT("Spilt")), false, Piece)));
        EXPECT_TRUE(AWasteBin::IsRoadSurfaceHit(Hit, *GetDefault<UWasteAreaSettings>())) << *Where.ToString();
    }
}

TEST_F(WasteAreaTest, SpiltLitterOverFlatGroundRestsAtOnceWhereItWouldHaveLanded)
{
    // A piece let go 20 cm up rests asleep straight away where its twin, left to fall, comes to rest; over a
    // body that moves, it falls as before.
    UClass* LitterClass = GetDefault<UWasteAreaSettings>()->OverflowLitterClass.LoadSynchronous();
    ASSERT_NE(LitterClass, nullptr);
    UStaticMesh* Cube = LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube"));
    const auto Drop = [&](const FVector& Where) {
        // Reseeding before each spawn gives both twins the same random choices, so they differ
        // only in where they start and the landing spots can be compared.
        FMath::SRand(11);
        return Play.World()->SpawnActor<AWasteLitter>(LitterClass, Where, FRotator(0.0, 37.0, 0.0));
    };
    struct FCase
    {
        const TCHAR* Under;
        bool bRestsAtOnce;
    } Cases[] = {
        {TEXT("the ground"), true},
        {TEXT("a road surface that stops traces only"), true},
        {TEXT("a bin"), false},
    };
    double X = -6000.0;
    for (const FCase& Case : Cases)
    {
        X += 2000.0;
        // The label also selects the scene: "road" adds a surface and "bin" adds two bins.
        // Rewording a label can therefore change what its case tests.
        if (FString(Case.Under).Contains(TEXT("road")))
        {
            AStaticMeshActor* Surface = Play.Spawn<AStaticMeshActor>(FVector(X, 0.0, 2.0));
            // The surface is 4 cm thick with its underside at Z = 0, and at 6 m square it lies
            // under both twins.
            Surface->SetActorScale3D(FVector(6.0, 6.0, 0.04));
            UStaticMeshComponent* Mesh = Surface->GetStaticMeshComponent();
            Mesh->SetStaticMesh(Cube);
            Mesh->SetCollisionProfileName(UCollisionProfile::BlockAll_ProfileName);
            // Traces hit the surface but bodies pass through it, so the falling twin ends up on
            // the ground. The settled twin must rest there too, not 4 cm higher on what a trace
            // finds first.
            Mesh->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
        }
        if (FString(Case.Under).Contains(TEXT("bin")))
        {
            Play.Spawn<AWasteBin>(FVector(X, 0.0, 55.0));
            Play.Spawn<AWasteBin>(FVector(X, 150.0, 55.0));
        }
        // Above the bins the pieces start at 140 cm, clear of the bins' tops; over the ground or
        // the road surface 20 cm is enough.
        const double Z = Case.bRestsAtOnce ? 20.0 : 140.0;
        AWasteLitter* Settled = Drop(FVector(X, 0.0, Z));
        AWasteLitter* Fallen = Drop(FVector(X, 150.0, Z));
        EXPECT_EQ(Settled->SettleOnGround(), Case.bRestsAtOnce) << Case.Under;
        EXPECT_EQ(Settled->Mesh->RigidBodyIsAwake(), !Case.bRestsAtOnce) << Case.Under;
        // On a body that moves there is no fixed resting place to compare, so this case ends once
        // the piece has declined to settle and is still awake.
        if (!Case.bRestsAtOnce)
            continue;
        const FVector Rest = Settled->GetActorLocation();
        ASSERT_TRUE(Play.StepUntil([&] { return !Fallen->Mesh->RigidBodyIsAwake(); }, 600)) << Case.Under;
        EXPECT_FALSE(Settled->Mesh->RigidBodyIsAwake()) << Case.Under;
        // Checked again after the twin has landed: a piece that settled must not creep or be woken
        // in the meantime.
        EXPECT_TRUE(Settled->GetActorLocation().Equals(Rest, 1e-6)) << Case.Under;
        // The twin fell 150 cm away along Y; taking that off lets both resting places be compared
        // directly.
        const FVector Landed = Fallen->GetActorLocation() - FVector(0.0, 150.0, 0.0);
        EXPECT_NEAR(Rest.X, Landed.X, 0.01) << Case.Under;
        EXPECT_NEAR(Rest.Y, Landed.Y, 0.01) << Case.Under;
        EXPECT_NEAR(Rest.Z, Landed.Z, 0.01) << Case.Under;
        EXPECT_NEAR(Settled->GetActorRotation().Yaw, Fallen->GetActorRotation().Yaw, 0.01) << Case.Under;
    }
}

TEST_F(WasteAreaTest, AFullLocationThatMayGrowGetsAnExtraBinBesideIt)
{
    AWasteBin* Anchor = Bin(40.f, FVector(0.0, 0.0, 55.0));
    Anchor->bCanSpawnAdditionalBins = true;
    Anchor->MaxBinCount = 2;
    // The location is full but may hold two bins, so the refill brings a second bin and goes into
    // it instead of spilling.
    Anchor->RefillEvent();
    // Fatal on purpose, because Bins[1] is read below and would be out of range if no bin had been
    // added.
    ASSERT_EQ(Anchor->GetLocationBinCount(), 2);
    TArray<AWasteBin*> Bins;
    Anchor->GetLocationBins(Bins);
    EXPECT_TRUE(Bins[1]->bIsOverflowBin);
    EXPECT_GT(Bins[1]->CurrentFillKg, 0.f);
    const double Apart = FVector::Dist2D(Bins[1]->GetActorLocation(), Anchor->GetActorLocation());
    EXPECT_GT(Apart, 50.0);
    EXPECT_LT(Apart, 600.0);
    // Overflow bins are not locations of their own.
    EXPECT_EQ(Areas->Locations.Num(), 1);
}

TEST_F(WasteAreaTest, TwoSkippedGameDaysPayTheDailyDriftTwiceInOneCall)
{
    // A shared default object again: the old rate is saved and put back at the end, and no ASSERT
    // lies between that could return early.
    UWasteAreaSettings* Settings = GetMutableDefault<UWasteAreaSettings>();
    const float Saved = Settings->GlobalReputationPerLocalPointPerDay;
    Settings->GlobalReputationPerLocalPointPerDay = 0.1f;
    AWasteBin* Anchor = Bin(0.f);
    Anchor->LocalReputation = -10.f;
    UPlayerProgressionSubsystem* Progression = UPlayerProgressionSubsystem::Get(Play.World());
    Progression->Reputation = 50.f;
    // The first call only sets the starting point. Before is read after it, so the difference
    // covers nothing but the 48 hours up to hour 58: -10 times 0.1 times 2 days is -2.
    Areas->ApplyDailyReputationDrift(10.0);
    const float Before = Progression->Reputation;
    Areas->ApplyDailyReputationDrift(58.0);
    EXPECT_NEAR(Progression->Reputation - Before, -2.f, 1e-4f);
    Settings->GlobalReputationPerLocalPointPerDay = Saved;
}

TEST_F(WasteAreaTest, TheCalendarDayFollowsTheClockAndTheConsole)
{
    Clock(3, 10.f);
    EXPECT_EQ(Areas->GetCollectionDayIndex(), 2);
    EXPECT_EQ(GetDefault<UBinCollectionSettings>()->Days[2].DayName, TEXT("Wednesday"));
    // Day 1 is index 0 and the week wraps after seven days, so day 8 is index 0 again, just as day
    // 3 is index 2.
    Areas->DayNightManager->SetClock(8, 1.f);
    EXPECT_EQ(Areas->GetCollectionDayIndex(), 0);

    // The start of a day's name is enough, and "sat" gives index 5. An argument that names no day
    // sets -1, which means that no day is forced and the clock decides.
    UWasteAreaSubsystem::ConsoleCollectionDay({TEXT("sat")}, Play.World());
    EXPECT_EQ(Areas->ForcedCollectionDay, 5);
    UWasteAreaSubsystem::ConsoleCollectionDay({TEXT("9")}, Play.World());
    EXPECT_EQ(Areas->ForcedCollectionDay, -1);
}

TEST_F(WasteAreaTest, OnWednesdayOnlyGreenAndUnscheduledBinsStandOut)
{
    Clock(3, 10.f);
    const EWasteType Types[] = {EWasteType::GreenWaste, EWasteType::MixedWaste, EWasteType::Glass, EWasteType::Textiles};
    TArray<AWasteBin*> Bins;
    for (int32 Index = 0; Index < 4; ++Index)
    {
        // The bins stand 200 m apart and have separate property ids, so the vacancy set further
        // down touches the first one alone.
        AWasteBin* B = Play.Spawn<AWasteBin>(FVector(20000.0 * (Index + 1), 0.0, 55.0));
        B->WasteType = Types[Index];
        B->PropertyKind = EBinPropertyKind::House;
        B->PropertyId = FName(*FString::Printf(TEXT("Test.House.%d"), Index));
        // Registered once more after type and property are set, because spawning already ran with
        // the class's own values.
        Areas->RegisterLocation(B);
        Bins.Add(B);
    }
    Play.Step(2);
    EXPECT_FALSE(Bins[0]->bPutAway);
    EXPECT_TRUE(Bins[1]->bPutAway);
    EXPECT_TRUE(Bins[2]->bPutAway);
    // Textiles have no collection day, so that bin has no day to wait for and stays out, unlike
    // mixed waste and glass.
    EXPECT_FALSE(Bins[3]->bPutAway);
    EXPECT_TRUE(Bins[1]->IsHidden());

    // A vacant property keeps its bins away every day; ending the vacancy brings the right ones out.
    Areas->SetPropertyVacant(Bins[0]->PropertyId, true);
    Play.Step(1);
    EXPECT_TRUE(Bins[0]->bPutAway);
    Areas->SetPropertyVacant(Bins[0]->PropertyId, false);
    Play.Step(1);
    EXPECT_FALSE(Bins[0]->bPutAway);
}

TEST_F(WasteAreaTest, PutAwayBinsStandInRowsOfFiveAlongAFiveMetreFace)
{
    AStaticMeshActor* House = Play.Spawn<AStaticMeshActor>(FVector(0.0, 0.0, 250.0));
    House->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
    House->SetActorScale3D(FVector(5.0, 5.0, 5.0));
    TArray<AWasteBin*> Bins;
    for (int32 Index = 0; Index < 6; ++Index)
    {
        // The bins are created in rising Y order, which matches their order along the wall. That
        // is why the checks below can use spawn order as the place in the row.
        AWasteBin* B = Play.Spawn<AWasteBin>(FVector(800.0, -100.0 + 40.0 * Index, 55.0));
        B->PropertyKind = EBinPropertyKind::House;
        B->PropertyId = FName(TEXT("Test.House.Big"));
        B->PropertyBuilding = House;
        Bins.Add(B);
    }
    // Vacancy sends all six bins away whatever the day, so this test needs no clock.
    Areas->SetPropertyVacant(FName(TEXT("Test.House.Big")), true);
    Play.Step(1);
    // The face towards the bins is +X, 250 cm out; rows start 70 cm from it, 90 cm apart.
    TArray<AWasteBin*> Sorted = Bins;
    for (int32 Index = 0; Index < 5; ++Index)
    {
        EXPECT_TRUE(Sorted[Index]->bPutAway);
        EXPECT_NEAR(Sorted[Index]->GetActorLocation().X, 320.0, 0.5) << Index;
    }
    // Five bins at 90 cm fill the 5 m face, so the sixth opens a second row: 250 + 70 + 90 = 410
    // cm. The first row stands at 320 cm.
    EXPECT_NEAR(Sorted[5]->GetActorLocation().X, 410.0, 0.5);
    EXPECT_NEAR(Sorted[1]->GetActorLocation().Y - Sorted[0]->GetActorLocation().Y, 90.0, 0.5);
}

TEST_F(WasteAreaTest, ABinTenMetresFromTheRoadIsPulledToTheKerb)
{
    // A road along X at y = 0; the kerb edge lies 6 m out and a bin keeps 20 cm from it.
    AActor* Road = Play.Spawn<AActor>();
    auto* Spline = NewObject<USplineMeshComponent>(Road, FName(TEXT("Road")));
    Road->AddOwnedComponent(Spline);
    Road->SetRootComponent(Spline);
    Spline->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Test/Roads/SM_Test_Road_Path.SM_Test_Road_Path")));
    // The tangents equal the 100 m length, so the road runs straight, and the test bins at X =
    // -1500, 0 and 1500 lie well inside it.
    Spline->SetStartAndEnd(FVector(-5000.0, 0.0, 0.0), FVector(10000.0, 0.0, 0.0), FVector(5000.0, 0.0, 0.0),
                           FVector(10000.0, 0.0, 0.0));
    Spline->RegisterComponent();
    URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(Play.World());
    struct FCase
    {
        double Y;
        bool bMesh;
        double ExpectedMove;
    } Cases[] = {
        {1000.0, false, 340.0}, // no mesh: a near side of 40 cm
        {1000.0, true, 350.0},  // the 60 cm placeholder bin: 30 cm
        {300.0, false, 0.0},    // already at the kerb
    };
    double X = -3000.0;
    for (const FCase& Case : Cases)
    {
        X += 1500.0;
        AWasteBin* B = Play.Spawn<AWasteBin>(FVector(X, Case.Y, 55.0));
        B->Mesh->SetSimulatePhysics(false);
        if (!Case.bMesh)
            B->Mesh->SetStaticMesh(nullptr);
        FVector Offset;
        double Distance = 0.0;
        // The bin should end at 600 cm for the kerb, plus the 20 cm gap, plus its near side.
        // Without a mesh that is 660, so from 1000 it moves 340; with the mesh it is 650 and the
        // move 350. At 300 it is already inside and stays.
        const bool bPulled = UWasteAreaSubsystem::ComputeKerbPull(Play.World(), Roads, B, Offset, Distance);
        EXPECT_EQ(bPulled, Case.ExpectedMove > 0.0) << Case.Y;
        EXPECT_NEAR(Distance, Case.Y, 1.0);
        // The bins stand on the positive Y side, so a pull towards the road is negative and its
        // sign is turned for the comparison. Offset.X must stay near 0, as the move goes straight
        // at the road.
        EXPECT_NEAR(-Offset.Y, Case.ExpectedMove, 1.0) << Case.Y;
        EXPECT_NEAR(Offset.X, 0.0, 0.01);
    }
}

TEST_F(WasteAreaTest, NeglectGrowsWithFillTimeAndOverflow)
{
    // Sixty game hours on the clock, so a bin never emptied, marked by -1, has been waiting longer
    // than 48 hours.
    const double Now = 60.0;
    struct FCase
    {
        float FillKg;
        double EmptiedHours;
        bool bCanGrow;
        float Expected;
    } Cases[] = {
        {32.f, -1.0, true, 0.f},     // 80 %: nothing
        {34.001f, Now - 10.0, true, 0.3f}, // 85 %, emptied 10 game hours ago
        {40.f, -1.0, true, 0.85f},    // full, never emptied, well past 48 hours
        {40.f, -1.0, false, 1.0f},    // and overflowing
    };
    for (const FCase& Case : Cases)
    {
        AWasteBin* B = Bin(Case.FillKg);
        // A fill of 34.001 sits a hair above 85 % of 40 kg, so float rounding cannot drop that
        // case below the limit.
        B->LastEmptiedHours = Case.EmptiedHours;
        // A bin that may not grow overflows when full, and this alone lifts the level from 0.85 to
        // 1.0 between the last two cases.
        B->bCanSpawnAdditionalBins = Case.bCanGrow;
        EXPECT_NEAR(UBinNeglectFXSubsystem::GetNeglectLevel(B, Now), Case.Expected, 1e-3f) << Case.FillKg;
        // The cases share one position, so the bin is removed before the next takes its place.
        B->Destroy();
    }
}

TEST_F(WasteAreaTest, OnlyTheWorstTwoSwarmsBuzzAndOnlyFromLevelPointFourFive)
{
    UBinNeglectFXSubsystem* Neglect = UBinNeglectFXSubsystem::Get(Play.World());
    ASSERT_NE(Neglect, nullptr);
    // The swarms are entered directly, without bins. The second sits exactly on the 0.45 limit and
    // has to buzz; the third is just under it.
    for (float Level : {0.9f, 0.45f, 0.44f})
    {
        FNeglectSwarm& Swarm = Neglect->Swarms.AddDefaulted_GetRef();
        Swarm.Level = Level;
    }
    Neglect->UpdateBuzzAudio();
    ASSERT_EQ(Neglect->BuzzAudio.Num(), 2);
    EXPECT_TRUE(Neglect->BuzzAudio[1]->IsPlaying());
    EXPECT_NEAR(Neglect->BuzzAudio[1]->VolumeMultiplier, 0.57f, 1e-5f);
    // Now two swarms are below the limit, so nobody takes the second place and its sound has to
    // end. The 40 steps give it time to do so; it need not stop in the same call.
    Neglect->Swarms[1].Level = 0.44f;
    Neglect->UpdateBuzzAudio();
    Play.Step(40);
    EXPECT_FALSE(Neglect->BuzzAudio[1]->IsPlaying());
}

TEST_F(WasteAreaTest, CleanupChancesRequirementsAndProblems)
{
    EXPECT_NEAR(UWasteAreaSubsystem::GetCleanupContractChance(4.f, 1.f), 0.15f, 1e-5f);
    // 22 lies between the ends and gives 0.525, the midpoint of 0.15 and 0.9. At 60 the chance is
    // 0.9.
    EXPECT_NEAR(UWasteAreaSubsystem::GetCleanupContractChance(22.f, 1.f), 0.525f, 1e-5f);
    EXPECT_NEAR(UWasteAreaSubsystem::GetCleanupContractChance(60.f, 1.f), 0.9f, 1e-5f);
    EXPECT_FLOAT_EQ(UWasteAreaSubsystem::GetCleanupRequirementKg(8.f), 8.f);
    // Larger amounts ask for three quarters: 100 kg gives 75. A small one is asked for whole: 8 kg
    // stays 8 and does not become 6.
    EXPECT_FLOAT_EQ(UWasteAreaSubsystem::GetCleanupRequirementKg(100.f), 75.f);

    struct FCase
    {
        int32 Litter;
        bool bSpilled;
        int32 FullBins;
        EWasteBinType BinType;
        EWasteType WasteType;
        ECleanupProblem Expected;
    } Cases[] = {
        {3, false, 2, EWasteBinType::Wheelie, EWasteType::MixedWaste, ECleanupProblem::AreaCleanup},
        {3, false, 1, EWasteBinType::Wheelie, EWasteType::MixedWaste, ECleanupProblem::LitterCleanup},
        {1, true, 1, EWasteBinType::Wheelie, EWasteType::MixedWaste, ECleanupProblem::OverflowingWaste},
        {1, false, 0, EWasteBinType::Wheelie, EWasteType::MixedWaste, ECleanupProblem::LitterCleanup},
        {0, false, 1, EWasteBinType::CommercialWheelie, EWasteType::FoodWaste, ECleanupProblem::CommercialWasteAccumulation},
        {0, false, 1, EWasteBinType::Specialist, EWasteType::MixedWaste, ECleanupProblem::SpecialistWasteClearance},
        {0, false, 2, EWasteBinType::Wheelie, EWasteType::MixedWaste, ECleanupProblem::MultipleFullBins},
        {0, false, 0, EWasteBinType::Wheelie, EWasteType::MixedWaste, ECleanupProblem::BinsNeedEmptying},
    };
    double X = 0.0;
    // The rows differ in few points so that the deciding one shows. With three loose pieces, a
    // second full bin turns a litter job into an area job; with one spilled piece and one full bin
    // it is an overflow job. Without litter the bin type or the number of full bins decides.
    for (const FCase& Case : Cases)
    {
        // Locations lie 200 m apart so that the litter and bins of one case are not counted for
        // another.
        X += 20000.0;
        AWasteBin* Anchor = Bin(Case.FullBins > 0 ? 40.f : 5.f, FVector(X, 0.0, 55.0));
        Anchor->BinType = Case.BinType;
        Anchor->WasteType = Case.WasteType;
        // A full bin that may grow does not count as overflowing, so in these rows the overflow
        // result has to come from spilled litter.
        Anchor->bCanSpawnAdditionalBins = true;
        if (Case.FullBins > 1)
        {
            AWasteBin* Extra = Bin(40.f, FVector(X, 300.0, 55.0));
            Extra->bIsOverflowBin = true;
            Extra->OwnerLocation = Anchor;
            Anchor->SpawnedBins.Add(Extra);
        }
        for (int32 Index = 0; Index < Case.Litter; ++Index)
        {
            AWasteLitter* Piece = Litter(FVector(X + 200.0, 0.0, 10.0), 2.f);
            Piece->bSpilledFromLocation = Case.bSpilled;
        }
        EXPECT_EQ(Areas->ClassifyCleanupProblem(Anchor), Case.Expected) << X;
    }
}

TEST_F(WasteAreaTest, ACompletedMultipleFullBinsContractRestoresTenPointsAndCoolsDown)
{
    UFactoryContractSubsystem* Contracts = Areas->GetContractSubsystem();
    ASSERT_NE(Contracts, nullptr);
    AWasteBin* Anchor = Bin(40.f);
    AWasteBin* Extra = Bin(40.f, Anchor->GetActorLocation() + FVector(0.0, 200.0, 0.0));
    Extra->bIsOverflowBin = true;
    Extra->OwnerLocation = Anchor;
    Anchor->SpawnedBins.Add(Extra);
    Anchor->bCanSpawnAdditionalBins = true;
    Anchor->LocationName = TEXT("1 Test Lane");
    ASSERT_TRUE(Areas->CreateCleanupContract(Contracts, Anchor));
    ASSERT_EQ(Contracts->AvailableContracts.Num(), 1);
    // A copy, not a reference, because accepting the contract changes the lists it came from and
    // the id is still needed for that call.
    const FFactoryContract Offer = Contracts->AvailableContracts[0];
    EXPECT_EQ(Offer.ContractName, TEXT("Multiple Full Bins - 1 Test Lane"));
    EXPECT_EQ(Offer.Objectives[0].CommodityId, FName(TEXT("Cleanup.MixedWaste")));
    // Two full bins hold 80 kg; three quarters of that is 60 kg, or 0.06 tons.
    EXPECT_NEAR(Offer.Objectives[0].RequiredTons, 0.06f, 1e-6f);
    EXPECT_TRUE(Contracts->HasOpenCleanupContractFor(Anchor));

    // Taken and worked off by emptying the bins.
    ASSERT_TRUE(Contracts->AcceptContract(Offer.ContractId));
    Anchor->LocalReputation = -30.f;
    // The argument is the share of the contents taken, so 1 empties the bin. The first 40 kg fall
    // short of the 60 required and the second bin completes the contract, so both are needed.
    Anchor->ApplyPartialCollection(1.f);
    Extra->ApplyPartialCollection(1.f);
    EXPECT_EQ(Contracts->ActiveContracts.Num(), 0);
    // Completion gives back 10 points, from -30 to -20, and blocks new offers for this location
    // for 12 game hours.
    EXPECT_FLOAT_EQ(Anchor->LocalReputation, -20.f);
    EXPECT_NEAR(Anchor->ContractCooldownUntilHours, Areas->GetGameHours() + 12.0, 0.01);
}

TEST_F(WasteAreaTest, AnEmptiedOfferIsWithdrawnAtTheNextUpdate)
{
    UFactoryContractSubsystem* Contracts = Areas->GetContractSubsystem();
    AWasteBin* Anchor = Bin(40.f);
    ASSERT_TRUE(Areas->CreateCleanupContract(Contracts, Anchor));
    // Only the waste changes; the offer was not accepted. It stays listed until
    // RemoveStaleCleanupContracts compares it with the bin, so the test calls that directly.
    Anchor->CurrentFillKg = 5.f;
    Anchor->RefreshFill();
    Areas->RemoveStaleCleanupContracts(Contracts);
    EXPECT_EQ(Contracts->GetAvailableCleanupContractCount(), 0);
}
} // namespace

namespace {
TEST_F(WasteAreaTest, OnACrewMembersMachineTheWorldChangingCommandsDoNothing)
{
    AWasteBin* B = Bin(10.f);
    // From here the world reports itself as a client, which is what the commands check. The bin is
    // placed beforehand, while the world is still standalone.
    Play.World()->SetNetMode(NM_Client);
    struct FCase
    {
        void (*Command)(const TArray<FString>&, UWorld*);
        const TCHAR* Name;
    } Cases[] = {
        {&UWasteAreaSubsystem::ConsoleFill, TEXT("Waste.Fill")},
        {&UWasteAreaSubsystem::ConsoleRefill, TEXT("Waste.Refill")},
        {&UWasteAreaSubsystem::ConsoleCollectionDay, TEXT("Collection.Day")},
        {&UWasteAreaSubsystem::ConsoleContract, TEXT("Waste.Contract")},
    };
    for (const FCase& Case : Cases)
    {
        // Cleared before each command so that message 0 is certain to come from the command just
        // called.
        GEngine->ClearOnScreenDebugMessages();
        // All four get the same argument. For the collection day it would be valid and force index
        // 5, so finding -1 afterwards shows that the command stopped before acting on it.
        Case.Command({TEXT("sat")}, Play.World());
        ASSERT_GT(GEngine->GetOnScreenDebugMessages().Num(), 0) << Case.Name;
        EXPECT_EQ(GEngine->GetOnScreenDebugMessages()[0].Message,
                  FString(Case.Name) + TEXT(" is not available in a crew session."));
    }
    EXPECT_FLOAT_EQ(B->CurrentFillKg, 10.f);
    EXPECT_EQ(Areas->ForcedCollectionDay, -1);

    // The status commands still answer.
    GEngine->ClearOnScreenDebugMessages();
    UWasteAreaSubsystem::ConsoleDump({}, Play.World());
    EXPECT_TRUE(GEngine->GetOnScreenDebugMessages().Last().Message.StartsWith(TEXT("Waste areas: ")));
    // Back to standalone, so that the fixture is taken down in the mode it was set up in.
    Play.World()->SetNetMode(NM_Standalone);
}
} // namespace
