// Game instance and world: start-up and teardown order, subsystems, tick groups, pause, dilation,
// clocks and level changes, driven through a real game instance.
#include "Engine/Core/Ticker.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Engine/Framework/GameModeBase.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/TickableWorldSubsystem.h"
#include "Engine/Framework/WorldDelegates.h"
#include "Support/PlayTest.h"
#include <gtest/gtest.h>

namespace
{
// Test subsystems exist only while a test switches them on, so other tests' worlds stay plain.
bool GFwTestSubsystemsOn = false;
// Shared by the classes below, which append through Note, and compared whole by the tests, so the
// order of its entries is what gets checked. It is emptied when a scope opens and not when it
// closes.
TArray<FString> GFwLog;

void Note(const FString& Line) { GFwLog.Add(Line); }

// Declare it before the FPlayTest: the subsystems read the switch when they are about to be
// created, and the game instance makes its own as soon as the FPlayTest exists.
struct FFwTestScope
{
    FFwTestScope()
    {
        GFwLog.Reset();
        GFwTestSubsystemsOn = true;
    }
    ~FFwTestScope() { GFwTestSubsystemsOn = false; }
};
} // namespace

// Sorts before Bravo by name, but needs it: Bravo must initialise first.
class UFwTestAlphaSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UFwTestAlphaSubsystem, UGameInstanceSubsystem)
public:
    bool ShouldCreateSubsystem(UObject* Outer) const override { return GFwTestSubsystemsOn; }
    // Defined further down, because its template calls need the complete Bravo class.
    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override { Note("Alpha.Deinit"); }
    bool bSawBravo = false;
    // Looked up before Bravo is made and again once it is: the first lookup must not stick.
    bool bFoundBravoBefore = true;
    // This and bSawBravo start false while the flag above starts true. Each begins at the value
    // the test rejects, so an Initialize that never ran cannot pass.
    bool bFoundBravoAfter = false;
};

class UFwTestBravoSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UFwTestBravoSubsystem, UGameInstanceSubsystem)
public:
    bool ShouldCreateSubsystem(UObject* Outer) const override { return GFwTestSubsystemsOn; }
    void Initialize(FSubsystemCollectionBase& Collection) override { Note("Bravo.Init"); }
    void Deinitialize() override { Note("Bravo.Deinit"); }
};

// Looks for Bravo, asks the collection to initialise it at once, then looks again and expects the
// same object. Its own log entry comes last, so "Bravo.Init" stands before "Alpha.Init" only if
// the dependency really ran inside this call.
void UFwTestAlphaSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    bFoundBravoBefore = Collection.GetSubsystem<UFwTestBravoSubsystem>() != nullptr;
    UFwTestBravoSubsystem* Bravo = Collection.InitializeDependency<UFwTestBravoSubsystem>();
    bSawBravo = Bravo != nullptr;
    bFoundBravoAfter = Bravo && Collection.GetSubsystem<UFwTestBravoSubsystem>() == Bravo;
    Note("Alpha.Init");
}

// A game-instance subsystem that exists only in a server run: never made here.
class UFwTestServerOnlySubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UFwTestServerOnlySubsystem, UGameInstanceSubsystem)
public:
    bool ShouldCreateSubsystem(UObject* Outer) const override
    {
        // The cast gives null for an outer that is not a game instance, and the subsystem is then
        // not created.
        const UGameInstance* GI = Cast<UGameInstance>(Outer);
        return GFwTestSubsystemsOn && GI && GI->IsDedicatedServerInstance();
    }
};

class UFwTestWorldSubsystem : public UTickableWorldSubsystem
{
    KP_CLASS(UFwTestWorldSubsystem, UTickableWorldSubsystem)
public:
    // The base class keeps its say, so the switch can only hold the subsystem back and never force
    // it into a world the base refuses.
    bool ShouldCreateSubsystem(UObject* Outer) const override { return GFwTestSubsystemsOn && Super::ShouldCreateSubsystem(Outer); }
    void Initialize(FSubsystemCollectionBase& Collection) override { Note("World.Init"); }
    void PostInitialize() override { Note("World.PostInit"); }
    void OnWorldBeginPlay(UWorld& InWorld) override { Note("World.BeginPlay"); }
    void Deinitialize() override { Note("World.Deinit"); }
    // Counts instead of logging, so frames add nothing to the expected start-up and teardown list.
    void Tick(float DeltaTime) override
    {
        ++Ticks;
        LastDelta = DeltaTime;
    }
    int32 Ticks = 0;
    float LastDelta = 0.f;
};

