/*
 * Sets up a level's play on the authority and takes players from login to a possessed pawn.
 * InitGame makes the session that PreLogin consults, and PreInitializeComponents spawns the game
 * state that StartPlay later sets going. Login spawns and names a controller; PostLogin then leads
 * through HandleStartingNewPlayer to RestartPlayer, which finds or spawns a pawn, and both ways
 * end in FinishRestartPlayer. The steps are virtual calls, so a derived mode can replace one and
 * keep the rest.
 */
#include "Engine/Framework/GameModeBase.h"
#include "Engine/Framework/GameSession.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Net/NetConnection.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameStateBase.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/PlayerStart.h"
#include "Engine/Framework/PlayerState.h"
#include "Engine/Framework/World.h"

KP_IMPLEMENT_CLASS(AGameModeBase)

AGameModeBase::AGameModeBase()
{
    // Derived constructors run after this one and can replace these. A null controller or game
    // state class falls back to the base class at spawn time, while a null DefaultPawnClass means
    // that no pawn is spawned.
    DefaultPawnClass = APawn::StaticClass();
    PlayerControllerClass = APlayerController::StaticClass();
    PlayerStateClass = APlayerState::StaticClass();
    GameStateClass = AGameStateBase::StaticClass();
}

void AGameModeBase::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
    OptionsString = Options;
    if (UWorld* World = GetWorld(); World && !GameSession)
    {
        // A configured class that does not derive from AGameSession is passed over for the base
        // one. The game mode is the session's outer, which is how the session finds its world.
        UClass* SessionClass = GameSessionClass && GameSessionClass->IsChildOf(AGameSession::StaticClass()) ? GameSessionClass
                                                                                                           : AGameSession::StaticClass();
        GameSession = NewObject<AGameSession>(this, SessionClass);
    }
}

void AGameModeBase::PreLogin(const FString& Options, const FString& Address, const FUniqueNetIdRepl& UniqueId, FString& ErrorMessage)
{
    // The session is asked only if nothing has refused the player yet, so an earlier refusal text
    // is kept.
    if (ErrorMessage.IsEmpty() && GameSession) ErrorMessage = GameSession->ApproveLogin(Options);
}

void AGameModeBase::PreInitializeComponents()
{
    Super::PreInitializeComponents();
    InitGameState();
}

void AGameModeBase::InitGameState()
{
    UWorld* World = GetWorld();
    // A game state that is already there is kept, so a second call does not spawn another.
    if (!World || GameState) return;
    FActorSpawnParameters Params;
    Params.Owner = this;
    UClass* StateClass = GameStateClass ? GameStateClass : AGameStateBase::StaticClass();
    GameState = World->SpawnActor<AGameStateBase>(StateClass, Params);
    if (!GameState) return;
    // The world learns of the game state here, before StartPlay needs it; the link back to this
    // game mode is set on the authority's copy only.
    World->SetGameState(GameState);
    GameState->AuthorityGameMode = this;
    GameState->GameModeClass = GetClass();
}

void AGameModeBase::StartPlay()
{
    // Both branches end in the world's NotifyBeginPlay, so actors begin play even when no game
    // state could be spawned.
    if (GameState) GameState->HandleBeginPlay();
    else if (UWorld* World = GetWorld()) World->NotifyBeginPlay();
}

bool AGameModeBase::HasMatchStarted() const
{
    return GameState && GameState->HasMatchStarted();
}

