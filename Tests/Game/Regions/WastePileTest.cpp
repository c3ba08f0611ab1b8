/*
 * Tests for waste piles, run in a real world that FPileWorld opens for each test. Piles are
 * spawned half-built, given their region, tier and seed, and then finished. After that the tests
 * clear them directly, through the console functions or with a driven sweeper. Clearing flows from
 * the pile to the region, milestone and border subsystems, so most checks read those, along with
 * the region messages that FPileWorld gathers in the order they arrive. Set-up order matters
 * throughout, because a pile's region and saved id must be in place before it begins play.
 */
#include <gtest/gtest.h>

#include "Engine/Framework/Engine.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Render/InstancedStaticMeshComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Events/MilestoneSubsystem.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Regions/WastePile.h"
#include "Kelpmoor/Regions/WastePileBorderSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"
#include "Support/PlayTest.h"
#include "Support/PrintFString.h"

namespace {
const FName PileUrban(TEXT("UrbanDecayDistrict"));
const FName PileIndustrial(TEXT("IndustrialSector"));

// A fresh world for one test, with the subsystems that piles report to. The message handler
// captures `this`, so an instance has to stay where it was built and must not be copied or moved.
struct FPileWorld
{
    FPlayTest Play;
    URegionSubsystem* Regions = nullptr;
    UMilestoneSubsystem* Milestones = nullptr;
    UWastePileBorderSubsystem* Borders = nullptr;
    TArray<FString> Messages;

    FPileWorld()
    {
        // Comes before the level opens, so the world spends its whole life with KP_SAVED_DIR
        // pointing at this test's emptied folder. Otherwise piles cleared by an earlier run could
        // be read back as cleared.
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld&) {});
        Regions = Play.GameInstance()->GetSubsystem<URegionSubsystem>();
        Milestones = Play.GameInstance()->GetSubsystem<UMilestoneSubsystem>();
        Borders = Play.World()->GetSubsystem<UWastePileBorderSubsystem>();
        Regions->OnRegionMessage.AddLambda([this](const FString& Message, bool) { Messages.Add(Message); });
    }

    // A pile set up before it begins play.
    AWastePile* Pile(const FVector& Where, FName Unlocks, FName Inside = NAME_None,
                     EWastePileTier Tier = EWastePileTier::Border, int32 Seed = 1337)
    {
        FActorSpawnParameters Params;
        Params.bDeferConstruction = true;
        const FTransform At(FQuat::Identity, Where);
        AWastePile* P = Play.World()->SpawnActor<AWastePile>(AWastePile::StaticClass(), At, Params);
        P->UnlocksRegionId = Unlocks;
        P->InsideRegionId = Inside;
        P->Tier = Tier;
        P->Seed = Seed;
        // A small heap keeps the tests quick. The tier test also relies on this number, since a
        // border pile has to keep it when the preset is applied.
        P->PieceCount = 300;
        P->FinishSpawning(At);
        return P;
    }

    bool Said(const FString& Line) const { return Messages.Contains(Line); }
};

// Turns the mounds and pieces into one string, so that two heaps can be compared with a single
// check. Positions are rounded to a few decimals, and the order of mounds and pieces counts as
// well.
FString PileHeapDigest(const AWastePile* Pile)
{
    FString Digest;
    for (const AWastePile::FMound& M : Pile->GetMounds())
        Digest += FString::Printf(TEXT("m%.3f,%.3f,%.3f,%.3f,%.3f;"), M.CentreX, M.CentreY, M.RadiusX, M.RadiusY, M.Height);
    for (const AWastePile::FPiece& Piece : Pile->GetPieces())
    {
        FTransform T;
        // The false asks for the transform relative to the component. In world space two equal
        // heaps 20000 cm apart would give different digests.
        Piece.Component->GetInstanceTransform(Piece.InstanceIndex, T, false);
        Digest += FString::Printf(TEXT("p%.4f@%s;"), Piece.ClearAt, *T.GetLocation().ToString());
    }
    return Digest;
}

