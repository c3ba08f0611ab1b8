#include <gtest/gtest.h>

#include <iterator>

#include "Engine/Config/GameUserSettings.h"
#include "Engine/Console/ConsoleManager.h"
#include "Engine/Core/Logging.h"
#include "Engine/Framework/AssetManifest.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Framework/KelpmoorConsoleRegistry.h"
#include "Kelpmoor/Framework/KelpmoorNames.h"
#include "Kelpmoor/World/GraphicsDetailSettings.h"
#include "Kelpmoor/World/GraphicsDetailSubsystem.h"
#include "Engine/Render/HierarchicalInstancedStaticMeshComponent.h"
#include "Kelpmoor/World/Hedge.h"
#include "Support/PlayTest.h"

namespace {
// Meshes of the test town: the detailed tree and its stand-ins, dressing, small props, houses with
// detail tiers and an upper tier.
const char* const TestManifest = R"({"Meshes": {
  "/Game/Meshes/Trees/scene/StaticMeshes/SM_Tree": {"Bounds": {"Min": [-300,-300,0], "Max": [300,300,900]}, "LODs": 4},
  "/Game/Meshes/Trees/Simple/SM_TreeSimple_Round_01": {"Bounds": {"Min": [-300,-300,0], "Max": [300,300,900]}},
  "/Game/Meshes/Trees/Simple/SM_TreeSimple_Round_02": {"Bounds": {"Min": [-300,-300,0], "Max": [300,300,900]}},
  "/Game/Meshes/Trees/Simple/SM_TreeSimple_Oval_01": {"Bounds": {"Min": [-300,-300,0], "Max": [300,300,900]}},
  "/Game/Meshes/Trees/Simple/SM_TreeSimple_Wide_01": {"Bounds": {"Min": [-300,-300,0], "Max": [300,300,900]}},
  "/Game/Meshes/Trees/Simple/SM_HedgeShrubSimple_01": {"Bounds": {"Min": [-100,-100,0], "Max": [100,100,150]}},
  "/Game/Meshes/Trees/Simple/SM_HedgeShrubSimple_02": {"Bounds": {"Min": [-100,-100,0], "Max": [100,100,150]}},
  "/Game/Environment/Details/SM_Rock_01": {"Bounds": {"Min": [-100,-100,0], "Max": [100,100,100]}},
  "/Game/Environment/Details/SM_RoadSign_01": {"Bounds": {"Min": [-100,-100,0], "Max": [100,100,100]}},
  "/Game/Meshes/Props/SM_Crate": {"Bounds": {"Min": [-50,-50,0], "Max": [50,50,100]}},
  "/Game/Meshes/Props/SM_Container": {"Bounds": {"Min": [-300,-120,0], "Max": [300,120,260]}},
  "/Game/Meshes/StreetLife/SM_Garden_Bench": {"Bounds": {"Min": [-250,-60,0], "Max": [250,60,90]}},
  "/Game/Meshes/StreetLife/SM_Garden_Shed": {"Bounds": {"Min": [-60,-60,0], "Max": [60,60,140]}},
  "/Game/Meshes/Houses/SM_House_01": {"Bounds": {"Min": [-500,-500,0], "Max": [500,500,800]}, "LODs": 3},
  "/Game/Meshes/Houses/SM_House_01_Detail": {"Bounds": {"Min": [-500,-500,0], "Max": [500,500,800]}},
  "/Game/Meshes/Houses/SM_House_01_Fine": {"Bounds": {"Min": [-500,-500,0], "Max": [500,500,800]}},
  "/Game/Meshes/Houses/SM_House_02": {"Bounds": {"Min": [-500,-500,0], "Max": [500,500,800]}},
  "/Game/Environment/CityCentre/SM_Tower_Upper": {"Bounds": {"Min": [-500,-500,0], "Max": [500,500,800]}, "LODs": 3},
  "/Game/Environment/CityCentre/SM_Spire_Upper": {"Bounds": {"Min": [-100,-100,0], "Max": [100,100,800]}, "LODs": 2}
}})";

UStaticMesh* Mesh(const FString& Path)
{
    return LoadObject<UStaticMesh>(nullptr, *Path);
}

// Gives "none" for a missing component or mesh, so a failed lookup shows up as a readable mismatch
// instead of a null access.
FString MeshName(const UStaticMeshComponent* Component)
{
    return Component && Component->GetStaticMesh() ? Component->GetStaticMesh()->GetName() : FString(TEXT("none"));
}

// The actor is spawned before it has its mesh. In a builder passed to Open that does not matter,
// as the rules run once the level is up. In a level already open, the spawn event sees an empty
// component, and a refresh is needed afterwards.
AStaticMeshActor* PlaceMesh(UWorld& World, const FString& Path, const FVector& Location)
{
    AStaticMeshActor* Actor = World.SpawnActor<AStaticMeshActor>(Location, FRotator(0, 0, 0));
    Actor->GetStaticMeshComponent()->SetStaticMesh(Mesh(Path));
    return Actor;
}

