// Loose waste: scrap items and their return, litter pieces, sweeping and litter patches.
#include <gtest/gtest.h>

#include "Engine/Framework/ActorSpawnParameters.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Render/InstancedStaticMeshComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Collection/CardboardBox.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/LitterPatch.h"
#include "Kelpmoor/Collection/LitterPatchSubsystem.h"
#include "Kelpmoor/Collection/ScrapItem.h"
#include "Kelpmoor/Collection/ScrapItemSettings.h"
#include "Kelpmoor/Collection/SweeperSettings.h"
#include "Kelpmoor/Collection/SweptWasteBatch.h"
#include "Kelpmoor/Collection/WasteLitter.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Support/PlayTest.h"

namespace {
// Fixture with a flat ground, a van possessed by the player, and that van's collection component
// as Hold. gtest builds a new fixture for each test, so cargo, patches and bindings do not carry
// over. The settings objects do, because they are class defaults shared by the whole process.
class LitterAndScrapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld& World) {
            AStaticMeshActor* Ground = World.SpawnActor<AStaticMeshActor>(FVector(0.0, 0.0, -50.0), FRotator(0.0, 0.0, 0.0));
            // The engine cube is 100 cm a side and centred on its origin, so this makes a slab 400
            // m square whose top lies at Z = 0. Heights in the tests count from there.
            Ground->SetActorScale3D(FVector(400.0, 400.0, 1.0));
            Ground->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
        });
        Van = Play.Spawn<ASorvoVanPawn>(FVector(0.0, 0.0, 60.0));
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use Van and
        // Hold without checking for null.
        ASSERT_NE(Van, nullptr);
        Play.PlayerController()->Possess(Van);
        Hold = Van->CollectionSphere;
        // The hold's own rules are under test: no upgrade limits.
        Hold->CanCollectWasteTypeDelegate.Unbind();
        Hold->GetWasteTypeCapacityDelegate.Unbind();
    }

    // The name has to go in through the spawn parameters because a patch without a PatchId builds
    // its id from the actor's name. The seed is written after spawning, so a test that needs the
    // pieces at once calls Rebuild itself.
    ALitterPatch* Patch(const FVector& Where, int32 Seed, const TCHAR* Name = nullptr)
    {
        FActorSpawnParameters Params;
        if (Name)
            Params.Name = FName(Name);
        ALitterPatch* P = Play.World()->SpawnActor<ALitterPatch>(Where, FRotator(0.0, 0.0, 0.0), Params);
        P->Seed = Seed;
        return P;
    }

    FPlayTest Play;
    ASorvoVanPawn* Van = nullptr;
    UCollectionComponent* Hold = nullptr;
};

TEST_F(LitterAndScrapTest, ScrapTypesTakeTheirWeightValueExperienceAndCollectTime)
{
    struct FCase
    {
        const TCHAR* Type;
        float WeightKg, SellValue, Exp, Seconds;
    } Cases[] = {
        {TEXT("Safe"), 160.f, 91.f, 30.f, 5.f},
        {TEXT("Iron"), 1.5f, 1.f, 2.f, 1.045f},
        {TEXT("NoSuchThing"), 15.f, 10.f, 2.f, 0.f},
    };
    // Pins the size of the scrap table: adding or removing a type means changing this number too.
    EXPECT_EQ(GetDefault<UScrapItemSettings>()->ItemTypes.Num(), 32);
    for (const FCase& Case : Cases)
    {
        // Spawning is deferred so that ScrapType is in place before FinishSpawning, after which
        // the looked-up values are read. The unknown type falls back to 15 kg, a value of 10, 2
        // experience and no collect time of its own.
        AScrapItem* Item = Play.World()->SpawnActorDeferred<AScrapItem>(AScrapItem::StaticClass(), FTransform(FVector(3000.0, 0.0, 50.0)));
        Item->ScrapType = FName(Case.Type);
        Item->FinishSpawning(FTransform(FVector(3000.0, 0.0, 50.0)));
        EXPECT_FLOAT_EQ(Item->WeightKg, Case.WeightKg) << Case.Type;
        EXPECT_FLOAT_EQ(Item->SellValue, Case.SellValue) << Case.Type;
        EXPECT_FLOAT_EQ(Item->ExpReward, Case.Exp) << Case.Type;
        EXPECT_NEAR(Item->CollectSeconds, Case.Seconds, 1e-4f) << Case.Type;
        Item->Destroy();
    }
    // The variant comes from the position unless set; a set one wraps round the variant count.
    EXPECT_EQ(AScrapItem::ChooseVariant(7, FVector(0.0, 0.0, 0.0), 3), 1);
    // Same X and Y at heights 0 and 90 must give the same variant, so raising or lowering a placed
    // item does not change its look.
    EXPECT_EQ(AScrapItem::ChooseVariant(-1, FVector(1234.0, 5678.0, 0.0), 3),
              AScrapItem::ChooseVariant(-1, FVector(1234.0, 5678.0, 90.0), 3));
    // Twelve places 10 m apart must yield at least two of the three variants. This guards against
    // a position hash that sticks to one value; it does not ask for an even spread.
    TSet<int32> Seen;
    for (int32 Index = 0; Index < 12; ++Index)
        Seen.Add(AScrapItem::ChooseVariant(-1, FVector(1000.0 * Index, 700.0, 0.0), 3));
    EXPECT_GT(Seen.Num(), 1);
}