class AFwTestLogActor : public AActor
{
    KP_CLASS(AFwTestLogActor, AActor)
public:
    AFwTestLogActor()
    {
        PrimaryActorTick.bCanEverTick = true;
        RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
    }
    void PostInitializeComponents() override
    {
        Super::PostInitializeComponents();
        Note("Construct " + GetName());
    }
    void BeginPlay() override
    {
        Super::BeginPlay();
        Note("BeginPlay " + GetName());
        // Records whether the first player had already begun play at this moment. A missing
        // controller also counts as no.
        const APlayerController* PC = UGameplayStatics::GetPlayerController(this, 0);
        bPlayerPlayingAtMyBeginPlay = PC && PC->HasActorBegunPlay();
    }
    void EndPlay(EEndPlayReason::Type Reason) override
    {
        // The reason is logged as a number, and the test formats its expected lines the same way.
        Note(FString::Printf("EndPlay %s %d", *GetName(), static_cast<int>(Reason)));
        Super::EndPlay(Reason);
    }
    void Tick(float DeltaSeconds) override
    {
        Super::Tick(DeltaSeconds);
        // Off unless a test asks for it, so only the chosen actors add tick lines to the log.
        if (bLogTicks) Note("Tick " + GetName());
        ++Ticks;
        TickDeltas.Add(DeltaSeconds);
    }
    bool bLogTicks = false;
    bool bPlayerPlayingAtMyBeginPlay = false;
    int32 Ticks = 0;
    TArray<float> TickDeltas;
};

// Logs as "Tick Owner.Component", for example "Tick Early.Comp", which tells its entries apart
// from those of the actor that owns it.
class UFwTestLogComponent : public UActorComponent
{
    KP_CLASS(UFwTestLogComponent, UActorComponent)
public:
    UFwTestLogComponent() { PrimaryComponentTick.bCanEverTick = true; }
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override
    {
        Note("Tick " + GetOwner()->GetName() + "." + GetName());
    }
};

KP_IMPLEMENT_CLASS(UFwTestAlphaSubsystem)
KP_IMPLEMENT_CLASS(UFwTestBravoSubsystem)
KP_IMPLEMENT_CLASS(UFwTestServerOnlySubsystem)
KP_IMPLEMENT_CLASS(UFwTestWorldSubsystem)
KP_IMPLEMENT_CLASS(AFwTestLogActor)
KP_IMPLEMENT_CLASS(UFwTestLogComponent)

namespace
{
// The name is fixed by the caller because the log lines contain it and are compared word for word.
AFwTestLogActor* Place(UWorld& World, const TCHAR* Name)
{
    FActorSpawnParameters Params;
    Params.Name = FName(Name);
    return World.SpawnActor<AFwTestLogActor>(Params);
}
} // namespace