APlayerController* AGameModeBase::Login(UPlayer* NewPlayer, ENetRole InRemoteRole, const FString& Portal, const FString& Options,
                                        const FUniqueNetIdRepl& UniqueId, FString& ErrorMessage)
{
    // A remote player's controller knows its connection from the start: before its BeginPlay, so that
    // it never takes itself for this machine's player (and makes no HUD on a server).
    SpawningConnection = Cast<UNetConnection>(NewPlayer);
    // SpawnPlayerController has no parameter for the connection, so it travels in
    // SpawningConnection. The member is cleared straight after the call, or a controller spawned
    // later outside Login would pick up this player's connection.
    APlayerController* PC = SpawnPlayerController(InRemoteRole, Options);
    SpawningConnection = nullptr;
    if (!PC)
    {
        ErrorMessage = TEXT("Failed to spawn player controller");
        return nullptr;
    }
    // A remote player's controller knows its connection from the start.
    if (UNetConnection* Connection = Cast<UNetConnection>(NewPlayer)) PC->NetConnection = Connection;
    // An empty text means accepted. On a refusal the new controller drops its connection and is
    // destroyed, so the caller gets either a usable controller or null with the reason in
    // ErrorMessage.
    ErrorMessage = InitNewPlayer(PC, UniqueId, Options, Portal);
    if (!ErrorMessage.IsEmpty())
    {
        PC->NetConnection = nullptr;
        PC->Destroy();
        return nullptr;
    }
    return PC;
}

FString AGameModeBase::InitNewPlayer(APlayerController* NewPlayerController, const FUniqueNetIdRepl& UniqueId, const FString& Options,
                                     const FString& Portal)
{
    if (!NewPlayerController) return TEXT("No player controller");
    if (NewPlayerController->PlayerState) NewPlayerController->PlayerState->SetUniqueId(UniqueId);
    // The name comes from the joining player's options and is cut to 64 characters:
    // "?Name=Ann?Team=2" gives "Ann". Without a name the player state keeps the one it has.
    const FString Name = UGameplayStatics::ParseOption(Options, TEXT("Name")).Left(64);
    if (!Name.IsEmpty()) ChangeName(NewPlayerController, Name, false);
    return FString();
}

void AGameModeBase::ChangeName(AController* Controller, const FString& NewName, bool bNameChange)
{
    if (Controller && Controller->PlayerState && !NewName.IsEmpty()) Controller->PlayerState->SetPlayerName(NewName);
}

APlayerController* AGameModeBase::SpawnPlayerController(ENetRole InRemoteRole, const FString& Options)
{
    UWorld* World = GetWorld();
    if (!World) return nullptr;
    UClass* ControllerClass = PlayerControllerClass ? PlayerControllerClass : APlayerController::StaticClass();
    FActorSpawnParameters Params;
    Params.Instigator = GetInstigator();
    // Deferring construction leaves a gap between SpawnActor and FinishSpawning in which the
    // connection can be set. Spawned in one go, the controller would go through its start-up
    // without it.
    Params.bDeferConstruction = true;
    APlayerController* PC = World->SpawnActor<APlayerController>(ControllerClass, Params);
    if (!PC) return nullptr;
    PC->NetConnection = SpawningConnection;
    PC->FinishSpawning(FTransform::Identity);
    return PC;
}

void AGameModeBase::PostLogin(APlayerController* NewPlayer)
{
    if (!NewPlayer) return;
    HandleStartingNewPlayer(NewPlayer);
}

void AGameModeBase::HandleStartingNewPlayer(APlayerController* NewPlayer)
{
    // When PlayerCanRestart says no, as it does while bStartPlayersAsSpectators is set, the player
    // stays logged in without a pawn.
    if (PlayerCanRestart(NewPlayer)) RestartPlayer(NewPlayer);
}

bool AGameModeBase::PlayerCanRestart(APlayerController* Player) const
{
    return Player && !Player->IsActorBeingDestroyed() && !bStartPlayersAsSpectators;
}

void AGameModeBase::Logout(AController* Exiting)
{
    if (GameState && Exiting && Exiting->PlayerState) GameState->RemovePlayerState(Exiting->PlayerState);
}

