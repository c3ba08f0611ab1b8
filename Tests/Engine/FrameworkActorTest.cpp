// Actors and components: spawning (names, deferred construction), destruction at frame end, iteration
// order, component queries, child actors, attachment rules and sockets, and possession.
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/ChildActorComponent.h"
#include "Engine/Framework/GameModeBase.h"
#include "Engine/Framework/GameStateBase.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/PlayerStart.h"
#include "Support/PlayTest.h"
#include <gtest/gtest.h>

// Records its own life so that tests can check which events ran, how often and in what state.
class AFwTestProp : public AActor
{
    KP_CLASS(AFwTestProp, AActor)
public:
    AFwTestProp() { RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root")); }
    // Copies Load as it stands when construction runs, which shows whether a value set between a
    // deferred spawn and FinishSpawning arrived in time.
    void OnConstruction(const FTransform& Transform) override { ConstructedWithLoad = Load; }
    void BeginPlay() override
    {
        Super::BeginPlay();
        ++BeginPlays;
    }
    void EndPlay(EEndPlayReason::Type Reason) override
    {
        // Kept as a list so that a second EndPlay would show up as an extra entry.
        EndReasons.Add(Reason);
        Super::EndPlay(Reason);
    }
    int32 Load = 0;
    // Starts at -1, which differs from the default Load of 0, so a construction that never ran can
    // be told from one that saw an unset Load.
    int32 ConstructedWithLoad = -1;
    int32 BeginPlays = 0;
    TArray<EEndPlayReason::Type> EndReasons;
};

// A scene component with one socket 100 units up, as a mesh would give.
class UFwTestSocketComponent : public USceneComponent
{
    KP_CLASS(UFwTestSocketComponent, USceneComponent)
public:
    bool GetSocketLocalTransform(FName InSocketName, FTransform& Out) const override
    {
        // An unknown name returns false and leaves Out untouched; the "Nope" checks depend on this
        // answer.
        if (InSocketName != FName(TEXT("Top"))) return false;
        Out = FTransform(FVector(0, 0, 100));
        return true;
    }
};

// Carries a child actor on a socket. With the carrier at height 50 and the socket 100 up, the
// child belongs at 150.
class AFwTestCarrier : public AActor
{
    KP_CLASS(AFwTestCarrier, AActor)
public:
    AFwTestCarrier()
    {
        RootComponent = CreateDefaultSubobject<UFwTestSocketComponent>(TEXT("Body"));
        Seat = CreateDefaultSubobject<UChildActorComponent>(TEXT("Seat"));
        Seat->SetupAttachment(RootComponent, TEXT("Top"));
        // Only names the class to make. The child itself belongs to a spawned carrier and is
        // fetched with GetChildActor.
        Seat->SetChildActorClass(AFwTestProp::StaticClass());
        Seat->ComponentTags.Add(TEXT("Seat"));
    }
    UChildActorComponent* Seat = nullptr;
};

// A pawn type of its own, so a successful cast in the possession test proves the pawn came from
// the game mode's class.
class AFwTestVan : public APawn
{
    KP_CLASS(AFwTestVan, APawn)
public:
    AFwTestVan() { RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root")); }
};

class AFwTestGameMode : public AGameModeBase
{
    KP_CLASS(AFwTestGameMode, AGameModeBase)
public:
    AFwTestGameMode() { DefaultPawnClass = AFwTestVan::StaticClass(); }
};

KP_IMPLEMENT_CLASS(AFwTestProp)
KP_IMPLEMENT_CLASS(UFwTestSocketComponent)
KP_IMPLEMENT_CLASS(AFwTestCarrier)
KP_IMPLEMENT_CLASS(AFwTestVan)
KP_IMPLEMENT_CLASS(AFwTestGameMode)

namespace
{
void ExpectNear(const FVector& A, const FVector& B, const char* What)
{
    // The tolerance absorbs rounding from rotations: a 90 degree turn goes through trigonometry
    // and need not land on exact numbers.
    EXPECT_TRUE(A.Equals(B, 1e-3)) << What << ": " << *A.ToString() << " vs " << *B.ToString();
}
} // namespace

TEST(FrameworkActor, SpawnNamesDeferredConstructionAndDestruction)
{
    FPlayTest Play;
    // The callback fills the level before play starts, so "Placed" is there ahead of anything the
    // test spawns later.
    Play.OpenBuiltLevel([](UWorld& World) {
        FActorSpawnParameters Params;
        Params.Name = TEXT("Placed");
        World.SpawnActor<AFwTestProp>(Params);
    });
    UWorld* World = Play.World();

    // The rotator's second value is yaw: 90 degrees turns the forward axis from +X to +Y.
    AFwTestProp* Auto = World->SpawnActor<AFwTestProp>(FVector(10, 0, 0), FRotator(0, 90, 0));
    ASSERT_NE(Auto, nullptr);
    // The generated name is built from the class name without its A prefix.
    EXPECT_TRUE(Auto->GetName().StartsWith(TEXT("FwTestProp_"))) << *Auto->GetName();
    EXPECT_EQ(Auto->BeginPlays, 1) << "a spawn into a playing world begins play at once";
    ExpectNear(Auto->GetActorLocation(), FVector(10, 0, 0), "spawn location");
    ExpectNear(Auto->GetActorForwardVector(), FVector(0, 1, 0), "spawn rotation");

    FActorSpawnParameters Same;
    Same.Name = TEXT("Placed");
    EXPECT_EQ(World->SpawnActor<AFwTestProp>(Same), nullptr) << "names are unique in a level";
    // The template argument and the class passed in are checked against each other, so a mismatch
    // gives null and not a pointer of the wrong type.
    EXPECT_EQ(World->SpawnActor<AFwTestProp>(APawn::StaticClass()), nullptr) << "class must fit the requested type";

    // Construction and BeginPlay wait for FinishSpawning, which leaves room to set Load first.
    AFwTestProp* Deferred = World->SpawnActorDeferred<AFwTestProp>(AFwTestProp::StaticClass(), FTransform::Identity);
    ASSERT_NE(Deferred, nullptr);
    EXPECT_EQ(Deferred->BeginPlays, 0);
    Deferred->Load = 7;
    // The transform given here wins over the identity passed at the spawn, so the actor ends at
    // height 5.
    Deferred->FinishSpawning(FTransform(FVector(0, 0, 5)));
    EXPECT_EQ(Deferred->ConstructedWithLoad, 7);
    EXPECT_EQ(Deferred->BeginPlays, 1);
    ExpectNear(Deferred->GetActorLocation(), FVector(0, 0, 5), "finish transform");

    // Placed first, then spawned in spawn order; the game's own actors sit between.
    TArray<FString> Order;
    for (TActorIterator<AFwTestProp> It(World); It; ++It) Order.Add(It->GetName());
    ASSERT_EQ(Order.Num(), 3);
    EXPECT_EQ(Order[0], "Placed");
    EXPECT_EQ(Order[1], Auto->GetName());
    EXPECT_EQ(Order[2], Deferred->GetName());

    // Taken before the destruction, since after the frame step the raw pointer may no longer be
    // used and the weak one can still be asked.
    const TWeakObjectPtr<AFwTestProp> Weak(Auto);
    // EndPlay runs inside Destroy, but the object stays in memory until the frame ends, so the
    // reads of Auto below are valid up to the Step call.
    EXPECT_TRUE(Auto->Destroy());
    EXPECT_TRUE(Auto->IsActorBeingDestroyed());
    ASSERT_EQ(Auto->EndReasons.Num(), 1);
    EXPECT_EQ(Auto->EndReasons[0], EEndPlayReason::Destroyed);
    EXPECT_TRUE(Auto->Destroy()) << "destroying twice is harmless";
    EXPECT_EQ(Auto->EndReasons.Num(), 1);
    TArray<AActor*> Found;
    UGameplayStatics::GetAllActorsOfClass(World, AFwTestProp::StaticClass(), Found);
    // Three props existed (the placed, the automatic and the deferred one) and one is on its way
    // out.
    EXPECT_EQ(Found.Num(), 2) << "iteration skips an actor being destroyed";
    Play.Step(1);
    EXPECT_FALSE(Weak.IsValid()) << "the actor is gone after the frame";
}

// A walk over one class stays right while the level changes under it: actors spawned during the walk are
// reached, an actor destroyed ahead of it is skipped, and after the frame's compaction the walk finds
// exactly the live ones again (other classes' actors in between are never reached).
TEST(FrameworkActor, ClassWalksFollowSpawnsDestructionAndCompaction)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    UWorld* World = Play.World();
    // Starts a new walk at every call, so each count reflects the level as it is at that moment.
    auto Count = [World]() {
        int32 N = 0;
        for (TActorIterator<AFwTestProp> It(World); It; ++It) ++N;
        return N;
    };
    TArray<AFwTestProp*> Props;
    for (int32 I = 0; I < 4; ++I)
    {
        Props.Add(World->SpawnActor<AFwTestProp>());
        // A plain actor after every prop gives the class walk something to pass over; counting
        // these too would give 8 and not 4.
        World->SpawnActor<AActor>();
    }
    EXPECT_EQ(Count(), 4);

