/*
 * Drives a rebuild site through its project's life and checks what the player would see and what
 * the rest of the game is told. The fixture opens a level, places a site bound to one project and
 * one bin property, and changes the project through the production subsystem, which holds the
 * shared state. The site then picks up the change, either by itself as time is stepped or at once
 * through RefreshSite. The tests compare its meshes, board lines, buying and bin vacancy with that
 * state.
 */
#include <gtest/gtest.h>

#include "Engine/Framework/World.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/TextRenderComponent.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Production/ProductionSettings.h"
#include "Kelpmoor/Production/ProductionSubsystem.h"
#include "Kelpmoor/Production/RebuildSite.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"
#include "Support/PrintFString.h"

namespace
{
const FName RebuildSiteTestProject(TEXT("UD.Rebuild.01")); // 40 Timber Boards, 20 Construction Materials, 10 Plastic Pipes
const FName RebuildSiteTestBlock(TEXT("UD.Block.01"));

// Canal Street Flats on a built level, with a cube for each of its three meshes.
class RebuildSiteTest : public ::testing::Test
{
protected:
    // The saved directory is switched before the play test exists, so nothing started by it can
    // use the ordinary one. The level gets no extra actors from the empty callback; each test
    // places its own site.
    void SetUp() override
    {
        UseOwnSavedDir();
        Play = MakeUnique<FPlayTest>();
        Play->OpenBuiltLevel([](UWorld&) {});
        Production = Play->GameInstance()->GetSubsystem<UProductionSubsystem>();
        ASSERT_NE(Production, nullptr);
    }

    // Spawning is deferred so that the project id, bin ids and meshes are already set when
    // FinishSpawning completes the actor. Set afterwards, they would be missing from whatever the
    // site works out as it starts.
    ARebuildSite* Place(bool bRestoredMesh = true, FName RebuildId = RebuildSiteTestProject)
    {
        ARebuildSite* Site = Play->World()->SpawnActorDeferred<ARebuildSite>(ARebuildSite::StaticClass(), FTransform());
        Site->RebuildId = RebuildId;
        Site->BinPropertyIds = {RebuildSiteTestBlock};
        UStaticMesh* Cube = TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(TEXT("/Engine/BasicShapes/Cube.Cube"))).LoadSynchronous();
        Site->DerelictMesh->SetStaticMesh(Cube);
        Site->ScaffoldMesh->SetStaticMesh(Cube);
        Site->RestoredMesh->SetStaticMesh(bRestoredMesh ? Cube : nullptr);
        Site->FinishSpawning(FTransform());
        return Site;
    }

    // Points into the subsystem's own array, so writing through it changes the live project. It is
    // null while the project has no entry, and adding entries can move the array, so fetch it
    // again rather than keep it.
    FRebuildState* State()
    {
        return Production->Data.Rebuilds.FindByPredicate([](const FRebuildState& S) { return S.RebuildId == RebuildSiteTestProject; });
    }

    // Offers the full requirement of each resource whatever has already arrived. A test that has
    // delivered the 40 boards before can still call it to reach the building stage.
    void DeliverEverything()
    {
        for (const FProductionAmount& Need : GetDefault<UProductionSettings>()->FindRebuild(RebuildSiteTestProject)->Requirements)
            Production->DeliverToRebuild(RebuildSiteTestProject, Need.ResourceId, Need.Amount);
    }

    static FString Line(const ARebuildSite* Site, int32 Index) { return Site->BoardText[Index]->Text.ToString(); }

    // Which of derelict, scaffold and restored are shown, each with its collision.
    static FString Meshes(const ARebuildSite* Site)
    {
        // One digit per mesh in the order derelict, scaffold, restored: 110 is the derelict block
        // inside its scaffold, 011 the restored one inside it.
        FString Shown;
        for (const UStaticMeshComponent* Mesh : {Site->DerelictMesh, Site->ScaffoldMesh, Site->RestoredMesh})
        {
            const bool bOn = Mesh->IsVisible();
            EXPECT_EQ(Mesh->GetCollisionEnabled(), bOn ? ECollisionEnabled::QueryAndPhysics : ECollisionEnabled::NoCollision)
                << *Mesh->GetName();
            Shown += bOn ? TEXT("1") : TEXT("0");
        }
        return Shown;
    }

    bool IsVacant() const { return UWasteAreaSubsystem::Get(Play->World())->VacantProperties.Contains(RebuildSiteTestBlock); }

    // Owns the world and the game instance, so the subsystem pointer below and every placed site
    // are valid only while this lives.
    TUniquePtr<FPlayTest> Play;
    UProductionSubsystem* Production = nullptr;
};

