#pragma once
// A scripted dialogue: its lines and the speaker and portrait they default to.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/DataAsset.h"
#include "Kelpmoor/Types/RadioRecords.h"

class UTexture2D;

class UDialogueAsset : public UDataAsset
{
    KP_CLASS(UDialogueAsset, UDataAsset)

public:
    FText DefaultSpeakerName;
    TObjectPtr<UTexture2D> DefaultPortrait = nullptr;
    TArray<FDialogueLine> Lines;
};
