#include "Kelpmoor/Audio/DialogueComponent.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Audio/DialogueAsset.h"
#include "Kelpmoor/Audio/DialogueSettings.h"
#include "Kelpmoor/UI/Screens/DialogueWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

KP_BEGIN_CLASS(UDialogueComponent)
KP_PROPERTY(ActiveDialogue, Plain)
KP_PROPERTY(ActiveWidget, Plain)
KP_PROPERTY(CurrentLineIndex, Plain)
KP_PROPERTY(bPausedByDialogue, Plain)
KP_END_CLASS()

UDialogueComponent::UDialogueComponent() = default;
UDialogueComponent::~UDialogueComponent() = default;

UDialogueComponent* FindDialogueComponent(const AActor* Actor)
{
    return Actor ? Actor->FindComponentByClass<UDialogueComponent>() : nullptr;
}

bool UDialogueComponent::StartDialogue(UDialogueAsset* Dialogue, UClass* WidgetClassOverride)
{
    APlayerController* Controller = Cast<APlayerController>(GetOwner());
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(GetOwner());
    USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    // Every refusal that needs no widget is settled here, before the screen stack, the van or the
    // pause is touched.
    if (ActiveDialogue || !Dialogue || Dialogue->Lines.Num() == 0 || !Controller || !UI) return false;

    UClass* WidgetClass = UDialogueWidget::StaticClass();
    const UDialogueSettings* Settings = GetDefault<UDialogueSettings>();
    // An override that is not a dialogue widget class is ignored rather than refused: the
    // configured class is tried next, and the plain UDialogueWidget remains if that is unset or
    // fails to load.
    if (WidgetClassOverride && WidgetClassOverride->IsChildOf(UDialogueWidget::StaticClass()))
        WidgetClass = WidgetClassOverride;
    else if (UClass* Configured = Settings ? Settings->DialogueWidgetClass.LoadSynchronous() : nullptr)
        WidgetClass = Configured;

    UI->EnsureRootWidget(Controller);
    UDialogueWidget* Widget = Cast<UDialogueWidget>(UI->PushScreen(TSubclassOf<UCommonActivatableWidget>(WidgetClass)));
    if (!Widget) return false;

    // The state must be complete before ShowCurrentLine runs below, since that reads all three
    // fields and returns silently if one is missing.
    ActiveDialogue = Dialogue;
    ActiveWidget = Widget;
    CurrentLineIndex = 0;
    Widget->OnAdvanceRequested.AddUObject(this, &UDialogueComponent::AdvanceDialogue);

    if (ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Controller->GetPawn()))
        if (USorvoVanMovementComponent* Movement = Van->VanMovement)
        {
            Movement->SetThrottleInput(0.f);
            Movement->SetSteeringInput(0.f);
        }
    Controller->FlushPressedKeys();

    // A game run headless has no one at the screen: like the menus, the dialogue does not hold its clock.
    UWorld* World = GetWorld();
    // The flag records that this dialogue set the pause. If the world was already paused it stays
    // false, and EndDialogue leaves that earlier pause alone.
    if ((!Settings || Settings->bPauseGameDuringDialogue) && World && !World->IsPaused() &&
        !USorvoUISubsystem::IsHeadlessRun())
        bPausedByDialogue = UGameplayStatics::SetGamePaused(this, true);

    ShowCurrentLine();
    return true;
}

void UDialogueComponent::ShowCurrentLine()
{
    UDialogueWidget* Widget = ActiveWidget;
    if (!ActiveDialogue || !Widget || !ActiveDialogue->Lines.IsValidIndex(CurrentLineIndex)) return;
    const FDialogueLine& Line = ActiveDialogue->Lines[CurrentLineIndex];
    // The widget gets a position counted from 1 and the total: index 0 of 3 lines is passed as 1
    // and 3. Listeners get the index counted from 0.
    Widget->SetLine(ActiveDialogue->GetSpeakerNameForLine(CurrentLineIndex),
                    ActiveDialogue->GetPortraitForLine(CurrentLineIndex), Line.LineText, CurrentLineIndex + 1,
                    ActiveDialogue->Lines.Num());
    OnDialogueLineShown.Broadcast(CurrentLineIndex, Line);
}

void UDialogueComponent::AdvanceDialogue()
{
    if (!ActiveDialogue) return;
    // With 3 lines, index 0 moves to 1 and then 2; at 2 the test 3 < 3 fails and the dialogue
    // ends.
    if (CurrentLineIndex + 1 < ActiveDialogue->Lines.Num())
    {
        ++CurrentLineIndex;
        ShowCurrentLine();
        return;
    }
    // The state is cleared before the broadcast, so a listener already sees no active dialogue and
    // can start the next one from its handler.
    UDialogueAsset* Finished = EndDialogue();
    OnDialogueFinished.Broadcast(Finished);
}

void UDialogueComponent::CancelDialogue()
{
    if (ActiveDialogue) EndDialogue();
}

UDialogueAsset* UDialogueComponent::EndDialogue()
{
    // Kept in a local because ActiveDialogue is cleared below and the caller still needs the asset
    // to announce.
    UDialogueAsset* Finished = ActiveDialogue;
    UDialogueWidget* Widget = ActiveWidget;
    if (Widget)
    {
        Widget->OnAdvanceRequested.RemoveAll(this);
        UGameInstance* Instance = UGameplayStatics::GetGameInstance(GetOwner());
        if (USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr)
            if (IsValid(Widget) && Widget->IsActivated()) UI->PopScreen();
    }
    if (bPausedByDialogue)
    {
        bPausedByDialogue = false;
        UGameplayStatics::SetGamePaused(this, false);
    }
    ActiveWidget = nullptr;
    ActiveDialogue = nullptr;
    CurrentLineIndex = 0;
    return Finished;
}

void UDialogueComponent::EndPlay(EEndPlayReason::Type Reason)
{
    // Cancelled while the owner is still at hand, so the widget binding and the pause do not
    // outlive play.
    CancelDialogue();
    Super::EndPlay(Reason);
}