class GraphicsDetailTest : public ::testing::Test
{
protected:
    // The current settings object is dropped before the class changes, so the next request creates
    // one of the game's own class with default values. Only the two tables that tests edit are
    // saved.
    void SetUp() override
    {
        ASSERT_TRUE(FAssetManifest::Get().AddManifestText(TestManifest));
        UGameUserSettings::ResetGameUserSettings();
        UGameUserSettings::SetGameUserSettingsClass(USorvoGameUserSettings::StaticClass());
        SavedSettings.UpperMinLODByDetail = GetDefault<UGraphicsDetailSettings>()->UpperMinLODByDetail;
        SavedSettings.TreeSwaps = GetDefault<UGraphicsDetailSettings>()->TreeSwaps;
    }

    // The detail settings are a default object, so an edited table would otherwise carry over into
    // the next test.
    void TearDown() override
    {
        UGraphicsDetailSettings* Settings = GetMutableDefault<UGraphicsDetailSettings>();
        Settings->UpperMinLODByDetail = SavedSettings.UpperMinLODByDetail;
        Settings->TreeSwaps = SavedSettings.TreeSwaps;
        UGameUserSettings::ResetGameUserSettings();
        UGameUserSettings::SetGameUserSettingsClass(UGameUserSettings::StaticClass());
    }

    // Builds the level, lets one frame pass and takes the subsystem of the new world. A test that
    // changes settings which matter at level start has to do so before this call.
    void Open(TFunction<void(UWorld&)> Build)
    {
        Play.OpenBuiltLevel(MoveTemp(Build));
        Play.Step(1);
        Detail = UGraphicsDetailSubsystem::Get(Play.World());
        ASSERT_NE(Detail, nullptr);
    }

    // The options are plain fields, so the refresh is what carries them into the level. All three
    // are written each time, which leaves nothing over from an earlier call.
    void SetOptions(EPropDetailLevel PropDetail, bool bSmallPropShadows, ETreeQuality Trees)
    {
        USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
        ASSERT_NE(User, nullptr);
        User->PropDetail = PropDetail;
        User->bSmallPropShadows = bSmallPropShadows;
        User->TreeQuality = Trees;
        UGraphicsDetailSubsystem::RefreshForWorld(Play.World());
    }

    struct
    {
        TArray<int32> UpperMinLODByDetail;
        TArray<FTreeMeshSwap> TreeSwaps;
    } SavedSettings;
    FPlayTest Play;
    UGraphicsDetailSubsystem* Detail = nullptr;
};
} // namespace

TEST(GraphicsDetailCellRule, GroupValueAndSimplePickMatchHandComputedCrcs)
{
    // CRC-32 of the cell as three little-endian int32 (x, y, 0), modulo 10007:
    // (0,0) 2077607535 -> 4230, (1,4) -> 464, (-1,-1) -> 7320, (-7,3) -> 2653.
    struct FGroupCase
    {
        FVector Location;
        float CellCm;
        uint32 Expected;
    };
    // Cells are found by rounding down, not toward zero: (-0.5, -299) lies in cell (-1,-1), where
    // truncation would put it in (0,0) and give 4230. Height plays no part, as the point at z =
    // 5000 shows. The result is a fraction from 0 to just under 1; cell (0,0) gives 4230 / 10007,
    // about 0.423.
    const FGroupCase Groups[] = {
        {FVector(0, 0, 0), 300.f, 4230},       {FVector(299.9, 299.9, 5000), 300.f, 4230},
        {FVector(450, 1200, 0), 300.f, 464},   {FVector(-0.5, -299, 0), 300.f, 7320},
        {FVector(-2001, 950, 0), 300.f, 2653}, {FVector(-1, -1, 0), 100.f, 7320},
    };
    for (const FGroupCase& Case : Groups)
        EXPECT_FLOAT_EQ(UGraphicsDetailSubsystem::GetGroupValue(Case.Location, Case.CellCm),
                        float(Case.Expected) / 10007.f)
            << Case.Location.X << "," << Case.Location.Y;

    // Simple meshes use the 1 m cell: (1,-3) -> 8048, (0,0) -> 4230, (12,7) -> 1948, (-5,-9) -> 6912.
    struct FPickCase
    {
        FVector Location;
        int32 Count;
        int32 Expected;
    };
    // The index is the cell's fraction times the count, rounded down, and not a remainder: 8048 /
    // 10007 * 4 = 3.2 gives 3, where 8048 modulo 4 would give 0. As the fraction stays below 1,
    // the index stays below the count. A count of 0 also gives 0, which is no valid index into an
    // empty list, so the caller has to check for that.
    const FPickCase Picks[] = {
        {FVector(150, -250, 0), 4, 3},  {FVector(150, -250, 0), 2, 1},  {FVector(99, 0, 0), 4, 1},
        {FVector(1250, 777, 0), 4, 0},  {FVector(-401, -801, 0), 4, 2}, {FVector(-401, -801, 0), 1, 0},
        {FVector(-401, -801, 0), 0, 0},
    };
    for (const FPickCase& Case : Picks)
        EXPECT_EQ(UGraphicsDetailSubsystem::PickSimpleIndex(Case.Location, Case.Count), Case.Expected)
            << Case.Location.X << "," << Case.Location.Y << " of " << Case.Count;
}

