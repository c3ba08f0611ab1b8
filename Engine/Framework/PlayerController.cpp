/*
 * Gives a player's controller its player state and camera manager, ties it to a local player or a
 * net connection, and keeps the camera's view target in step with possession.
 * PostInitializeComponents registers the controller with the world and spawns the helpers;
 * SetPlayer arrives separately and decides whether input is set up here. View calls are forwarded
 * to the camera manager and cope with its absence. Destroyed takes both helpers down and unhooks
 * the player.
 */
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/GameModeBase.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/LocalPlayer.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/PlayerState.h"
#include "Engine/Framework/World.h"
#include "Engine/Framework/Engine.h"
#include "Engine/Net/NetConnection.h"

KP_IMPLEMENT_CLASS(APlayerController)

APlayerController::APlayerController()
{
    bIsPlayerController = true;
    PrimaryActorTick.bCanEverTick = true;
    PrimaryActorTick.bTickEvenWhenPaused = true;
    RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("TransformComponent0"));
    bReplicates = true;
    bOnlyRelevantToOwner = true;
}

ULocalPlayer* APlayerController::GetLocalPlayer() const
{
    return Cast<ULocalPlayer>(Player);
}

// A local player settles the answer as true and a connection as false. With neither set, as before
// SetPlayer, net mode decides: a client says no, because the controller has not been given to this
// machine's player, and every other mode says yes.
bool APlayerController::IsLocalController() const
{
    if (Cast<ULocalPlayer>(Player)) return true;
    if (NetConnection) return false;
    return GetNetMode() != NM_Client;
}

void APlayerController::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    // Initialising components may already have destroyed this actor; going on would register a
    // dying controller and spawn helpers for it.
    if (IsActorBeingDestroyed()) return;
    if (UWorld* World = GetWorld()) World->AddController(this);
    // A client gets the player state from the server.
    if (GetNetMode() != NM_Client) InitPlayerState();
    SpawnPlayerCameraManager();
}

void APlayerController::InitPlayerState()
{
    UWorld* World = GetWorld();
    AGameModeBase* GameMode = World ? World->GetAuthGameMode() : nullptr;
    // The game mode's class wins; with no game mode, or none named there, the plain APlayerState
    // is used.
    UClass* StateClass = GameMode && GameMode->PlayerStateClass ? GameMode->PlayerStateClass : APlayerState::StaticClass();
    FActorSpawnParameters Params;
    Params.Owner = this;
    Params.Instigator = GetInstigator();
    PlayerState = World ? World->SpawnActor<APlayerState>(StateClass, Params) : nullptr;
    // Ids come from the game mode, so without one the state keeps its default id of 0.
    if (PlayerState && GameMode) PlayerState->SetPlayerId(GameMode->NextPlayerId());
}

void APlayerController::SpawnPlayerCameraManager()
{
    UWorld* World = GetWorld();
    if (!World) return;
    FActorSpawnParameters Params;
    Params.Owner = this;
    UClass* CameraClass = PlayerCameraManagerClass ? PlayerCameraManagerClass : APlayerCameraManager::StaticClass();
    PlayerCameraManager = World->SpawnActor<APlayerCameraManager>(CameraClass, Params);
    if (PlayerCameraManager)
    {
        // PCOwner is filled in once SpawnActor has returned, so code run during the spawn cannot
        // count on it.
        PlayerCameraManager->PCOwner = this;
        // The controller is its own view target until a pawn is possessed.
        PlayerCameraManager->SetViewTarget(this);
    }
}

void APlayerController::ClientTravel(const FString& URL, ETravelType TravelType, bool bSeamless)
{
    if (GEngine) GEngine->SetClientTravel(GetWorld(), *URL, TravelType);
}