void AGameModeBase::RestartPlayer(AController* NewPlayer)
{
    if (!NewPlayer || NewPlayer->IsActorBeingDestroyed()) return;
    UWorld* World = GetWorld();
    // A pawn placed for this player takes precedence over spawning one.
    if (World && !NewPlayer->GetPawn())
    {
        // Only a pawn marked for Player0 that has no controller yet is taken. It stays where the
        // level put it, and its yaw becomes the player's view direction. A player who already has
        // a pawn skips this search.
        for (TActorIterator<APawn> It(World); It; ++It)
        {
            APawn* Candidate = *It;
            if (Candidate->AutoPossessPlayer == EAutoReceiveInput::Player0 && !Candidate->GetController())
            {
                NewPlayer->Possess(Candidate);
                FinishRestartPlayer(NewPlayer, Candidate->GetActorRotation());
                return;
            }
        }
    }
    RestartPlayerAtPlayerStart(NewPlayer, FindPlayerStart(NewPlayer));
}

void AGameModeBase::RestartPlayerAtPlayerStart(AController* NewPlayer, AActor* StartSpot)
{
    if (!NewPlayer) return;
    // Only the yaw of the start is used, so a tilted start does not tilt the player: pitch 10, yaw
    // 90 becomes (0, 90, 0). Without a start the player faces yaw 0.
    const FRotator StartRotation = StartSpot ? FRotator(0, StartSpot->GetActorRotation().Yaw, 0) : FRotator(0, 0, 0);
    // A pawn the player already has is kept and not moved to the start; just its view direction
    // and Restart follow.
    if (!NewPlayer->GetPawn())
    {
        APawn* NewPawn = SpawnDefaultPawnFor(NewPlayer, StartSpot);
        if (!NewPawn) return;
        NewPlayer->Possess(NewPawn);
    }
    FinishRestartPlayer(NewPlayer, StartRotation);
}

void AGameModeBase::FinishRestartPlayer(AController* NewPlayer, const FRotator& StartRotation)
{
    // Possess is virtual territory for derived controllers, so the pawn is looked up again here
    // instead of being taken for granted.
    if (!NewPlayer->GetPawn()) return;
    NewPlayer->SetControlRotation(FRotator(0, StartRotation.Yaw, 0));
    NewPlayer->GetPawn()->Restart();
}

AActor* AGameModeBase::FindPlayerStart(AController* Player, const FString& IncomingName)
{
    UWorld* World = GetWorld();
    if (!World) return nullptr;
    // A name that matches no start's tag is not an error: the search falls through to
    // ChoosePlayerStart.
    if (!IncomingName.IsEmpty())
    {
        const FName Tag(IncomingName);
        for (TActorIterator<APlayerStart> It(World); It; ++It)
            if (It->PlayerStartTag == Tag) return *It;
    }
    return ChoosePlayerStart(Player);
}

AActor* AGameModeBase::ChoosePlayerStart(AController* Player)
{
    UWorld* World = GetWorld();
    if (!World) return nullptr;
    // Takes the first start the iterator yields, or null in a level that has none;
    // SpawnDefaultPawnFor then uses the world origin.
    TActorIterator<APlayerStart> It(World);
    return It ? *It : nullptr;
}

APawn* AGameModeBase::SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot)
{
    UWorld* World = GetWorld();
    UClass* PawnClass = GetDefaultPawnClassForController(NewPlayer);
    if (!World || !PawnClass) return nullptr;
    const FVector Location = StartSpot ? StartSpot->GetActorLocation() : FVector(0, 0, 0);
    const FRotator Rotation = StartSpot ? FRotator(0, StartSpot->GetActorRotation().Yaw, 0) : FRotator(0, 0, 0);
    FActorSpawnParameters Params;
    Params.Instigator = GetInstigator();
    // An occupied start must not leave the player without a pawn: the spawn is shifted if there is
    // room and goes ahead in place if not.
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn;
    return World->SpawnActor<APawn>(PawnClass, Location, Rotation, Params);
}

int32 AGameModeBase::GetNumPlayers() const
{
    const UWorld* World = GetWorld();
    return World ? World->GetNumPlayerControllers() : 0;
}