TEST_F(LitterAndScrapTest, CollectedScrapComesBackOnlyWhenThePlayerIsNinetyMetresAway)
{
    // The class default object is changed in place, so both values are put back at the end of the
    // test. The checks in between are EXPECTs, which do not return early and so cannot skip that.
    UScrapItemSettings* Settings = GetMutableDefault<UScrapItemSettings>();
    const float Min = Settings->RespawnMinutesMin, Max = Settings->RespawnMinutesMax;
    // The range is deliberately upside down. The maximum wins: 20 minutes times 60 gives the 1200
    // seconds expected below, with no random spread left.
    Settings->RespawnMinutesMin = 40.f;
    Settings->RespawnMinutesMax = 20.f;
    AScrapItem* Item = Play.Spawn<AScrapItem>(FVector(0.0, 0.0, 50.0));
    Item->Collect();
    EXPECT_FLOAT_EQ(Item->GetLastRespawnDelaySeconds(), 1200.f);
    EXPECT_TRUE(Item->IsAwaitingRespawn());
    EXPECT_FALSE(Item->CanBeCollected());
    EXPECT_TRUE(Item->IsHidden());

    Van->SetActorLocation(FVector(8000.0, 0.0, 60.0), false, nullptr, ETeleportType::ResetPhysics);
    // RespawnTick is called by hand instead of waiting out the 20 minutes. From 80 m the item
    // stays hidden and keeps waiting, so a later call can try again.
    Item->RespawnTick();
    EXPECT_TRUE(Item->IsAwaitingRespawn());
    // Straight-line distance counts: 50 m along both axes is about 70.7 m, still too near,
    // although the two legs add up to 100 m. The next position, 95 m away, is far enough.
    Van->SetActorLocation(FVector(5000.0, -5000.0, 60.0), false, nullptr, ETeleportType::ResetPhysics);
    Item->RespawnTick();
    EXPECT_TRUE(Item->IsAwaitingRespawn());
    Van->SetActorLocation(FVector(9500.0, 0.0, 60.0), false, nullptr, ETeleportType::ResetPhysics);
    Item->RespawnTick();
    EXPECT_FALSE(Item->IsAwaitingRespawn());
    EXPECT_FALSE(Item->IsHidden());
    EXPECT_TRUE(Item->CanBeCollected());
    Settings->RespawnMinutesMin = Min;
    Settings->RespawnMinutesMax = Max;
}

TEST_F(LitterAndScrapTest, SweepingTakesLooseLitterAsItsOwnOrMixedWaste)
{
    // A return of 0 means nothing was loaded. No delegate is bound yet, so it is not an upgrade
    // rule that turns the metal away.
    EXPECT_FLOAT_EQ(Hold->AddSweptWaste(EWasteType::Metal, 5.f, 1.f), 0.f);
    // The hold now accepts mixed waste alone. Cardboard cannot go in under its own type and is
    // booked as mixed instead: 2 kg there and 0 kg under Cardboard.
    Hold->CanCollectWasteTypeDelegate.BindLambda([](EWasteType Type) { return Type == EWasteType::MixedWaste; });
    Hold->SetSweeperMode(true);
    Hold->SetSweepBox(FVector(0.0, 0.0, 0.0), FVector(400.0, 300.0, 200.0));
    AWasteLitter* Cardboard = Play.Spawn<AWasteLitter>(FVector(150.0, 0.0, 20.0));
    Cardboard->WasteType = EWasteType::Cardboard;
    Cardboard->WeightKg = 2.f;
    // The box mirrors the litter piece about the centre of the sweep box and has the same weight
    // and waste type in its name, so its survival comes from being a different kind of item, not
    // from its place.
    ACardboardBox* Box = Play.Spawn<ACardboardBox>(FVector(-150.0, 0.0, 20.0));
    Box->WeightKg = 2.f;
    Play.Step(1);
    Hold->SweepUnderBox(nullptr);
    EXPECT_FLOAT_EQ(Hold->GetCargoWeightForType(EWasteType::MixedWaste), 2.f);
    EXPECT_FLOAT_EQ(Hold->GetCargoWeightForType(EWasteType::Cardboard), 0.f);
    EXPECT_TRUE(Cardboard->IsActorBeingDestroyed());
    EXPECT_FALSE(Box->IsActorBeingDestroyed());

    // Items too heavy or too long stay.
    AWasteLitter* Sack = Play.Spawn<AWasteLitter>(FVector(2000.0, 0.0, 20.0));
    Sack->WeightKg = 30.f;
    // The same sack is refused at 30 kg and accepted at 2 kg, so weight alone decides here.
    EXPECT_FALSE(Hold->IsSweepableItem(Sack));
    Sack->WeightKg = 2.f;
    EXPECT_TRUE(Hold->IsSweepableItem(Sack));
}

