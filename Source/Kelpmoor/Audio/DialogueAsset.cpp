/*
 * Answers which portrait and which speaker name a dialogue line shows, falling back to the asset's
 * defaults so that callers need no checks of their own.
 */
#include "Kelpmoor/Audio/DialogueAsset.h"

#include "Engine/Render/Texture2D.h"

KP_BEGIN_CLASS(UDialogueAsset)
KP_PROPERTY(DefaultSpeakerName, Editable)
KP_REFERENCE(DefaultPortrait, Editable)
KP_PROPERTY(Lines, Editable)
KP_END_CLASS()

UTexture2D* UDialogueAsset::GetPortraitForLine(int32 LineIndex) const
{
    // The index is tested first, because && stops before Lines is read out of range.
    if (Lines.IsValidIndex(LineIndex) && Lines[LineIndex].Portrait) return Lines[LineIndex].Portrait;
    return DefaultPortrait;
}

FText UDialogueAsset::GetSpeakerNameForLine(int32 LineIndex) const
{
    if (Lines.IsValidIndex(LineIndex) && !Lines[LineIndex].SpeakerName.IsEmpty()) return Lines[LineIndex].SpeakerName;
    return DefaultSpeakerName;
}
