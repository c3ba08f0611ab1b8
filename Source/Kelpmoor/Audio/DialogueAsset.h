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

    // The line's own portrait when the index is valid and it has one, else the default.
    UTexture2D* GetPortraitForLine(int32 LineIndex) const;
    // The line's own speaker when the index is valid and it names one, else the default.
    FText GetSpeakerNameForLine(int32 LineIndex) const;
};
