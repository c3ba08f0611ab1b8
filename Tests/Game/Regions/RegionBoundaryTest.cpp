/*
 * Opens the town's level and checks how locked regions are closed off: by blockers on the roads
 * and by walls along the edges of the home tile. Each test makes its own FBoundaryTown, which
 * holds the level, the two region subsystems and the messages they send. Blockers are then asked
 * directly or given time to notice a change, while walls are measured by adding up their instances
 * along one edge. The region settings are shared by the whole process, so a test that edits them
 * has to put them back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Render/HierarchicalInstancedStaticMeshComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/TextRenderComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Regions/RegionBackdropSubsystem.h"
#include "Kelpmoor/Regions/RegionBoundaryBlocker.h"
#include "Kelpmoor/Regions/RegionBoundarySettings.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Regions/WastePile.h"
#include "Support/PlayTest.h"
#include "Support/PrintFString.h"

namespace {
const FName BoundaryUrban(TEXT("UrbanDecayDistrict"));
const FName BoundaryPort(TEXT("PortArea"));

// The message listener keeps the address of this struct, so it has to stay where it was built and
// must not be copied or moved.
struct FBoundaryTown
{
    FPlayTest Play;
    URegionSubsystem* Regions = nullptr;
    URegionBackdropSubsystem* Backdrop = nullptr;
    TArray<FString> Messages;

    FBoundaryTown()
    {
        UseOwnSavedDir();
        UWorld* World = Play.OpenLevel(TEXT("L_World"));
        Regions = Play.GameInstance()->GetSubsystem<URegionSubsystem>();
        Backdrop = World->GetSubsystem<URegionBackdropSubsystem>();
        Regions->OnRegionMessage.AddLambda([this](const FString& Message, bool) { Messages.Add(Message); });
    }

    // With no destination given, the blocker works it out from its place and the way it faces; yaw
    // 0 looks along +X, which is north.
    ARegionBoundaryBlocker* Blocker(const FVector& Where, double Yaw, FName Destination = NAME_None)
    {
        FActorSpawnParameters Params;
        // The actor is held back half spawned so that the destination is already set when
        // FinishSpawning completes its construction.
        Params.bDeferConstruction = true;
        const FTransform At(FRotator(0.0, Yaw, 0.0), Where);
        ARegionBoundaryBlocker* B = Play.World()->SpawnActor<ARegionBoundaryBlocker>(ARegionBoundaryBlocker::StaticClass(), At, Params);
        B->DestinationRegionId = Destination;
        B->FinishSpawning(At);
        return B;
    }

    // The summed length of the wall pieces along one edge of the home tile (yaw and line given).
    double WallLength(double Yaw, bool bAlongY, double LineCoordinate) const
    {
        // Goes through the instances of all wall components and picks out one edge by line and
        // yaw, so it needn't know which component holds which piece.
        double Length = 0.0;
        const float Module = GetDefault<URegionBoundarySettings>()->PerimeterModuleLengthCm;
        for (const auto& Pair : Backdrop->Perimeter)
            for (int32 I = 0; I < Pair.Value->GetInstanceCount(); ++I)
            {
                FTransform T;
                Pair.Value->GetInstanceTransform(I, T, true);
                const double Across = bAlongY ? T.GetLocation().X : T.GetLocation().Y;
                // Brings the difference of the yaws into -180 to 180, since one direction can be
                // written in two ways. A piece at -90 measured against 270 gives -360 + 540 = 180,
                // less 180 = 0, a match.
                const double Turn = std::fmod(T.Rotator().Yaw - Yaw + 540.0, 360.0) - 180.0;
                // The line must agree within 1 cm and the yaw within half a degree, which leaves
                // out the pieces of the adjoining edges. A piece is stretched along its own Y, so
                // that scale times the module is its length.
                if (FMath::Abs(Across - LineCoordinate) < 1.0 && FMath::Abs(Turn) < 0.5)
                    Length += T.GetScale3D().Y * Module;
            }
        return Length;
    }
};

// Gives a reference into the process-wide settings, not a copy: what is written through it is seen
// by all later readers. Id has to be a configured region, as the result of the search is
// dereferenced at once.
FRegionDefinition& BoundaryRegion(FName Id)
{
    return *GetMutableDefault<URegionSettings>()->Regions.FindByPredicate([Id](const FRegionDefinition& R) { return R.RegionId == Id; });
}

// The checklist of a blocker facing into a locked region: its requirements in order, then the Regions screen.
TEST(RegionBoundaryBlocker, TheChecklistListsWhatIsStillNeededAndTheNextStep)
{
    FBoundaryTown Town;
    FRegionDefinition& Port = BoundaryRegion(BoundaryPort);
    // A full copy taken before the edits, written back below once the edited checklists have been
    // checked.
    const FRegionDefinition Kept = Port;
    FRegionRequirement Met, Open;
    Met.Type = ERegionRequirementType::CleanupOperations;
    // None needed counts as met from the start, while the three of the other requirement are still
    // open in a new career.
    Met.Count = 0;
    Open.Type = ERegionRequirementType::CleanupOperations;
    Open.Count = 3;
    Port.Requirements = {Met, Open};

    // It faces north, out of the town into the Port Area.
    ARegionBoundaryBlocker* Blocker = Town.Blocker(FVector(68000, 0, 25), 0.0);
    EXPECT_EQ(Blocker->GetDestinationRegion(), BoundaryPort);
    FRegionRequirementProgress First, Second;
    Town.Regions->EvaluateRequirement(Met, First);
    Town.Regions->EvaluateRequirement(Open, Second);
    FString Next;
    TArray<FString> Lines = Blocker->BuildChecklist(Next);
    // Two requirements and the closing step of opening the region. The next step is the first line
    // still open, here the second requirement.
    ASSERT_EQ(Lines.Num(), 3);
    EXPECT_EQ(Lines[0], TEXT("[DONE] ") + First.Description);
    EXPECT_EQ(Lines[1], TEXT("[    ] ") + Second.Description + TEXT("  (0 / 3)"));
    EXPECT_EQ(Lines[2], TEXT("[    ] Open it on the Regions screen (M): ") + FormatMoney(Port.UnlockFee, 0));
    EXPECT_EQ(Next, Second.Description);

    // With nothing but a met requirement left, opening the region becomes the next step, and a fee
    // of 0 drops the price from its line.
    Port.Requirements = {Met};
    Port.UnlockFee = 0.f;
    Lines = Blocker->BuildChecklist(Next);
    ASSERT_EQ(Lines.Num(), 2);
    EXPECT_EQ(Lines[1], FString(TEXT("[NEXT] Open it on the Regions screen (M)")));
    EXPECT_EQ(Next, FString(TEXT("Open it on the Regions screen (M)")));
    Port = Kept;

    // Up close the checklist shows under the destination's name, with a reminder at most every 90 s; away
    // it hides.
    FPlatformTime::SetTestOverride(1000.0);
    Blocker->UpdateSign(1000.f);
    FString NextNow;
    // The region has its own requirements back by now, so the next step has to be asked for again.
    Blocker->BuildChecklist(NextNow);
    const FString Reminder = TEXT("ROAD CLOSED - the way to Port Area. Next: ") + NextNow;
    // Going away to 60 m and back makes a new approach. At 1089, 89 s after the first reminder, it
    // brings no second one; at 1091 it does.
    Blocker->UpdateSign(6000.f);
    FPlatformTime::SetTestOverride(1089.0);
    Blocker->UpdateSign(1000.f);
    EXPECT_EQ(Town.Messages.FilterByPredicate([&](const FString& M) { return M == Reminder; }).Num(), 1);
    FPlatformTime::SetTestOverride(1091.0);
    Blocker->UpdateSign(6000.f);
    Blocker->UpdateSign(1000.f);
    EXPECT_EQ(Town.Messages.FilterByPredicate([&](const FString& M) { return M == Reminder; }).Num(), 2);
    // A clock left fixed would stand still for the tests that follow in this process.
    FPlatformTime::ClearTestOverride();
    EXPECT_TRUE(Blocker->IsDetailShown());
    EXPECT_TRUE(Blocker->DetailText->Text.ToString().StartsWith(TEXT("TO: PORT AREA\n")));
    Blocker->UpdateSign(6000.f);
    EXPECT_FALSE(Blocker->IsDetailShown());
    EXPECT_FALSE(Blocker->HeadlineText->bHiddenInGame) << "the sign still shows from 160 m";
    Blocker->UpdateSign(17000.f);
    EXPECT_TRUE(Blocker->HeadlineText->bHiddenInGame);
}

TEST(RegionBoundaryBlocker, OpensWithinAQuarterSecondOfTheUnlockWithOneMessage)
{
    FBoundaryTown Town;
    ARegionBoundaryBlocker* Blocker = Town.Blocker(FVector(0, -50000, 25), 270.0, BoundaryUrban);
    Blocker->BlockerType = ERegionBlockerType::SecurityGate;
    // The type was changed after the spawn had finished, so the style has to be applied again for
    // the meshes to fit it.
    Blocker->ApplyStyle();
    Town.Play.Step(2);
    ASSERT_FALSE(Blocker->IsOpen());
    EXPECT_TRUE(Blocker->ClosedMesh->IsCollisionEnabled());
    Town.Regions->GrantRegionAccess(BoundaryUrban);
    // The blocker notices the grant at its own next check, not in the call itself; 0.26 s is a
    // quarter second and a little over.
    Town.Play.StepSeconds(0.26);
    EXPECT_TRUE(Blocker->IsOpen());
    EXPECT_TRUE(Blocker->ClosedMesh->bHiddenInGame);
    EXPECT_FALSE(Blocker->ClosedMesh->IsCollisionEnabled());
    EXPECT_FALSE(Blocker->OpenMesh->bHiddenInGame) << "a security gate has an open form";
    EXPECT_TRUE(Blocker->HeadlineText->bHiddenInGame);
    // A further second gives later checks the chance to announce the road again, and still just
    // one message may be there.
    Town.Play.StepSeconds(1.0);
    EXPECT_EQ(Town.Messages.FilterByPredicate([](const FString& M) { return M == TEXT("The road to Urban Decay District is open."); }).Num(), 1);
}

TEST(RegionBoundaryBlocker, ARoadToNowhereNeverOpensUnlessItsOwnRequirementsAreMet)
{
    FBoundaryTown Town;
    // Ahead and behind both lie in the town.
    ARegionBoundaryBlocker* Blocker = Town.Blocker(FVector(0, 0, 25), 0.0);
    EXPECT_EQ(Blocker->GetDestinationRegion(), NAME_None);
    EXPECT_FALSE(Blocker->EvaluateOpen());
    FString Next;
    EXPECT_EQ(Blocker->BuildChecklist(Next), TArray<FString>{TEXT("No through route")});
    FRegionRequirement Met;
    Met.Type = ERegionRequirementType::CleanupOperations;
    // None needed is met at once, so the blocker's own list opens it although it leads nowhere.
    // The headline's words stay the same.
    Met.Count = 0;
    Blocker->ExtraRequirements = {Met};
    EXPECT_TRUE(Blocker->EvaluateOpen());
    EXPECT_EQ(Blocker->GetHeadline().ToString(), FString(TEXT("ROAD CLOSED")));
}

// The home tile with every neighbour locked: walls along all four edges, 150 cm past each end, gaps at the
// crossings' blockers and the border piles; opening a neighbour or clearing a pile rebuilds them.
TEST(RegionBackdrop, WallsCloseTheLockedEdgesAndGiveWayWhenTheyOpen)
{
    FBoundaryTown Town;
    ASSERT_NE(Town.Backdrop, nullptr);
    Town.Play.Step(2);
    const URegionSettings* Regions = GetDefault<URegionSettings>();
    const double EdgeY = Regions->RegionTileMax.Y - Regions->RegionTileMin.Y;
    const double EdgeX = Regions->RegionTileMax.X - Regions->RegionTileMin.X;
    // The walls stand 150 cm outside the tile and run 150 cm past both ends, which is where the
    // 300 added to each edge's length comes from.
    const double NorthLine = Regions->RegionTileMax.X + 150.0, SouthLine = Regions->RegionTileMin.X - 150.0;
    const double WestLine = Regions->RegionTileMin.Y - 150.0;

    EXPECT_EQ(Town.Backdrop->Tiles.Num(), 8);
    EXPECT_NEAR(Town.WallLength(180.0, true, SouthLine), EdgeY + 300.0, 0.5) << "the world's end";
    // The one crossing takes 2600 cm out of this wall; its blocker fills that gap.
    EXPECT_NEAR(Town.WallLength(0.0, true, NorthLine), EdgeY + 300.0 - 2600.0, 0.5) << "one crossing";
    const double West = Town.WallLength(270.0, false, WestLine);
    EXPECT_LT(West, EdgeX + 300.0 - 4000.0) << "the border piles leave their gap";

    // A cleared pile closes its gap (the region beyond still locked here).
    for (TActorIterator<AWastePile> It(Town.Play.World()); It; ++It)
        It->SetCleared(true);
    // The walls are rebuilt in a later step, not in the call that clears the pile, so time has to
    // pass before measuring.
    Town.Play.StepSeconds(0.6);
    EXPECT_NEAR(Town.WallLength(270.0, false, WestLine), EdgeX + 300.0, 0.5);

    // Opening the Port Area takes the northern wall away, though the area is not loaded.
    Town.Regions->SetRegionUnlocked(BoundaryPort, true);
    Town.Play.StepSeconds(0.6);
    EXPECT_EQ(Town.WallLength(0.0, true, NorthLine), 0.0);
    EXPECT_GT(Town.Backdrop->PerimeterInstanceCount, 0);

    // "Boundary.Refresh" rebuilds the walls though nothing changed.
    TArray<UHierarchicalInstancedStaticMeshComponent*> Before;
    // These pointers are kept for comparison only. None of them may turn up again afterwards,
    // which shows that the walls were made anew and not left standing.
    Town.Backdrop->Perimeter.GenerateValueArray(Before);
    URegionBackdropSubsystem::ConsoleRefresh({}, Town.Play.World());
    Town.Play.Step(1);
    TArray<UHierarchicalInstancedStaticMeshComponent*> After;
    Town.Backdrop->Perimeter.GenerateValueArray(After);
    ASSERT_EQ(After.Num(), Before.Num());
    for (UHierarchicalInstancedStaticMeshComponent* Wall : After)
        EXPECT_FALSE(Before.Contains(Wall));
}

TEST(RegionBackdrop, CrossingsGiveWayToAHandPlacedBlockerAndWallPiecesKeepTheirModule)
{
    FBoundaryTown Town;
    const URegionSettings* Regions = GetDefault<URegionSettings>();
    // The town's northern crossing, with a blocker placed 20 m from its spot.
    const FVector Spot(Regions->RegionTileMax.X, -44983.7, 25.0);
    // Within the 30 m counted around the spot, so a crossing blocker spawned there as well would
    // make two.
    ARegionBoundaryBlocker* Placed = Town.Blocker(Spot + FVector(0, 2000, 0), 0.0);
    Town.Play.Step(2);
    int32 Near = 0, Spawned = 0;
    for (TActorIterator<ARegionBoundaryBlocker> It(Town.Play.World()); It; ++It)
    {
        Near += FVector::Dist2D(It->GetActorLocation(), Spot) < 3000.0 ? 1 : 0;
        Spawned += *It != Placed ? 1 : 0;
    }
    EXPECT_EQ(Near, 1);
    EXPECT_EQ(Spawned, 2) << "the town's two eastern crossings";
    EXPECT_FALSE(Town.Backdrop->SpawnedCrossings.Contains(4));

    UHierarchicalInstancedStaticMeshComponent* Wall = NewObject<UHierarchicalInstancedStaticMeshComponent>(Placed);
    const int32 Before = Town.Backdrop->PerimeterInstanceCount;
    // A stretch of 49 cm is too short for a piece and adds nothing, neither to the component nor
    // to the count.
    Town.Backdrop->PlaceWallSegment(Wall, FVector(0, 0, 0), FVector(0, 49, 0), 0.0);
    EXPECT_EQ(Wall->GetInstanceCount(), 0);
    // Two pieces share the 3000 cm, 1500 each, which is 0.75 of a 2000 cm module. The second one's
    // middle is then at 1500 + 750 = 2250.
    Town.Backdrop->PlaceWallSegment(Wall, FVector(0, 0, 0), FVector(0, 3000, 0), 0.0);
    ASSERT_EQ(Wall->GetInstanceCount(), 2);
    FTransform T;
    Wall->GetInstanceTransform(1, T, true);
    EXPECT_NEAR(T.GetScale3D().Y, 0.75, 1e-6);
    EXPECT_NEAR(T.GetLocation().Y, 2250.0, 1e-6);
    EXPECT_EQ(Town.Backdrop->PerimeterInstanceCount, Before + 2);
}
} // namespace
