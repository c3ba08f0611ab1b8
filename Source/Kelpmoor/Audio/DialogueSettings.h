#pragma once
// Dialogue and the new-game intro: the intro's dialogue asset and the mentor's portraits by mood.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Types/CompanyRecords.h"

class UDialogueAsset;
class UTexture2D;

class UDialogueSettings : public UDeveloperSettings
{
    KP_CLASS(UDialogueSettings, UDeveloperSettings)

public:
    UDialogueSettings();

    // Seconds from the player's first vehicle to the new-game intro.
    float IntroStartDelaySeconds = 1.5f;
    // The new-game intro; the milestone dialogues borrow its speaker.
    TSoftObjectPtr<UDialogueAsset> IntroDialogue;
    // The mentor's portrait for each mood.
    TMap<EZedivIvaMood, TSoftObjectPtr<UTexture2D>> RayPortraits;

    // The mentor's portrait for the mood, loaded; null when the content has none.
    static UTexture2D* LoadRayPortrait(EZedivIvaMood Mood);
};