TEST(FrameworkWorld, StartUpAndTearDownRunInTheDesignedOrder)
{
    FFwTestScope Scope;
    // These delegates are global and outlive the FPlayTest, so the handles are kept to take the
    // lambdas off again at the end.
    const FDelegateHandle Initialized = FWorldDelegates::OnWorldInitializedActors.AddLambda(
        [](const FActorsInitializedParams& Params) { Note(Params.World ? "Delegate.InitializedActors" : "Delegate.NoWorld"); });
    const FDelegateHandle TearDown = FWorldDelegates::OnWorldBeginTearDown.AddLambda([](UWorld*) { Note("Delegate.TearDown"); });

    AFwTestLogActor* First = nullptr;
    {
        // The inner block ends the game before the log is compared; without it the teardown
        // entries would not be there yet. First must not be used after the block, since its world
        // is gone by then.
        FPlayTest Play;
        UFwTestAlphaSubsystem* Alpha = Play.GameInstance()->GetSubsystem<UFwTestAlphaSubsystem>();
        ASSERT_NE(Alpha, nullptr);
        EXPECT_TRUE(Alpha->bSawBravo);
        EXPECT_FALSE(Alpha->bFoundBravoBefore);
        EXPECT_TRUE(Alpha->bFoundBravoAfter);
        EXPECT_EQ(Play.GameInstance()->GetSubsystem<UFwTestServerOnlySubsystem>(), nullptr);
        // Asked again and again, the same answers.
        for (int32 Pass = 0; Pass < 3; ++Pass)
        {
            // Later lookups must agree with the first one, for the subsystem that was refused as
            // well as for the one that exists.
            EXPECT_EQ(Play.GameInstance()->GetSubsystem<UFwTestAlphaSubsystem>(), Alpha);
            EXPECT_EQ(Play.GameInstance()->GetSubsystem<UFwTestServerOnlySubsystem>(), nullptr);
        }

        Play.OpenBuiltLevel([&](UWorld& World) {
            First = Place(World, TEXT("PlacedFirst"));
            Place(World, TEXT("PlacedSecond"));
        });
        // Set after the level has opened and on this actor alone, so the single step adds exactly
        // one tick line.
        First->bLogTicks = true;
        Play.Step(1);
        EXPECT_FALSE(First->bPlayerPlayingAtMyBeginPlay) << "placed actors begin play before spawned ones";
        EXPECT_EQ(Play.World()->GetSubsystem<UFwTestWorldSubsystem>()->Ticks, 1);
    }
    // Only now, after the block, because the teardown delegate fires while the FPlayTest is being
    // destroyed.
    FWorldDelegates::OnWorldInitializedActors.Remove(Initialized);
    FWorldDelegates::OnWorldBeginTearDown.Remove(TearDown);

    // Teardown of the subsystems mirrors start-up: Bravo was initialised first and goes last, so
    // Alpha can still rely on it in its own Deinitialize. Actors keep their placement order in
    // both directions.
    const TArray<FString> Expected = {
        "Bravo.Init", "Alpha.Init",
        "World.Init", "World.PostInit",
        "Construct PlacedFirst", "Construct PlacedSecond",
        "Delegate.InitializedActors",
        "World.BeginPlay", "BeginPlay PlacedFirst", "BeginPlay PlacedSecond",
        "Tick PlacedFirst",
        "Delegate.TearDown",
        FString::Printf("EndPlay PlacedFirst %d", static_cast<int>(EEndPlayReason::Quit)),
        FString::Printf("EndPlay PlacedSecond %d", static_cast<int>(EEndPlayReason::Quit)),
        "World.Deinit", "Alpha.Deinit", "Bravo.Deinit"};
    EXPECT_EQ(GFwLog, Expected);
}

TEST(FrameworkWorld, TickGroupsRunActorsThenTheirComponentsInGroupOrder)
{
    FFwTestScope Scope;
    FPlayTest Play;
    AFwTestLogActor* Late = nullptr;
    AFwTestLogActor* Early = nullptr;
    Play.OpenBuiltLevel([&](UWorld& World) {
        Late = Place(World, TEXT("Late"));
        // Late is placed first but put in a later tick group. If actors ticked in the order they
        // were placed, its line would lead the log and the test would fail.
        Late->PrimaryActorTick.TickGroup = TG_PostPhysics;
        Early = Place(World, TEXT("Early"));
        UFwTestLogComponent* Comp = NewObject<UFwTestLogComponent>(Early, FName(TEXT("Comp")));
        // A component made with NewObject at run time has to be registered before it takes part in
        // ticking.
        Comp->RegisterComponent();
    });
    Late->bLogTicks = Early->bLogTicks = true;
    // Drops the start-up entries, so the comparison sees one frame and nothing else.
    GFwLog.Reset();
    Play.Step(1);
    const TArray<FString> Expected = {"Tick Early", "Tick Early.Comp", "Tick Late"};
    EXPECT_EQ(GFwLog, Expected);
}