    int32 Seen = 0;
    for (TActorIterator<AFwTestProp> It(World); It; ++It)
    {
        ++Seen;
        // Changes the level at the first stop: index 2 dies before the walk gets there and a new
        // prop joins behind. The walk then visits 0, 1, 3 and the new one, which makes four.
        if (*It == Props[0])
        {
            Props[2]->Destroy();
            World->SpawnActor<AFwTestProp>();
        }
    }
    EXPECT_EQ(Seen, 4) << "three of the first four, and the one spawned during the walk";

    Play.Step(1);
    EXPECT_EQ(Count(), 4);
    // Counted both before and after the step: first the dead actor is still listed and must be
    // skipped, then it has been removed and the places of the others may have shifted. Both must
    // give three.
    Props[1]->Destroy();
    EXPECT_EQ(Count(), 3);
    Play.Step(1);
    EXPECT_EQ(Count(), 3);
    // A spawn after compaction must be found as well, so the count returns to four.
    World->SpawnActor<AFwTestProp>();
    EXPECT_EQ(Count(), 4);
    TArray<AActor*> All;
    UGameplayStatics::GetAllActorsOfClass(World, AFwTestProp::StaticClass(), All);
    EXPECT_EQ(All.Num(), 4);
    for (const AActor* Actor : All) EXPECT_FALSE(Actor->IsActorBeingDestroyed());
}

TEST(FrameworkActor, ComponentsChildActorsAndTags)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    UWorld* World = Play.World();
    AFwTestCarrier* Carrier = World->SpawnActor<AFwTestCarrier>(FVector(0, 0, 50), FRotator(0, 0, 0));
    ASSERT_NE(Carrier, nullptr);
    // The child is already there when SpawnActor returns; no frame has to pass.
    AActor* Child = Carrier->Seat->GetChildActor();
    ASSERT_NE(Child, nullptr);
    EXPECT_EQ(Child->GetOwner(), Carrier);
    EXPECT_EQ(Child->GetParentActor(), Carrier);
    ExpectNear(Child->GetActorLocation(), FVector(0, 0, 150), "child at the socket");