TEST_F(RebuildSiteTest, IsARebuildBuyerNamedAfterItsProjectAndPreviewsDerelict)
{
    // Before play: the construction preview.
    ARebuildSite* Preview = NewObject<ARebuildSite>(Play->World());
    Preview->RebuildId = RebuildSiteTestProject;
    // Called by hand on an object that was never spawned, so the values checked below come from
    // construction alone and not from play.
    Preview->OnConstruction(FTransform());
    // The site lists no buyer ids; what it buys is decided by its project.
    EXPECT_TRUE(Preview->BuyerIds.IsEmpty());
    EXPECT_EQ(Preview->DestinationName.ToString(), TEXT("Canal Street Flats"));
    EXPECT_EQ(Preview->BusinessName.ToString(), TEXT("Canal Street Flats"));
    EXPECT_FALSE(Preview->BuildingMesh->IsVisible());
    EXPECT_EQ(Preview->BuildingMesh->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
    EXPECT_EQ(Line(Preview, 0), TEXT("CANAL STREET FLATS"));
    EXPECT_EQ(Line(Preview, 4), TEXT("DERELICT - TO BE REBUILT"));
    EXPECT_EQ(Line(Preview, 5), TEXT(""));
    EXPECT_EQ(Preview->BoardText[1]->TextRenderColor, ARebuildSite::PreviewColour);
    EXPECT_EQ(Preview->BoardText[3]->GetName(), TEXT("BoardBack0"));
    EXPECT_DOUBLE_EQ(Preview->BoardText[3]->GetRelativeRotation().Yaw, 180.0);
    EXPECT_EQ(Preview->GetRebuildId(), RebuildSiteTestProject);

    // A site without a project keeps its preview in play and buys nothing.
    ARebuildSite* Unknown = Place(true, FName(TEXT("UD.Rebuild.99")));
    Play->StepSeconds(1.5);
    EXPECT_EQ(Unknown->DestinationName.ToString(), TEXT("Rebuild Site"));
    EXPECT_EQ(Line(Unknown, 1), TEXT("DERELICT - TO BE REBUILT"));
    EXPECT_FALSE(Unknown->BuysResource(FName(TEXT("TimberBoards"))));
}

TEST_F(RebuildSiteTest, FollowsItsProjectFromDerelictThroughScaffoldToRestored)
{
    ARebuildSite* Site = Place();
    EXPECT_EQ(Site->GetShownStage(), ERebuildStage::Derelict);
    EXPECT_EQ(Meshes(Site), TEXT("100"));
    EXPECT_EQ(Line(Site, 1), TEXT("TO BE REBUILT - HAUL GOODS HERE (F4 > SHIPPING)"));
    const FString Needs = TEXT("Needs: ") + Production->DescribeRebuildNeeds(RebuildSiteTestProject);
    // Makes sure the cut at 64 characters is really exercised. With all three needs the line has
    // 68 characters, so the board loses the last four and ends in "10 Plastic P".
    ASSERT_GT(Needs.Len(), 64);
    EXPECT_EQ(Line(Site, 2), Needs.Left(64));
    EXPECT_EQ(Line(Site, 5), Needs.Left(64));
    EXPECT_EQ(Site->BoardText[1]->TextRenderColor, ARebuildSite::WaitingColour);
    EXPECT_EQ(Site->BoardText[2]->TextRenderColor, FColor(210, 215, 205, 255));

    // The first delivery: the scaffold goes up and the board counts down what is still needed.
    Production->DeliverToRebuild(RebuildSiteTestProject, FName(TEXT("TimberBoards")), 40.f);
    // Just over a second is enough for the site to notice the change by itself, without a call to
    // RefreshSite.
    Play->StepSeconds(1.1);
    EXPECT_EQ(Site->GetShownStage(), ERebuildStage::Supplying);
    EXPECT_EQ(Meshes(Site), TEXT("110"));
    EXPECT_EQ(Line(Site, 1), TEXT("SUPPLIES ARRIVING"));
    EXPECT_EQ(Line(Site, 2), TEXT("Needs: 20 Construction Materials, 10 Plastic Pipes"));

    // Everything delivered: the builders are in, the restored block stands inside the scaffold.
    DeliverEverything();
    // Refreshed directly, with no time stepped, so that the build has made no progress and the
    // board reads exactly 0%.
    Site->RefreshSite(false);
    EXPECT_EQ(Site->GetShownStage(), ERebuildStage::Building);
    EXPECT_EQ(Meshes(Site), TEXT("011"));
    EXPECT_EQ(Line(Site, 1), TEXT("BUILDERS IN  0%"));
    EXPECT_EQ(Line(Site, 2), TEXT("Everything delivered"));
    EXPECT_EQ(Site->BoardText[1]->TextRenderColor, ARebuildSite::BuildingColour);
    // Progress is the share of build time already gone: 1 - 60 / 120 gives 50%.
    State()->BuildSecondsLeft = 60.f; // half of its 120 s
    Site->RefreshSite(false);
    EXPECT_EQ(Line(Site, 1), TEXT("BUILDERS IN  50%"));
    EXPECT_TRUE(Site->BoardPanel->IsVisible());

    // Restored: the block alone, no board.
    Production->CompleteRebuild(*State());
    Play->StepSeconds(1.1);
    EXPECT_EQ(Site->GetShownStage(), ERebuildStage::Complete);
    EXPECT_EQ(Meshes(Site), TEXT("001"));
    EXPECT_FALSE(Site->BoardPanel->IsVisible());
    for (const UTextRenderComponent* Text : Site->BoardText)
        EXPECT_FALSE(Text->IsVisible());
    EXPECT_EQ(Site->DescribeBoard(), TEXT("(hidden)"));
}

// A project whose restored mesh is not set must never leave an empty plot, so the derelict block
// stands in for it at both late stages.
TEST_F(RebuildSiteTest, WithoutARestoredMeshTheDerelictBlockStays)
{
    ARebuildSite* Site = Place(false);
    DeliverEverything();
    Site->RefreshSite(false);
    // With a restored mesh this stage shows 011.
    EXPECT_EQ(Meshes(Site), TEXT("110"));
    Production->CompleteRebuild(*State());
    Site->RefreshSite(false);
    // The scaffold still comes down on completion; only the block differs from the usual 001.
    EXPECT_EQ(Meshes(Site), TEXT("100"));
}

TEST_F(RebuildSiteTest, BuysWhatItsProjectStillNeedsAndIsFoundAsItsBuyer)
{
    ARebuildSite* Site = Place();
    const FName Boards(TEXT("TimberBoards"));
    EXPECT_TRUE(Site->BuysResource(Boards));
    EXPECT_FALSE(Site->BuysResource(FName(TEXT("SteelBeam")))); // not among its needs
    EXPECT_EQ(Production->FindBuyerFor(Boards), Site);

    // A shipment container of what it needs is accepted, of anything else not.
    FProductionShipment& Shipment = Production->Data.Shipments.AddDefaulted_GetRef();
    // The reference points at the stored entry, so changing ResourceId below changes the shipment
    // the site looks up. It holds only while nothing else is added to Shipments.
    Shipment.BayId = FName(TEXT("Dispatch1"));
    Shipment.ResourceId = Boards;
    Shipment.Amount = 10.f;
    // The container's id is "Shipment." followed by the bay id. The site has to go through the
    // bay's shipment to learn which resource is inside.
    EXPECT_TRUE(Site->AcceptsSupplyResource(FName(TEXT("Shipment.Dispatch1"))));
    Shipment.ResourceId = FName(TEXT("SteelBeam"));
    EXPECT_FALSE(Site->AcceptsSupplyResource(FName(TEXT("Shipment.Dispatch1"))));

    // Above 0.0001 still needed it buys; at 0.0001 it does not.
    Production->DeliverToRebuild(RebuildSiteTestProject, Boards, 39.9998f);
    EXPECT_GT(Production->GetRebuildRemainingNeed(RebuildSiteTestProject, Boards), 0.0001f);
    EXPECT_TRUE(Site->BuysResource(Boards));
    FRebuildState* Rebuild = State();
    // Boards are the only resource delivered so far, so they are entry 0. As a float, 39.9999
    // leaves about 0.0000992 of the 40, just under the limit.
    Rebuild->Delivered[0].Amount = 39.9999f;
    EXPECT_FALSE(Site->BuysResource(Boards));
    EXPECT_EQ(Production->FindBuyerFor(Boards), nullptr);

    // Complete, it needs nothing.
    Production->CompleteRebuild(*Rebuild);
    // No pipes were ever delivered, so by amounts alone 10 would still be needed. Completion
    // itself ends the buying.
    EXPECT_FALSE(Site->BuysResource(FName(TEXT("PlasticPipes"))));
}

TEST_F(RebuildSiteTest, KeepsTheBlocksBinsVacantUntilItIsRestored)
{
    ARebuildSite* Site = Place();
    EXPECT_TRUE(IsVacant());
    DeliverEverything();
    // Having every delivery is not enough: the bins stay out of use while the builders are in.
    Play->StepSeconds(1.1);
    EXPECT_TRUE(IsVacant());
    Production->CompleteRebuild(*State());
    // The site lifts the vacancy when it next refreshes, so time has to pass after the project
    // completes.
    Play->StepSeconds(1.1);
    EXPECT_FALSE(IsVacant());
    // It pushes only a change: a property made vacant elsewhere is left alone.
    UWasteAreaSubsystem::Get(Play->World())->SetPropertyVacant(RebuildSiteTestBlock, true);
    Play->StepSeconds(1.1);
    EXPECT_TRUE(IsVacant());
    Site->Destroy();
}
} // namespace