TEST(WastePile, OneSeedGivesOneHeapAndTheFootprintChoosesRowOrGrid)
{
    FPileWorld W;
    AWastePile* A = W.Pile(FVector(0, 0, 0), PileUrban, NAME_None, EWastePileTier::Border, 5);
    AWastePile* B = W.Pile(FVector(20000, 0, 0), PileUrban, NAME_None, EWastePileTier::Border, 5);
    A->BuildPile();
    B->BuildPile();
    // An assert, because two empty heaps would compare equal below and Last() needs at least one
    // piece.
    ASSERT_GT(A->GetPieces().Num(), 0) << "the waste types have meshes";
    EXPECT_EQ(PileHeapDigest(A), PileHeapDigest(B));
    // Pieces are kept in the order they clear, with equal values allowed. That makes the last one
    // the highest, so the single check on it after the loop limits every piece to 0.95, short of
    // full progress.
    for (int32 I = 1; I < A->GetPieces().Num(); ++I)
        ASSERT_LE(A->GetPieces()[I - 1].ClearAt, A->GetPieces()[I].ClearAt);
    EXPECT_LE(A->GetPieces().Last().ClearAt, 0.95f);
    B->Seed = 6;
    B->BuildPile();
    EXPECT_NE(PileHeapDigest(A), PileHeapDigest(B));

    // A half-width of 600 cm is one row of mounds along the pile; 601 cm a grid.
    A->PileMesh->SetRelativeScale3D(FVector(60.0, 12.0, 8.0));
    A->BuildPile();
    EXPECT_EQ(A->GetMounds().Num(), 9);
    // Each unit of scale is 50 cm of half-width: 12.0 gives 600 cm and 12.02 gives 601 cm. The
    // tiny step crosses the limit, and the same nine mounds along the pile now come in two rows,
    // 18 in all.
    A->PileMesh->SetRelativeScale3D(FVector(60.0, 12.02, 8.0));
    A->BuildPile();
    EXPECT_EQ(A->GetMounds().Num(), 9 * 2);
}

// One pile is taken through the tiers in turn, so each preset must overwrite everything the one
// before it left behind. The border tier goes first, while the pile still holds the values it was
// spawned with.
TEST(WastePile, TierPresetsSetTheirSizeAndABorderPileKeepsItsOwn)
{
    FPileWorld W;
    AWastePile* P = W.Pile(FVector(0, 0, 0), PileUrban);
    P->ApplyTierPreset();
    EXPECT_EQ(P->PieceCount, 300);
    EXPECT_EQ(P->GetBlockerScale(), FVector(60.0, 8.0, 8.0));
    const struct
    {
        EWastePileTier Tier;
        int32 Pieces, Meshes;
        float Height, Seconds;
        FVector Scale;
    } Rows[] = {{EWastePileTier::Minor, 450, 12, 200.f, 8.f, FVector(20, 5, 4)},
                {EWastePileTier::Medium, 1000, 18, 280.f, 20.f, FVector(24, 7, 6)},
                {EWastePileTier::Major, 2000, 28, 400.f, 45.f, FVector(30, 10, 8)}};
    for (const auto& Row : Rows)
    {
        P->Tier = Row.Tier;
        P->ApplyTierPreset();
        EXPECT_EQ(P->PieceCount, Row.Pieces);
        EXPECT_EQ(P->MaxDistinctMeshes, Row.Meshes);
        EXPECT_FLOAT_EQ(P->PileHeightCm, Row.Height);
        EXPECT_FLOAT_EQ(P->ClearSeconds, Row.Seconds);
        EXPECT_EQ(P->PileMesh->GetRelativeScale3D(), Row.Scale);
        // Half the scaled height lifts the mesh until its underside is level with the actor: a Z
        // scale of 4 gives 200 cm, 6 gives 300 cm and 8 gives 400 cm.
        EXPECT_EQ(P->PileMesh->GetRelativeLocation(), FVector(0, 0, 50.0 * Row.Scale.Z));
        // Pieces are grouped by the instanced component that draws them, so the size of this set
        // stands for the number of meshes in use. The preset is an upper limit, and a heap may use
        // fewer.
        TSet<UInstancedStaticMeshComponent*> Distinct;
        for (const AWastePile::FPiece& Piece : P->GetPieces())
            Distinct.Add(Piece.Component.Get());
        EXPECT_LE(Distinct.Num(), Row.Meshes);
    }
}