    // Only the carrier is moved; the child's new place follows from the attachment.
    Carrier->SetActorLocation(FVector(100, 0, 50));
    ExpectNear(Child->GetActorLocation(), FVector(100, 0, 150), "child follows");

    TArray<USceneComponent*> Scenes;
    Carrier->GetComponents(Scenes);
    // Body and Seat. The child actor's own root belongs to the child and is not counted, though it
    // is attached below.
    EXPECT_EQ(Scenes.Num(), 2);
    EXPECT_EQ(Carrier->FindComponentByClass<UChildActorComponent>(), Carrier->Seat);
    EXPECT_EQ(Carrier->GetComponentsByTag(USceneComponent::StaticClass(), TEXT("Seat")).Num(), 1);
    EXPECT_TRUE(Carrier->GetRootComponent()->DoesSocketExist(TEXT("Top")));
    EXPECT_FALSE(Carrier->GetRootComponent()->DoesSocketExist(TEXT("Nope")));
    // For an unknown socket the component's own location is returned, without the socket's 100
    // units of height.
    ExpectNear(Carrier->GetRootComponent()->GetSocketLocation(TEXT("Nope")), FVector(100, 0, 50), "missing socket falls back");

    const TWeakObjectPtr<AActor> ChildWeak(Child);
    Carrier->Destroy();
    EXPECT_TRUE(Child->IsActorBeingDestroyed()) << "the child actor goes with its component";
    Play.Step(1);
    EXPECT_FALSE(ChildWeak.IsValid());
}

