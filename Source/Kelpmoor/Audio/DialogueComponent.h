#pragma once
// Runs a dialogue for the player controller it belongs to.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/ActorComponent.h"

struct FDialogueLine;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnDialogueFinished);

class UDialogueComponent : public UActorComponent
{
    KP_CLASS(UDialogueComponent, UActorComponent)

public:
    UDialogueComponent();
    ~UDialogueComponent() override;

    FOnDialogueFinished OnDialogueFinished;

    TArray<FDialogueLine> Lines;
    int32 CurrentLine = INDEX_NONE;

    // Makes sure the user-interface root is up for the owning controller, then shows the first line.
    bool StartDialogue(const TArray<FDialogueLine>& InLines);
    // The mentor's welcome at the start of a new career.
    bool StartIntroDialogue();
    // Moves to the next line; finishing the last one ends the dialogue.
    void Advance();
    bool IsRunning() const { return CurrentLine != INDEX_NONE; }
};