TEST(FrameworkWorld, TickIntervalPauseAndDilationShapeWhatTicks)
{
    FFwTestScope Scope;
    FPlayTest Play;
    Play.FixedDt = 0.1f;
    AFwTestLogActor* Slow = nullptr;
    AFwTestLogActor* Plain = nullptr;
    AFwTestLogActor* PauseProof = nullptr;
    Play.OpenBuiltLevel([&](UWorld& World) {
        Slow = Place(World, TEXT("Slow"));
        Slow->PrimaryActorTick.TickInterval = 0.5f;
        Plain = Place(World, TEXT("Plain"));
        PauseProof = Place(World, TEXT("PauseProof"));
        PauseProof->PrimaryActorTick.bTickEvenWhenPaused = true;
    });
    UWorld* World = Play.World();
    UFwTestWorldSubsystem* Sub = World->GetSubsystem<UFwTestWorldSubsystem>();
    int32 CoreTicks = 0;
    // Returning true keeps the ticker registered. The lambda holds a reference to the local
    // CoreTicks, so it has to be removed before the test returns.
    const FTSTicker::FDelegateHandle Ticker = FTSTicker::GetCoreTicker().AddTicker(TEXT("FwTest"), 0.f, [&](float) {
        ++CoreTicks;
        return true;
    });

    Play.Step(10); // one second
    // Ten frames of 0.1 make one second, which holds two intervals of 0.5. The delta handed over
    // is the time since the actor's last tick, about 0.5, and not the frame's 0.1.
    EXPECT_EQ(Slow->Ticks, 2);
    ASSERT_EQ(Slow->TickDeltas.Num(), 2);
    EXPECT_NEAR(Slow->TickDeltas[0], 0.5f, 1e-4);
    EXPECT_EQ(Plain->Ticks, 10);
    EXPECT_NEAR(World->GetTimeSeconds(), 1.0, 1e-5);

    UGameplayStatics::SetGamePaused(World, true);
    EXPECT_TRUE(UGameplayStatics::IsGamePaused(World));
    Play.Step(5);
    EXPECT_EQ(Plain->Ticks, 10);
    // 10 ticks before the pause and 5 during it, because this actor asked to tick even when
    // paused.
    EXPECT_EQ(PauseProof->Ticks, 15);
    EXPECT_EQ(Sub->Ticks, 10) << "world subsystems do not tick while paused";
    EXPECT_EQ(CoreTicks, 15) << "the core ticker runs while paused";
    EXPECT_NEAR(World->GetTimeSeconds(), 1.0, 1e-5);
    EXPECT_NEAR(World->GetRealTimeSeconds(), 1.5, 1e-5);
    // Only GetTimeSeconds stands still during a pause. This clock runs on like real time: 1.0 plus
    // 5 frames of 0.1 gives 1.5.
    EXPECT_NEAR(World->GetUnpausedTimeSeconds(), 1.5, 1e-5);

    UGameplayStatics::SetGamePaused(World, false);
    UGameplayStatics::SetGlobalTimeDilation(World, 2.f);
    Play.Step(5);
    // Five frames of 0.1 at double speed add 1.0 to the game clock, from 1.0 to 2.0, while real
    // time adds 0.5, from 1.5 to 2.0.
    EXPECT_NEAR(World->GetTimeSeconds(), 2.0, 1e-5);
    EXPECT_NEAR(World->GetRealTimeSeconds(), 2.0, 1e-5);
    EXPECT_NEAR(Plain->TickDeltas.Last(), 0.2f, 1e-5);
    EXPECT_NEAR(Sub->LastDelta, 0.2f, 1e-5);
    UGameplayStatics::SetGlobalTimeDilation(World, 1000.f);
    // The requested 1000 is clamped to the upper limit of 20.
    EXPECT_FLOAT_EQ(UGameplayStatics::GetGlobalTimeDilation(World), 20.f);
    FTSTicker::RemoveTicker(Ticker);
}

// A networked world pauses only on a server whose game mode allows it (a crew's never does); a client never
// pauses the world it shares. Alone the game always pauses, and unpausing always takes.
TEST(FrameworkWorld, OnlyAPauseableServerOrAGameAlonePauses)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    UWorld* World = Play.World();
    AGameModeBase* Mode = World->GetAuthGameMode();
    ASSERT_NE(Mode, nullptr);
    struct FCase
    {
        ENetMode NetMode;
        bool bPauseable;
        bool bPauses;
    };
    // The first and last cases set the flag against the expected result: a game alone pauses
    // although its mode says no, and a client stays unpaused although its mode says yes.
    for (const FCase& Case : {FCase{NM_Standalone, false, true}, FCase{NM_ListenServer, true, true}, FCase{NM_ListenServer, false, false},
                              FCase{NM_DedicatedServer, false, false}, FCase{NM_Client, true, false}})
    {
        World->SetNetMode(Case.NetMode);
        Mode->bPauseable = Case.bPauseable;
        EXPECT_EQ(UGameplayStatics::SetGamePaused(World, true), Case.bPauses) << static_cast<int>(Case.NetMode);
        EXPECT_EQ(World->IsPaused(), Case.bPauses) << static_cast<int>(Case.NetMode);
        // Unpausing succeeds even where the pause was just refused, and it leaves the world
        // running for the next case.
        EXPECT_TRUE(UGameplayStatics::SetGamePaused(World, false));
        EXPECT_FALSE(World->IsPaused());
    }
    World->SetNetMode(NM_Standalone);
    Mode->bPauseable = true;
}

