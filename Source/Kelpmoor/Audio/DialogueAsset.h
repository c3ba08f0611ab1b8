#pragma once
// A scripted dialogue: its lines and the speaker and portrait they default to.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Object/Object.h"
#include "Kelpmoor/Types/RadioRecords.h"

class UTexture2D;

class UDialogueAsset : public UObject
{
    KP_CLASS(UDialogueAsset, UObject)

public:
    FText DefaultSpeakerName;
    TObjectPtr<UTexture2D> DefaultPortrait = nullptr;
    TArray<FDialogueLine> Lines;
};