// Feeding the hopper: nothing loadable clears without cargo; a full hopper stops with the batch settled; the
// final step settles the batch however little time has gathered.
TEST(WastePile, TheHopperTakesTheYieldUntilFullAndTheLastStepSettlesTheBatch)
{
    FPileWorld W;
    AWastePile* P = W.Pile(FVector(0, 0, 0), PileUrban);
    ASorvoVanPawn* Van = W.Play.Spawn<ASorvoVanPawn>(FVector(0, 3000, 100));
    UCollectionComponent* Hold = Van->GetCollectionComponent();
    // Both delegates are cleared first, so that only the answers bound in this test decide what
    // the hold takes.
    Hold->CanCollectWasteTypeDelegate.Unbind();
    Hold->GetWasteTypeCapacityDelegate.Unbind();
    float Capacity = 1000.f;
    // Capacity is captured by reference, so assigning to the variable later changes the hold's
    // limit without binding again.
    Hold->GetWasteTypeCapacityDelegate.BindLambda([&Capacity](EWasteType) { return Capacity; });

    Hold->CanCollectWasteTypeDelegate.BindLambda([](EWasteType) { return false; });
    // The return value says whether clearing may go on. A hold that refuses every type does not
    // stop the pile, whereas a full one does.
    EXPECT_TRUE(P->FeedSweeperCargo(Hold, 0.5f, false));
    EXPECT_EQ(Hold->CargoLoads.Num(), 0);
    ASSERT_GT(P->GetYield().Num(), 0) << "the yield is rolled on the first feed";

    // With nothing bound there is no veto, and the waste types can be loaded again.
    Hold->CanCollectWasteTypeDelegate.Unbind();
    // Only a tenth of a second is fed, so it is the final flag that forces the batch into the
    // hold.
    EXPECT_TRUE(P->FeedSweeperCargo(Hold, 0.1f, true));
    EXPECT_GT(Hold->CargoLoads.Num(), 0);
    EXPECT_TRUE(P->GetSweptBatch().IsEmpty()) << "the final step settles the batch";

    Capacity = 0.f;
    EXPECT_FALSE(P->FeedSweeperCargo(Hold, 0.5f, false));
    EXPECT_TRUE(P->GetSweptBatch().IsEmpty());

    // The hold is still full here. The answer turns to true only because a pile that yields no
    // cargo per second has nothing to wait for.
    P->CargoKgPerSecond = 0.f;
    EXPECT_TRUE(P->FeedSweeperCargo(Hold, 0.5f, false)) << "no cargo, the clearing goes on";
}