TEST(FrameworkWorld, LevelChangeKeepsGameInstanceTimersAndDropsWorldOnes)
{
    FPlayTest Play;
    Play.FixedDt = 0.5f;
    Play.OpenBuiltLevel([](UWorld&) {}, TEXT("First"));
    UWorld* OldWorld = Play.World();
    // The raw OldWorld pointer may be compared but not followed once the level has changed; the
    // weak one can tell that the world is gone.
    const TWeakObjectPtr<UWorld> OldWorldWeak(OldWorld);
    int32 WorldCalls = 0, InstanceCalls = 0;
    FTimerHandle WorldTimer, InstanceTimer;
    OldWorld->GetTimerManager().SetTimer(WorldTimer, [&] { ++WorldCalls; }, 1.f, true);
    Play.GameInstance()->GetTimerManager().SetTimer(InstanceTimer, [&] { ++InstanceCalls; }, 1.f, true);

    UWorld::RegisterBuiltLevel(TEXT("FwSecondLevel"), [](UWorld&) {});
    UGameplayStatics::OpenLevel(OldWorld, FName(TEXT("FwSecondLevel")));
    EXPECT_EQ(Play.World(), OldWorld) << "the level changes at the end of the frame";
    // The old world sees only the first of these two frames, 0.5 seconds, so its one-second timer
    // never comes due.
    Play.Step(2);
    ASSERT_NE(Play.World(), nullptr);
    EXPECT_EQ(UGameplayStatics::GetCurrentLevelName(Play.World()), "FwSecondLevel");
    EXPECT_FALSE(OldWorldWeak.IsValid());
    EXPECT_EQ(WorldCalls, 0);
    // The old handle is put to the new world's manager, where it must not match a timer by
    // accident.
    EXPECT_FALSE(Play.World()->GetTimerManager().TimerExists(WorldTimer));
    Play.Step(2);
    // Four frames of 0.5 have passed in all, two on each side of the change, so the instance timer
    // kept its progress across it and fired at 1 and 2 seconds.
    EXPECT_EQ(InstanceCalls, 2);
    EXPECT_NE(Play.PlayerController(), nullptr) << "the player gets a controller in the new level";
    // Built levels are registered by name outside a single world, so remove the entry or later
    // tests would still find it.
    UWorld::UnregisterBuiltLevel(TEXT("FwSecondLevel"));
}

TEST(FrameworkWorld, MapNamesAndPlayInEditorPrefixes)
{
    struct FCase
    {
        const char* In;
        const char* Out;
        int32 Instance;
    };
    // The prefix counts only as UEDPIE_, digits and another underscore. "UEDPIE_L_World" has no
    // digits and "UEDPIE_3" has nothing after them, so both come back unchanged. In a path only
    // the last part loses the prefix: the folders before L_Depot stay.
    const FCase Cases[] = {
        {"UEDPIE_0_L_World", "L_World", 0},
        {"/Game/Levels/UEDPIE_12_L_Depot", "/Game/Levels/L_Depot", 12},
        {"L_World", "L_World", INDEX_NONE},
        {"UEDPIE_L_World", "UEDPIE_L_World", INDEX_NONE},
        {"UEDPIE_3", "UEDPIE_3", INDEX_NONE},
    };
    for (const FCase& Case : Cases)
    {
        // 99 is neither a case's number nor INDEX_NONE, so the check also catches a call that
        // leaves the output unwritten when there is no prefix.
        int32 Instance = 99;
        EXPECT_EQ(UWorld::RemovePIEPrefix(Case.In, &Instance), Case.Out) << Case.In;
        EXPECT_EQ(Instance, Case.Instance) << Case.In;
    }

    FPlayTest Play;
    // Each question mark starts an option. A level name that nothing is registered for still has
    // to yield a playable world with a game mode and game state.
    UWorld* World = Play.OpenLevel(TEXT("/Game/Levels/FwNoSuchLevel?game=/Script/Kelpmoor.GameModeBase?Difficulty=3"));
    EXPECT_EQ(World->GetMapName(), "FwNoSuchLevel");
    EXPECT_EQ(World->GetPackageName(), "/Game/Levels/FwNoSuchLevel");
    EXPECT_EQ(World->GetNetMode(), NM_Standalone);
    EXPECT_FLOAT_EQ(World->GetGravityZ(), -980.f);
    // The URL spells it "Difficulty", so this also shows that option names ignore case. The
    // fallback 0 differs from 3, so a failed lookup would show.
    EXPECT_EQ(UGameplayStatics::GetIntOption(World->GetOptions(), TEXT("difficulty"), 0), 3);
    EXPECT_NE(UGameplayStatics::GetGameMode(World), nullptr);
    EXPECT_NE(UGameplayStatics::GetGameState(World), nullptr);
}
