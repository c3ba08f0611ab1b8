#pragma once
// Runs a dialogue for the player controller it belongs to.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/ActorComponent.h"

class UClass;
class UDialogueAsset;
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
    // The asset being played; set while a dialogue started from an asset plays.
    TObjectPtr<UDialogueAsset> ActiveDialogue = nullptr;

    // Makes sure the user-interface root is up for the owning controller, then shows the first line.
    bool StartDialogue(const TArray<FDialogueLine>& InLines);
    // Plays the asset's lines; a line without a speaker or portrait takes the asset's. No widget class of
    // its own is needed: the dialogue shows in the user-interface root.
    bool StartDialogue(UDialogueAsset* Dialogue, UClass* WidgetClassOverride);
    // The mentor's welcome at the start of a new career.
    bool StartIntroDialogue();
    // Moves to the next line; finishing the last one ends the dialogue.
    void Advance();
    bool IsRunning() const { return CurrentLine != INDEX_NONE; }
};