// A border of three: the first clear opens the region, the last reports the road clear.
TEST(WastePileBorder, ThreePilesOpenTheRegionFirstAndReportTheRoadClearLast)
{
    FPileWorld W;
    TArray<AWastePile*> Piles;
    for (int32 I = 0; I < 3; ++I)
        Piles.Add(W.Pile(FVector(0, 5000.0 * I, 0), PileUrban));
    EXPECT_FALSE(W.Regions->IsRegionUnlocked(PileUrban));
    EXPECT_EQ(Piles[0]->GetLabelText(), FString(TEXT("WASTE PILE  0%\nClear it with a Road Sweeper")));
    Piles[0]->MarkCleared();
    EXPECT_TRUE(W.Regions->IsRegionUnlocked(PileUrban));
    EXPECT_TRUE(W.Said(TEXT("WASTE PILE CLEARED -- 1 of 3 on the road to Urban Decay District")));
    EXPECT_TRUE(W.Milestones->HasReached(EMilestone::RoadCleared));
    // The first pile is enough for RoadCleared, but ClearTheWay needs the whole border, so it is
    // checked again after the third pile.
    EXPECT_FALSE(W.Milestones->HasReached(EMilestone::ClearTheWay));
    EXPECT_TRUE(W.Regions->IsWastePileCleared(Piles[0]->GetPileId()));
    EXPECT_TRUE(Piles[0]->IsHidden());
    Piles[1]->MarkCleared();
    Piles[2]->MarkCleared();
    EXPECT_TRUE(W.Said(TEXT("WASTE PILE CLEARED -- the road to Urban Decay District is completely clear (3 of 3)")));
    EXPECT_TRUE(W.Milestones->HasReached(EMilestone::ClearTheWay));
    int32 Cleared = 0, Total = 0;
    W.Borders->GetBorderProgress(PileUrban, Cleared, Total);
    EXPECT_EQ(Cleared, 3);
    EXPECT_EQ(Total, 3);
    // Cleared and Total still hold 3 from the call above, so the zero shows that the call resets
    // Total even when no region is named.
    W.Borders->GetBorderProgress(NAME_None, Cleared, Total);
    EXPECT_EQ(Total, 0);
}

// With a single pile the first clear is also the last. Both milestones come at once, and the
// message is the one for a finished road instead of the "1 of 1 on the road" form.
TEST(WastePileBorder, OnePileIsTheWholeRoad)
{
    FPileWorld W;
    AWastePile* Only = W.Pile(FVector(0, 0, 0), PileUrban);
    URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(W.Play.World());
    ASSERT_NE(Roads, nullptr);
    EXPECT_TRUE(Roads->GetRoadBlockers().Contains(TWeakObjectPtr<AActor>(Only))) << "a pile blocks the road it lies on";
    Only->MarkCleared();
    EXPECT_TRUE(W.Said(TEXT("WASTE PILE CLEARED -- the road to Urban Decay District is completely clear (1 of 1)")));
    EXPECT_TRUE(W.Milestones->HasReached(EMilestone::RoadCleared));
    EXPECT_TRUE(W.Milestones->HasReached(EMilestone::ClearTheWay));
    // The blocker list is read again only after Destroy, which pins down that a pile leaving the
    // world also leaves the road network.
    Only->Destroy();
    EXPECT_FALSE(Roads->GetRoadBlockers().Contains(TWeakObjectPtr<AActor>(Only)));
}

// Inside piles name the region they lie in and unlock nothing. The third pile has neither region,
// so it must stay out of the "of 2" totals.
TEST(WastePileBorder, InsidePilesCountTheirRegionAndTheLastMajorReachesNoStoneUnturned)
{
    FPileWorld W;
    AWastePile* Minor = W.Pile(FVector(0, 0, 0), NAME_None, PileIndustrial, EWastePileTier::Minor);
    AWastePile* Major = W.Pile(FVector(0, 8000, 0), NAME_None, PileIndustrial, EWastePileTier::Major);
    W.Pile(FVector(0, 16000, 0), NAME_None, NAME_None, EWastePileTier::Minor);
    // An inside pile without an id of its own gets one from its region and actor name, which keeps
    // the ids of two piles in the same region apart.
    EXPECT_EQ(Minor->GetPileId(), FName(*(FString(TEXT("In.IndustrialSector/")) + Minor->GetName())));

    Minor->MarkCleared();
    EXPECT_TRUE(W.Said(TEXT("WASTE PILE CLEARED -- 1 of 2 in Industrial Sector")));
    EXPECT_TRUE(W.Milestones->HasReached(EMilestone::MakingADifference));
    EXPECT_FALSE(W.Milestones->HasReached(EMilestone::OpenForBusiness));
    Major->MarkCleared();
    EXPECT_TRUE(W.Said(TEXT("MAJOR WASTE PILE CLEARED -- 2 of 2 in Industrial Sector")));
    EXPECT_TRUE(W.Milestones->HasReached(EMilestone::OpenForBusiness));
    // The world holds one major pile, so clearing it finishes the majors as well as the region.
    EXPECT_TRUE(W.Milestones->HasReached(EMilestone::NoStoneUnturned));

    int32 Cleared = 0, Total = 0;
    W.Borders->GetRegionPileProgress(NAME_None, false, Cleared, Total);
    EXPECT_EQ(Total, 1) << "None counts the inside piles with no region";
    // The true flag narrows the count to major piles: the region has two piles, but only one is
    // counted here.
    W.Borders->GetRegionPileProgress(PileIndustrial, true, Cleared, Total);
    EXPECT_EQ(Cleared, 1);
    EXPECT_EQ(Total, 1);
}

