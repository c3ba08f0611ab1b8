/*
 * Follows autumn leaves from the tree to the ground and away again: falling, lying loose,
 * gathering into piles, fading, and being swept, blown up or cleared. Some tests call the
 * subsystem's steps directly with a clock they set themselves; others play frames or type console
 * commands and look at the counts and the log. Loose leaves are kept by ground cell, and the
 * twelfth in a cell turns them into one pile, so many checks add up loose leaves, piles and
 * falling leaves. Tests that lay leaves by hand call EnsureHost first, since the host that shows
 * them is made only when needed. The season override and the season settings outlast a level, so
 * the fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include "Engine/Config/ConfigCache.h"
#include "Engine/Config/GameUserSettings.h"
#include "Engine/Console/ConsoleManager.h"
#include "Engine/Core/Logging.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/InstancedStaticMeshComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/AutumnLeavesSubsystem.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/SeasonSettings.h"
#include "Kelpmoor/World/WeatherSubsystem.h"
#include "Kelpmoor/World/WinterRoadSubsystem.h"
#include "Support/PlayTest.h"

namespace {
// A flat ground 100 m square with its top at z = 0, a clock, and optionally one deciduous tree that has
// no collision of its own (so leaves can settle under its crown).
class LeavesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These settings live in the class default object, which every test in the process shares.
        // They are copied before anything can change them, and TearDown writes them back.
        SavedMaxGroundLeaves = GetDefault<USeasonSettings>()->MaxGroundLeaves;
        SavedLeafMeshes = GetDefault<USeasonSettings>()->LeafMeshes;
        Play.OpenBuiltLevel([](UWorld& World) {
            AStaticMeshActor* Ground = World.SpawnActor<AStaticMeshActor>();
            Ground->GetStaticMeshComponent()->SetStaticMesh(
                LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
            Ground->GetStaticMeshComponent()->SetCollisionProfileName(FName(TEXT("BlockAll")));
            Ground->SetActorLocation(FVector(0.0, 0.0, -50.0));
            Ground->SetActorScale3D(FVector(100.0, 100.0, 1.0));
            World.SpawnActor<ADayNightCycleManager>();
        });
        Play.Step(1);
        Leaves = UAutumnLeavesSubsystem::GetLeavesSubsystem(Play.World());
        ASSERT_NE(Leaves, nullptr);
    }

    // Runs even when an ASSERT ended the test early, so a forced season, a tiny leaf cap or a
    // broken mesh list can't leak into the next test. An override of -1 means that no season is
    // forced.
    void TearDown() override
    {
        UWinterRoadSubsystem::SetSeasonOverride(-1);
        USeasonSettings* Config = GetMutableDefault<USeasonSettings>();
        Config->MaxGroundLeaves = SavedMaxGroundLeaves;
        Config->LeafMeshes = SavedLeafMeshes;
    }

    // The mesh has bounds but no geometry: a box 8 m wide and 12 m tall standing on Location,
    // which is enough for the subsystem to count it as a tree.
    AStaticMeshActor* SpawnTree(const FVector& Location)
    {
        UStaticMesh* Mesh = NewObject<UStaticMesh>(nullptr, FName(TEXT("SM_TreeOak_Test")));
        Mesh->SetBounds(FBox(FVector(-400.0, -400.0, 0.0), FVector(400.0, 400.0, 1200.0)));
        AStaticMeshActor* Tree = Play.Spawn<AStaticMeshActor>(Location);
        Tree->GetStaticMeshComponent()->SetStaticMesh(Mesh);
        Tree->GetStaticMeshComponent()->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        return Tree;
    }

    // Loose leaves on the ground inside pile cell (0, 0), which spans 0..300 cm in x and y.
    void LayLeavesInFirstCell(int32 Count)
    {
        // Leaf i lies at (40 + 15i, 60 + 10i). The twelfth, i = 11, is at (205, 170); from i = 18
        // on, x is 310 and the leaf would fall in the next cell. Each call starts again at i = 0.
        // The 24 hours to live keep expiry out of tests that don't move the clock by hand.
        const double Now = Leaves->GetGameHours();
        for (int32 Index = 0; Index < Count; ++Index)
            Leaves->AddGroundLeaf(FVector(40.0 + 15.0 * Index, 60.0 + 10.0 * Index, 0.0), 0.f, 1.f,
                                  FLinearColor(1.f, 0.5f, 0.1f, 1.f), 0, -1, Now, Now, Now + 24.0);
    }

    // Null when cell (0, 0) has no pile. The pointer goes into the Piles array, which can move
    // when a pile is added, so ask again after laying leaves or playing frames instead of keeping
    // it.
    const FLeafPile* OnlyPile() const
    {
        const int32* Index = Leaves->PileByCell.Find(FIntPoint(0, 0));
        return Index ? &Leaves->Piles[*Index] : nullptr;
    }

    FPlayTest Play;
    UAutumnLeavesSubsystem* Leaves = nullptr;
    int32 SavedMaxGroundLeaves = 0;
    TArray<TSoftObjectPtr<UStaticMesh>> SavedLeafMeshes;
};
} // namespace

TEST_F(LeavesTest, FallFractionFollowsTheEarlyShareThenTheSeasonCurve)
{
    // Outside autumn with nothing lying, nothing exists.
    Play.Step(2);
    // The host is made on demand: frames played outside autumn must not create it.
    EXPECT_FALSE(Leaves->Host.IsValid());

    // Ten game days a season by default: 240 game hours.
    Leaves->AutumnStartHours = 100.0;
    // With the start at hour 100, the 72 h case is 0.3 of the season and gives 0.3101. The
    // forced-autumn test relies on the same point of the curve when it expects 31%. Before the
    // start the fraction is held at 0, and from hour 240 of the season on at 1.
    struct
    {
        double HoursIn;
        double Expected;
    } Cases[] = {{-5.0, 0.0}, {0.0, 0.0}, {24.0, 0.1446}, {72.0, 0.3101}, {239.9, 1.0}, {240.0, 1.0}, {400.0, 1.0}};
    for (const auto& Case : Cases)
        EXPECT_NEAR(Leaves->GetFallFraction(100.0 + Case.HoursIn), Case.Expected, 5e-4) << Case.HoursIn;

    // A negative start means that no autumn is running. Without that rule hour 150 would count as
    // 151 hours into a season and give a fraction well above zero.
    Leaves->AutumnStartHours = -1.0;
    EXPECT_EQ(Leaves->GetFallFraction(150.0), 0.0);
}

TEST_F(LeavesTest, PileTargetScaleRunsFromNewToFull)
{
    // The scale grows with the square root of the way from 12 to 60 leaves. At 36 that is 24 / 48
    // = 0.5, so 0.65 + 0.707 * 0.7 = 1.145. Counts outside the range, 5 and 200 here, stay at the
    // ends.
    struct
    {
        int32 LeafCount;
        float Expected;
    } Cases[] = {{5, 0.65f}, {12, 0.65f}, {36, 0.65f + std::sqrt(0.5f) * 0.7f}, {60, 1.35f}, {200, 1.35f}};
    for (const auto& Case : Cases)
    {
        FLeafPile Pile;
        Pile.LeafCount = Case.LeafCount;
        EXPECT_NEAR(Leaves->GetPileTargetScale(Pile), Case.Expected, 1e-5f) << Case.LeafCount;
    }
}

TEST(LeavesDropCount, ArgumentIsClampedToOneToTwoHundred)
{
    // With no argument the count is 10. A word that isn't a number is not treated as missing: it
    // ends at the lower limit of 1, as 0 and -5 do.
    struct
    {
        TArray<FString> Words;
        int32 Expected;
    } Cases[] = {{{}, 10},         {{TEXT("0")}, 1},    {{TEXT("-5")}, 1}, {{TEXT("1000")}, 200}, {{TEXT("leaves")}, 1},
                 {{TEXT("7")}, 7}, {{TEXT("200")}, 200}};
    for (const auto& Case : Cases)
        EXPECT_EQ(UAutumnLeavesSubsystem::ParseDropCount(Case.Words), Case.Expected)
            << (Case.Words.Num() ? *Case.Words[0] : "(none)");
}

TEST_F(LeavesTest, TwelfthLeafInACellFormsAPileThatGrowsToItsTarget)
{
    ASSERT_TRUE(Leaves->EnsureHost());
    LayLeavesInFirstCell(11);
    EXPECT_EQ(Leaves->GroundLeafCount, 11);
    EXPECT_EQ(Leaves->PileCount, 0);

    // One more leaf in the same cell makes twelve. All of them leave the loose count together, and
    // the cell's entry is removed, not left behind empty.
    LayLeavesInFirstCell(1);
    EXPECT_EQ(Leaves->GroundLeafCount, 0);
    EXPECT_FALSE(Leaves->LeavesByCell.Contains(FIntPoint(0, 0)));
    ASSERT_EQ(Leaves->PileCount, 1);
    const FLeafPile* Pile = OnlyPile();
    ASSERT_NE(Pile, nullptr);
    EXPECT_EQ(Pile->LeafCount, 12);
    // A new pile starts at 0.3 of its target, 0.3 * 0.65 = 0.195, and sits 3 cm into the ground.
    EXPECT_NEAR(Pile->Scale, 0.195f, 1e-5f);
    EXPECT_NEAR(Pile->Location.Z, -3.0, 0.01);

    // 0.5 scale units a second: half a second brings it to 0.445, a full second to the target.
    Play.StepSeconds(0.5);
    EXPECT_NEAR(OnlyPile()->Scale, 0.445f, 0.02f);
    EXPECT_TRUE(Leaves->GrowingPiles.Contains(Leaves->PileByCell.FindChecked(FIntPoint(0, 0))));
    // 1.1 s in all would bring it to 0.745 if it went on growing. It must stop at 0.65, reached
    // after about 0.91 s, and then leave the list of growing piles.
    Play.StepSeconds(0.6);
    EXPECT_NEAR(OnlyPile()->Scale, 0.65f, 1e-3f);
    EXPECT_EQ(Leaves->GrowingPiles.Num(), 0);

    // The pile's instance is the one shown; the loose leaves' instances were hidden for reuse.
    const UInstancedStaticMeshComponent* PileRow = Leaves->Components[OnlyPile()->ComponentRow];
    FTransform Shown;
    ASSERT_TRUE(PileRow->GetInstanceTransform(OnlyPile()->Instance, Shown, true));
    EXPECT_NEAR(Shown.GetScale3D().X, 0.65, 1e-3);
    // Twelve and not eleven: the leaf that completed the pile had been given an instance of its
    // own too.
    EXPECT_EQ(Leaves->FreeInstances[0].Num(), 12);
}

TEST_F(LeavesTest, AtTheLooseLeafCapLeavesJoinAPileOrAreLost)
{
    ASSERT_TRUE(Leaves->EnsureHost());
    LayLeavesInFirstCell(12);
    ASSERT_EQ(Leaves->PileCount, 1);
    // Lowered only now: with a cap of 1 the twelve loose leaves that make the pile could not have
    // been laid.
    GetMutableDefault<USeasonSettings>()->MaxGroundLeaves = 1;
    const double Now = Leaves->GetGameHours();
    const FLinearColor Color(1.f, 1.f, 1.f, 1.f);
    Leaves->AddGroundLeaf(FVector(1000.0, 1000.0, 0.0), 0.f, 1.f, Color, 0, -1, Now, Now, Now + 24.0);
    EXPECT_EQ(Leaves->GroundLeafCount, 1);

    // The cap is already used up by the leaf at (1000, 1000). These twenty land in the pile's cell
    // and are added to it, 12 + 20 = 32, because a pile's leaves don't count as loose.
    for (int32 Index = 0; Index < 20; ++Index)
        Leaves->AddGroundLeaf(FVector(150.0, 150.0, 0.0), 0.f, 1.f, Color, 0, -1, Now, Now, Now + 24.0);
    EXPECT_EQ(OnlyPile()->LeafCount, 32);

    // No pile lies here to take the leaf, so it is dropped without leaving even an empty cell
    // entry.
    Leaves->AddGroundLeaf(FVector(2000.0, -2000.0, 0.0), 0.f, 1.f, Color, 0, -1, Now, Now, Now + 24.0);
    EXPECT_EQ(Leaves->GroundLeafCount, 1);
    EXPECT_FALSE(Leaves->LeavesByCell.Contains(Leaves->CellOf(FVector(2000.0, -2000.0, 0.0))));
}

TEST_F(LeavesTest, ALeafWhoseLifetimeHasRunOutIsNotPlaced)
{
    ASSERT_TRUE(Leaves->EnsureHost());
    const double Now = Leaves->GetGameHours();
    // An expiry of -1 leaves it to AddGroundLeaf to work out the lifetime from the hour the leaf
    // fell. At most that is 48 h, so after 60 h it is over whatever length was drawn.
    Leaves->AddGroundLeaf(FVector(100.0, 100.0, 0.0), 0.f, 1.f, FLinearColor(1.f, 1.f, 1.f, 1.f), 0, -1, Now - 60.0,
                          Now, -1.0); // fell 60 h ago: its one-to-two-day lifetime is over
    EXPECT_EQ(Leaves->GroundLeafCount, 0);
}

TEST_F(LeavesTest, DropCommandDropsClampedCountsAndOnlyLogsWhenSwitchedOff)
{
    SpawnTree(FVector(500.0, 0.0, 0.0));
    FLogCapture Log;
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Leaves.Drop 1000"), Play.World());
    EXPECT_TRUE(Log.Contains(TEXT("Leaves.Drop: 200 leaves off the trees within 60 m")));
    ASSERT_EQ(Leaves->Trees.Num(), 1);
    // Adds piles, not the leaves in them, so the sum can be far below 200; only that something was
    // placed can be checked.
    const int32 Placed = Leaves->GroundLeafCount + Leaves->PileCount + Leaves->FallingLeaves.Num();
    EXPECT_GT(Placed, 0);
    EXPECT_LE(Leaves->FallingLeaves.Num(), GetDefault<USeasonSettings>()->MaxFallingLeaves);

    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Leaves.Drop -5"), Play.World());
    EXPECT_TRUE(Log.Contains(TEXT("Leaves.Drop: 1 leaves off the trees within 60 m")));

    // Falling leaves come down within 16 s and lie as loose leaves or in piles.
    Play.StepSeconds(17.0);
    EXPECT_EQ(Leaves->FallingLeaves.Num(), 0);
    EXPECT_GT(Leaves->GroundLeafCount + Leaves->PileCount, 0);

    // The settings class is shared by the whole process as well. It is remembered here so that the
    // end of the test can put it back.
    UClass* SettingsClassBefore = UGameUserSettings::GetGameUserSettings()->GetClass();
    UGameUserSettings::ResetGameUserSettings();
    UGameUserSettings::SetGameUserSettingsClass(USorvoGameUserSettings::StaticClass());
    USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    ASSERT_NE(User, nullptr);
    User->bAutumnLeaves = false;
    // The earlier drops logged the very text that must now be absent, so the log has to be emptied
    // first.
    Log.Clear();
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Leaves.Drop"), Play.World());
    EXPECT_FALSE(Log.Contains(TEXT("Leaves.Drop:")));
    EXPECT_TRUE(Log.Contains(TEXT("Leaves: OFF in Options, season ")));

    // Switched off, the next frame takes every leaf and the host away.
    Play.Step(1);
    EXPECT_FALSE(Leaves->Host.IsValid());
    EXPECT_EQ(Leaves->GroundLeafCount + Leaves->PileCount, 0);

    UGameUserSettings::ResetGameUserSettings();
    UGameUserSettings::SetGameUserSettingsClass(SettingsClassBefore);
}

TEST_F(LeavesTest, ForcedAutumnFallsAsIfAThirdOfTheSeasonHadPassed)
{
    // Late enough in the game that the forced start (0.3 of a season back) is not before hour 0.
    ADayNightCycleManager* Clock = Cast<ADayNightCycleManager>(
        UGameplayStatics::GetActorOfClass(Play.World(), ADayNightCycleManager::StaticClass()));
    ASSERT_NE(Clock, nullptr);
    // The forced start lies 0.3 * 240 = 72 hours back. On the first days that would be below zero,
    // which reads as no autumn at all.
    Clock->DayNumber = 5;
    SpawnTree(FVector(800.0, 300.0, 0.0));
    UWinterRoadSubsystem::SetSeasonOverride(static_cast<int32>(EGameSeason::Autumn));
    Play.Step(2);
    ASSERT_GE(Leaves->AutumnStartHours, 0.0);
    // A small tolerance, because the clock runs on during the frames played.
    EXPECT_NEAR(Leaves->GetFallFraction(Leaves->NowHours), 0.31, 0.005);
    EXPECT_TRUE(Leaves->Host.IsValid());

    // The tree near the camera is found, activated and catches up on the leaves that would be lying now.
    Play.StepSeconds(1.0);
    ASSERT_EQ(Leaves->Trees.Num(), 1);
    EXPECT_TRUE(Leaves->Trees[0].bActive);
    EXPECT_GT(Leaves->GroundLeafCount + Leaves->PileCount, 0);
    FLogCapture Log;
    Leaves->LogStatus();
    EXPECT_TRUE(Log.Contains(TEXT("falling; fall 31% done; trees 1 (1 active, 0 queued)")));

    // Cleared after a sweep near the tree: coming back lays none of the leaves that fell before it.
    Leaves->Trees[0].SweptAtHours = Leaves->NowHours;
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Leaves.Clear"), Play.World());
    EXPECT_EQ(Leaves->GroundLeafCount + Leaves->PileCount, 0);
    EXPECT_FALSE(Leaves->Trees[0].bActive);
    Play.StepSeconds(1.0);
    EXPECT_TRUE(Leaves->Trees[0].bActive);
    EXPECT_EQ(Leaves->GroundLeafCount + Leaves->PileCount + Leaves->FallingLeaves.Num(), 0);

    // Without that sweep the catch-up lays them afresh.
    Leaves->Trees[0].SweptAtHours = -1.0;
    Leaves->ClearLeaves();
    Play.StepSeconds(1.0);
    EXPECT_GT(Leaves->GroundLeafCount + Leaves->PileCount, 0);

    // Autumn over: nothing new falls, what lies stays until it fades.
    UWinterRoadSubsystem::SetSeasonOverride(static_cast<int32>(EGameSeason::Winter));
    // Read before any frame runs in winter, so the comparison shows that the change of season
    // alone removes nothing.
    const int32 Lying = Leaves->GroundLeafCount;
    Play.Step(2);
    EXPECT_LT(Leaves->AutumnStartHours, 0.0);
    EXPECT_EQ(Leaves->GroundLeafCount, Lying);
}

TEST_F(LeavesTest, LeavesAndPilesFadeInTheirLastHoursAndGoAtExpiryOrBeyondTheDespawnRadius)
{
    ASSERT_TRUE(Leaves->EnsureHost());
    const double Now = Leaves->GetGameHours();
    // No frames are played in this test: the clock is set by hand, and ExpireLeaves gets the same
    // hour as an argument.
    Leaves->NowHours = Now;
    LayLeavesInFirstCell(12);
    const int32 PileIndex = Leaves->PileByCell.FindChecked(FIntPoint(0, 0));
    // Full scale makes the fade readable as a plain fraction, and emptying the list of growing
    // piles leaves no growth pending to change it.
    Leaves->Piles[PileIndex].Scale = 1.f;
    Leaves->Piles[PileIndex].ExpiresAtHours = Now + 1.5;
    Leaves->GrowingPiles.Empty();

    const FLinearColor Color(1.f, 1.f, 1.f, 1.f);
    // Gives back the index of the leaf just laid, the last in its cell. FindChecked needs the leaf
    // to have stayed loose, so each call uses a cell of its own, away from the pile.
    auto Lay = [&](const FVector& Where, double HoursLeft) {
        Leaves->AddGroundLeaf(Where, 0.f, 1.f, Color, 0, -1, Now, Now, Now + HoursLeft);
        return Leaves->LeavesByCell.FindChecked(Leaves->CellOf(Where)).Last();
    };
    const int32 Fresh = Lay(FVector(1000.0, 0.0, 0.0), 3.0);
    const int32 Fading = Lay(FVector(-1000.0, 0.0, 0.0), 1.0);
    // 230 m out and with 30 hours left, so only distance can be the reason for its going.
    const int32 Far = Lay(FVector(23000.0, 0.0, 0.0), 30.0);
    auto ShownScale = [&](int32 Row, int32 Instance) {
        FTransform Shown;
        EXPECT_TRUE(Leaves->Components[Row]->GetInstanceTransform(Instance, Shown, true));
        return Shown.GetScale3D().X;
    };

    const FVector View(0.0, 0.0, 0.0);
    // Leaves shrink over their last 2 hours and piles over their last 3: one hour left gives 1 / 2
    // = 0.5 for the leaf, and 1.5 left gives 1.5 / 3 = 0.5 for the pile. The leaf with 3 hours
    // left is still full size.
    Leaves->ExpireLeaves(View, Now);
    EXPECT_FALSE(Leaves->GroundLeaves[Far].bAlive);
    EXPECT_FALSE(Leaves->GroundLeaves[Fresh].bFading);
    EXPECT_NEAR(ShownScale(0, Leaves->GroundLeaves[Fresh].Instance), 1.0, 1e-4);
    EXPECT_TRUE(Leaves->GroundLeaves[Fading].bFading);
    EXPECT_NEAR(ShownScale(0, Leaves->GroundLeaves[Fading].Instance), 0.5, 1e-4);
    const FLeafPile& Pile = Leaves->Piles[PileIndex];
    EXPECT_NEAR(ShownScale(Pile.ComponentRow, Pile.Instance), 0.5, 1e-4);

    // Shrinking linearly, neither goes before its time; then both go.
    Leaves->NowHours = Now + 0.9;
    Leaves->ExpireLeaves(View, Now + 0.9);
    ASSERT_TRUE(Leaves->GroundLeaves[Fading].bAlive);
    EXPECT_NEAR(ShownScale(0, Leaves->GroundLeaves[Fading].Instance), 0.05, 1e-4);
    ASSERT_TRUE(Pile.bAlive);
    EXPECT_NEAR(ShownScale(Pile.ComponentRow, Pile.Instance), 0.2, 1e-4);
    // Exactly the pile's expiry hour, so reaching the hour is enough. The array entry stays with
    // bAlive false, which keeps PileIndex usable. The one loose leaf still counted is the one laid
    // with 3 hours.
    Leaves->NowHours = Now + 1.5;
    Leaves->ExpireLeaves(View, Now + 1.5);
    EXPECT_FALSE(Leaves->GroundLeaves[Fading].bAlive);
    EXPECT_FALSE(Leaves->Piles[PileIndex].bAlive);
    EXPECT_EQ(Leaves->PileCount, 0);
    EXPECT_EQ(Leaves->GroundLeafCount, 1);
}

TEST_F(LeavesTest, ARevisitedTreeLaysOnlyTheLeavesStillLyingAndIsBareAtTheEndOfAutumn)
{
    SpawnTree(FVector(0.0, 0.0, 0.0));
    ASSERT_TRUE(Leaves->EnsureHost());
    Leaves->RescanTrees();
    ASSERT_EQ(Leaves->Trees.Num(), 1);
    // The last hour of a ten-day autumn.
    Leaves->NowHours = 1000.0;
    Leaves->AutumnStartHours = 1000.0 - 239.0;
    Leaves->AutumnId = 40;
    const FVector View(0.0, 0.0, 0.0);
    Leaves->UpdateActiveTrees(View, Leaves->NowHours);
    ASSERT_EQ(Leaves->CatchUpQueue.Num(), 1);
    Leaves->CatchUpTree(Leaves->CatchUpQueue.Pop());

    const FLeafTree& Tree = Leaves->Trees[0];
    EXPECT_TRUE(Tree.bActive);
    // Dropped counts what has fallen since autumn began, not what still lies, so it follows the
    // fall fraction even though older leaves are gone.
    EXPECT_EQ(Tree.Dropped, static_cast<int32>(std::floor(Tree.LeafCount * Leaves->GetFallFraction(1000.0))));
    // Twelve leaves in one cell merge, so the leaves inside living piles have to be added to the
    // loose and falling ones to get a true total.
    auto LeavesLaid = [&] {
        int32 Count = Leaves->GroundLeafCount + Leaves->FallingLeaves.Num();
        for (const FLeafPile& Pile : Leaves->Piles)
            Count += Pile.bAlive ? Pile.LeafCount : 0;
        return Count;
    };
    // Only what fell in the last two days, less what has already faded.
    const int32 LastTwoDays = static_cast<int32>(
        std::lround(Tree.LeafCount * (Leaves->GetFallFraction(1000.0) - Leaves->GetFallFraction(1000.0 - 48.0))));
    // A leaf lies for one to two days. Those from more than 48 h ago are all gone and some of the
    // later ones too, so the number laid must be below the two-day share.
    const int32 Laid = LeavesLaid();
    EXPECT_GT(Laid, 0);
    EXPECT_LT(Laid, LastTwoDays);
    // Catch-up puts leaves straight on the ground: they fell while nobody was near, so none is
    // shown in the air.
    EXPECT_EQ(Leaves->FallingLeaves.Num(), 0);

    // An hour later the season is over for this tree: the remaining leaves come down three a pass, then no more.
    Leaves->NowHours = 1001.0;
    for (int32 Pass = 0; Pass < 10; ++Pass)
        Leaves->UpdateActiveTrees(View, Leaves->NowHours);
    EXPECT_EQ(Leaves->Trees[0].Dropped, Leaves->Trees[0].LeafCount);
    const int32 Bare = LeavesLaid();
    Leaves->UpdateActiveTrees(View, Leaves->NowHours);
    EXPECT_EQ(LeavesLaid(), Bare);
}

TEST_F(LeavesTest, WithoutUsableMeshesNoLeavesAppearAndTheStatusSaysSo)
{
    // The path leads to no asset. It is set before the first EnsureHost, while no host exists yet
    // that could hold working meshes.
    GetMutableDefault<USeasonSettings>()->LeafMeshes = {
        TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(TEXT("/Game/Meshes/AutumnLeaves/SM_NoSuchLeaf.SM_NoSuchLeaf")))};
    EXPECT_FALSE(Leaves->EnsureHost());
    EXPECT_TRUE(Leaves->bMeshesMissing);
    EXPECT_FALSE(Leaves->Host.IsValid());

    // A tree nearby and a forced autumn would otherwise bring leaves, so the missing meshes are
    // the only thing left to prevent them. The drop command logs the status in place of a count.
    SpawnTree(FVector(500.0, 0.0, 0.0));
    UWinterRoadSubsystem::SetSeasonOverride(static_cast<int32>(EGameSeason::Autumn));
    FLogCapture Log;
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Leaves.Drop 5"), Play.World());
    EXPECT_FALSE(Log.Contains(TEXT("Leaves.Drop:")));
    EXPECT_TRUE(Log.Contains(TEXT("Leaves: MESHES MISSING, season ")));
    Play.Step(2);
    EXPECT_FALSE(Leaves->Host.IsValid());
    EXPECT_EQ(Leaves->GroundLeafCount + Leaves->PileCount + Leaves->FallingLeaves.Num(), 0);
}

namespace {
// A road sweeper with its brushes running as the player's vehicle, its sweep box over pile cell (0, 0).
class LeavesSweepTest : public LeavesTest
{
protected:
    void SetUp() override
    {
        LeavesTest::SetUp();
        // An ASSERT inside the base SetUp only returns from that function, so its result has to be
        // checked again here.
        ASSERT_NE(Leaves, nullptr);
        Van = Play.Spawn<ASorvoVanPawn>(FVector(150.0, 150.0, 60.0));
        // The hold's own rules are under test: leave out the upgrade component's capacity questions.
        Van->CollectionSphere->CanCollectWasteTypeDelegate.Unbind();
        Van->CollectionSphere->GetWasteTypeCapacityDelegate.Unbind();
        ASSERT_NE(Van, nullptr);
        ASSERT_NE(Van->CollectionSphere, nullptr);
        Van->bRoadSweeper = true;
        Van->SetSweeperActive(false);
        // Half-sizes of 250 about the van at (150, 150) reach from -100 to 400 in x and y, which
        // covers the whole cell from 0 to 300.
        Van->CollectionSphere->SetSweepBox(FVector(0.0, 0.0, 0.0), FVector(250.0, 250.0, 80.0));
        Play.PlayerController()->Possess(Van);
        Progression = Play.GameInstance()->GetSubsystem<UPlayerProgressionSubsystem>();
        ASSERT_NE(Progression, nullptr);
        ASSERT_TRUE(Leaves->EnsureHost());
    }

    void SweepWithRoomFor(float Kg)
    {
        // Every type may take Kg more than it holds now.
        UCollectionComponent* Hold = Van->CollectionSphere;
        // The loads are copied before sweeping, and the lambda keeps that copy. If it read the
        // live loads, the limit would rise with every leaf taken and the hold would never fill.
        // FindRef gives 0 for a type not carried yet.
        TMap<EWasteType, float> Held;
        for (const FWasteCargoLoad& Load : Hold->CargoLoads) Held.Add(Load.WasteType, Load.WeightKg);
        Hold->GetWasteTypeCapacityDelegate.BindLambda([Held, Kg](EWasteType Type) { return Held.FindRef(Type) + Kg; });
        Van->SetSweeperActive(true);
        Play.Step(3);
    }

    ASorvoVanPawn* Van = nullptr;
    UPlayerProgressionSubsystem* Progression = nullptr;
};
} // namespace

TEST_F(LeavesSweepTest, APileTooBigForTheCargoKeepsWhatDidNotFit)
{
    LayLeavesInFirstCell(12);
    ASSERT_NE(OnlyPile(), nullptr);
    const float ExpBefore = Progression->CurrentEXP;

    // Brushes off: the sweeper takes nothing.
    Play.Step(3);
    ASSERT_NE(OnlyPile(), nullptr);
    EXPECT_EQ(OnlyPile()->LeafCount, 12);
    EXPECT_FLOAT_EQ(Van->CollectionSphere->GetTotalCargoWeightKg(), 0.f);

    SweepWithRoomFor(2.f); // 2 kg is five leaves
    const FLeafPile* Pile = OnlyPile();
    ASSERT_NE(Pile, nullptr);
    // A leaf weighs 0.4 kg: 2 / 0.4 = 5 go in and 12 - 5 = 7 stay. Experience is paid for a pile
    // only once it is gone, so none is due yet.
    EXPECT_EQ(Pile->LeafCount, 7);
    EXPECT_NEAR(Van->CollectionSphere->GetTotalCargoWeightKg(), 2.f, 1e-3f);
    EXPECT_FLOAT_EQ(Progression->CurrentEXP, ExpBefore);
}

TEST_F(LeavesSweepTest, ASmallPileTakenInPartIsClearedAndPaysPileExperience)
{
    LayLeavesInFirstCell(12);
    const int32 PileIndex = Leaves->PileByCell.FindChecked(FIntPoint(0, 0));
    // Made small by hand, since a pile can't form with fewer than twelve leaves.
    Leaves->Piles[PileIndex].LeafCount = 5;
    const float ExpBefore = Progression->CurrentEXP;

    SweepWithRoomFor(0.8f); // two of five leaves fit; three are too few to stay a pile
    // 0.8 kg takes two leaves. The remaining three are removed with the pile, which therefore
    // counts as cleared and pays its experience.
    EXPECT_EQ(OnlyPile(), nullptr);
    EXPECT_EQ(Leaves->PileCount, 0);
    EXPECT_NEAR(Progression->CurrentEXP - ExpBefore, 1.f, 1e-4f);
}

TEST_F(LeavesSweepTest, LooseLeavesPayExperienceAndLoadAsGreenWaste)
{
    const double Now = Leaves->GetGameHours();
    // Set well above the twenty leaves so that the cap can't turn any of them away.
    GetMutableDefault<USeasonSettings>()->MaxGroundLeaves = 6000;
    // 20 leaves spread over four cells so that no pile forms (11 or fewer per cell).
    for (int32 Index = 0; Index < 20; ++Index)
        Leaves->AddGroundLeaf(
            FVector(-150.0 + 30.0 * (Index % 10), -100.0 + 200.0 * (Index / 10) + (Index % 3) * 5.0, 0.0), 0.f, 1.f,
            FLinearColor(1.f, 1.f, 1.f, 1.f), 0, -1, Now, Now, Now + 24.0);
    ASSERT_EQ(Leaves->GroundLeafCount, 20);
    ASSERT_EQ(Leaves->PileCount, 0);
    // The leaves lie around the origin, x from -150 to 120 and y from -100 to 110, so the van
    // moves there to have them all inside its sweep box.
    Van->SetActorLocation(FVector(0.0, 0.0, 60.0));
    const float ExpBefore = Progression->CurrentEXP;

    float FlushedKg = 0.f;
    float FlushedValue = 0.f;
    int32 Flushes = 0;
    // Collects what is reported for the records. The leaves are gathered into a batch first, so
    // the number of calls matters as well as the sums.
    Van->CollectionSphere->OnLooseWasteSwept.AddLambda([&](FVector, float Value, float Kg) {
        FlushedKg += Kg;
        FlushedValue += Value;
        ++Flushes;
    });

    SweepWithRoomFor(100.f);
    EXPECT_EQ(Leaves->GroundLeafCount, 0);
    // Twenty loose leaves pay 1 in all, 0.05 each, and weigh 20 * 0.4 = 8 kg.
    EXPECT_NEAR(Progression->CurrentEXP - ExpBefore, 1.f, 1e-4f);
    EXPECT_NEAR(Van->CollectionSphere->GetTotalCargoWeightKg(), 8.f, 1e-3f);
    ASSERT_EQ(Van->CollectionSphere->CargoLoads.Num(), 1);
    EXPECT_EQ(Van->CollectionSphere->CargoLoads[0].WasteType, EWasteType::GreenWaste);

    // With nothing left outside autumn the batch is not thrown away: it reaches the records in one flush.
    Play.StepSeconds(0.6);
    EXPECT_TRUE(Leaves->SweptBatch.IsEmpty());
    EXPECT_EQ(Flushes, 1);
    EXPECT_NEAR(FlushedKg, 8.f, 1e-3f);
    EXPECT_NEAR(FlushedValue, 0.96f, 1e-3f);
}

TEST_F(LeavesSweepTest, LeavesLoadAsMixedWasteWhenTheVehicleMayNotTakeGreenWaste)
{
    // Bound again after SetUp cleared it, this time to refuse green waste alone. The leaves must
    // still be taken, under the other type, and not left lying.
    Van->CollectionSphere->CanCollectWasteTypeDelegate.BindLambda([](EWasteType Type) { return Type != EWasteType::GreenWaste; });
    LayLeavesInFirstCell(3);
    SweepWithRoomFor(100.f);
    EXPECT_EQ(Leaves->GroundLeafCount, 0);
    ASSERT_EQ(Van->CollectionSphere->CargoLoads.Num(), 1);
    EXPECT_EQ(Van->CollectionSphere->CargoLoads[0].WasteType, EWasteType::MixedWaste);
}

TEST_F(LeavesSweepTest, FastVehiclesThrowUpToSixLeavesAPassUnlessSweeping)
{
    struct
    {
        double Speed;
        bool bSweeping;
        // The limit is 700 cm/s, about 25 km/h, and is itself enough. Going faster lifts no more
        // than six of the nine leaves, and running brushes stop the effect at any speed tried
        // here.
        int32 ExpectedLifted;
    } Cases[] = {{699.0, false, 0}, {700.0, false, 6}, {1500.0, false, 6}, {1500.0, true, 0}};
    for (const auto& Case : Cases)
    {
        // Also removes leaves still in the air from the case before, which would spoil the count.
        // The host goes with them, so it has to be made again before laying more.
        Leaves->ClearLeaves();
        ASSERT_TRUE(Leaves->EnsureHost());
        LayLeavesInFirstCell(9);
        ASSERT_EQ(Leaves->GroundLeafCount, 9);
        Van->SetSweeperActive(Case.bSweeping);
        Van->VanMovement->Velocity = FVector(Case.Speed, 0.0, 0.0);
        // Zero makes the next pass due at once. UpdateVehicleWake is called directly and no frame
        // runs, so in the sweeping case the brushes can't take the leaves themselves.
        Leaves->WakeTimer = 0.f;
        Leaves->UpdateVehicleWake(0.1f);
        EXPECT_EQ(Leaves->FallingLeaves.Num(), Case.ExpectedLifted) << Case.Speed << " " << Case.bSweeping;
        EXPECT_EQ(Leaves->GroundLeafCount, 9 - Case.ExpectedLifted);
    }
}

TEST_F(LeavesSweepTest, GustsLiftLeavesOnlyInAStrongEnoughWind)
{
    UWeatherSubsystem* Weather = UWeatherSubsystem::Get(Play.World());
    ASSERT_NE(Weather, nullptr);
    struct
    {
        float Wind;
        float Dt;
        // A wind of 0.24 lifts nothing even in a full second. At full wind a quarter second lifts
        // three, yet a whole second only four and not twelve, so a single pass has a limit.
        int32 ExpectedLifted;
    } Cases[] = {{0.24f, 1.f, 0}, {1.f, 0.25f, 3}, {1.f, 1.f, 4}};
    for (const auto& Case : Cases)
    {
        Leaves->ClearLeaves();
        ASSERT_TRUE(Leaves->EnsureHost());
        LayLeavesInFirstCell(9);
        Weather->WindAmount = Case.Wind;
        Weather->WindDirection = FVector(0.0, 1.0, 0.0);
        // Parts of a leaf are carried from pass to pass; starting at zero keeps one case from
        // adding to the next.
        Leaves->GustAccumulator = 0.f;
        Leaves->UpdateGusts(Case.Dt);
        EXPECT_EQ(Leaves->FallingLeaves.Num(), Case.ExpectedLifted) << Case.Wind << " " << Case.Dt;
        // Less than one leaf may be carried on. What the limit held back in the long pass is given
        // up, not saved for a burst later.
        EXPECT_LT(Leaves->GustAccumulator, 1.f);
    }
}