// Pins the shipped defaults that the other tests build on. The order of the simple meshes matters
// as much as their number, because the picked index points into these lists; reordering them would
// change which tree stands where.
TEST(GraphicsDetailSettings, DefaultsAndSimpleTreePaths)
{
    const UGraphicsDetailSettings* Settings = GetDefault<UGraphicsDetailSettings>();
    EXPECT_EQ(Settings->FirstRunQualityLevel, 2);
    EXPECT_EQ(Settings->FirstRunPropDetail, 1);
    EXPECT_FLOAT_EQ(Settings->SmallPropMaxSizeCm, 150.f);
    EXPECT_EQ(Settings->SmallPropMeshKeywords.Num(), 14);
    EXPECT_EQ(Settings->KeepShadowMeshKeywords.Num(), 3);
    EXPECT_EQ(Settings->DressingPathPrefixes.Num(), 9);
    EXPECT_EQ(Settings->DressingExcludeKeywords.Num(), 10);
    EXPECT_FLOAT_EQ(Settings->LowDressingFraction, 0.35f);
    EXPECT_FLOAT_EQ(Settings->MediumDressingFraction, 0.65f);
    EXPECT_FLOAT_EQ(Settings->DressingGroupCellCm, 300.f);
    EXPECT_EQ(Settings->LowMinLOD, 1);
    // Indexed by detail level, Low first, so a lower detail forces a coarser LOD.
    EXPECT_EQ(Settings->UpperMinLODByDetail, (TArray<int32>{2, 1, 0}));
    ASSERT_EQ(Settings->TreeSwaps.Num(), 1);
    const FTreeMeshSwap& Swap = Settings->TreeSwaps[0];
    EXPECT_EQ(Swap.Detailed.ToString(), FString(TEXT("/Game/Meshes/Trees/scene/StaticMeshes/SM_Tree.SM_Tree")));
    ASSERT_EQ(Swap.SimpleTrees.Num(), 4);
    EXPECT_EQ(Swap.SimpleTrees[2].ToString(),
              FString(TEXT("/Game/Meshes/Trees/Simple/SM_TreeSimple_Oval_01.SM_TreeSimple_Oval_01")));
    ASSERT_EQ(Swap.SimpleHedgeShrubs.Num(), 2);
    EXPECT_EQ(Swap.SimpleHedgeShrubs[1].ToString(),
              FString(TEXT("/Game/Meshes/Trees/Simple/SM_HedgeShrubSimple_02.SM_HedgeShrubSimple_02")));
}

TEST(GraphicsDetailSubsystemCreation, OnlyGameAndPlayInEditorWorlds)
{
    // The question goes to the class default object, as it has to be answered before any instance
    // exists.
    const UGraphicsDetailSubsystem* Default = GetDefault<UGraphicsDetailSubsystem>();
    const TPair<EWorldType::Type, bool> Cases[] = {{EWorldType::Game, true},         {EWorldType::PIE, true},
                                                   {EWorldType::Editor, false},      {EWorldType::EditorPreview, false},
                                                   {EWorldType::GamePreview, false}, {EWorldType::Inactive, false}};
    for (const auto& Case : Cases)
    {
        UWorld* World = NewObject<UWorld>();
        World->WorldType = Case.Key;
        EXPECT_EQ(Default->ShouldCreateSubsystem(World), Case.Value) << int32(Case.Key);
        // No level owns this world, so it is marked for the garbage collector by hand.
        World->MarkAsGarbage();
    }
    EXPECT_FALSE(Default->ShouldCreateSubsystem(nullptr));
}

// The values applied match FirstRunQualityLevel 2 and FirstRunPropDetail 1, the latter being
// Medium. The version number stored with the user's settings records that the defaults were given.
TEST_F(GraphicsDetailTest, FirstRunDefaultsAreAppliedOnceAtBeginPlay)
{
    Open([](UWorld&) {});
    const USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    EXPECT_EQ(User->GraphicsDefaultsVersion, 1);
    EXPECT_EQ(User->GetOverallScalabilityLevel(), 2);
    EXPECT_EQ(User->PropDetail, EPropDetailLevel::Medium);
}

