/*
 * Checks how walkers follow their routes and how townspeople's mood bubbles are raised, aged and
 * drawn. The walker tests build an empty level and set up walkers by hand, while the bubble tests
 * open L_World and measure from the player's van. Console commands or CheckSight add entries to
 * the emote subsystem's list, and the tests find a person's bubble there by the mesh component.
 * The painter test needs no world: it reads back the elements the painter recorded.
 */
#include <gtest/gtest.h>

#include "Engine/Console/ConsoleManager.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Physics/CollisionProfile.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/UI/DrawElements.h"
#include "Engine/UI/Geometry.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/HUD/EmotePainter.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/UI/HUD/PedestrianEmoteHUDWidget.h"
#include "Kelpmoor/World/PedestrianEmoteSubsystem.h"
#include "Kelpmoor/World/PedestrianWalker.h"
#include "Support/PlayTest.h"

namespace {
const TCHAR* const PedestrianPerson = TEXT("/Game/Meshes/Pedestrians/SM_Person_Walker.SM_Person_Walker");

// A plain mesh actor wearing a walker's mesh, not an APedestrianWalker, so it has no route and
// stays where it is put. The emote subsystem still gives it bubbles like the town's own people.
AStaticMeshActor* Townsperson(FPlayTest& Play, const FVector& At)
{
    AStaticMeshActor* Person = Play.Spawn<AStaticMeshActor>(At);
    Person->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, PedestrianPerson));
    return Person;
}
} // namespace

// A walker's route: one point stands, the ends turn it round, a dog and a pushchair together leave only the
// pushchair.
TEST(Pedestrians, WalkerRoutesAndFigures)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    // Spawning is deferred because the route and meshes must be in place before FinishSpawning:
    // the length and the visible parts are checked right after it, with no step between.
    APedestrianWalker* Walker = Play.World()->SpawnActorDeferred<APedestrianWalker>(APedestrianWalker::StaticClass(), FTransform::Identity);
    ASSERT_NE(Walker, nullptr);
    Walker->Route = {FVector(0, 0, 0), FVector(1000, 0, 0), FVector(1000, 500, 0)};
    Walker->PersonMesh = LoadObject<UStaticMesh>(nullptr, PedestrianPerson);
    Walker->DogMesh = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Meshes/Pedestrians/SM_Dog.SM_Dog"));
    Walker->PushchairMesh = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Meshes/Pedestrians/SM_Pushchair.SM_Pushchair"));
    Walker->FinishSpawning(FTransform::Identity);
    EXPECT_FLOAT_EQ(Walker->RouteLength, 1500.f);
    EXPECT_TRUE(Walker->Pushchair->IsVisible());
    EXPECT_FALSE(Walker->Dog->IsVisible());
    EXPECT_FALSE(Walker->Lead->IsVisible());
    FVector At, Tangent;
    // 1250 cm uses up the first leg of 1000 and goes 250 into the second, which runs along Y.
    Walker->PositionAt(1250.f, At, Tangent);
    EXPECT_TRUE(At.Equals(FVector(1000, 250, 0), 1e-3));
    EXPECT_TRUE(Tangent.Equals(FVector(0, 1, 0), 1e-6));
    Walker->PositionAt(-50.f, At, Tangent);
    EXPECT_TRUE(At.Equals(FVector(0, 0, 0), 1e-3));

    APedestrianWalker* Still = Play.World()->SpawnActorDeferred<APedestrianWalker>(APedestrianWalker::StaticClass(), FTransform::Identity);
    // A single point makes a route of no length. The walker is spawned at the origin and has to
    // get to its point by itself.
    Still->Route = {FVector(300, 300, 0)};
    Still->FinishSpawning(FTransform::Identity);
    Play.StepSeconds(3.0);
    EXPECT_TRUE(Still->GetActorLocation().Equals(FVector(300, 300, 0), 1e-3)) << "one route point: it stands there";
}

