#pragma once
// Plays dialogues for the player controller it belongs to: one line at a time in a dialogue widget on the
// screen stack, the van's driving inputs zeroed, and (by default) the game paused while it runs.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/ActorComponent.h"
#include "Kelpmoor/Types/RadioRecords.h"

class AActor;
class UClass;
class UDialogueAsset;
class UDialogueWidget;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnDialogueFinished, UDialogueAsset*, Dialogue);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnDialogueLineShown, int32, LineIndex, const FDialogueLine&, Line);

class UDialogueComponent : public UActorComponent
{
    KP_CLASS(UDialogueComponent, UActorComponent)

public:
    UDialogueComponent();
    ~UDialogueComponent() override;

    FOnDialogueFinished OnDialogueFinished;
    FOnDialogueLineShown OnDialogueLineShown;
    TObjectPtr<UDialogueAsset> ActiveDialogue = nullptr;
    TObjectPtr<UDialogueWidget> ActiveWidget = nullptr;
    int32 CurrentLineIndex = 0;
    bool bPausedByDialogue = false;

    // False, changing nothing, while a dialogue runs, for no or an empty dialogue, an owner that is no
    // player controller, no user interface, or a widget that could not be opened.
    bool StartDialogue(UDialogueAsset* Dialogue, UClass* WidgetClassOverride = nullptr);
    // The next line, or after the last one the end, announced through OnDialogueFinished.
    void AdvanceDialogue();
    // Ends a running dialogue without announcing it.
    void CancelDialogue();
    int32 GetCurrentLineIndex() const { return CurrentLineIndex; }
    bool IsDialogueActive() const { return ActiveDialogue != nullptr; }

protected:
    void EndPlay(EEndPlayReason::Type Reason) override;

private:
    void ShowCurrentLine();
    UDialogueAsset* EndDialogue();
};

UDialogueComponent* FindDialogueComponent(const AActor* Actor);