TEST_F(GraphicsDetailTest, TreesSwapToTheSameSubstituteAndBackToTheAuthoredMesh)
{
    AStaticMeshActor* Tree = nullptr;
    AHedge* Hedge = nullptr;
    UStaticMeshComponent* HedgeMesh = nullptr;
    Open([&](UWorld& World) {
        Tree = PlaceMesh(World, TEXT("/Game/Meshes/Trees/scene/StaticMeshes/SM_Tree"), FVector(-401, -801, 0));
        // A hedge grows its shrubs from the same tree mesh.
        Hedge = World.SpawnActor<AHedge>(FVector(150, -250, 0), FRotator(0, 0, 0));
        // The hedge's shrubs are reached through the base component type, so the same checks serve
        // for both the tree and the hedge.
        HedgeMesh = Hedge->Shrubs;
    });
    UStaticMeshComponent* TreeMesh = Tree->GetStaticMeshComponent();
    // Later checks compare against this object itself, so the return has to bring back the very
    // mesh that was authored and not merely one with the same name.
    UStaticMesh* Authored = Mesh(TEXT("/Game/Meshes/Trees/scene/StaticMeshes/SM_Tree"));

    // Simple by default: the tree's 1 m cell (-5,-9) picks the third tree, the hedge's (1,-3) the second shrub.
    EXPECT_EQ(MeshName(TreeMesh), FString(TEXT("SM_TreeSimple_Oval_01")));
    EXPECT_EQ(MeshName(HedgeMesh), FString(TEXT("SM_HedgeShrubSimple_02")));
    EXPECT_TRUE(TreeMesh->IsRegistered());
    EXPECT_EQ(Detail->GetTreeSwapCount(), 2);

    SetOptions(EPropDetailLevel::Medium, false, ETreeQuality::Detailed);
    EXPECT_EQ(TreeMesh->GetStaticMesh(), Authored);
    EXPECT_EQ(HedgeMesh->GetStaticMesh(), Authored);
    EXPECT_EQ(Detail->GetTreeSwapCount(), 0);

    SetOptions(EPropDetailLevel::Medium, false, ETreeQuality::Simple);
    EXPECT_EQ(MeshName(TreeMesh), FString(TEXT("SM_TreeSimple_Oval_01")));
    EXPECT_EQ(MeshName(HedgeMesh), FString(TEXT("SM_HedgeShrubSimple_02")));
    // Applying again changes nothing.
    UGraphicsDetailSubsystem::RefreshForWorld(Play.World());
    EXPECT_EQ(MeshName(TreeMesh), FString(TEXT("SM_TreeSimple_Oval_01")));
    EXPECT_EQ(Detail->GetTreeSwapCount(), 2);

    SetOptions(EPropDetailLevel::Medium, false, ETreeQuality::Detailed);
    EXPECT_EQ(TreeMesh->GetStaticMesh(), Authored);
}

TEST_F(GraphicsDetailTest, TreesKeepTheirAuthoredMeshWhenNoSubstituteLoads)
{
    // The tree's stand-in is not in the content and the hedge has no stand-ins at all.
    FTreeMeshSwap& Swap = GetMutableDefault<UGraphicsDetailSettings>()->TreeSwaps[0];
    Swap.SimpleTrees = {TSoftObjectPtr<UStaticMesh>(
        FSoftObjectPath(TEXT("/Game/Meshes/Trees/Simple/SM_TreeSimple_Missing.SM_TreeSimple_Missing")))};
    Swap.SimpleHedgeShrubs.Empty();
    AStaticMeshActor* Tree = nullptr;
    UStaticMeshComponent* HedgeMesh = nullptr;
    Open([&](UWorld& World) {
        Tree = PlaceMesh(World, TEXT("/Game/Meshes/Trees/scene/StaticMeshes/SM_Tree"), FVector(0, 0, 0));
        AHedge* Hedge = World.SpawnActor<AHedge>(FVector(5000, 0, 0), FRotator(0, 0, 0));
        HedgeMesh = NewObject<UStaticMeshComponent>(Hedge);
        // Ownership and registration are done by hand here, because the component is created
        // outside the actor's constructor.
        Hedge->AddOwnedComponent(HedgeMesh);
        Hedge->SetRootComponent(HedgeMesh);
        HedgeMesh->RegisterComponent();
        HedgeMesh->SetStaticMesh(Mesh(TEXT("/Game/Meshes/Trees/scene/StaticMeshes/SM_Tree")));
    });
    for (UStaticMeshComponent* Component : {Tree->GetStaticMeshComponent(), HedgeMesh})
    {
        EXPECT_EQ(MeshName(Component), FString(TEXT("SM_Tree")));
        EXPECT_TRUE(Component->IsRegistered());
    }
    EXPECT_EQ(Detail->GetTreeSwapCount(), 0);
}

