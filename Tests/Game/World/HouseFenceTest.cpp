// Picket fences round houses, on a lawn beside one straight road: which buildings count as houses, how
// neighbours push a fence back, a shallow front garden, ground and room a panel must have, and the same
// fences at every build.
#include <gtest/gtest.h>

#include "Engine/Config/ConfigCache.h"
#include "Engine/Console/ConsoleManager.h"
#include "Engine/Core/Logging.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/HierarchicalInstancedStaticMeshComponent.h"
#include "Engine/Render/SplineMeshComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/World/HouseFenceSettings.h"
#include "Kelpmoor/World/HouseFenceSubsystem.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"
#include "Support/PlayTest.h"

// Ground of a landscape: whatever its mesh is called, fences may stand on it.
class UFenceTestLandscapeComponent : public UStaticMeshComponent
{
    KP_CLASS(UFenceTestLandscapeComponent, UStaticMeshComponent)
};
KP_IMPLEMENT_CLASS(UFenceTestLandscapeComponent)

namespace {
UStaticMesh* FenceTestMesh(const TCHAR* Path)
{
    return LoadObject<UStaticMesh>(nullptr, Path);
}
const TCHAR* const FenceTestHouse = TEXT("/Game/Test/Houses/SM_House_Test.SM_House_Test");

class HouseFenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Settings = GetMutableDefault<UHouseFenceSettings>();
        SavedFolder = Settings->HouseMeshFolder;
        Settings->HouseMeshFolder = TEXT("/Game/Test/Houses/");
        Play.OpenBuiltLevel([](UWorld& World) {
            AStaticMeshActor* Lawn = World.SpawnActor<AStaticMeshActor>(FVector(0, 0, 0), FRotator(0, 0, 0));
            Lawn->GetStaticMeshComponent()->SetStaticMesh(FenceTestMesh(TEXT("/Game/Test/Garden/SM_Test_Lawn.SM_Test_Lawn")));
            Lawn->SetActorScale3D(FVector(200, 200, 1));
            AActor* Road = World.SpawnActor<AActor>(FVector(0, 0, 0), FRotator(0, 0, 0));
            auto* Spline = NewObject<USplineMeshComponent>(Road, FName(TEXT("Road")));
            Road->AddOwnedComponent(Spline);
            Road->SetRootComponent(Spline);
            Spline->SetStaticMesh(FenceTestMesh(TEXT("/Game/Test/Roads/SM_Test_Road_Path.SM_Test_Road_Path")));
            const FVector Start(-8000, 0, 0), End(8000, 0, 0);
            Spline->SetStartAndEnd(Start, End - Start, End, End - Start);
            Spline->RegisterComponent();
        });
        Fences = UHouseFenceSubsystem::Get(Play.World());
        ASSERT_NE(Fences, nullptr);
    }
    void TearDown() override { Settings->HouseMeshFolder = SavedFolder; }

    // A building whose front (its local -X... turned to face the road at Y = 0) stands back from the road.
    AStaticMeshActor* Building(const FVector& Centre, const TCHAR* Mesh = FenceTestHouse, const TCHAR* Name = nullptr,
                               const FVector& Scale = FVector(1, 1, 1))
    {
        FActorSpawnParameters Params;
        if (Name) Params.Name = FName(Name);
        AStaticMeshActor* Actor = Play.World()->SpawnActor<AStaticMeshActor>(Centre, FRotator(0, 90, 0), Params);
        Actor->SetActorScale3D(Scale);
        Actor->GetStaticMeshComponent()->SetStaticMesh(FenceTestMesh(Mesh));
        return Actor;
    }

    AStaticMeshActor* Ground(const TCHAR* Mesh, const FVector& Location, const FVector& Scale, double Yaw = 0.0)
    {
        AStaticMeshActor* Actor = Play.World()->SpawnActor<AStaticMeshActor>(Location, FRotator(0, Yaw, 0));
        Actor->SetActorScale3D(Scale);
        Actor->GetStaticMeshComponent()->SetStaticMesh(FenceTestMesh(Mesh));
        return Actor;
    }

    // Every post of every colour scheme, in world space.
    TArray<FVector> Posts() const
    {
        TArray<FVector> Out;
        for (const FHouseFenceColourSet& Set : Fences->ColourSets)
            for (int32 I = 0; Set.Posts.IsValid() && I < Set.Posts->GetInstanceCount(); ++I)
            {
                FTransform T;
                Set.Posts->GetInstanceTransform(I, T, true);
                Out.Add(T.GetLocation());
            }
        return Out;
    }

    FPlayTest Play;
    UHouseFenceSettings* Settings = nullptr;
    FString SavedFolder;
    UHouseFenceSubsystem* Fences = nullptr;
};