TEST_F(LitterAndScrapTest, FivePiecesInOneTickClatterOnceAtTheirSummedVolume)
{
    for (int32 Index = 0; Index < 5; ++Index)
        ASSERT_GT(Hold->AddSweptWaste(EWasteType::Plastic, 1.f, 0.1f), 0.f);
    // One update handles all five pieces together: a single volume, a cooldown within a band
    // rather than at a fixed value, and the piece count back at zero for the next clatter.
    Hold->UpdateClatter(1.f / 60.f);
    EXPECT_NEAR(Hold->LastClatterVolume, 0.59f, 1e-5f);
    EXPECT_GE(Hold->ClatterCooldown, 0.11f);
    EXPECT_LE(Hold->ClatterCooldown, 0.19f);
    EXPECT_EQ(Hold->SweptPiecesSinceClatter, 0);

    FSweptWasteBatch Batch;
    // An entry without weight must not announce a sweep, yet flushing still has to empty the
    // batch, or the entry would be carried into the next flush.
    Batch.Entries.Add({EWasteType::Plastic, 0.f, 0.f});
    int32 Events = 0;
    Hold->OnLooseWasteSwept.AddLambda([&](const FVector&, float, float) { ++Events; });
    Hold->FlushSweptWaste(Batch);
    EXPECT_EQ(Events, 0);
    EXPECT_TRUE(Batch.IsEmpty());
}

TEST_F(LitterAndScrapTest, PilesRollFiveHundredToSixHundredTwentyFiveKilograms)
{
    const USweeperSettings* Settings = GetDefault<USweeperSettings>();
    // The contents are random, so the bounds are sampled over twenty rolls. Total and Shares are
    // declared inside the loop, which keeps one roll's results out of the next one's sum.
    for (int32 Roll = 0; Roll < 20; ++Roll)
    {
        float Total = 0.f;
        TArray<TPair<EWasteType, float>> Shares;
        Settings->RollPileContents(Total, Shares);
        EXPECT_GE(Total, 500.f - 1e-3f);
        EXPECT_LE(Total, 625.f + 1e-3f);
        float Sum = 0.f;
        for (const TPair<EWasteType, float>& Share : Shares)
            Sum += Share.Value;
        EXPECT_NEAR(Sum, Total, 1e-2f);
        EXPECT_EQ(Shares.Num(), 4);
    }
}

TEST_F(LitterAndScrapTest, EqualSeedsLayOutEqualPatchesAndTheIdComesFromTheRegion)
{
    ALitterPatch* A = Patch(FVector(5000.0, 0.0, 0.0), 42);
    // Both patches stand at the same spot, so piece locations and instance transforms can be
    // compared directly, without removing an offset first.
    ALitterPatch* B = Patch(FVector(5000.0, 0.0, 0.0), 42);
    A->Rebuild();
    B->Rebuild();
    ASSERT_EQ(A->GetPieces().Num(), 60);
    ASSERT_EQ(B->GetPieces().Num(), 60);
    for (int32 Index = 0; Index < 60; ++Index)
    {
        const FLitterPiece& PA = A->GetPieces()[Index];
        const FLitterPiece& PB = B->GetPieces()[Index];
        EXPECT_NEAR(FVector::Dist(PA.Location, PB.Location), 0.0, 1e-6);
        EXPECT_EQ(PA.WasteType, PB.WasteType);
        EXPECT_EQ(PA.Component->GetStaticMesh(), PB.Component->GetStaticMesh());
        FTransform TA, TB;
        PA.Component->GetInstanceTransform(PA.InstanceIndex, TA);
        PB.Component->GetInstanceTransform(PB.InstanceIndex, TB);
        EXPECT_TRUE(TA.Equals(TB, 1e-6));
    }
    // Pieces share instanced components instead of owning one apiece: sixty pieces have to fit
    // into at most six, and more than one shows that the meshes vary.
    TArray<UInstancedStaticMeshComponent*> Components;
    A->GetComponents(Components);
    EXPECT_LE(Components.Num(), 6);
    EXPECT_GT(Components.Num(), 1);

    ALitterPatch* Named = Patch(FVector(-5000.0, 0.0, 0.0), 1, TEXT("LitterPatch_3"));
    Named->RegionId = FName(TEXT("Harbour"));
    EXPECT_EQ(Named->GetPatchId(), FName(TEXT("Harbour/LitterPatch_3")));
    // An explicit PatchId replaces the id built from region and actor name, even though both of
    // those are still set.
    Named->PatchId = FName(TEXT("LT.Litter.09"));
    EXPECT_EQ(Named->GetPatchId(), FName(TEXT("LT.Litter.09")));
}

