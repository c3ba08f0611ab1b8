#pragma once
#include "Engine/Net/NetTypes.h"
// The local player's controller: possesses the player's pawn, owns the camera manager and the player
// state, and says where input goes.
#include "Engine/Framework/CameraTypes.h"
#include "Engine/Framework/Controller.h"
#include "Engine/Framework/InputModes.h"

class APlayerCameraManager;
class ULocalPlayer;
class UNetConnection;
class UPlayer;
class UInputComponent;
class UPlayerInput;
struct FKey;

class APlayerController : public AController
{
    KP_CLASS(APlayerController, AController)

public:
    APlayerController();

    APlayerCameraManager* PlayerCameraManager = nullptr;
    UClass* PlayerCameraManagerClass = nullptr;
    bool bShowMouseCursor = false;
    bool bEnableClickEvents = false;
    bool bEnableMouseOverEvents = false;
    // The camera follows the possessed pawn.
    bool bAutoManageActiveCameraTarget = true;

    // The local player, or on a server a remote player's connection.
    void SetPlayer(UPlayer* InPlayer);
    // This machine's player was given to this controller (after its input is set up). On a client that
    // happens after the controller has begun play, so what only a local controller makes is made here.
    virtual void ReceivedPlayer() {}
    ULocalPlayer* GetLocalPlayer() const;
    UPlayer* GetPlayer() const { return Player; }
    // On a server, the connection of the remote player this controller belongs to.
    UNetConnection* NetConnection = nullptr;
    UNetConnection* GetNetConnection() const { return NetConnection; }
    // This machine's player plays through it: not a remote player's controller on a server, and on a
    // client only the controller the server gave this machine.
    bool IsLocalController() const override;
    bool IsLocalPlayerController() const { return IsLocalController(); }
    // Travels this machine's game to a level or a server ("127.0.0.1:7777?Name=A") at the end of the frame.
    void ClientTravel(const FString& URL, ETravelType TravelType, bool bSeamless = false);

    void SetInputMode(const FInputModeDataBase& InData) { InputMode = InData; }
    const FInputModeDataBase& GetInputMode() const { return InputMode; }
    EInputModeKind GetInputModeKind() const { return InputMode.Kind; }
    // The input layer binds here; called once the controller has a player.
    virtual void SetupInputComponent() {}

    void GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const;
    // Viewport projection (defined with the render layer).
    bool ProjectWorldLocationToScreen(FVector WorldLocation, FVector2D& ScreenLocation, bool bPlayerViewportRelative = false) const;
    bool DeprojectScreenPositionToWorld(float ScreenX, float ScreenY, FVector& WorldLocation, FVector& WorldDirection) const;
    void GetViewportSize(int32& SizeX, int32& SizeY) const;
    void SetViewTarget(AActor* NewViewTarget, FViewTargetTransitionParams TransitionParams = FViewTargetTransitionParams());
    void SetViewTargetWithBlend(AActor* NewViewTarget, float BlendTime = 0.f, EViewTargetBlendFunction BlendFunc = VTBlend_Linear, float BlendExp = 0.f, bool bLockOutgoing = false);
    AActor* GetViewTarget() const;
    // Pauses or resumes the game.
    virtual bool SetPause(bool bPause);
    bool IsPaused() const;

    // Input (Engine/Input/PlayerControllerInput.cpp). Each frame, before the controller ticks, the
    // input stack hears the frame's input top first: pushed components (by priority, the last pushed
    // on top), then the controller's own InputComponent, then the possessed pawn's.
    UPlayerInput* PlayerInput = nullptr;
    // Makes PlayerInput and InputComponent and takes the router's input; run as the player is set.
    virtual void InitInputSystem();
    void PushInputComponent(UInputComponent* Input);
    bool PopInputComponent(UInputComponent* Input);
    bool IsInputComponentInStack(const UInputComponent* Input) const;
    void BuildInputStack(TArray<UInputComponent*>& OutInputStack);
    virtual void ProcessPlayerInput(float DeltaTime, bool bGamePaused);
    bool WasInputKeyJustPressed(const FKey& Key) const;
    bool WasInputKeyJustReleased(const FKey& Key) const;
    bool IsInputKeyDown(const FKey& Key) const;
    float GetInputAnalogKeyState(const FKey& Key) const;
    float GetInputKeyTimeDown(const FKey& Key) const;
    void FlushPressedKeys();
    void TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction) override;

    void PostInitializeComponents() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
    void Destroyed() override;

    // On a network client, once the server's possession of P has arrived: this controller takes P as its
    // pawn (view and input), and P learns of its local player. Overrides call Super first.
    virtual void AcknowledgePossession(APawn* P);

protected:
    void OnPossess(APawn* InPawn) override;
    void OnUnPossess() override;
    virtual void SpawnPlayerCameraManager();
    void InitPlayerState();

private:
    UPlayer* Player = nullptr;
    FInputModeDataBase InputMode;
    TArray<TWeakObjectPtr<UInputComponent>> CurrentInputStack;
    TWeakObjectPtr<APawn> InputPawn;
    double LastInputRealTime = -1.0;
    // The frame's input stack, kept between frames so building it allocates nothing once it has grown.
    TArray<UInputComponent*> InputStackStorage;
    // The input subsystem whose mappings the player input holds, and their signature then.
    const class UEnhancedInputLocalPlayerSubsystem* ActiveMappingsSource = nullptr;
    uint64 ActiveMappingsSignature = 0;
};