// The largest scaled side is held against 150 cm. The container is 600 cm long, so at scale 0.2 it
// measures 120 and counts as small. A name keyword makes the 500 cm bench small regardless of
// size, and a keep keyword beats both: the shed stays under 150 and contains "Garden_", yet keeps
// its shadow.
TEST_F(GraphicsDetailTest, SmallPropShadowsFollowNameAndScaledSize)
{
    struct FCase
    {
        const TCHAR* Path;
        FVector Scale;
        bool bSmall;
    };
    const FCase Cases[] = {
        {TEXT("/Game/Meshes/Props/SM_Crate"), FVector(1, 1, 1), true},           // 100 cm tall
        {TEXT("/Game/Meshes/Props/SM_Crate"), FVector(1, 1, 2), false},          // 200 cm once scaled
        {TEXT("/Game/Meshes/Props/SM_Container"), FVector(0.2, 0.2, 0.2), true}, // 120 cm once scaled
        {TEXT("/Game/Meshes/Props/SM_Container"), FVector(1, 1, 1), false},
        {TEXT("/Game/Meshes/StreetLife/SM_Garden_Bench"), FVector(1, 1, 1), true}, // "Garden_" whatever its size
        {TEXT("/Game/Meshes/StreetLife/SM_Garden_Shed"), FVector(1, 1, 1), false}, // "Garden_Shed" keeps its shadow
    };
    TArray<AStaticMeshActor*> Actors;
    Open([&](UWorld& World) {
        for (int32 i = 0; i < int32(std::size(Cases)); ++i)
        {
            // Far apart and outside any dressing path, so only the shadow rule acts.
            AStaticMeshActor* Actor = PlaceMesh(World, Cases[i].Path, FVector(i * 5000.0, 0, 0));
            Actor->SetActorScale3D(Cases[i].Scale);
            Actors.Add(Actor);
        }
    });
    for (int32 i = 0; i < int32(std::size(Cases)); ++i)
        EXPECT_EQ(Actors[i]->GetStaticMeshComponent()->CastShadow, !Cases[i].bSmall) << Cases[i].Path;
    // The unscaled crate, the shrunken container and the bench.
    EXPECT_EQ(Detail->GetShadowsOffCount(), 3);

    SetOptions(EPropDetailLevel::Medium, true, ETreeQuality::Simple);
    for (int32 i = 0; i < int32(std::size(Cases)); ++i)
        EXPECT_TRUE(Actors[i]->GetStaticMeshComponent()->CastShadow) << Cases[i].Path;
    EXPECT_EQ(Detail->GetShadowsOffCount(), 0);

    // A prop authored without a shadow is never ours to switch on.
    Actors[0]->GetStaticMeshComponent()->SetCastShadow(false);
    // One round of off and on. Only shadows that the off pass itself removed may come back, so a
    // component found without a shadow must not be recorded as switched off.
    SetOptions(EPropDetailLevel::Medium, false, ETreeQuality::Simple);
    SetOptions(EPropDetailLevel::Medium, true, ETreeQuality::Simple);
    EXPECT_FALSE(Actors[0]->GetStaticMeshComponent()->CastShadow);
}