TEST_F(LitterAndScrapTest, APatchClearsWithSevenPiecesLeftAndStaysClearedInTheRegion)
{
    ALitterPatch* P = Patch(FVector(5000.0, 0.0, 0.0), 7, TEXT("LitterPatch_Clear"));
    P->RegionId = FName(TEXT("Harbour"));
    P->Rebuild();
    FSweptWasteBatch Batch;
    int32 Swept = 0;
    // The loop runs over a copy because SweepLitterPatch takes pieces out of the patch while the
    // loop is going.
    for (const FLitterPiece& Piece : TArray<FLitterPiece>(P->GetPieces()))
    {
        if (P->IsCleared())
            break;
        // A tiny box around one piece lets the count fall in small steps, so the check below sees
        // the patch go from 8 pieces, not cleared, to 7, cleared.
        Swept += P->SweepLitterPatch(FTransform(Piece.Location), FVector(0.5, 0.5, 0.5), Hold, Batch);
        EXPECT_EQ(P->IsCleared(), P->GetRemainingPieces() <= 7);
    }
    EXPECT_TRUE(P->IsCleared());
    EXPECT_EQ(P->GetRemainingPieces(), 7);
    EXPECT_EQ(Swept, 53);
    EXPECT_TRUE(P->IsHidden());
    // 53 pieces at 1.5 kg make 79.5 kg. The seven left over vanish with the patch and are not
    // credited to the hold.
    EXPECT_NEAR(Hold->GetTotalCargoWeightKg(), 53 * 1.5f, 1e-3f);
    EXPECT_EQ(Batch.LocationCount, 53);
    URegionSubsystem* Regions = Play.GameInstance()->GetSubsystem<URegionSubsystem>();
    ASSERT_NE(Regions, nullptr);
    EXPECT_TRUE(Regions->IsLitterPatchCleared(FName(TEXT("Harbour/LitterPatch_Clear"))));
    // A cleared patch takes nothing more.
    EXPECT_EQ(P->SweepLitterPatch(FTransform(P->GetActorLocation()), FVector(1000.0, 1000.0, 100.0), Hold, Batch), 0);

    // Restoring has to undo two things: the patch shows its 60 pieces again, and the region
    // forgets that this id was cleared.
    ULitterPatchSubsystem::ConsoleRestore(Play.World());
    EXPECT_FALSE(P->IsCleared());
    EXPECT_EQ(P->GetRemainingPieces(), 60);
    EXPECT_FALSE(Regions->IsLitterPatchCleared(FName(TEXT("Harbour/LitterPatch_Clear"))));
}

TEST_F(LitterAndScrapTest, SixPatchesAreLaidOutPerQuarterSecond)
{
    ULitterPatchSubsystem* Patches = ULitterPatchSubsystem::Get(Play.World());
    ASSERT_NE(Patches, nullptr);
    Play.Step(1);
    const FVector View = Play.PlayerController()->PlayerCameraManager->GetCameraLocation();
    TArray<ALitterPatch*> Spawned;
    // Seven patches, one more than a single pass lays out, stand 20 m apart beside the camera;
    // subtracting View.Z puts them at ground height.
    for (int32 Index = 0; Index < 7; ++Index)
        Spawned.Add(Patch(View + FVector(2000.0 * Index, 3000.0, -View.Z), Index + 1));
    auto CountLaidOut = [&Spawned]() {
        int32 Count = 0;
        for (const ALitterPatch* P : Spawned)
            Count += P->IsLaidOut() ? 1 : 0;
        return Count;
    };
    EXPECT_EQ(CountLaidOut(), 0);
    // StepUntil stops at the first frame with any patch laid out, so finding six there shows that
    // they came in one pass. The 15 frames after it are a quarter of a second at 60 frames a
    // second, enough for the seventh.
    ASSERT_TRUE(Play.StepUntil([&]() { return CountLaidOut() > 0; }, 30));
    EXPECT_EQ(CountLaidOut(), 6);
    Play.Step(15);
    EXPECT_EQ(CountLaidOut(), 7);
}
} // namespace