TEST_F(HouseFenceTest, ALevelWithoutHousesGetsNothingAndClearZeroesTheCounters)
{
    Fences->BuildFences();
    EXPECT_EQ(Fences->GetStatusLine(), TEXT("House fences: 0/0 houses fenced, 0 panels, 0 left out"));
    Building(FVector(0, 1800, 0));
    Fences->BuildFences();
    EXPECT_EQ(Fences->FencedHouseCount, 1);
    Fences->ClearFences();
    EXPECT_EQ(Fences->GetStatusLine(), TEXT("House fences: 0/0 houses fenced, 0 panels, 0 left out"));
    EXPECT_FALSE(Fences->FenceHost.IsValid());
}

TEST_F(HouseFenceTest, AHouseGetsTheSameFencesAtEveryBuildWithAGateAndCollision)
{
    Building(FVector(0, 1800, 0), FenceTestHouse, TEXT("House_A"));
    Fences->BuildFences();
    EXPECT_EQ(Fences->HouseCount, 1);
    EXPECT_EQ(Fences->FencedHouseCount, 1);
    EXPECT_GE(Fences->PanelCount, 8);
    EXPECT_EQ(Fences->LeftOutPanelCount, 0);
    ASSERT_TRUE(Fences->FenceCollision.IsValid());
    EXPECT_EQ(Fences->FenceCollision->GetInstanceCount(), Fences->PanelCount);
    const TArray<FVector> First = Posts();
    // The front fence runs along the road 960 to 1020 cm from its centre, with a gate in it.
    TArray<double> Front;
    for (const FVector& Post : First)
        if (Post.Y < 1100.0) Front.Add(Post.X);
    ASSERT_GE(Front.Num(), 4);
    Front.Sort();
    bool bGate = false;
    for (int32 I = 1; I < Front.Num(); ++I) bGate |= FMath::Abs(Front[I] - Front[I - 1] - 140.0) < 0.5;
    EXPECT_TRUE(bGate);
    // Each panel has its hidden box: a trace down between a panel's two posts lands on it.
    const FVector Mid = (First[0] + First[1]) * 0.5;
    FHitResult Hit;
    ASSERT_TRUE(Play.World()->LineTraceSingleByChannel(Hit, FVector(Mid.X, Mid.Y, 500), FVector(Mid.X, Mid.Y, 10), ECC_Visibility));
    EXPECT_EQ(Hit.GetComponent(), Fences->FenceCollision.Get());
    EXPECT_GE(Hit.ImpactPoint.Z, 79.0);

    Fences->BuildFences();
    const TArray<FVector> Second = Posts();
    ASSERT_EQ(First.Num(), Second.Num());
    for (int32 I = 0; I < First.Num(); ++I) EXPECT_TRUE(First[I].Equals(Second[I], 1e-3));
}

TEST_F(HouseFenceTest, FlatsAndTallBuildingsAreNotFencedButTheirNeighboursGiveWay)
{
    Building(FVector(0, 2000, 0), FenceTestHouse, TEXT("House_B"));
    Fences->BuildFences();
    double Widest = 0.0;
    for (const FVector& Post : Posts()) Widest = FMath::Max(Widest, FMath::Abs(Post.X));
    EXPECT_GE(Widest, 699.0);

    Building(FVector(1200, 2000, 0), TEXT("/Game/Test/Houses/SM_Flat_Test.SM_Flat_Test"));
    Building(FVector(-1200, 2000, 0), TEXT("/Game/Test/Houses/SM_House_Tall.SM_House_Tall"));
    Fences->BuildFences();
    EXPECT_EQ(Fences->HouseCount, 1);
    EXPECT_EQ(Fences->FencedHouseCount, 1);
    // Each neighbour's side lies 750 cm off the house's centre: the fence stops halfway across the gap.
    for (const FVector& Post : Posts()) EXPECT_LE(FMath::Abs(Post.X), 600.0 + 0.5) << *Post.ToString();
}