// A paused walker turns on the spot until it faces along its route, and stays so; moved away meanwhile, or a
// part of it moved, it is put back at once.
TEST(Pedestrians, APausedWalkerTurnsThenStandsWhereItWasPut)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    Play.Step(1);
    const APlayerCameraManager* Camera = UGameplayStatics::GetPlayerCameraManager(Play.World(), 0);
    ASSERT_NE(Camera, nullptr);
    const FVector Near = Camera->GetCameraLocation() + FVector(500, 0, -200);
    APedestrianWalker* Walker = Play.World()->SpawnActorDeferred<APedestrianWalker>(APedestrianWalker::StaticClass(), FTransform::Identity);
    Walker->Route = {Near, Near + FVector(1000, 0, 0)};
    Walker->PersonMesh = LoadObject<UStaticMesh>(nullptr, PedestrianPerson);
    Walker->FinishSpawning(FTransform::Identity);
    // Set after FinishSpawning, these put the walker halfway along, facing 90 degrees off the
    // route, which runs at yaw 0. The 30 s pause outlasts the test, so turning is the only
    // movement.
    Walker->DistanceAlongRoute = 500.f;
    Walker->Direction = 1.f;
    Walker->CurrentYaw = 90.f;
    Walker->PauseSeconds = 30.f;
    const FVector Spot = Near + FVector(500, 0, 0);
    auto Yaw = [&]() { return Walker->GetActorRotation().Yaw; };
    Play.Step(1);
    EXPECT_TRUE(Walker->GetActorLocation().Equals(Spot, 1e-3));
    EXPECT_LT(Yaw(), 90.0) << "turning";
    EXPECT_GT(Yaw(), 1.0);
    Play.StepSeconds(1.0);
    EXPECT_NEAR(Yaw(), 0.0, 1e-3) << "faces along the route";
    // The turn is over by now, so a walker at rest must still notice both moves, the actor's and
    // that of its part, and undo them in one step.
    Walker->SetActorLocationAndRotation(Spot + FVector(0, 300, 50), FRotator(0, 45, 0));
    Walker->Person->SetRelativeLocation(FVector(0, 0, 40));
    Play.Step(1);
    EXPECT_TRUE(Walker->GetActorLocation().Equals(Spot, 1e-3)) << *Walker->GetActorLocation().ToString();
    EXPECT_NEAR(Yaw(), 0.0, 1e-3);
    EXPECT_TRUE(Walker->Person->GetRelativeLocation().Equals(FVector(0, 0, 0), 1e-9));
    EXPECT_TRUE(Walker->Person->GetComponentLocation().Equals(Spot, 1e-3));
}