void APlayerController::SetPlayer(UPlayer* InPlayer)
{
    Player = InPlayer;
    if (Player) Player->PlayerController = this;
    // A remote player's connection stops here: there is no input on this machine to set up, and
    // ReceivedPlayer is not called.
    if (UNetConnection* Connection = Cast<UNetConnection>(InPlayer))
    {
        NetConnection = Connection;
        return;
    }
    // The order matters: InitInputSystem makes the InputComponent that SetupInputComponent binds
    // to, and ReceivedPlayer may rely on both.
    InitInputSystem();
    SetupInputComponent();
    ReceivedPlayer();
}

void APlayerController::OnPossess(APawn* InPawn)
{
    Super::OnPossess(InPawn);
    if (bAutoManageActiveCameraTarget && PlayerCameraManager) PlayerCameraManager->SetViewTarget(InPawn);
}

void APlayerController::AcknowledgePossession(APawn* P)
{
    if (!P || !IsLocalController()) return;
    SetPawn(P);
    // Control rotation starts from the pawn's facing, so the view does not keep an earlier
    // heading.
    SetControlRotation(P->GetActorRotation());
    if (bAutoManageActiveCameraTarget && PlayerCameraManager) PlayerCameraManager->SetViewTarget(P);
    // Called last, so the pawn finds the controller's pawn, rotation and view target already in
    // place.
    P->PossessedBy(this);
}

void APlayerController::OnUnPossess()
{
    Super::OnUnPossess();
    // Falls back to the controller so the camera stops following the released pawn.
    if (bAutoManageActiveCameraTarget && PlayerCameraManager) PlayerCameraManager->SetViewTarget(this);
}

void APlayerController::GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
    if (PlayerCameraManager)
    {
        PlayerCameraManager->GetCameraViewPoint(OutLocation, OutRotation);
        return;
    }
    // Without a camera manager the location comes from the eyes of the pawn, or of the controller
    // if it has none; the rotation found there is then replaced by the control rotation.
    const AActor* Target = Pawn ? static_cast<const AActor*>(Pawn) : this;
    Target->GetActorEyesViewPoint(OutLocation, OutRotation);
    OutRotation = GetControlRotation();
}

void APlayerController::SetViewTarget(AActor* NewViewTarget, FViewTargetTransitionParams TransitionParams)
{
    if (PlayerCameraManager) PlayerCameraManager->SetViewTarget(NewViewTarget, TransitionParams);
}

void APlayerController::SetViewTargetWithBlend(AActor* NewViewTarget, float BlendTime, EViewTargetBlendFunction BlendFunc, float BlendExp, bool bLockOutgoing)
{
    FViewTargetTransitionParams Params;
    Params.BlendTime = BlendTime;
    Params.BlendFunction = BlendFunc;
    Params.BlendExp = BlendExp;
    Params.bLockOutgoing = bLockOutgoing;
    SetViewTarget(NewViewTarget, Params);
}

AActor* APlayerController::GetViewTarget() const
{
    return PlayerCameraManager ? PlayerCameraManager->GetViewTarget() : nullptr;
}

bool APlayerController::SetPause(bool bPause)
{
    // The one door for pausing: a networked world that does not allow it stays running.
    return UGameplayStatics::SetGamePaused(this, bPause);
}

bool APlayerController::IsPaused() const
{
    const UWorld* World = GetWorld();
    return World && World->IsPaused();
}

void APlayerController::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    if (UWorld* World = GetWorld()) World->RemoveController(this);
    Super::EndPlay(EndPlayReason);
}

void APlayerController::Destroyed()
{
    // The checks keep a helper that is already on its way out from being destroyed a second time.
    if (PlayerCameraManager && !PlayerCameraManager->IsActorBeingDestroyed()) PlayerCameraManager->Destroy();
    if (PlayerState && !PlayerState->IsActorBeingDestroyed()) PlayerState->Destroy();
    PlayerCameraManager = nullptr;
    PlayerState = nullptr;
    // The player may have moved on to another controller, whose link must stay.
    if (Player && Player->PlayerController == this) Player->PlayerController = nullptr;
    Super::Destroyed();
}