TEST_F(HouseFenceTest, AShallowFrontGardenHasNoFrontFenceAndItsSidesStartAtTheHouse)
{
    Building(FVector(0, 1300, 0));
    Fences->BuildFences();
    EXPECT_EQ(Fences->FencedHouseCount, 1);
    const TArray<FVector> All = Posts();
    ASSERT_FALSE(All.IsEmpty());
    for (const FVector& Post : All) EXPECT_GE(Post.Y, 900.0 - 0.5) << *Post.ToString();
}

TEST_F(HouseFenceTest, PanelsOnForbiddenGroundOrWithoutRoomAreLeftOut)
{
    struct FCase
    {
        const TCHAR* What;
        const TCHAR* Mesh;
        FVector Location;
        FVector Scale;
        double Yaw;
        bool bBinStore;
    };
    const FCase Cases[] = {
        // across the front fence line
        {TEXT("driveway"), TEXT("/Game/Test/Garden/SM_Test_Driveway.SM_Test_Driveway"), FVector(0, 990, 0), FVector(40, 4, 1), 0, false},
        {TEXT("kerb"), TEXT("/Game/Test/Roads/SM_Test_Kerb.SM_Test_Kerb"), FVector(-2000, 990, 0), FVector(40, 5, 1), 0, false},
        {TEXT("concrete"), TEXT("/Game/Test/Garden/SM_Test_Concrete.SM_Test_Concrete"), FVector(0, 990, 0), FVector(40, 4, 1), 0, false},
        // the back garden a metre up
        {TEXT("raised ground"), TEXT("/Game/Test/Garden/SM_Test_Lawn.SM_Test_Lawn"), FVector(0, 3500, 100), FVector(40, 20, 1), 0, false},
        // a bin store in the front garden facing the road keeps the fence off its access
        {TEXT("bin store"), TEXT("/Game/Test/Garden/SM_Test_BinStore.SM_Test_BinStore"), FVector(550, 1200, 0), FVector(1, 1, 1), -90, true},
    };
    Building(FVector(0, 1800, 0), FenceTestHouse, TEXT("House_C"));
    Fences->BuildFences();
    const int32 Baseline = Fences->PanelCount;
    ASSERT_EQ(Fences->LeftOutPanelCount, 0);
    for (const FCase& Case : Cases)
    {
        AStaticMeshActor* Thing = Ground(Case.Mesh, Case.Location, Case.Scale, Case.Yaw);
        if (Case.bBinStore) Thing->Tags.Add(FName(TEXT("BinStore")));
        Fences->BuildFences();
        EXPECT_GT(Fences->LeftOutPanelCount, 0) << Case.What;
        EXPECT_LT(Fences->PanelCount, Baseline) << Case.What;
        if (Case.bBinStore) { EXPECT_EQ(Fences->BinStoreZones.Num(), 1); }
        Thing->Destroy();
        Play.Step();
    }
}
} // namespace

namespace {
// The fences and the roadworks are the world's collision: a crew member's console may ask how many there
// are, but only the host lays or clears them.
TEST_F(HouseFenceTest, ACrewMembersConsoleMayLookButNotLayOrClear)
{
    Building(FVector(0, 1800, 0));
    Fences->BuildFences();
    const int32 Panels = Fences->PanelCount;
    ASSERT_GT(Panels, 0);
    Play.World()->SetNetMode(NM_Client);
    FLogCapture Log;
    for (const TCHAR* Command : {TEXT("Fences.Rebuild"), TEXT("Fences.Clear"), TEXT("Props.Respawn"), TEXT("Props.Clear")})
    {
        IConsoleManager::Get().ProcessUserConsoleInput(Command, Play.World());
        EXPECT_TRUE(Log.Contains(FString(Command) + TEXT(": only the host can do that"))) << Command;
    }
    EXPECT_EQ(Fences->PanelCount, Panels);
    EXPECT_TRUE(Fences->FenceHost.IsValid());
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Fences.Status"), Play.World());
    EXPECT_TRUE(Log.Contains(Fences->GetStatusLine()));
    Play.World()->SetNetMode(NM_Standalone);
}
} // namespace

