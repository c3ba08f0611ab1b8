// The player controller's share of input: its PlayerInput, its input stack and the per-frame run.
#include "Engine/Framework/LocalPlayer.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Input/EnhancedInputComponent.h"
#include "Engine/Input/EnhancedInputLocalPlayerSubsystem.h"
#include "Engine/Input/InputRouter.h"
#include "Engine/Input/PlayerInput.h"

// Can be called again: what exists is kept, and only the router's target is set anew.
void APlayerController::InitInputSystem()
{
    if (!PlayerInput) PlayerInput = NewObject<UPlayerInput>(this, FName(TEXT("PlayerInput")));
    if (!InputComponent)
    {
        InputComponent = NewObject<UEnhancedInputComponent>(this, FName(TEXT("PC_InputComponent0")));
        InputComponent->RegisterComponent();
    }
    FInputRouter::Get().SetTargetPlayerController(this);
}

// Keeps CurrentInputStack sorted by priority, lowest first. Pushing a component that is already
// there moves it to the top of its priority instead of listing it twice.
void APlayerController::PushInputComponent(UInputComponent* Input)
{
    if (!IsValid(Input)) return;
    // Dead entries must go before the search below, which reads Priority through each weak pointer
    // without a check.
    CurrentInputStack.RemoveAll([&](const TWeakObjectPtr<UInputComponent>& C) { return !C.IsValid() || C.Get() == Input; });
    // Higher priority sits higher; among equals the last pushed is on top.
    int32 Index = CurrentInputStack.Num();
    while (Index > 0 && CurrentInputStack[Index - 1]->Priority > Input->Priority) --Index;
    // With priorities 0, 0, 5 on the stack, a new 0 goes in at index 2, above its equals and below
    // the 5.
    CurrentInputStack.Insert(TWeakObjectPtr<UInputComponent>(Input), Index);
}

bool APlayerController::PopInputComponent(UInputComponent* Input)
{
    const int32 Before = CurrentInputStack.Num();
    CurrentInputStack.RemoveAll([&](const TWeakObjectPtr<UInputComponent>& C) { return !C.IsValid() || C.Get() == Input; });
    return Input && CurrentInputStack.Num() != Before;
}

bool APlayerController::IsInputComponentInStack(const UInputComponent* Input) const
{
    return Input && CurrentInputStack.ContainsByPredicate([&](const TWeakObjectPtr<UInputComponent>& C) { return C.Get() == Input; });
}

// Lists the components in the order they are asked: the pushed ones from the top down, then the
// controller's own, then the pawn's.
void APlayerController::BuildInputStack(TArray<UInputComponent*>& OutInputStack)
{
    OutInputStack.Reset();
    // The pawn gets its component the first time it is driven by this controller.
    APawn* ControlledPawn = GetPawn();
    if (ControlledPawn && InputPawn.Get() != ControlledPawn)
    {
        InputPawn = ControlledPawn;
        // SetupPlayerInputComponent runs only along with the creation, so a pawn that comes back
        // with its component does not bind everything twice.
        if (!ControlledPawn->InputComponent)
        {
            ControlledPawn->InputComponent = NewObject<UEnhancedInputComponent>(ControlledPawn, FName(TEXT("PawnInputComponent0")));
            ControlledPawn->InputComponent->RegisterComponent();
            ControlledPawn->SetupPlayerInputComponent(ControlledPawn->InputComponent);
        }
    }
    else if (!ControlledPawn)
    {
        InputPawn = nullptr;
    }

    // Top first.
    for (int32 i = CurrentInputStack.Num() - 1; i >= 0; --i)
        if (UInputComponent* C = CurrentInputStack[i].Get()) OutInputStack.Add(C);
    // AddUnique, because this component may also have been pushed; it then keeps its higher place
    // and is not run twice.
    if (IsValid(InputComponent)) OutInputStack.AddUnique(InputComponent);
    if (ControlledPawn && !ControlledPawn->bInputDisabled && IsValid(ControlledPawn->InputComponent))
        OutInputStack.AddUnique(ControlledPawn->InputComponent);
}

// Runs one frame of input: works out the real time passed, hands over changed mappings, builds the
// stack and lets PlayerInput process it.
void APlayerController::ProcessPlayerInput(float DeltaTime, bool bGamePaused)
{
    if (!PlayerInput) return;
    const UWorld* World = GetWorld();
    const double Now = World ? World->GetRealTimeSeconds() : 0.0;
    // A negative LastInputRealTime means no earlier frame to measure from, so the first one uses
    // DeltaTime. Later ones use the real clock, which key hold times are counted in.
    const float RealDelta = LastInputRealTime < 0.0 ? DeltaTime : float(Now - LastInputRealTime);
    LastInputRealTime = Now;

    if (const ULocalPlayer* LocalPlayer = GetLocalPlayer())
        if (const auto* Subsystem = LocalPlayer->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>())
            // Handed over only when they may have changed: a context added, removed or remapped.
            if (ActiveMappingsSource != Subsystem || Subsystem->GetActiveMappingsSignature() != ActiveMappingsSignature)
            {
                // Comes before ProcessInputStack, so the new mappings are there for this frame's
                // evaluation.
                PlayerInput->SetActiveMappings(Subsystem->GetActiveMappings());
                ActiveMappingsSignature = Subsystem->GetActiveMappingsSignature();
                ActiveMappingsSource = Subsystem;
            }

    // Taken out while the stack runs, so a handler that processes input again builds a stack of its own.
    TArray<UInputComponent*> Stack = MoveTemp(InputStackStorage);
    Stack.Reset();
    BuildInputStack(Stack);
    PlayerInput->ProcessInputStack(Stack, DeltaTime, RealDelta, bGamePaused);
    // Gives the array back so that its memory serves the next frame. After a nested run this
    // replaces the array that run left behind.
    InputStackStorage = MoveTemp(Stack);
}

void APlayerController::TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction)
{
    // Input comes before the parent's tick, so what runs there already sees this frame's keys. A
    // pause tick still processes input, with only the bindings and actions meant for pause.
    ProcessPlayerInput(DeltaTime, TickType == LEVELTICK_PauseTick);
    // An input handler may have destroyed this controller.
    if (IsActorBeingDestroyed()) return;
    Super::TickActor(DeltaTime, TickType, ThisTickFunction);
}

bool APlayerController::WasInputKeyJustPressed(const FKey& Key) const
{
    return PlayerInput && PlayerInput->WasJustPressed(Key);
}

bool APlayerController::WasInputKeyJustReleased(const FKey& Key) const
{
    return PlayerInput && PlayerInput->WasJustReleased(Key);
}

bool APlayerController::IsInputKeyDown(const FKey& Key) const
{
    return PlayerInput && PlayerInput->IsPressed(Key);
}

float APlayerController::GetInputAnalogKeyState(const FKey& Key) const
{
    return PlayerInput ? PlayerInput->GetKeyValue(Key) : 0.f;
}

float APlayerController::GetInputKeyTimeDown(const FKey& Key) const
{
    return PlayerInput ? PlayerInput->GetTimeDown(Key) : 0.f;
}

void APlayerController::FlushPressedKeys()
{
    // Held keys get a queued release, which handlers see when the next frame is processed.
    if (PlayerInput) PlayerInput->FlushPressedKeys();
}