// The console: a saved pile starts hidden, Restore refuses the pile the player stands on but brings the others
// back (forgotten by the save, announcing again when cleared), and unknown names are named.
TEST(WastePileConsole, RestoreRefusesThePileUnderThePlayerAndBringsTheOthersBack)
{
    FPileWorld W;
    AWastePile* Near = W.Pile(FVector(0, 0, 0), PileUrban);
    AWastePile* Far = W.Pile(FVector(0, 20000, 0), PileUrban);
    // Replaces the ids with fixed ones before anything is cleared, so the save records these names
    // and the commands below can use them.
    Near->PileId = FName(TEXT("Test.Near"));
    Far->PileId = FName(TEXT("Test.Far"));
    AWastePile::ConsoleClear({TEXT("All")}, W.Play.World());
    ASSERT_TRUE(Near->IsCleared() && Far->IsCleared());
    EXPECT_TRUE(W.Regions->IsWastePileCleared(FName(TEXT("Test.Far"))));

    // A pile whose id the save holds starts hidden and says nothing.
    const int32 Before = W.Messages.Num();
    FActorSpawnParameters Params;
    Params.bDeferConstruction = true;
    AWastePile* Saved = W.Play.World()->SpawnActor<AWastePile>(AWastePile::StaticClass(), FTransform(FVector(0, 40000, 0)), Params);
    // Set before FinishSpawning, because the pile looks its id up in the save as it begins play.
    Saved->PileId = FName(TEXT("Test.Far"));
    Saved->FinishSpawning(FTransform(FVector(0, 40000, 0)));
    EXPECT_TRUE(Saved->IsCleared());
    EXPECT_TRUE(Saved->IsHidden());
    EXPECT_EQ(W.Messages.Num(), Before);
    // Leaves Far as the only pile with this id before Restore is given the name.
    Saved->Destroy();

    APawn* Player = W.Play.PlayerPawn();
    ASSERT_NE(Player, nullptr);
    Player->SetActorLocation(FVector(0, 0, 100), false, nullptr, ETeleportType::TeleportPhysics);
    // Starts from an empty screen, so the lines gathered below come from the Restore call.
    GEngine->ClearOnScreenDebugMessages();
    // One call covers the three outcomes: refused, restored and unknown. The replies use the
    // actor's name for piles that were found, and the typed word for the one that was not.
    AWastePile::ConsoleRestore({TEXT("Test.Near"), TEXT("Test.Far"), TEXT("Nowhere")}, W.Play.World());
    TArray<FString> Lines;
    for (const FOnScreenDebugMessage& M : GEngine->GetOnScreenDebugMessages())
        Lines.Add(M.Message);
    const FString All = FString::Join(Lines, TEXT("\n"));
    EXPECT_TRUE(All.Contains(FString::Printf(TEXT("WastePile.Restore: %s not restored, you are standing where it goes. "
                                                  "Back off and run it again."),
                                             *Near->GetName())))
        << *All;
    EXPECT_TRUE(All.Contains(FString::Printf(TEXT("WastePile.Restore: %s is back (UrbanDecayDistrict is still open)."),
                                             *Far->GetName())))
        << *All;
    EXPECT_TRUE(All.Contains(TEXT("WastePile.Restore: no waste pile called 'Nowhere' (WastePile.List shows them).")));
    EXPECT_TRUE(Near->IsCleared());
    EXPECT_FALSE(Far->IsCleared());
    EXPECT_FALSE(W.Regions->IsWastePileCleared(FName(TEXT("Test.Far"))));
    EXPECT_FLOAT_EQ(Far->Progress, 0.f);

    // The first ConsoleClear may have left the same line, so the list is emptied to prove that the
    // restored pile announces again. Near is still cleared, which makes this 2 of 2.
    W.Messages.Reset();
    // The id is typed in lower case on purpose: the command matches names without regard to case.
    AWastePile::ConsoleClear({TEXT("test.far")}, W.Play.World());
    EXPECT_TRUE(W.Said(TEXT("WASTE PILE CLEARED -- the road to Urban Decay District is completely clear (2 of 2)")));
}
} // namespace