namespace {
// A neighbour 140 cm off the house's side leaves 70 cm of side room: no fence on that side, and the back
// fence ends level with the house's side.
TEST_F(HouseFenceTest, SideRoomUnderEightyCentimetresGetsNoSideFence)
{
    Building(FVector(0, 1800, 0), FenceTestHouse, TEXT("House_D"));
    Building(FVector(1040, 1800, 0), TEXT("/Game/Test/Houses/SM_Flat_Test.SM_Flat_Test"));
    Fences->BuildFences();
    ASSERT_EQ(Fences->FencedHouseCount, 1);
    bool bBackReachesTheSide = false;
    for (const FVector& Post : Posts())
    {
        EXPECT_LE(Post.X, 520.0 + 0.5) << *Post.ToString();
        if (Post.X > 455.0) { EXPECT_LT(Post.Y, 1100.0) << "only the front fence runs out that far: " << *Post.ToString(); }
        bBackReachesTheSide |= Post.Y > 2300.0 && FMath::Abs(Post.X - 450.0) < 0.5;
    }
    EXPECT_TRUE(bBackReachesTheSide);
}
} // namespace

namespace {
TEST_F(HouseFenceTest, GroundReachedThroughALandscapeIsAlwaysAcceptable)
{
    Building(FVector(0, 1800, 0), FenceTestHouse, TEXT("House_E"));
    // A driveway across the front line: left out, unless it is a landscape's.
    AStaticMeshActor* Strip = Ground(TEXT("/Game/Test/Garden/SM_Test_Driveway.SM_Test_Driveway"), FVector(0, 990, 0), FVector(40, 4, 1));
    Fences->BuildFences();
    const int32 LeftOut = Fences->LeftOutPanelCount;
    ASSERT_GT(LeftOut, 0);
    Strip->Destroy();
    AActor* Land = Play.Spawn<AActor>(FVector(0, 990, 0));
    auto* Landscape = NewObject<UFenceTestLandscapeComponent>(Land, FName(TEXT("Landscape")));
    Landscape->SetStaticMesh(FenceTestMesh(TEXT("/Game/Test/Garden/SM_Test_Driveway.SM_Test_Driveway")));
    Landscape->SetMobility(EComponentMobility::Movable);
    Land->SetRootComponent(Landscape);
    Landscape->RegisterComponent();
    Land->SetActorLocation(FVector(0, 990, 0));
    Land->SetActorScale3D(FVector(40, 4, 1));
    Play.Step();
    Fences->BuildFences();
    EXPECT_EQ(Fences->LeftOutPanelCount, 0);
}
} // namespace

namespace {
// The back garden on a hillside: panels whose ends lie more than 40 cm apart in height are left out.
TEST_F(HouseFenceTest, PanelsOnASlopeAreLeftOut)
{
    Building(FVector(0, 1800, 0), FenceTestHouse, TEXT("House_F"));
    AStaticMeshActor* Hill = Play.World()->SpawnActor<AStaticMeshActor>(FVector(1000, 3000, 30), FRotator(20, 0, 0));
    Hill->GetStaticMeshComponent()->SetStaticMesh(FenceTestMesh(TEXT("/Game/Test/Garden/SM_Test_Lawn.SM_Test_Lawn")));
    Hill->SetActorScale3D(FVector(20, 30, 1));
    Fences->BuildFences();
    EXPECT_GT(Fences->LeftOutPanelCount, 0);
    // What is laid stands level: no panel's posts differ in height.
    for (const FHouseFenceColourSet& Set : Fences->ColourSets)
        for (int32 I = 0; Set.Posts.IsValid() && I + 1 < Set.Posts->GetInstanceCount(); I += 2)
        {
            FTransform A, B;
            Set.Posts->GetInstanceTransform(I, A, true);
            Set.Posts->GetInstanceTransform(I + 1, B, true);
            EXPECT_NEAR(A.GetLocation().Z, B.GetLocation().Z, 1e-3);
        }
}
} // namespace
