#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/Engine.h"
#include "Engine/Framework/EngineLog.h"
#include "Engine/Framework/GameMapsSettings.h"
#include "Engine/Framework/GameModeBase.h"
#include "Engine/Framework/LocalPlayer.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ObjectLifetime.h"

KP_IMPLEMENT_CLASS(UGameInstance)

UGameInstance::UGameInstance() : TimerManager(MakeUnique<FTimerManager>()) {}

UGameInstance::~UGameInstance() = default;

void UGameInstance::Init()
{
    if (bInitialized || HasAnyFlags(RF_ClassDefaultObject)) return;
    bInitialized = true;
    UEngine::EnsureCreated();
    if (GEngine && !GEngine->GameInstance) GEngine->GameInstance = this;
    Subsystems.Initialize(this);
    ULocalPlayer* Player = NewObject<ULocalPlayer>(this, FName(TEXT("LocalPlayer")));
    LocalPlayers.Add(Player);
    Player->PlayerAdded(this, 0);
}

void UGameInstance::Shutdown()
{
    if (!bInitialized) return;
    if (World)
    {
        World->DestroyWorld(EEndPlayReason::Quit);
        World = nullptr;
    }
    for (ULocalPlayer* Player : LocalPlayers)
    {
        Player->PlayerController = nullptr;
        Player->PlayerRemoved();
        Player->MarkAsGarbage();
    }
    LocalPlayers.Reset();
    Subsystems.Deinitialize();
    TimerManager->ClearAll();
    PendingTravelURL.Reset();
    bInitialized = false;
    if (GEngine && GEngine->GameInstance == this) GEngine->GameInstance = nullptr;
    FObjectLifetime::CollectGarbage();
}

UWorld* UGameInstance::StartGameInstance(const FString& MapURL)
{
    if (!bInitialized) Init();
    FString URL = MapURL;
    if (URL.IsEmpty()) URL = UGameMapsSettings::GetGameDefaultMap();
    if (URL.IsEmpty())
    {
        UE_LOG(LogEngine, Warning, TEXT("No map given and no GameDefaultMap configured; opening an empty world"));
        URL = TEXT("Untitled");
    }
    UWorld* NewWorld = LoadMap(URL);
    OnStart();
    return NewWorld;
}

UWorld* UGameInstance::LoadMap(const FString& URL)
{
    if (!bInitialized) Init();
    FString MapName = URL;
    FString Options;
    int32 Question = INDEX_NONE;
    if (URL.FindChar('?', Question))
    {
        MapName = URL.Left(Question);
        Options = URL.Mid(Question);
    }
    MapName.TrimStartAndEndInline();
    PendingTravelURL.Reset();

    if (World)
    {
        World->DestroyWorld(EEndPlayReason::LevelTransition);
        for (ULocalPlayer* Player : LocalPlayers) Player->PlayerController = nullptr;
        World = nullptr;
        FObjectLifetime::CollectGarbage();
    }

    UE_LOG(LogEngine, Log, TEXT("Opening level %s"), *MapName);
    World = UWorld::CreateWorld(EWorldType::Game, this, MapName);
    World->LoadLevelActors(MapName);
    World->InitializeActorsForPlay(Options);
    SpawnLocalPlayers(Options);
    World->BeginPlay();
    return World;
}

void UGameInstance::SpawnLocalPlayers(const FString& Options)
{
    AGameModeBase* GameMode = World ? World->GetAuthGameMode() : nullptr;
    if (!GameMode) return;
    for (ULocalPlayer* Player : LocalPlayers)
    {
        FString Error;
        GameMode->PreLogin(Options, TEXT("127.0.0.1"), Error);
        if (!Error.IsEmpty())
        {
            UE_LOG(LogEngine, Warning, TEXT("Login refused: %s"), *Error);
            continue;
        }
        APlayerController* PC = GameMode->Login(Player, FString(), Options, Error);
        if (!PC)
        {
            UE_LOG(LogEngine, Warning, TEXT("Login failed: %s"), *Error);
            continue;
        }
        PC->SetPlayer(Player);
        GameMode->PostLogin(PC);
    }
}

void UGameInstance::TickFrame(float DeltaSeconds)
{
    if (World) World->Tick(DeltaSeconds);
    else
    {
        TimerManager->Tick(DeltaSeconds);
    }
    if (GEngine) GEngine->TickOnScreenMessages(DeltaSeconds);
    if (HasPendingTravel())
    {
        const FString URL = PendingTravelURL;
        LoadMap(URL);
    }
}

APlayerController* UGameInstance::GetFirstLocalPlayerController(const UWorld* InWorld) const
{
    const ULocalPlayer* Player = GetFirstGamePlayer();
    return Player ? Player->PlayerController : nullptr;
}

bool UGameInstance::IsDedicatedServerInstance() const
{
    return World && World->GetNetMode() == NM_DedicatedServer;
}