namespace {
// A road sweeper with its brushes on, parked at a pile: the prompt follows the vehicle, the heap flies into
// the hopper, and the pile goes at the end without its label ever reading 100 %.
TEST(WastePileSweeping, ARoadSweeperWithItsBrushesOnClearsThePileIntoItsHopper)
{
    FPileWorld W;
    AWastePile* P = W.Pile(FVector(0, 0, 0), PileUrban);
    // Two seconds is about 120 frames at 60 a second, so the loop's limit of 200 leaves room and
    // still ends if the pile never clears.
    P->ClearSeconds = 2.f;
    ASorvoVanPawn* Van = W.Play.Spawn<ASorvoVanPawn>(FVector(0, 1200, 60));
    W.Play.PlayerController()->Possess(Van);
    // A roomy hopper: this is about the pile, not the hold's limits.
    UCollectionComponent* Hold = Van->GetCollectionComponent();
    Hold->CanCollectWasteTypeDelegate.Unbind();
    Hold->GetWasteTypeCapacityDelegate.Unbind();
    Hold->GetWasteTypeCapacityDelegate.BindLambda([](EWasteType) { return 5000.f; });
    W.Play.StepSeconds(0.3);
    EXPECT_FALSE(P->IsBuildPending()) << "the player is within 350 m";
    EXPECT_TRUE(P->GetLabelText().EndsWith(TEXT("\nNeeds a Road Sweeper"))) << *P->GetLabelText();
    Van->bRoadSweeper = true;
    W.Play.StepSeconds(0.3);
    EXPECT_TRUE(P->GetLabelText().EndsWith(TEXT("\nPress F to switch the sweeper ON"))) << *P->GetLabelText();
    EXPECT_FLOAT_EQ(P->Progress, 0.f);

    Van->SetSweeperActive(true);
    int32 MostFlying = 0;
    bool bShowedFull = false;
    for (int32 Frame = 0; Frame < 200 && !P->IsCleared(); ++Frame)
    {
        // Parked: this level has no ground to stand on.
        Van->SetActorLocation(FVector(0, 1200, 60), false, nullptr, ETeleportType::TeleportPhysics);
        W.Play.Step(1);
        // Pieces are in the air only for a while, so the highest count over the run is kept
        // instead of the count at the end.
        MostFlying = FMath::Max(MostFlying, P->GetFlyingPieceCount());
        // Checked on every frame, including the one that clears the pile, since a label reading
        // 100% might show for a single frame.
        bShowedFull |= P->GetLabelText().Contains(TEXT("100%"));
    }
    EXPECT_TRUE(P->IsCleared()) << *P->GetLabelText();
    EXPECT_FALSE(bShowedFull);
    EXPECT_GT(MostFlying, 0) << "pieces fly into the sweeper";
    float Loaded = 0.f;
    for (const FWasteCargoLoad& Load : Van->GetCollectionComponent()->CargoLoads)
        Loaded += Load.WeightKg;
    EXPECT_GT(Loaded, 400.f) << "the rolled yield is 500 to 625 kg, less what did not fit";
    EXPECT_TRUE(W.Regions->IsRegionUnlocked(PileUrban));
}
} // namespace