TEST(FrameworkActor, AttachmentRulesAndAbsoluteParts)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    UWorld* World = Play.World();
    // Turned and moved off the origin, so that the attachment rules below give three different
    // results for the same child.
    AFwTestProp* Parent = World->SpawnActor<AFwTestProp>(FVector(100, 0, 0), FRotator(0, 90, 0));
    const FVector ChildStart(0, 50, 0);

    struct FCase
    {
        const char* Name;
        FAttachmentTransformRules Rules;
        FVector ExpectedWorld;
    };
    // Keep relative takes the old world position as an offset: turned by the parent's yaw,
    // (0,50,0) becomes (-50,0,0), and adding the parent's (100,0,0) gives (50,0,0). Snapping drops
    // the offset, leaving the parent's own location.
    const FCase Cases[] = {
        {"keep world", FAttachmentTransformRules::KeepWorldTransform, FVector(0, 50, 0)},
        // Relative (0,50,0) under a parent turned 90 degrees: 50 along the parent's right, which is -X.
        {"keep relative", FAttachmentTransformRules::KeepRelativeTransform, FVector(50, 0, 0)},
        {"snap to target", FAttachmentTransformRules::SnapToTargetNotIncludingScale, FVector(100, 0, 0)},
    };
    for (const FCase& Case : Cases)
    {
        // A new child for each case, so no attachment or position carries over from the one
        // before.
        AFwTestProp* Child = World->SpawnActor<AFwTestProp>(ChildStart, FRotator(0, 0, 0));
        Child->AttachToActor(Parent, Case.Rules);
        EXPECT_EQ(Child->GetAttachParentActor(), Parent) << Case.Name;
        ExpectNear(Child->GetActorLocation(), Case.ExpectedWorld, Case.Name);
        // Detaching with the world transform kept must not move the child, so the same expected
        // position is checked again.
        Child->DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);
        ExpectNear(Child->GetActorLocation(), Case.ExpectedWorld, Case.Name);
        EXPECT_EQ(Child->GetAttachParentActor(), nullptr) << Case.Name;
    }

    AFwTestProp* Marker = World->SpawnActor<AFwTestProp>(FVector(0, 0, 0), FRotator(0, 0, 0));
    Marker->AttachToActor(Parent, FAttachmentTransformRules::SnapToTargetNotIncludingScale);
    // Made absolute before the world rotation is set. Were it still relative, yaw 0 under a parent
    // at 90 would be stored as -90, and turning the parent to 45 would show the marker at -45 and
    // not 0.
    Marker->GetRootComponent()->SetUsingAbsoluteRotation(true);
    Marker->GetRootComponent()->SetWorldRotation(FRotator(0, 0, 0));
    Parent->SetActorRotation(FRotator(0, 45, 0));
    EXPECT_NEAR(Marker->GetActorRotation().Yaw, 0.0, 1e-3) << "absolute rotation ignores the parent";

    // A component cannot be attached under its own child.
    USceneComponent* Root = Parent->GetRootComponent();
    // Marker is still attached to Parent, so this would close a loop in the attachment tree; the
    // call has to refuse and return false.
    EXPECT_FALSE(Root->AttachToComponent(Marker->GetRootComponent(), FAttachmentTransformRules::KeepWorldTransform));
}