// The console's bubbles: "angry" in any case makes everyone within 150 m upset, out of sight or not; the rest of
// the words are indifferent.
TEST(Pedestrians, ConsoleEmoteAndTheMoodColours)
{
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.Step(2);
    APawn* Van = Play.PlayerPawn();
    ASSERT_NE(Van, nullptr);
    AStaticMeshActor* Near = Townsperson(Play, Van->GetActorLocation() + FVector(3000, 0, 0));
    AStaticMeshActor* Far = Townsperson(Play, Van->GetActorLocation() + FVector(16000, 0, 0));
    UPedestrianEmoteSubsystem* Emotes = UPedestrianEmoteSubsystem::Get(Play.World());
    ASSERT_NE(Emotes, nullptr);
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Pedestrians.Emote aNgRy"), Play.World());
    // Gives a pointer into the Emotes array, or null without a bubble. Each check looks it up
    // anew, as a later command may change the array.
    auto Find = [&](AStaticMeshActor* Person) {
        return Emotes->Emotes.FindByPredicate([&](const FPedestrianEmote& E) { return E.Component.Get() == Person->GetStaticMeshComponent(); });
    };
    ASSERT_NE(Find(Near), nullptr);
    EXPECT_EQ(Find(Near)->Mood, EPedestrianMood::Upset);
    EXPECT_TRUE(Find(Near)->Variant == 3 || Find(Near)->Variant == 4);
    // A new bubble's age starts between -0.3 and 0 s; below zero it is still waiting to pop up.
    EXPECT_LE(Find(Near)->AgeSeconds, 0.f);
    EXPECT_GE(Find(Near)->AgeSeconds, -0.3f);
    EXPECT_EQ(Find(Far), nullptr);
    // The town's own people (walkers and those standing at doors and stops) within 150 m too.
    int32 TownsPeople = 0;
    for (const FPedestrianWatcher& Watcher : Emotes->Watchers)
    {
        const UStaticMeshComponent* Component = Watcher.Component.Get();
        // The 149 m limit leaves a metre of slack for anyone at the edge of the reach. Near has
        // been checked above, and a watcher whose component is gone is passed over.
        if (!Component || Watcher.Actor.Get() == Near || FVector::Dist2D(Component->GetComponentLocation(), Van->GetActorLocation()) > 14900.0)
            continue;
        ++TownsPeople;
        const FPedestrianEmote* Bubble =
            Emotes->Emotes.FindByPredicate([Component](const FPedestrianEmote& E) { return E.Component.Get() == Component; });
        ASSERT_NE(Bubble, nullptr) << *Watcher.Actor->GetName();
        EXPECT_EQ(Bubble->Mood, EPedestrianMood::Upset);
    }
    EXPECT_GT(TownsPeople, 0) << "townspeople stand within 150 m of the van's start";
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Pedestrians.Emote Meh"), Play.World());
    EXPECT_EQ(Find(Near)->Mood, EPedestrianMood::Indifferent);
    // Find would stop at the first match, so the bubbles are counted: the new mood must replace
    // the angry one, not sit beside it.
    EXPECT_EQ(Emotes->Emotes.FilterByPredicate([&](const FPedestrianEmote& E) { return E.Component.Get() == Near->GetStaticMeshComponent(); }).Num(), 1)
        << "one bubble a person";

    // The controller's emote widget puts the bubbles on screen once they have popped up.
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Pedestrians.Emote Angry"), Play.World());
    Play.StepSeconds(0.5);
    AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(Play.PlayerController());
    ASSERT_TRUE(Controller && Controller->PedestrianEmoteHUDWidget);
    Controller->PedestrianEmoteHUDWidget->NativeTick(FGeometry(FVector2D(1280, 720), 1.f, FSlateRenderTransform()), 0.f);
    EXPECT_FALSE(Controller->PedestrianEmoteHUDWidget->Bubbles.IsEmpty());
    // With the 0.5 s above that makes 3.5 s, past the 2.8 s life plus the 0.3 s wait, 3.1 s in
    // all.
    Play.StepSeconds(3.0);
    EXPECT_TRUE(Emotes->Emotes.IsEmpty()) << "a bubble lives 2.8 s";

    // The town's walkers near the van stroll on.
    TMap<APedestrianWalker*, FVector> Walkers;
    // Only walkers at least 30 m inside their own MaxDistanceCm are followed, so one at the limit
    // doesn't fail the check by standing still.
    for (TActorIterator<APedestrianWalker> It(Play.World()); It; ++It)
        if (FVector::Dist(It->GetActorLocation(), Van->GetActorLocation()) < It->MaxDistanceCm - 3000.f) Walkers.Add(*It, It->GetActorLocation());
    ASSERT_FALSE(Walkers.IsEmpty());
    Play.StepSeconds(20.0);
    for (const auto& Entry : Walkers) EXPECT_GT(FVector::Dist(Entry.Key->GetActorLocation(), Entry.Value), 100.0) << *Entry.Key->GetName();

    EXPECT_EQ(UPedestrianEmoteSubsystem::GetMoodColor(EPedestrianMood::Happy), FLinearColor(0.18f, 0.85f, 0.42f, 1.f));
    EXPECT_EQ(UPedestrianEmoteSubsystem::GetMoodColor(EPedestrianMood::Indifferent), FLinearColor(1.f, 0.8f, 0.15f, 1.f));
    EXPECT_EQ(UPedestrianEmoteSubsystem::GetMoodColor(EPedestrianMood::Upset), FLinearColor(0.95f, 0.22f, 0.2f, 1.f));
    EXPECT_FLOAT_EQ(UPedestrianEmoteHUDWidget::GetBubbleOpacity(1.f), 1.f);
    EXPECT_NEAR(UPedestrianEmoteHUDWidget::GetBubbleOpacity(2.6f), 0.5f, 1e-5f);
}