// Places 400 rocks, one to a cell, in cells -10 to 9 on both axes. A rock is hidden when its
// cell's group value reaches the share for the detail level. Cell (0,0), at 0.423, is thus hidden
// at Low (0.35) and shown at Medium (0.65).
TEST_F(GraphicsDetailTest, DressingThinsByCellAndComesBackWithItsCollision)
{
    const float Cell = GetDefault<UGraphicsDetailSettings>()->DressingGroupCellCm;
    TArray<AStaticMeshActor*> Rocks;
    AStaticMeshActor* Sign = nullptr;
    AActor* NotAStaticMeshActor = nullptr;
    Open([&](UWorld& World) {
        for (int32 X = 0; X < 20; ++X)
            for (int32 Y = 0; Y < 20; ++Y)
            {
                // The 10 cm offset keeps each rock off the cell edges, where rounding could move
                // it into a neighbouring cell.
                AStaticMeshActor* Rock = PlaceMesh(World, TEXT("/Game/Environment/Details/SM_Rock_01"),
                                                   FVector((X - 10) * Cell + 10, (Y - 10) * Cell + 10, 0));
                // Half of the rocks get another collision mode, so a restore that used one fixed
                // mode for all would be noticed at the end.
                if ((X + Y) % 2)
                    Rock->GetStaticMeshComponent()->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
                Rocks.Add(Rock);
            }
        // The sign and the plain actor both stand in cell (0,0), which Low hides, so their
        // visibility tests their exemption and not a lucky cell. The sign shares the rocks' folder
        // but is excluded by name. The other actor wears the rock mesh but is no AStaticMeshActor.
        Sign = PlaceMesh(World, TEXT("/Game/Environment/Details/SM_RoadSign_01"), FVector(10, 10, 0));
        NotAStaticMeshActor = World.SpawnActor<AActor>(FVector(10, 10, 0), FRotator(0, 0, 0));
        UStaticMeshComponent* Component = NewObject<UStaticMeshComponent>(NotAStaticMeshActor);
        NotAStaticMeshActor->AddOwnedComponent(Component);
        NotAStaticMeshActor->SetRootComponent(Component);
        Component->RegisterComponent();
        Component->SetStaticMesh(Mesh(TEXT("/Game/Environment/Details/SM_Rock_01")));
    });
    // Recomputes for each rock whether the rule hides it and compares that with the component. The
    // overall share is only approximate, since the cells spread by hash: 0.08 of 400 rocks allows
    // 32 either way, so 108 to 172 shown at Low. The hidden count has to match exactly.
    auto ExpectShare = [&](EPropDetailLevel Level, float Share) {
        SetOptions(Level, false, ETreeQuality::Simple);
        int32 Shown = 0;
        for (AStaticMeshActor* Rock : Rocks)
        {
            UStaticMeshComponent* C = Rock->GetStaticMeshComponent();
            const bool bHidden =
                Share < 1.f && UGraphicsDetailSubsystem::GetGroupValue(Rock->GetActorLocation(), Cell) >= Share;
            EXPECT_EQ(C->GetVisibleFlag(), !bHidden);
            if (bHidden)
            {
                EXPECT_EQ(C->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
            }
            Shown += C->GetVisibleFlag() ? 1 : 0;
        }
        EXPECT_NEAR(float(Shown) / Rocks.Num(), Share, 0.08f) << int32(Level);
        EXPECT_EQ(Detail->GetHiddenDressingCount(), Rocks.Num() - Shown);
        EXPECT_TRUE(Sign->GetStaticMeshComponent()->GetVisibleFlag());
        EXPECT_TRUE(NotAStaticMeshActor->FindComponentByClass<UStaticMeshComponent>()->GetVisibleFlag());
    };
    // The order matters. Medium has to bring back rocks that Low had hidden, and the second Low
    // hides some again, so the authored collision has to survive repeated hiding before High shows
    // everything.
    ExpectShare(EPropDetailLevel::Low, 0.35f);
    ExpectShare(EPropDetailLevel::Medium, 0.65f);
    ExpectShare(EPropDetailLevel::Low, 0.35f);
    ExpectShare(EPropDetailLevel::High, 1.f);
    // The inner loop ran over Y, so index i is X * 20 + Y; rock 21 is X 1, Y 1, an even sum that
    // keeps the component's default mode.
    for (int32 i = 0; i < Rocks.Num(); ++i)
    {
        const int32 X = i / 20, Y = i % 20;
        EXPECT_EQ(Rocks[i]->GetStaticMeshComponent()->GetCollisionEnabled(),
                  (X + Y) % 2 ? ECollisionEnabled::QueryOnly : ECollisionEnabled::QueryAndPhysics);
    }
}

TEST_F(GraphicsDetailTest, PropsOfPawnsAtAnyDepthAreNeverTouched)
{
    APawn* Pawn = nullptr;
    AStaticMeshActor* Carried = nullptr;
    AStaticMeshActor* CarriedByCarried = nullptr;
    Open([&](UWorld& World) {
        Pawn = World.SpawnActor<APawn>(FVector(0, 0, 0), FRotator(0, 0, 0));
        UStaticMeshComponent* Body = NewObject<UStaticMeshComponent>(Pawn);
        Pawn->AddOwnedComponent(Body);
        Pawn->SetRootComponent(Body);
        Body->RegisterComponent();
        Body->SetStaticMesh(Mesh(TEXT("/Game/Meshes/Props/SM_Crate")));
        Carried = PlaceMesh(World, TEXT("/Game/Meshes/Props/SM_Crate"), FVector(0, 0, 0));
        Carried->AttachToActor(Pawn, FAttachmentTransformRules(EAttachmentRule::KeepWorld, false));
        CarriedByCarried = PlaceMesh(World, TEXT("/Game/Meshes/Trees/scene/StaticMeshes/SM_Tree"), FVector(0, 0, 0));
        CarriedByCarried->AttachToActor(Carried, FAttachmentTransformRules(EAttachmentRule::KeepWorld, false));
    });
    SetOptions(EPropDetailLevel::Low, false, ETreeQuality::Simple);
    EXPECT_TRUE(Pawn->FindComponentByClass<UStaticMeshComponent>()->CastShadow);
    EXPECT_TRUE(Carried->GetStaticMeshComponent()->CastShadow);
    EXPECT_EQ(MeshName(CarriedByCarried->GetStaticMeshComponent()), FString(TEXT("SM_Tree")));
    EXPECT_EQ(Detail->GetShadowsOffCount(), 0);
    EXPECT_EQ(Detail->GetTreeSwapCount(), 0);
}

// The table entry for the detail level is capped at the mesh's last LOD. At Low the entry is 2:
// the tower, with LODs 0 to 2, takes 2, while the spire has only 0 and 1 and takes 1.
TEST_F(GraphicsDetailTest, UpperTiersTakeTheirMinimumLODByDetailWithinTheMesh)
{
    UStaticMeshComponent* Tower = nullptr;
    UStaticMeshComponent* Spire = nullptr;
    Open([&](UWorld& World) {
        Tower = PlaceMesh(World, TEXT("/Game/Environment/CityCentre/SM_Tower_Upper"), FVector(0, 0, 0))
                    ->GetStaticMeshComponent();
        Spire = PlaceMesh(World, TEXT("/Game/Environment/CityCentre/SM_Spire_Upper"), FVector(5000, 0, 0))
                    ->GetStaticMeshComponent();
        // The tag is what marks a component as an upper tier, so it has to be set before the rules
        // first run.
        Tower->ComponentTags.Add(FKelpmoorNames::KP_TierUpper);
        Spire->ComponentTags.Add(FKelpmoorNames::KP_TierUpper);
    });
    struct FCase
    {
        EPropDetailLevel Level;
        int32 TowerMin; // 3 LODs
        int32 SpireMin; // 2 LODs: capped at its last
    };
    // High clears what the earlier levels set, both the number and the override flag, and the last
    // Low shows that it can be set again.
    const FCase Cases[] = {{EPropDetailLevel::Low, 2, 1},
                           {EPropDetailLevel::Medium, 1, 1},
                           {EPropDetailLevel::High, 0, 0},
                           {EPropDetailLevel::Low, 2, 1}};
    for (const FCase& Case : Cases)
    {
        SetOptions(Case.Level, false, ETreeQuality::Simple);
        EXPECT_EQ(Tower->MinLOD, Case.TowerMin) << int32(Case.Level);
        EXPECT_EQ(Tower->bOverrideMinLOD, Case.TowerMin > 0) << int32(Case.Level);
        EXPECT_EQ(Spire->MinLOD, Case.SpireMin) << int32(Case.Level);
        EXPECT_EQ(Spire->bOverrideMinLOD, Case.SpireMin > 0) << int32(Case.Level);
    }
    // Upper tiers take no other rule, not even the tiered-building one of their path.
    EXPECT_EQ(Detail->GetTierComponentCount(), 0);

    // A table too short for the detail level gives no override.
    GetMutableDefault<UGraphicsDetailSettings>()->UpperMinLODByDetail = {2};
    // The last case left the tower at 2. Medium looks for a second entry that the table no longer
    // has, so the old override has to be cleared and not merely left as it was.
    SetOptions(EPropDetailLevel::Medium, false, ETreeQuality::Simple);
    EXPECT_EQ(Tower->MinLOD, 0);
    EXPECT_FALSE(Tower->bOverrideMinLOD);
}

// The extra tiers are found by name: the house mesh has "_Detail" and "_Fine" counterparts in the
// manifest, and each becomes a tagged component attached to the house's own. The second house has
// no counterparts and keeps its single component.
TEST_F(GraphicsDetailTest, DetailTiersAttachOnceAndShowByDetail)
{
    AStaticMeshActor* House = nullptr;
    AStaticMeshActor* PlainHouse = nullptr;
    Open([&](UWorld& World) {
        House = PlaceMesh(World, TEXT("/Game/Meshes/Houses/SM_House_01"), FVector(0, 0, 0));
        // Differs from the mode expected of the fine tier below, which shows that a tier does not
        // take over the collision of the house.
        House->GetStaticMeshComponent()->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
        PlainHouse = PlaceMesh(World, TEXT("/Game/Meshes/Houses/SM_House_02"), FVector(5000, 0, 0));
    });
    UStaticMeshComponent* Source = House->GetStaticMeshComponent();
    UStaticMeshComponent* DetailTier = House->FindComponentByTag<UStaticMeshComponent>(FKelpmoorNames::KP_TierDetail);
    UStaticMeshComponent* FineTier = House->FindComponentByTag<UStaticMeshComponent>(FKelpmoorNames::KP_TierFine);
    ASSERT_NE(DetailTier, nullptr);
    ASSERT_NE(FineTier, nullptr);
    EXPECT_EQ(MeshName(DetailTier), FString(TEXT("SM_House_01_Detail")));
    EXPECT_EQ(MeshName(FineTier), FString(TEXT("SM_House_01_Fine")));
    EXPECT_EQ(DetailTier->GetAttachParent(), Source);
    EXPECT_TRUE(DetailTier->IsRegistered());
    EXPECT_EQ(Detail->GetTierComponentCount(), 2);
    TArray<UStaticMeshComponent*> PlainComponents;
    PlainHouse->GetComponents(PlainComponents);
    EXPECT_EQ(PlainComponents.Num(), 1);

    struct FCase
    {
        EPropDetailLevel Level;
        bool bDetailShown;
        bool bFineShown;
        int32 SourceMinLOD; // houses skip their best LOD at Low
    };
    // Ends on High after Low, so hidden tiers have to return with their collision. Low also raises
    // the house's minimum LOD to 1, which needs a mesh with more than one LOD.
    const FCase Cases[] = {{EPropDetailLevel::Medium, true, false, 0},
                           {EPropDetailLevel::High, true, true, 0},
                           {EPropDetailLevel::Low, false, false, 1},
                           {EPropDetailLevel::High, true, true, 0}};
    for (const FCase& Case : Cases)
    {
        SetOptions(Case.Level, false, ETreeQuality::Simple);
        EXPECT_EQ(DetailTier->GetVisibleFlag(), Case.bDetailShown) << int32(Case.Level);
        EXPECT_EQ(FineTier->GetVisibleFlag(), Case.bFineShown) << int32(Case.Level);
        EXPECT_EQ(FineTier->GetCollisionEnabled(),
                  Case.bFineShown ? ECollisionEnabled::QueryAndPhysics : ECollisionEnabled::NoCollision);
        EXPECT_EQ(Source->MinLOD, Case.SourceMinLOD) << int32(Case.Level);
        EXPECT_EQ(Source->bOverrideMinLOD, Case.SourceMinLOD > 0) << int32(Case.Level);
        // A single-LOD house has no LOD to skip.
        EXPECT_FALSE(PlainHouse->GetStaticMeshComponent()->bOverrideMinLOD);
    }
    // Still two tiers after four refreshes: a refresh reuses the attached components. The house
    // then has three in all, its own mesh and the two tiers.
    EXPECT_EQ(Detail->GetTierComponentCount(), 2);
    TArray<UStaticMeshComponent*> HouseComponents;
    House->GetComponents(HouseComponents);
    EXPECT_EQ(HouseComponents.Num(), 3);
}

TEST_F(GraphicsDetailTest, SpawnedActorsAndConsoleCommands)
{
    Open([](UWorld&) {});
    AStaticMeshActor* Crate = PlaceMesh(*Play.World(), TEXT("/Game/Meshes/Props/SM_Crate"), FVector(0, 0, 0));
    // The spawn event runs before the mesh is set here, so the console refresh picks it up.
    FKelpmoorConsoleRegistry::RegisterAll();
    FLogCapture Log;
    ASSERT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Graphics.Detail.Refresh"), Play.World()));
    EXPECT_FALSE(Crate->GetStaticMeshComponent()->CastShadow);
    ASSERT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Graphics.Detail.Report"), Play.World()));
    // The report has to count the crate that the refresh before it has just handled.
    EXPECT_TRUE(Log.Contains(TEXT("1 small prop shadows off"))) << Log.GetFormattedLines().Num();
    EXPECT_FALSE(Log.Contains(TEXT("not available yet")));
}

TEST_F(GraphicsDetailTest, SpawnedActorIsAppliedAtOnce)
{
    Open([](UWorld&) {});
    FActorSpawnParameters Params;
    // Deferring holds back the spawn event until FinishSpawning, so the tree already has its mesh
    // when the subsystem sees it. No refresh is called here, which leaves the spawn event as the
    // only thing that can swap the mesh.
    Params.bDeferConstruction = true;
    AStaticMeshActor* Tree =
        Play.World()->SpawnActor<AStaticMeshActor>(AStaticMeshActor::StaticClass(), FTransform::Identity, Params);
    ASSERT_NE(Tree, nullptr);
    Tree->GetStaticMeshComponent()->SetStaticMesh(Mesh(TEXT("/Game/Meshes/Trees/scene/StaticMeshes/SM_Tree")));
    Tree->FinishSpawning(FTransform::Identity);
    EXPECT_TRUE(MeshName(Tree->GetStaticMeshComponent()).StartsWith(TEXT("SM_TreeSimple_")));
}

TEST_F(GraphicsDetailTest, WithoutGameUserSettingsTheFallbacksApply)
{
    // Undoes what SetUp chose, before the level opens. The base settings class has none of the
    // detail options, so the subsystem has to use its own fallbacks: simple trees, no small-prop
    // shadows and Medium detail.
    UGameUserSettings::ResetGameUserSettings();
    UGameUserSettings::SetGameUserSettingsClass(UGameUserSettings::StaticClass());
    AStaticMeshActor* Tree = nullptr;
    AStaticMeshActor* Crate = nullptr;
    AStaticMeshActor* House = nullptr;
    Open([&](UWorld& World) {
        Tree = PlaceMesh(World, TEXT("/Game/Meshes/Trees/scene/StaticMeshes/SM_Tree"), FVector(0, 0, 0));
        Crate = PlaceMesh(World, TEXT("/Game/Meshes/Props/SM_Crate"), FVector(5000, 0, 0));
        House = PlaceMesh(World, TEXT("/Game/Meshes/Houses/SM_House_01"), FVector(10000, 0, 0));
    });
    EXPECT_TRUE(MeshName(Tree->GetStaticMeshComponent()).StartsWith(TEXT("SM_TreeSimple_")));
    EXPECT_FALSE(Crate->GetStaticMeshComponent()->CastShadow);
    // Medium: the "_Detail" tier shows, the "_Fine" one does not.
    EXPECT_TRUE(House->FindComponentByTag<UStaticMeshComponent>(FKelpmoorNames::KP_TierDetail)->GetVisibleFlag());
    EXPECT_FALSE(House->FindComponentByTag<UStaticMeshComponent>(FKelpmoorNames::KP_TierFine)->GetVisibleFlag());
}