TEST(FrameworkActor, PlayersPossessAPlacedPawnOrGetTheDefaultOneAtAStart)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld& World) {
        // Set while the level is being built, so the game mode is already chosen when the player
        // gets a pawn.
        World.GameModeOverride = AFwTestGameMode::StaticClass();
        APlayerStart* Start = World.SpawnActor<APlayerStart>(FVector(500, 0, 0), FRotator(0, 180, 0));
        Start->PlayerStartTag = TEXT("Depot");
    });
    APlayerController* PC = Play.PlayerController();
    ASSERT_NE(PC, nullptr);
    AFwTestVan* Van = Cast<AFwTestVan>(PC->GetPawn());
    ASSERT_NE(Van, nullptr) << "the default pawn class of the game mode";
    ExpectNear(Van->GetActorLocation(), FVector(500, 0, 0), "pawn at the player start");
    EXPECT_TRUE(Van->IsPlayerControlled());
    EXPECT_EQ(Van->GetController(), PC);
    EXPECT_NE(PC->PlayerState, nullptr);
    EXPECT_EQ(UGameplayStatics::GetGameState(Play.World())->PlayerArray.Num(), 1);
    ASSERT_NE(PC->PlayerCameraManager, nullptr);
    // The test never sets a view target; possessing the pawn is enough to point the camera at it.
    EXPECT_EQ(PC->GetViewTarget(), Van);

    Play.OpenBuiltLevel([](UWorld& World) {
        AFwTestVan* Placed = World.SpawnActor<AFwTestVan>(FVector(0, 0, 0), FRotator(0, 0, 0));
        // Claims this pawn for the first player, who would otherwise be given a default one, as
        // above.
        Placed->AutoPossessPlayer = EAutoReceiveInput::Player0;
    });
    // Opening another level replaces the world, so the controller is fetched again and the earlier
    // pointers are not used any more.
    PC = Play.PlayerController();
    ASSERT_NE(PC, nullptr);
    TArray<AActor*> Pawns;
    // The query also matches classes derived from APawn, so a default pawn of another class would
    // raise the count.
    UGameplayStatics::GetAllActorsOfClass(Play.World(), APawn::StaticClass(), Pawns);
    ASSERT_EQ(Pawns.Num(), 1) << "no default pawn when a placed one is possessed";
    EXPECT_EQ(PC->GetPawn(), Pawns[0]);

    // Fades run on real time and finish while paused.
    PC->PlayerCameraManager->StartCameraFade(0.f, 1.f, 1.f, FLinearColor(0, 0, 0, 1), false, true);
    UGameplayStatics::SetGamePaused(Play.World(), true);
    Play.StepSeconds(0.5);
    // Half a second into a one-second fade from 0 to 1 gives 0.5; the tolerance allows for time
    // advancing in whole frames.
    EXPECT_NEAR(PC->PlayerCameraManager->FadeAmount, 0.5f, 0.02f);
    Play.StepSeconds(1.0);
    // By now 1.5 seconds have passed, beyond the fade's end, and the amount rests at 1 without
    // overshooting.
    EXPECT_FLOAT_EQ(PC->PlayerCameraManager->FadeAmount, 1.f);

    PC->UnPossess();
    // Letting go works on both sides: the pawn's link back to the controller is cleared too.
    EXPECT_EQ(Cast<APawn>(Pawns[0])->GetController(), nullptr);
    PC->SetInputMode(FInputModeUIOnly());
    EXPECT_EQ(PC->GetInputModeKind(), EInputModeKind::UIOnly);
}

// Possession and the camera's view target let go of actors destroyed at any point of their life, so
// nothing keeps pointing at them once they are collected.
TEST(FrameworkActor, DestroyedPawnsControllersAndViewTargetsAreLetGo)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    UWorld* World = Play.World();
    APlayerController* PC = Play.PlayerController();
    ASSERT_NE(PC, nullptr);
    // Gives up the pawn received at the start, so the possession checks below begin with a
    // controller that has none.
    PC->UnPossess();

    // A pawn possessed before it finished spawning never begins play, yet its destruction unpossesses.
    AFwTestVan* Unfinished = World->SpawnActorDeferred<AFwTestVan>(AFwTestVan::StaticClass(), FTransform::Identity);
    PC->Possess(Unfinished);
    ASSERT_EQ(PC->GetPawn(), Unfinished);
    Unfinished->Destroy();
    EXPECT_EQ(PC->GetPawn(), nullptr);

    // The same from the controller's side.
    AController* Driver = World->SpawnActorDeferred<AController>(AController::StaticClass(), FTransform::Identity);
    AFwTestVan* Van = World->SpawnActor<AFwTestVan>();
    Driver->Possess(Van);
    ASSERT_EQ(Van->GetController(), Driver);
    Driver->Destroy();
    EXPECT_EQ(Van->GetController(), nullptr);

    // A view target destroyed after the camera's update (by a timer) is gone by the next one.
    AFwTestProp* Target = World->SpawnActor<AFwTestProp>();
    PC->SetViewTarget(Target);
    ASSERT_EQ(PC->GetViewTarget(), Target);
    FTimerHandle Handle;
    // Fires once after a very short delay, so the target dies inside a frame and not between two
    // steps.
    World->GetTimerManager().SetTimer(Handle, [Target] { Target->Destroy(); }, 0.001f, false);
    Play.Step(2);
    // The controller has no pawn at this point, so the view target ends as null.
    EXPECT_EQ(PC->GetViewTarget(), nullptr);
}