// The painter: a disc unrotated, a tiny angle unrotated too, opacity 0 still uses its layers, and two heaps drawn
// at one age waver in step.
TEST(Pedestrians, EmotePainterElements)
{
    const FGeometry Geometry(FVector2D(400, 400), 1.f, FSlateRenderTransform());
    FSlateWindowElementList Elements;
    FEmotePainter Painter(Geometry, Elements, 10, 1.f);
    // Boxes are given by their centre: 100 less half of 40 puts the corner at 80. The radius of -1
    // asks for fully rounded ends, read back as HalfHeightRadius.
    Painter.DrawRoundedBox(FVector2D(100, 100), FVector2D(40, 40), FLinearColor::White, FLinearColor::Black, 2.f, 0.f, -1.f);
    Painter.DrawRoundedBox(FVector2D(100, 100), FVector2D(40, 40), FLinearColor::White, FLinearColor::Black, 2.f, 1e-9f, -1.f);
    ASSERT_EQ(Elements.Num(), 2);
    for (const FSlateDrawElement& E : Elements.GetElements())
    {
        EXPECT_TRUE(E.GetPosition().Equals(FVector2D(80, 80), 1e-6));
        EXPECT_TRUE(E.GetSize().Equals(FVector2D(40, 40), 1e-6));
        EXPECT_EQ(E.Brush.DrawAs, ESlateBrushDrawType::RoundedBox);
        EXPECT_EQ(E.Brush.OutlineSettings.RoundingType, ESlateBrushRoundingType::HalfHeightRadius);
    }
    EXPECT_EQ(Elements.GetElements()[1].Layer, 11);
    EXPECT_EQ(Painter.LayerId, 12);

    FSlateWindowElementList Faded;
    // Opacity 0 is carried in the tint and nothing is skipped: the face's three elements and the
    // arc still use layers 0 to 3, so later drawing keeps its layer whatever the opacity.
    FEmotePainter Hidden(Geometry, Faded, 0, 0.f);
    Hidden.DrawFace(FVector2D(50, 50), 40.f, FLinearColor(1.f, 0.8f, 0.16f, 1.f), -0.08f);
    Hidden.DrawArc(FVector2D(50, 50), 10.f, 20.f, 160.f, FLinearColor::Black, 2.f);
    ASSERT_EQ(Faded.Num(), 4);
    EXPECT_EQ(Hidden.LayerId, 4);
    EXPECT_FLOAT_EQ(Faded.GetElements()[3].Tint.A, 0.f);
    EXPECT_EQ(Faded.GetElements()[3].Points.Num(), 11);
    EXPECT_FLOAT_EQ(Faded.GetElements()[0].Brush.TintColor.GetSpecifiedColor().A, 0.f);

    FSlateWindowElementList A, B;
    FEmotePainter First(Geometry, A, 0, 1.f);
    FEmotePainter Second(Geometry, B, 0, 1.f);
    // The heaps have one age and lie 200 apart, so each point of the first three lines must differ
    // by 200 in X. A waver that depended on the place would break that.
    First.DrawRubbishHeap(FVector2D(100, 100), 40.f, 1.3f);
    Second.DrawRubbishHeap(FVector2D(300, 100), 40.f, 1.3f);
    ASSERT_EQ(A.Num(), 8);
    for (int32 Line = 0; Line < 3; ++Line)
        for (int32 P = 0; P < 7; ++P)
            EXPECT_NEAR(B.GetElements()[Line].Points[P].X - A.GetElements()[Line].Points[P].X, 200.0, 1e-6);
}

// The van's passes on the town: a crawl brings no reaction, a drive past within 30 m one, not again until it
// has been beyond 45 m and 10 s have gone; someone behind a wall does not react.
TEST(Pedestrians, ReactionsToTheVansPasses)
{
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.Step(2);
    APawn* Van = Play.PlayerPawn();
    ASSERT_NE(Van, nullptr);
    ASorvoVanPawn* Sorvo = Cast<ASorvoVanPawn>(Van);
    ASSERT_TRUE(Sorvo && Sorvo->VanMovement);
    const FVector V = Van->GetActorLocation();
    AStaticMeshActor* Person = Townsperson(Play, V + FVector(0, 0, -20000));
    AStaticMeshActor* Hidden = Townsperson(Play, V + FVector(0, 1500, -20000));
    // The two stand on a slab far below the town, the wall between the second and the van's spot there.
    const FVector Below = V + FVector(0, 0, -20000);
    Person->SetActorLocation(Below + FVector(1500, 0, 0));
    AActor* Wall = Play.Spawn<AActor>();
    UBoxComponent* Box = NewObject<UBoxComponent>(Wall);
    Box->SetCollisionProfileName(UCollisionProfile::BlockAll_ProfileName, false);
    Wall->SetRootComponent(Box);
    // The extent set below is half the size: the wall is 800 wide, 40 thick and 1200 high, halfway
    // to Hidden. A sight line from the van at X crosses it at X / 2, so 500 and 700 are covered by
    // the 400 half-width. From -3100 the line misses the wall, but there Hidden is about 34 m off,
    // beyond the 30 m.
    Box->SetWorldLocation(Below + FVector(0, 750, 100));
    Box->SetBoxExtent(FVector(400, 20, 600), false);
    Box->RegisterComponent();
    Hidden->SetActorLocation(Below + FVector(0, 1500, 0));
    UPedestrianEmoteSubsystem* Emotes = UPedestrianEmoteSubsystem::Get(Play.World());
    // Both people were spawned after the level opened; the list is rebuilt so that CheckSight has
    // them from the first step.
    Emotes->RebuildWatchers();
    auto Bubbles = [&](AStaticMeshActor* Who) {
        return Emotes->Emotes.FilterByPredicate([&](const FPedestrianEmote& E) { return E.Component.Get() == Who->GetStaticMeshComponent(); }).Num();
    };
    // The van is teleported and given its velocity without any world step, so it neither falls nor
    // drives on between checks.
    auto VanAt = [&](const FVector& At, double Speed) {
        Van->SetActorLocation(At, false, nullptr, ETeleportType::TeleportPhysics);
        Sorvo->VanMovement->Velocity = FVector(Speed, 0, 0);
    };
    struct FStep
    {
        const TCHAR* Name;
        double FromPersonCm;
        double Speed;
        float Elapsed;
        int32 Bubbles;
    };
    // The order matters, as the subsystem remembers a person's last reaction. After the one in the
    // second row, 0.2 + 0.2 + 1 = 1.4 s is too soon; 9 s more makes 10.4 s. The trip to 46 m still
    // counts then, without leaving again.
    const FStep Steps[] = {
        {TEXT("crawling by at 1.4 m/s"), 1000.0, 140.0, 0.2f, 0},
        {TEXT("driving by at 8 m/s within 30 m"), 1000.0, 800.0, 0.2f, 1},
        {TEXT("still by, the same pass"), 800.0, 800.0, 0.2f, 0},
        {TEXT("off beyond 45 m"), 4600.0, 800.0, 0.2f, 0},
        {TEXT("back 1 s later"), 1000.0, 800.0, 1.f, 0},
        {TEXT("back once 10 s have gone"), 1000.0, 800.0, 9.f, 1},
    };
    for (const FStep& Step : Steps)
    {
        SCOPED_TRACE(Step.Name);
        // Clearing the bubbles makes each count this step's own. It doesn't clear the memory of
        // the pass, or the third row would bring a second bubble.
        Emotes->Emotes.Reset();
        // FromPersonCm is measured back along X from Person at 1500, so 1000 puts the van at 500
        // and 4600 at -3100.
        VanAt(Below + FVector(1500 - Step.FromPersonCm, 0, 100), Step.Speed);
        Emotes->CheckSight(Step.Elapsed);
        EXPECT_EQ(Bubbles(Person), Step.Bubbles);
        EXPECT_EQ(Bubbles(Hidden), 0) << "behind the wall";
    }
}
